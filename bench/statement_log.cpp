/*
 * Writes the statements a run hands to SQLite into a compact binary log, and replays that log
 * later straight through SQLite. A StatementLog must be opened before Record, MarkTickEnd or
 * MarkSection write anything. Each tag gets a one-byte id the first time it is seen, and that tag
 * record precedes the first statement using it. ReplayStatementLog reads the records in order,
 * maps each id to the same-named file in the replay folder, opens one connection per id when first
 * needed, and times only the SQLite work, in total and per section. Write errors are kept in
 * failed_ instead of stopping the run.
 */
#include "bench/statement_log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>

#include "db/text.h"
#include "platform/process_stats.h"

namespace bs::bench {
namespace {

// Record layout (native byte order, the log never leaves the machine):
//   u8 kind: 1 = tag definition (u8 id, u32 length, path), 2 = statement
//   statement: u8 tag id, u32 length, SQL, u16 parameter count, then per
//   parameter: u16 length, name, u8 value kind, and an i64, a double or
//   u32 length + bytes.
//   u8 kind 3: end of a tick (no payload).
//   u8 kind 4: start of a section (u8 section).
constexpr uint8_t kTagRecord = 1, kStatementRecord = 2, kTickEndRecord = 3, kSectionRecord = 4;

// Every call returns false on a short read; zero-length reads succeed without touching the file.
class Reader {
 public:
  explicit Reader(std::FILE* f) : f_(f) {}
  bool Get(void* p, size_t n) { return n == 0 || std::fread(p, 1, n, f_) == n; }
  template <typename T>
  bool Num(T* v) { return Get(v, sizeof(T)); }
  bool Bytes(size_t n, std::string* s) {
    s->resize(n);
    return Get(s->data(), n);
  }

 private:
  std::FILE* f_;
};

struct Statement {
  std::string sql;
  std::vector<Param> params;
};

}  // namespace

StatementLog::~StatementLog() { Close(); }

// Reopening closes any earlier file first. setvbuf must come before any I/O on the stream, and
// buffer_ must outlive the FILE; the destructor's Close runs before buffer_ is destroyed.
bool StatementLog::Open(const std::string& path) {
  Close();
  out_ = std::fopen(path.c_str(), "wb");
  if (out_ == nullptr) return false;
  buffer_.resize(size_t{1} << 20);
  std::setvbuf(out_, buffer_.data(), _IOFBF, buffer_.size());
  failed_ = false;
  return true;
}

void StatementLog::Close() {
  if (out_ == nullptr) return;
  // fclose flushes the buffer, so a write error may first show up here.
  if (std::fclose(out_) != 0) failed_ = true;
  out_ = nullptr;
}

void StatementLog::Put(const void* p, size_t n) {
  if (out_ == nullptr || n == 0) return;
  if (std::fwrite(p, 1, n, out_) != n) failed_ = true;
  // Counts the bytes asked for, short writes included; the shortfall only sets failed_.
  bytes_ += static_cast<int64_t>(n);
}

// Ids run from 0 in order of first appearance, and at most 255 distinct tags are accepted; a
// further tag sets failed_ and its statement is dropped. For example, a first tag "a.db" is
// written as kind 1, id 0, length 4, "a.db", followed by the statement record with id 0.
void StatementLog::Record(std::string_view tag, std::string_view sql, const std::vector<Param>& params) {
  if (out_ == nullptr) return;
  auto it = tags_.find(tag);
  if (it == tags_.end()) {
    if (tags_.size() >= 255) { failed_ = true; return; }
    it = tags_.emplace(std::string(tag), static_cast<uint8_t>(tags_.size())).first;
    const uint32_t len = static_cast<uint32_t>(tag.size());
    Put(&kTagRecord, 1);
    Put(&it->second, 1);
    Put(&len, 4);
    Put(tag.data(), tag.size());
  }
  Put(&kStatementRecord, 1);
  Put(&it->second, 1);
  const uint32_t len = static_cast<uint32_t>(sql.size());
  Put(&len, 4);
  Put(sql.data(), sql.size());
  const uint16_t count = static_cast<uint16_t>(params.size());
  Put(&count, 2);
  for (const Param& p : params) {
    const uint16_t nlen = static_cast<uint16_t>(p.name.size());
    Put(&nlen, 2);
    Put(p.name.data(), p.name.size());
    // The kind's enum number is written as is, and the replay casts it back, so writer and reader
    // rely on the same Value::Kind order.
    const uint8_t kind = static_cast<uint8_t>(p.value.kind);
    Put(&kind, 1);
    switch (p.value.kind) {
      case Value::Kind::kNull: break;
      case Value::Kind::kInt: Put(&p.value.i, 8); break;
      case Value::Kind::kFloat: Put(&p.value.d, 8); break;
      case Value::Kind::kText:
      case Value::Kind::kBlob: {
        const uint32_t vlen = static_cast<uint32_t>(p.value.s.size());
        Put(&vlen, 4);
        Put(p.value.s.data(), p.value.s.size());
        break;
      }
    }
  }
  ++statements_;
}

// Like every Put, this writes nothing while no file is open.
void StatementLog::MarkTickEnd() { Put(&kTickEndRecord, 1); }

void StatementLog::MarkSection(uint8_t section) {
  Put(&kSectionRecord, 1);
  Put(&section, 1);
}

ReplayResult ReplayStatementLog(const std::string& path, const std::string& folder, bool reopen_each_tick) {
  ReplayResult r;
  const double cpu0 = platform::ProcessCpuSeconds();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) {
    r.failure = "cannot open " + path;
    return r;
  }
  std::vector<char> buffer(size_t{1} << 20);
  std::setvbuf(in.get(), buffer.data(), _IOFBF, buffer.size());
  Reader rd(in.get());
  // 256 slots, indexed by the one-byte tag id, so any id read from the log is in range.
  std::vector<sqlite3*> dbs(256, nullptr);
  std::vector<std::string> files(256);
  auto close_all = [&] {
    for (sqlite3*& db : dbs) {
      if (db != nullptr) sqlite3_close_v2(db);
      db = nullptr;
    }
  };
  Statement st;
  std::string name, text;
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  std::vector<Clock::duration> section_spent(256);
  std::vector<int64_t> section_statements(256);
  uint8_t section = 0;
  for (;;) {
    uint8_t kind = 0;
    // A failed read of the kind byte is the normal end. A short read inside a record is reported
    // as a truncated log.
    if (!rd.Num(&kind)) break;  // end of the log
    if (kind == kSectionRecord) {
      if (!rd.Num(&section)) { r.failure = "truncated log"; break; }
      continue;
    }
    if (kind == kTickEndRecord) {
      if (!reopen_each_tick) continue;
      const auto t0 = Clock::now();
      close_all();
      spent += Clock::now() - t0;
      // The time spent closing counts toward the current section as well as the total.
      section_spent[section] += Clock::now() - t0;
      continue;
    }
    uint8_t id = 0;
    uint32_t len = 0;
    // Tag and statement records share the id, u32 length and bytes prefix. The bytes go to the tag
    // name or to the SQL.
    if (!rd.Num(&id) || !rd.Num(&len) || !rd.Bytes(len, kind == kTagRecord ? &name : &st.sql)) {
      r.failure = "truncated log";
      break;
    }
    if (kind == kTagRecord) {
      // Only the file name of the run's path is kept, so "/tmp/run/branch.db" becomes
      // folder/"branch.db". This lets the replay work on copies.
      files[id] = (std::filesystem::path(folder) / std::filesystem::path(name).filename()).string();
      continue;
    }
    // A statement whose id never had a tag record, or a record of any unknown kind, stops the
    // replay.
    if (kind != kStatementRecord || files[id].empty()) {
      r.failure = "corrupt log";
      break;
    }
    uint16_t count = 0;
    if (!rd.Num(&count)) { r.failure = "truncated log"; break; }
    st.params.resize(count);
    bool ok = true;
    for (Param& p : st.params) {
      uint16_t nlen = 0;
      uint8_t vkind = 0;
      ok = rd.Num(&nlen) && rd.Bytes(nlen, &p.name) && rd.Num(&vkind);
      if (!ok) break;
      // Resetting clears what this reused Param held from an earlier statement.
      p.value = Value();
      p.value.kind = static_cast<Value::Kind>(vkind);
      switch (p.value.kind) {
        case Value::Kind::kNull: break;
        case Value::Kind::kInt: ok = rd.Num(&p.value.i); break;
        case Value::Kind::kFloat: ok = rd.Num(&p.value.d); break;
        case Value::Kind::kText:
        case Value::Kind::kBlob: {
          uint32_t vlen = 0;
          ok = rd.Num(&vlen) && rd.Bytes(vlen, &p.value.s);
          break;
        }
        // An unknown value kind leaves the rest of the record unreadable, so it is reported like a
        // truncated log.
        default: ok = false;
      }
      if (!ok) break;
    }
    if (!ok) { r.failure = "truncated log"; break; }

    // The statement itself: prepare, bind, step through every row reading
    // each column, finalize. This is all the database has to do.
    const auto t0 = Clock::now();
    // Timing starts before the open, so opening a connection counts as SQLite time. With
    // reopen_each_tick, this is where connections closed at a tick end come back.
    if (dbs[id] == nullptr) {
      if (sqlite3_open_v2(files[id].c_str(), &dbs[id], SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        r.failure = "cannot open " + files[id];
        break;
      }
      sqlite3_busy_timeout(dbs[id], 15000);
    }
    sqlite3* db = dbs[id];
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, st.sql.data(), static_cast<int>(st.sql.size()), &stmt, nullptr);
    if (rc == SQLITE_OK && stmt != nullptr) {
      // Parameters are bound by name. pname + 1 skips the prefix character SQLite includes (":",
      // "@" or "$"), and the comparison ignores case. Nameless "?" parameters, and names with no
      // match, stay NULL.
      for (int p = 1, np = sqlite3_bind_parameter_count(stmt); p <= np; ++p) {
        const char* pname = sqlite3_bind_parameter_name(stmt, p);
        if (pname == nullptr) continue;
        for (const Param& prm : st.params) {
          if (!EqualsNoCase(prm.name, pname + 1)) continue;
          const Value& v = prm.value;
          switch (v.kind) {
            case Value::Kind::kNull: sqlite3_bind_null(stmt, p); break;
            case Value::Kind::kInt: sqlite3_bind_int64(stmt, p, v.i); break;
            case Value::Kind::kFloat: sqlite3_bind_double(stmt, p, v.d); break;
            // SQLITE_STATIC holds because st.params is not touched until after sqlite3_finalize
            // below.
            case Value::Kind::kText: sqlite3_bind_text(stmt, p, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC); break;
            case Value::Kind::kBlob: sqlite3_bind_blob(stmt, p, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC); break;
          }
          break;
        }
      }
      // Each column is fetched so the replay also pays SQLite's value extraction cost.
      const int ncol = sqlite3_column_count(stmt);
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < ncol; ++c) {
          switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: (void)sqlite3_column_int64(stmt, c); break;
            case SQLITE_FLOAT: (void)sqlite3_column_double(stmt, c); break;
            case SQLITE_TEXT: (void)sqlite3_column_text(stmt, c); (void)sqlite3_column_bytes(stmt, c); break;
            case SQLITE_BLOB: (void)sqlite3_column_blob(stmt, c); (void)sqlite3_column_bytes(stmt, c); break;
            default: break;
          }
        }
      }
      // SQL that prepares to no statement keeps SQLITE_OK, and is counted as a statement without
      // error.
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Only the first failure's message is kept, with the first 120 characters of its SQL.
    if (rc != SQLITE_OK && r.first_error.empty()) r.first_error = std::string(sqlite3_errmsg(db)) + " in: " + Left(st.sql, 120);
    if (rc != SQLITE_OK) ++r.errors;
    sqlite3_finalize(stmt);
    spent += Clock::now() - t0;
    section_spent[section] += Clock::now() - t0;
    ++section_statements[section];
    ++r.statements;
  }
  {
    // The final close counts toward the total but toward no section.
    const auto t0 = Clock::now();
    close_all();
    spent += Clock::now() - t0;
  }
  r.seconds = std::chrono::duration<double>(spent).count();
  size_t used = 0;
  // used is the highest section that had statements, plus one. With statements only in sections 0
  // and 2, used is 3 and section 1 is reported as 0 s and 0 statements.
  for (size_t i = 0; i < section_statements.size(); ++i) if (section_statements[i] > 0) used = i + 1;
  for (size_t i = 0; i < used; ++i) {
    r.section_seconds.push_back(std::chrono::duration<double>(section_spent[i]).count());
    r.section_statements.push_back(section_statements[i]);
  }
  // Processor time covers the whole call, log decoding included.
  r.cpu_seconds = platform::ProcessCpuSeconds() - cpu0;
  return r;
}

}  // namespace bs::bench
