#include "db/sqlite_connection.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <filesystem>
#include <utility>

#include "db/text.h"
#include "db/tsql.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include "db/extension/checksum_functions.inc"

namespace bs {
namespace {

// Owns one object of the SQLite library and releases it when it goes:
// move-only, so that every path out of a function gives the object back.
template <typename T, auto Release>
class Owned {
 public:
  Owned() = default;
  explicit Owned(T* p) : p_(p) {}
  ~Owned() { reset(); }
  Owned(Owned&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Owned& operator=(Owned&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_ != nullptr) Release(p_);
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

void FreeText(char* p) { sqlite3_free(p); }

using Statement = Owned<sqlite3_stmt, sqlite3_finalize>;  // a prepared statement
using Database = Owned<sqlite3, sqlite3_close_v2>;         // an open database file
using ErrorText = Owned<char, FreeText>;                   // a message the library allocated

// A failure with the library's result code `rc` and message `text`.
Status Failure(int rc, const char* text) {
  std::string m = text != nullptr ? text : sqlite3_errstr(rc);
  return IsTransientSqliteCode(rc) ? Status::Transient(std::move(m)) : Status::Error(std::move(m));
}

// The suite's text columns and indexes are declared NOCASE; on this
// engine's handles NOCASE compares as SQL Server's default collation does
// (CompareCaseInsensitive: every letter folded, blanks at the end not counted)
// instead of SQLite's own, which folds A to Z only.
int CollateNoCase(void*, int na, const void* a, int nb, const void* b) {
  return CompareCaseInsensitive(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

// Opens a database file; on failure the message is the library's reason.
Status OpenDatabase(const std::string& path, int flags, Database* out) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Database db(raw);  // a failed open may still hand out a handle to close
  if (rc != SQLITE_OK) return Failure(rc, db ? sqlite3_errmsg(db.get()) : nullptr);
  int c = sqlite3_create_collation_v2(db.get(), "NOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
  if (c == SQLITE_OK) c = RegisterChecksumFunctions(db.get());
  if (c != SQLITE_OK) return Failure(c, sqlite3_errmsg(db.get()));
  *out = std::move(db);
  return Status::OK();
}

ColumnKind KindOfDeclType(const char* decl) {
  if (decl == nullptr) return ColumnKind::kUnknown;
  const std::string d = Upper(decl);
  if (d.find("INT") != std::string::npos) return ColumnKind::kInteger;
  if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos || d.find("CLOB") != std::string::npos)
    return ColumnKind::kText;
  if (d.find("BLOB") != std::string::npos) return ColumnKind::kBlob;
  if (d.find("DATE") != std::string::npos || d.find("TIME") != std::string::npos) return ColumnKind::kDateTime;
  if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos || d.find("DOUB") != std::string::npos ||
      d.find("NUM") != std::string::npos || d.find("DEC") != std::string::npos)
    return ColumnKind::kFloat;
  return ColumnKind::kUnknown;
}

class SqliteConnection final : public Connection, private tsql::StepRunner {
 public:
  SqliteConnection(std::string path, const Clock& clock, int lock_wait_ms, int query_timeout_s)
      : path_(std::move(path)), clock_(clock), lock_wait_ms_(lock_wait_ms), query_timeout_s_(query_timeout_s) {
    const std::lock_guard<std::mutex> lock(PoolMutex());
    Pool().push_back(this);
  }
  ~SqliteConnection() override {
    Close();
    const std::lock_guard<std::mutex> lock(PoolMutex());
    std::erase(Pool(), this);
    // The handle stays with the file's connections while one lives: one
    // without a handle (whose handle this one took) gets it.
    for (SqliteConnection* other : Pool()) {
      if (!db_) break;
      if (other->db_ || other->path_ != path_) continue;
      other->db_ = std::move(db_);
      other->prepared_ = std::move(prepared_);
      other->identity_ = identity_;
      sqlite3_busy_timeout(other->db_.get(), other->lock_wait_ms_);
    }
    Release();
  }

  // Closing keeps the database handle, with its prepared statements, for
  // the next Open (connection pooling): a tick's reconnect then costs
  // neither the file's opening and recovery, nor the checkpoint SQLite runs
  // when the last handle of a file closes, nor reading the file's schema
  // (the suite's takes a handle some 2 MB and tens of milliseconds), nor
  // preparing the statements again. A connection without a handle of its
  // own takes the one a closed connection of the same file keeps (the
  // branch's statistics between ticks use the branch's): a file's schema is
  // read once however many connections of the process take turns on it. A
  // file that has gone or been replaced meanwhile (a restore) is opened for
  // real.
  Status Open() override {
    Close();
    const std::string identity = platform::FileIdentity(path_);
    {
      const std::lock_guard<std::mutex> lock(PoolMutex());
      if (db_ && !identity_.empty() && identity == identity_) {
        open_ = true;
        return Status::OK();
      }
      Release();
      if (TakeIdleHandle(identity)) {
        sqlite3_busy_timeout(db_.get(), lock_wait_ms_);
        open_ = true;
        return Status::OK();
      }
    }
    // The database must exist: a connection never creates one.
    Database db;
    if (Status s = OpenDatabase(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &db); !s.ok()) {
      return s.transient() ? Status::Transient(s.message() + " (" + path_ + ")")
                           : Status::Error(s.message() + " (" + path_ + ")");
    }
    sqlite3_busy_timeout(db.get(), lock_wait_ms_);
    sqlite3_extended_result_codes(db.get(), 0);
    const std::lock_guard<std::mutex> lock(PoolMutex());
    db_ = std::move(db);
    identity_ = identity;
    open_ = true;
    return Status::OK();
  }

  void Close() override {
    if (!open_) return;
    if (in_tx_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    in_tx_ = false;
    const std::lock_guard<std::mutex> lock(PoolMutex());
    open_ = false;
  }

  bool IsOpen() const override { return open_; }

  bool InTransaction() const override { return in_tx_; }

 protected:
  Status DoQuery(std::string_view sql, const std::vector<Param>& params, RowSet* out) override {
    return tsql::RunScript(sql, clock_.Now(), params, *this, out, &translations_);
  }
  Status DoExecute(std::string_view sql, const std::vector<Param>& params) override {
    return tsql::RunScript(sql, clock_.Now(), params, *this, nullptr, &translations_);
  }
  Status DoBegin() override { return Simple("BEGIN", true); }
  Status DoCommit() override { return Simple("COMMIT", false); }
  Status DoRollback() override { return Simple("ROLLBACK", false); }
  Status DoSavepoint(const std::string& name) override { return Simple(("SAVEPOINT " + name).c_str(), true); }
  Status DoRollbackTo(const std::string& name) override { return Simple(("ROLLBACK TO " + name).c_str(), true); }

 private:
  Status Simple(const char* sql, bool starts) {
    Recorded(sql, {});
    char* raw_err = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &raw_err);
    const ErrorText err(raw_err);
    if (rc != SQLITE_OK) {
      // SQLite ends a transaction by itself after some failures (disk full,
      // I/O); the transaction is open exactly when autocommit is off.
      in_tx_ = !sqlite3_get_autocommit(db_.get());
      return Failure(rc, err ? err.get() : nullptr);
    }
    in_tx_ = starts;
    return Status::OK();
  }

  int64_t Changes() override { return sqlite3_changes64(db_.get()); }

  // Really closes the database handle.
  void Release() {
    prepared_.clear();  // finalized before the database closes
    db_.reset();
    identity_.clear();
  }

  // Every embedded connection of the process, for TakeIdleHandle; the
  // mutex guards the list and every handle's passing from one to another.
  // Never destroyed: a connection may outlive the end of main.
  static std::mutex& PoolMutex() {
    static auto* m = new std::mutex;
    return *m;
  }
  static std::vector<SqliteConnection*>& Pool() {
    static auto* connections = new std::vector<SqliteConnection*>;
    return *connections;
  }

  // Takes the handle, with its prepared statements, that a closed
  // connection keeps for the file `identity` names; false when none does.
  // (A closed connection is in no transaction and steps no statement.)
  bool TakeIdleHandle(const std::string& identity) {
    if (identity.empty()) return false;
    for (SqliteConnection* other : Pool()) {
      if (other == this || other->open_ || !other->db_ || other->identity_ != identity) continue;
      db_ = std::move(other->db_);
      prepared_ = std::move(other->prepared_);
      other->prepared_.clear();
      identity_ = std::exchange(other->identity_, std::string());
      return true;
    }
    return false;
  }

  // A statement of a shape the connection runs again and again (it has
  // bound literals) is prepared once and kept; any other is prepared for
  // this run only.
  Status Step(const std::string& sql, const std::vector<Param>& params, const std::vector<std::string>& literals,
              RowSet* rows) override {
    Recorded(sql, params, literals);
    Statement once;
    sqlite3_stmt* st = nullptr;
    const std::vector<int>* literal_of = nullptr;
    if (!literals.empty()) {
      auto it = prepared_.find(sql);
      if (it == prepared_.end()) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        Prepared made{Statement(raw), {}};
        if (rc != SQLITE_OK) return Failure(rc, sqlite3_errmsg(db_.get()));
        if (!made.stmt) return Status::OK();
        // Which literal each parameter takes, worked out once (-1: a named
        // parameter of the program's own).
        for (int p = 1, np = sqlite3_bind_parameter_count(raw); p <= np; ++p) {
          const char* name = sqlite3_bind_parameter_name(raw, p);
          const bool literal = name != nullptr && std::strncmp(name + 1, "_bs", 3) == 0;
          made.literal_of.push_back(literal ? static_cast<int>(std::strtoul(name + 4, nullptr, 10)) : -1);
        }
        if (prepared_.size() >= kMaxPrepared) prepared_.clear();
        it = prepared_.emplace(sql, std::move(made)).first;
      }
      st = it->second.stmt.get();
      literal_of = &it->second.literal_of;
    } else {
      sqlite3_stmt* raw = nullptr;
      const int prepared = sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
      once = Statement(raw);
      if (prepared != SQLITE_OK) return Failure(prepared, sqlite3_errmsg(db_.get()));
      if (!once) return Status::OK();  // nothing but blanks or comments
      st = once.get();
    }
    // A kept statement is left reset, holding no values and no lock.
    struct Rewind {
      sqlite3_stmt* st;
      ~Rewind() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
      }
    } rewind{st};
    for (int p = 1, np = sqlite3_bind_parameter_count(st); p <= np; ++p) {
      if (literal_of != nullptr && (*literal_of)[static_cast<size_t>(p - 1)] >= 0) {
        const auto k = static_cast<size_t>((*literal_of)[static_cast<size_t>(p - 1)]);
        if (k >= literals.size()) return Status::Error("No value for parameter :_bs" + std::to_string(k));
        sqlite3_bind_text(st, p, literals[k].data(), static_cast<int>(literals[k].size()), SQLITE_STATIC);
        continue;
      }
      const char* name = sqlite3_bind_parameter_name(st, p);
      if (name == nullptr) continue;
      const Param* found = nullptr;
      for (const auto& prm : params) {
        if (EqualsNoCase(prm.name, name + 1)) { found = &prm; break; }
      }
      if (found == nullptr) return Status::Error(std::string("No value for parameter ") + name);
      const Value& v = found->value;
      switch (v.kind) {
        case Value::Kind::kNull: sqlite3_bind_null(st, p); break;
        case Value::Kind::kInt: sqlite3_bind_int64(st, p, v.i); break;
        case Value::Kind::kFloat: sqlite3_bind_double(st, p, v.d); break;
        case Value::Kind::kText: sqlite3_bind_text(st, p, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
        case Value::Kind::kBlob: sqlite3_bind_blob(st, p, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
      }
    }
    const int ncol = sqlite3_column_count(st);
    if (rows != nullptr && ncol > 0) {
      rows->clear();
      for (int c = 0; c < ncol; ++c) {
        rows->columns.emplace_back(sqlite3_column_name(st, c));
        rows->kinds.push_back(KindOfDeclType(sqlite3_column_decltype(st, c)));
      }
    }
    // Past the statement timeout the library interrupts the statement (the
    // handler looks at the time every few thousand of its steps).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(query_timeout_s_);
    struct Timeout {
      sqlite3* db;
      bool on;
      ~Timeout() {
        if (on) sqlite3_progress_handler(db, 0, nullptr, nullptr);
      }
    } timeout{db_.get(), query_timeout_s_ > 0};
    if (timeout.on) {
      sqlite3_progress_handler(db_.get(), kStepsPerLook, PastDeadline, &deadline);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (rows == nullptr || ncol == 0) continue;
      std::vector<Value> row;
      row.reserve(static_cast<size_t>(ncol));
      for (int c = 0; c < ncol; ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER: row.push_back(Value::Int(sqlite3_column_int64(st, c))); break;
          case SQLITE_FLOAT: row.push_back(Value::Float(sqlite3_column_double(st, c))); break;
          case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            row.push_back(Value::Text(std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, c)))));
            break;
          }
          case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
            row.push_back(Value::Blob(std::string(p == nullptr ? "" : p, static_cast<size_t>(sqlite3_column_bytes(st, c)))));
            break;
          }
          default: row.push_back(Value::Null()); break;
        }
      }
      rows->rows.push_back(std::move(row));
    }
    if (rc == SQLITE_DONE) return Status::OK();
    // An interrupted write may have ended the transaction it was in.
    in_tx_ = in_tx_ && !sqlite3_get_autocommit(db_.get());
    if (rc == SQLITE_INTERRUPT && timeout.on && std::chrono::steady_clock::now() >= deadline) {
      return Status::Transient(QueryTimeoutMessage(query_timeout_s_, sqlite3_errmsg(db_.get())));
    }
    return Failure(rc, sqlite3_errmsg(db_.get()));
  }

  static constexpr int kStepsPerLook = 10000;
  // The progress handler of a statement with a time limit: non-zero (stop)
  // once the deadline `at` (a steady_clock::time_point) has passed.
  static int PastDeadline(void* at) {
    return std::chrono::steady_clock::now() >= *static_cast<const std::chrono::steady_clock::time_point*>(at) ? 1 : 0;
  }

  std::string path_;
  static constexpr size_t kMaxPrepared = 256;
  const Clock& clock_;
  int lock_wait_ms_;
  int query_timeout_s_;  // 0: statements run without a limit
  Database db_;
  bool open_ = false;  // open for use; db_ may stay held while closed
  std::string identity_;  // of the file db_ was opened on
  struct Prepared {
    Statement stmt;
    std::vector<int> literal_of;  // per parameter: the literal it takes, or -1
  };
  std::unordered_map<std::string, Prepared> prepared_;  // kept statements by text
  bool in_tx_ = false;
  tsql::TranslationCache translations_;
};

}  // namespace

bool IsTransientSqliteCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_NOMEM: case SQLITE_READONLY: case SQLITE_INTERRUPT:
    case SQLITE_IOERR: case SQLITE_CORRUPT: case SQLITE_FULL: case SQLITE_CANTOPEN: case SQLITE_PROTOCOL:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

std::string ResolvePath(const std::string& base_dir, const std::string& name) {
  std::filesystem::path p(name);
  if (p.is_relative() && !base_dir.empty()) p = std::filesystem::path(base_dir) / p;
  return p.lexically_normal().string();
}

Status CreateSqliteDatabase(const std::string& path) {
  Database db;
  if (Status s = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db); !s.ok()) return s;
  // Write-ahead logging: readers never wait for the branch server's writes.
  sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  return Status::OK();
}

std::unique_ptr<Connection> MakeSqliteConnection(const std::string& path, const Clock& server_clock,
                                                 int lock_wait_ms, int query_timeout_s) {
  return std::make_unique<SqliteConnection>(path, server_clock, lock_wait_ms, query_timeout_s);
}

bool IsEmbeddedConnector(std::string_view connector) { return EqualsNoCase(Trim(connector), "SQLite"); }

}  // namespace bs
