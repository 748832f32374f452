// Drift check benchmark: generates an embedded suite whose HQ and branch
// hold the same stock master (1,000,000 items of company 01 branch 001 by
// default), then times the drift check of STKMaster (app/core/drift.h) as
// --compare runs it:
//
//   in step          the two tables equal: no row may be fetched;
//   floor            what SQLite itself does for the same figures: one
//                    grouped read per side straight through the sqlite3 API,
//                    a count and a sum of a per-row checksum of the compared
//                    columns per chunk (and the same read grouped the way
//                    the check groups, "plain GROUP BY");
//   100 differences  34 items with another description, 33 removed and 33
//                    added at the branch, spread over the key range: the
//                    check must report each, fetching no more than four
//                    chunks' worth of rows.
//
// Not a test: run it by hand. Exit status 1 when a figure is off (something
// reported in step, a difference missed, too many rows fetched). --sql FILE
// writes each statement the checks sent, with the time it was sent.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/core/demo_suite.h"
#include "app/core/drift.h"
#include "app/core/drift_tables.h"
#include "app/core/status_command.h"
#include "app/core/vbis000.h"
#include "bench/bench_run.h"
#include "bench/bench_suite.h"
#include "db/context.h"
#include "db/row_checksum.h"
#include "platform/process_stats.h"
#include "triggers/sys_control.h"

namespace bs::bench {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

double Since(SteadyClock::time_point t0) { return std::chrono::duration<double>(SteadyClock::now() - t0).count(); }

constexpr const char* kCo = "01";
constexpr const char* kBranch = "001";
constexpr int kDifferences = 100;  // 34 changed, 33 removed, 33 added at the branch

struct Options {
  int64_t items = 1000000;
  std::string dir;
  std::string sql_path;  // the statements the checks sent, as SQLite took them
  bool keep = false;
};

bool ParseOptions(int argc, char** argv, Options* o, int* exit_code) {
  CLI::App app{"Drift check benchmark (not a test)", "drift_bench"};
  app.add_option("--items", o->items, "stock items at HQ and at the branch")->capture_default_str()
      ->check(CLI::Range(int64_t{kDifferences}, int64_t{100000000}));
  app.add_option("--dir", o->dir, "work folder (default: a new folder under the temporary folder)");
  app.add_flag("--keep", o->keep, "keep the work folder");
  app.add_option("--sql", o->sql_path, "write the statements each check sent (as SQLite took them) to FILE");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    *exit_code = app.exit(e) == 0 ? 0 : 2;
    return false;
  }
  return true;
}

// ---- SQLite straight -------------------------------------------------------

class Db {
 public:
  explicit Db(const std::string& path, int flags = SQLITE_OPEN_READWRITE) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string msg = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
      sqlite3_close(db_);
      throw std::runtime_error(msg + " (" + path + ")");
    }
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  sqlite3* get() const { return db_; }

  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string msg = err != nullptr ? err : "error";
      sqlite3_free(err);
      throw std::runtime_error(msg + " in: " + sql.substr(0, 200));
    }
  }
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql.substr(0, 200));
    }
    return st;
  }
  void Step(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }

 private:
  sqlite3* db_ = nullptr;
};

// ---- The items ---------------------------------------------------------------

uint64_t Mix(uint64_t x) {  // splitmix64
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::string Code(int64_t i) { return fmt::format("ITM{:07d}", i); }

constexpr const char* kItemInsert =
    "INSERT INTO STKMaster ([CO], [Branch], [StockType], [StockCode], [LinkCode], [Description1], [Description2], "
    "[VATCode], [DeptCode], [SubDept], [Category1], [Supplier], [SuppCode], [BarCode], [Units], [PackCase], "
    "[Weight], [SaleItem], [PurchaseItem], [InventoryItem], [Status], [LastCostExcl], [LastCostIncl], "
    "[AvgCostExcl], [AvgCostIncl], [BuyCostExcl], [BuyCostIncl], [SugSell], [DTODate], [DTOTime], [DTOUser], "
    "[DTOMacID], [CreateDate], [CreateTime], [CreateUser], [DefaultWH]) "
    "VALUES (?1, ?2, 'S', ?3, '', ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, 'Y', 'Y', 'Y', 'A', ?16, "
    "?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, 'HQUSER', 'HQPC', '2023/11/20', '08:05:00', 'HQUSER', '01')";

// One item as HQ keeps it: costs with cents, inclusive prices at 15% VAT
// (with the float's own tail of decimals), dates spread over a year.
void BindItem(sqlite3_stmt* st, int64_t i, const std::string& code, const std::string& description) {
  const uint64_t r = Mix(static_cast<uint64_t>(i));
  const double cost = 1.0 + static_cast<double>(r % 90000) / 100.0;
  const double avg = cost * 0.97;
  const auto text = [&](int n, const std::string& v) {
    sqlite3_bind_text(st, n, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  };
  text(1, kCo);
  text(2, kBranch);
  text(3, code);
  text(4, description);
  text(5, fmt::format("Pack of {} / {}", 1 + r % 24, (r >> 8) % 2 ? "carton" : "each"));
  text(6, (r >> 12) % 10 == 0 ? "0" : "1");
  text(7, fmt::format("D{:02d}", (r >> 16) % 40));
  text(8, fmt::format("SD{:03d}", (r >> 20) % 200));
  text(9, fmt::format("C{:02d}", (r >> 28) % 30));
  text(10, fmt::format("SUP{:04d}", (r >> 32) % 1500));
  text(11, fmt::format("S-{:06d}", i));
  text(12, fmt::format("600{:010d}", i));
  sqlite3_bind_int64(st, 13, 1 + static_cast<int64_t>((r >> 36) % 12));
  sqlite3_bind_int64(st, 14, 6 * (1 + static_cast<int64_t>((r >> 40) % 4)));
  sqlite3_bind_double(st, 15, static_cast<double>((r >> 44) % 5000) / 1000.0);
  sqlite3_bind_double(st, 16, cost);
  sqlite3_bind_double(st, 17, cost * 1.15);
  sqlite3_bind_double(st, 18, avg);
  sqlite3_bind_double(st, 19, avg * 1.15);
  sqlite3_bind_double(st, 20, cost * 1.02);
  sqlite3_bind_double(st, 21, cost * 1.02 * 1.15);
  sqlite3_bind_double(st, 22, static_cast<double>(static_cast<int64_t>(cost * 1.45 * 1.15 * 100)) / 100.0 + 0.09);
  text(23, fmt::format("2024/{:02d}/{:02d}", 1 + (r >> 48) % 12, 1 + (r >> 52) % 28));
  text(24, fmt::format("{:02d}:{:02d}:{:02d}", 7 + (r >> 56) % 11, (r >> 40) % 60, (r >> 34) % 60));
}

std::string Description(int64_t i) {
  static const char* kWords[] = {"Steel", "Cotton", "Garden", "Kitchen", "Office", "Outdoor", "Classic", "Deluxe"};
  const uint64_t r = Mix(static_cast<uint64_t>(i) ^ 0x5eed);
  return fmt::format("{} {} item {} {}mm", kWords[r % 8], kWords[(r >> 8) % 8], i, 10 + (r >> 16) % 990);
}

// The suite: common database with the demo's service row and settings file,
// the branch's reference rows at both ends, and `items` stock items at HQ
// copied as they are to the branch. Loaded without journal or syncs, in one
// transaction per database; the files go back to write-ahead logging.
EmbeddedSuite MakeSuite(const std::string& folder, int64_t items, const Clock& clock) {
  EmbeddedSuite suite;
  if (Status st = CreateEmbeddedSuite(folder, clock, &suite); !st.ok()) {
    throw std::runtime_error("creating the suite: " + st.message());
  }
  WriteCommonAndSettings(suite, clock);
  const auto reference = [](Db& db) {
    db.Exec(fmt::format("INSERT INTO SysBranch ([CO], [Branch], [BRName], [ShortName], [TradingBranch], [Online]) "
                        "VALUES ('{0}', '{1}', 'Bench Branch', 'BENCH', 'Y', 'N')",
                        kCo, kBranch));
    db.Exec(fmt::format("INSERT INTO SYSBrShare ([CO], [Branch], [SHSTK], [SHCRD], [SHDEB], [SHGLG], [SHPUR], "
                        "[SHVIP]) VALUES ('{0}', '{1}', '{1}', '{1}', '{1}', '{1}', '{1}', '{1}')",
                        kCo, kBranch));
  };
  {
    Db hq(suite.Path(suite.hq));
    hq.Exec("PRAGMA journal_mode=OFF");
    hq.Exec("PRAGMA synchronous=OFF");
    hq.Exec("BEGIN");
    reference(hq);
    sqlite3_stmt* st = hq.Prepare(kItemInsert);
    for (int64_t i = 0; i < items; ++i) {
      BindItem(st, i, Code(i), Description(i));
      hq.Step(st);
    }
    sqlite3_finalize(st);
    hq.Exec("COMMIT");
    hq.Exec("PRAGMA journal_mode=WAL");
  }
  {
    Db branch(suite.Path(suite.branch));
    branch.Exec("PRAGMA journal_mode=OFF");
    branch.Exec("PRAGMA synchronous=OFF");
    branch.Exec("ATTACH DATABASE '" + suite.Path(suite.hq) + "' AS hq");
    branch.Exec("BEGIN");
    reference(branch);
    branch.Exec("INSERT INTO main.STKMaster SELECT * FROM hq.STKMaster");
    branch.Exec("COMMIT");
    branch.Exec("DETACH DATABASE hq");
    branch.Exec("PRAGMA journal_mode=WAL");
  }
  return suite;
}

// Spreads 100 differences over the key range at the branch: of every
// items/100-th item the first of three gets another description, the second
// is removed, the third gets a neighbour only the branch has.
void MakeDifferences(const EmbeddedSuite& suite, int64_t items) {
  Db branch(suite.Path(suite.branch));
  branch.Exec("BEGIN");
  sqlite3_stmt* change = branch.Prepare(
      "UPDATE STKMaster SET [Description1] = [Description1] || ' (old)' WHERE [CO] = ?1 AND [Branch] = ?2 AND "
      "[StockCode] = ?3 AND [LinkCode] = ''");
  sqlite3_stmt* remove =
      branch.Prepare("DELETE FROM STKMaster WHERE [CO] = ?1 AND [Branch] = ?2 AND [StockCode] = ?3 AND [LinkCode] = ''");
  sqlite3_stmt* add = branch.Prepare(kItemInsert);
  const int64_t step = items / kDifferences;
  for (int k = 0; k < kDifferences; ++k) {
    const int64_t i = k * step + step / 2;
    const std::string code = Code(i);
    if (k % 3 == 2) {
      BindItem(add, i, code + "B", Description(i) + " (branch)");
      branch.Step(add);
      continue;
    }
    sqlite3_stmt* st = k % 3 == 0 ? change : remove;
    sqlite3_bind_text(st, 1, kCo, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, kBranch, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, code.c_str(), -1, SQLITE_TRANSIENT);
    branch.Step(st);
    if (sqlite3_changes(branch.get()) != 1) throw std::runtime_error("no item " + code + " at the branch");
  }
  for (sqlite3_stmt* st : {change, remove, add}) sqlite3_finalize(st);
  branch.Exec("COMMIT");
}

// ---- The drift check -----------------------------------------------------------

// The statements a check sends, one a line, headed by the run's name.
class SqlFile final : public StatementRecorder {
 public:
  explicit SqlFile(const std::string& path) : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "w")) {
    if (!path.empty() && file_ == nullptr) throw std::runtime_error("cannot write " + path);
  }
  ~SqlFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  SqlFile(const SqlFile&) = delete;
  SqlFile& operator=(const SqlFile&) = delete;
  StatementRecorder* get() { return file_ != nullptr ? this : nullptr; }
  void Heading(const char* run) {
    if (file_ != nullptr) std::fprintf(file_, "-- %s\n", run);
    t0_ = SteadyClock::now();
  }
  // Each statement with the time since the run's start at which it was sent.
  void Record(std::string_view, std::string_view sql, const std::vector<Param>&) override {
    std::fprintf(file_, "/* %.3f s */ %.*s;\n", Since(t0_), static_cast<int>(sql.size()), sql.data());
  }
  bool WantsValues() const override { return false; }

 private:
  std::FILE* file_;
  SteadyClock::time_point t0_ = SteadyClock::now();
};

struct Timed {
  TableDrift drift;
  double startup = 0;           // start-up and connections, seconds
  double seconds = 0, cpu = 0;  // CompareTable alone
};

// The check of STKMaster as --compare runs it: start-up from the settings
// file and the service row, HQ and the branch opened, the shared branches
// read; only CompareTable is timed.
Timed RunDrift(const EmbeddedSuite& suite, const Clock& clock, const DriftOptions& options, SqlFile* sql) {
  const DriftTable* table = FindDriftTable("STKMaster");
  if (table == nullptr) throw std::runtime_error("the drift check has no table STKMaster");
  CycleConfig config;
  config.machine = {suite.Path("branch-server"), kMacAddress, kComputerName};
  config.settings_path = suite.Path(kDemoSettingsFile);
  Timed t;
  std::string log;
  const auto t0 = SteadyClock::now();
  const Status s = WithHqQueue(clock, config, {kCo, kBranch}, /*open_branch=*/true, &log, [&](Context& ctx) {
    if (ctx.data.Corvane == nullptr || !ctx.data.Corvane->IsOpen()) {
      return Status::Error("the branch database cannot be opened");
    }
    sc_GetSharedBranches(ctx);
    ctx.data.SetRecorder(sql->get());
    t.startup = Since(t0);
    const auto t1 = SteadyClock::now();
    const double cpu1 = platform::ProcessCpuSeconds();
    t.drift = CompareTable(ctx, *table, options);
    t.seconds = Since(t1);
    t.cpu = platform::ProcessCpuSeconds() - cpu1;
    ctx.data.SetRecorder(nullptr);
    return Status::OK();
  });
  if (!s.ok()) throw std::runtime_error("start-up: " + s.message() + "\n" + log);
  if (!t.drift.error.empty()) throw std::runtime_error("STKMaster not compared: " + t.drift.error);
  return t;
}

// ---- The floor -------------------------------------------------------------------

void RowHash(sqlite3_context* context, int argc, sqlite3_value** argv) {
  RowChecksum sum;
  for (int i = 0; i < argc; ++i) {
    sqlite3_value* v = argv[i];
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER: sum.Integer(sqlite3_value_int64(v)); break;
      case SQLITE_FLOAT: sum.Real(sqlite3_value_double(v)); break;
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        sum.Text(std::string_view(p != nullptr ? p : "", static_cast<size_t>(sqlite3_value_bytes(v))));
        break;
      }
      default: sum.Null(); break;
    }
  }
  sqlite3_result_int64(context, sum.Result());
}

void HashSumStep(sqlite3_context* context, int, sqlite3_value** argv) {
  auto* sum = static_cast<uint64_t*>(sqlite3_aggregate_context(context, sizeof(uint64_t)));
  if (sum != nullptr) *sum += static_cast<uint64_t>(sqlite3_value_int64(argv[0]));
}

void HashSumFinal(sqlite3_context* context) {
  auto* sum = static_cast<uint64_t*>(sqlite3_aggregate_context(context, 0));
  sqlite3_result_int64(context, sum != nullptr ? static_cast<sqlite3_int64>(*sum) : 0);
}

struct Floor {
  double seconds = 0, cpu = 0;
  int64_t figure_rows = 0, rows = 0;
  bool equal = true;  // both sides gave the same figures
};

// The compared columns of the check (the plan's columns but the scope and
// those the check left out), the key first.
std::vector<std::string> ComparedColumns(const TableDrift& drift) {
  const CopyPlan* plan = DriftPlan(*FindDriftTable("STKMaster"));
  std::vector<std::string> out = drift.identity;
  const ColumnTable& columns = plan->columns();
  for (size_t f = 0; f < columns.size(); ++f) {
    if (columns[f].column == nullptr) continue;
    const std::string c = columns[f].column;
    bool skip = c == "CO" || c == "Branch";
    for (const std::string& k : drift.identity) skip = skip || k == c;
    for (const LeftOut& l : drift.left_out) skip = skip || l.column == c;
    if (!skip) out.push_back(c);
  }
  return out;
}

// One grouped read per side, straight through SQLite: per chunk of keys a
// count and a wrapping sum of each row's checksum of the compared columns.
// Connections opened, functions registered and both reads timed.
//
// SQLite groups by an expression through a sorter that holds every column
// the aggregates name, so a plain GROUP BY sorts whole rows before it sums
// them. The floor computes each row's chunk and checksum in a derived table
// SQLite keeps as it is (MATERIALIZED), so only the two numbers are sorted;
// `plain` groups directly, the shape the drift check sends.
Floor RunFloor(const EmbeddedSuite& suite, const std::vector<std::string>& columns, int64_t chunks, bool plain) {
  // SQLite's functions take at most 127 arguments: a long list is hashed in
  // parts of 100 columns, and the parts' hashes hashed again.
  constexpr size_t kPart = 100;
  const auto list = [&](size_t from, size_t to) {
    std::string out;
    for (size_t k = from; k < to; ++k) out += (k > from ? ", " : "") + ("[" + columns[k] + "]");
    return out;
  };
  const std::string key = list(0, std::min<size_t>(2, columns.size()));
  std::string all;
  if (columns.size() <= kPart) {
    all = list(0, columns.size());
  } else {
    for (size_t i = 0; i < columns.size(); i += kPart) {
      all += (i ? ", " : "") + ("bench_row_hash(" + list(i, std::min(columns.size(), i + kPart)) + ")");
    }
  }
  const std::string chunk = fmt::format("((bench_row_hash({0}) % {1}) + {1}) % {1}", key, chunks);
  const std::string where = fmt::format(" FROM STKMaster WHERE [CO] = '{}' AND [Branch] = '{}'", kCo, kBranch);
  const std::string sql =
      plain ? "SELECT " + chunk + " AS chunk, COUNT(*), bench_hash_sum(bench_row_hash(" + all + "))" + where +
                  " GROUP BY chunk ORDER BY chunk"
            : "WITH r AS MATERIALIZED (SELECT " + chunk + " AS chunk, bench_row_hash(" + all + ") AS sum" + where +
                  ") SELECT chunk, COUNT(*), bench_hash_sum(sum) FROM r GROUP BY chunk ORDER BY chunk";
  Floor f;
  std::vector<std::vector<int64_t>> figures[2];
  const auto t0 = SteadyClock::now();
  const double cpu0 = platform::ProcessCpuSeconds();
  for (int side = 0; side < 2; ++side) {
    Db db(suite.Path(side == 0 ? suite.hq : suite.branch), SQLITE_OPEN_READONLY);
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db.get(), "bench_row_hash", -1, kFlags, nullptr, RowHash, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db.get(), "bench_hash_sum", 1, kFlags, nullptr, nullptr, HashSumStep, HashSumFinal,
                               nullptr);
    sqlite3_stmt* st = db.Prepare(sql);
    while (sqlite3_step(st) == SQLITE_ROW) {
      figures[side].push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)});
      f.rows += sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    f.figure_rows += static_cast<int64_t>(figures[side].size());
  }
  f.seconds = Since(t0);
  f.cpu = platform::ProcessCpuSeconds() - cpu0;
  f.equal = figures[0] == figures[1];
  return f;
}

// ---- Output ------------------------------------------------------------------------

constexpr const char* kHeader = "%-16s %7s %7s %6s %9s %5s %7s %7s %10s %7s %7s %5s %9s\n";
constexpr const char* kLine = "%-16s %7.2f %7.2f %6lld %9lld %5lld %7lld %7lld %10lld %7.2f %7zu %5zu %9zu\n";

void PrintHeader() {
  std::printf(kHeader, "", "wall", "cpu", "", "chunks", "", "figure", "rows", "bytes", "chunks'", "", "", "");
  std::printf(kHeader, "run", "s", "s", "chunks", "differing", "stmts", "rows", "fetched", "read", "worth", "missing",
              "extra", "different");
}

void PrintRow(const char* what, const Timed& t, const DriftOptions& options) {
  const TableDrift& d = t.drift;
  std::printf(kLine, what, t.seconds, t.cpu, static_cast<long long>(d.chunks),
              static_cast<long long>(d.chunks_differing), static_cast<long long>(d.statements),
              static_cast<long long>(d.figure_rows), static_cast<long long>(d.rows_fetched),
              static_cast<long long>(d.bytes_read),
              static_cast<double>(d.rows_fetched) / static_cast<double>(options.chunk_rows), d.missing.size(),
              d.extra.size(), d.different.size());
  std::fflush(stdout);
}

void PrintFloor(const char* what, const Floor& f) {
  std::printf("%-16s %7.2f %7.2f %6lld %9s %5d %7lld %7d %10s %7s %7s %5s %9s\n", what, f.seconds, f.cpu,
              static_cast<long long>(f.figure_rows / 2), f.equal ? "0" : "some", 2,
              static_cast<long long>(f.figure_rows), 0, "-", "-", "-", "-", "-");
  std::fflush(stdout);
}

int Main(int argc, char** argv) {
  Options o;
  int exit_code = 0;
  if (!ParseOptions(argc, argv, &o, &exit_code)) return exit_code;
  if (o.dir.empty()) {
    std::random_device rd;
    o.dir = (fs::temp_directory_path() / fmt::format("drift-bench-{}", rd())).string();
  }
  if (fs::exists(o.dir) && !fs::is_empty(o.dir)) {
    std::fprintf(stderr, "drift_bench: work folder %s is not empty\n", o.dir.c_str());
    return 2;
  }
  const DriftOptions options;
  std::printf("drift_bench: STKMaster of %s/%s, %lld items at HQ and the branch; chunk_rows %lld, leaf_rows %lld; "
              "SQLite %s; work folder %s\n",
              kCo, kBranch, static_cast<long long>(o.items), static_cast<long long>(options.chunk_rows),
              static_cast<long long>(options.leaf_rows), sqlite3_libversion(), o.dir.c_str());
  ManualClock clock(BenchNow());
  auto t0 = SteadyClock::now();
  const EmbeddedSuite suite = MakeSuite(o.dir, o.items, clock);
  std::printf("generated in %.1f s (HQ %.0f MiB, branch %.0f MiB)\n\n", Since(t0),
              static_cast<double>(fs::file_size(suite.Path(suite.hq))) / (1 << 20),
              static_cast<double>(fs::file_size(suite.Path(suite.branch))) / (1 << 20));
  std::fflush(stdout);

  std::vector<std::string> failures;
  const auto expect = [&](bool ok, const std::string& what) {
    if (!ok) failures.push_back(what);
  };

  SqlFile sql(o.sql_path);
  PrintHeader();
  sql.Heading("in step");
  const Timed in_step = RunDrift(suite, clock, options, &sql);
  PrintRow("in step", in_step, options);
  const TableDrift& a = in_step.drift;
  expect(a.hq_rows == o.items && a.branch_rows == o.items, "in step: the row counts are not the items'");
  expect(!a.differs(), "in step: differences reported");
  expect(a.chunks_differing == 0, "in step: chunks differ");
  expect(a.rows_fetched == 0, "in step: rows fetched");

  const std::vector<std::string> columns = ComparedColumns(a);
  const Floor floor = RunFloor(suite, columns, std::max<int64_t>(a.chunks, 1), false);
  PrintFloor("floor (SQLite)", floor);
  const Floor plain = RunFloor(suite, columns, std::max<int64_t>(a.chunks, 1), true);
  PrintFloor("  plain GROUP BY", plain);
  expect(floor.rows == 2 * o.items, "floor: rows counted are not the items'");
  expect(floor.equal && plain.equal, "floor: the two sides' figures differ");

  MakeDifferences(suite, o.items);
  sql.Heading("100 differences");
  const Timed drifted = RunDrift(suite, clock, options, &sql);
  PrintRow("100 differences", drifted, options);
  const TableDrift& b = drifted.drift;
  const size_t reported = b.missing.size() + b.extra.size() + b.different.size();
  expect(b.different.size() == 34 && b.missing.size() == 33 && b.extra.size() == 33,
         fmt::format("100 differences: reported {} different, {} missing, {} extra (expected 34, 33, 33)",
                     b.different.size(), b.missing.size(), b.extra.size()));
  for (const DriftDifferent& d : b.different) {
    expect(d.columns == std::vector<std::string>{"Description1"},
           "100 differences: " + KeyText(d.key) + " differs in more than Description1");
  }
  expect(b.rows_fetched <= 4 * options.chunk_rows,
         fmt::format("100 differences: {} rows fetched, more than 4 chunks' worth ({})", b.rows_fetched,
                     4 * options.chunk_rows));

  std::printf("\n%zu compared columns (key included), %zu left out; start-up and connections %.3f s (not in wall)\n",
              columns.size(), a.left_out.size(), in_step.startup);
  std::printf("in step / floor: %.2f wall, %.2f processor (in step: %.0f rows summed per second, both sides); "
              "in step / plain GROUP BY: %.2f wall\n",
              in_step.seconds / floor.seconds, in_step.cpu / floor.cpu,
              static_cast<double>(a.hq_rows + a.branch_rows) / in_step.seconds, in_step.seconds / plain.seconds);
  std::printf("100 differences / in step: %.2f wall; %zu reported; %lld rows fetched = %.2f chunks' worth "
              "(limit 4)\n",
              drifted.seconds / in_step.seconds, reported, static_cast<long long>(b.rows_fetched),
              static_cast<double>(b.rows_fetched) / static_cast<double>(options.chunk_rows));
  std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(platform::PeakResidentBytes()) / (1 << 20));
  for (const std::string& f : failures) std::printf("FAILED: %s\n", f.c_str());
  if (!o.keep) fs::remove_all(o.dir);
  return failures.empty() ? 0 : 1;
}

}  // namespace
}  // namespace bs::bench

int main(int argc, char** argv) {
  try {
    return bs::bench::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drift_bench: %s\n", e.what());
    return 1;
  }
}
