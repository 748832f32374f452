// Whole-suite benchmark: generates an embedded suite whose HQ queue mixes
// triggers of every family the branch server handles (bench/mixed_queue.h),
// runs the branch server's own cycle until the queue is empty, checks that
// every trigger ended "9", and prints per family the triggers per second, the
// statements per trigger and the run against its floor (the same statements
// replayed straight through SQLite); then runs the same queue with the
// program's connections on the ODBC engine (SQLite ODBC driver) and counts
// the round trips per trigger; then times how long a backlog takes to drain
// with the settings file's Queue/CatchUp off and on.
// Not a test: run it by hand or through scripts/bench-suite.sh.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/core/demo_suite.h"
#include "bench/bench_run.h"
#include "bench/bench_suite.h"
#include "bench/mixed_queue.h"
#include "bench/process_runs.h"
#include "bench/statement_log.h"
#include "bench/transaction_count.h"
#include "platform/process_stats.h"

namespace bs::bench {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// The SQLite ODBC driver the ODBC engine is run through (as in the tests).
constexpr const char* kOdbcDriver = "SQLite3";

struct Options {
  int triggers = 20000;  // --triggers 100000 --no-odbc --no-catch-up for the memory figure
  int catch_up_triggers = 0;  // 0: as many as --triggers
  std::string dir, log_path;
  bool keep = false, odbc = true, catch_up = true, catch_up_only = false;
  bool processes = true, processes_only = false;
  ProcessRunOptions process;
  std::string generate_only;  // the kill test's suite
  int money = 0;               // with generate_only: triggers of each money family added
};

// Fills `o` from the command line and returns true when the benchmark should go on. When CLI11
// ends the parse (help, or a bad or missing value), it returns false with `exit_code` 0 if CLI11
// reported success, as for --help, and 2 otherwise.
bool ParseOptions(int argc, char** argv, Options* o, int* exit_code) {
  CLI::App app{"Whole-suite benchmark: a mixed queue of every trigger family (not a test)", "suite_bench"};
  app.add_option("--triggers", o->triggers, "triggers in the queue")->capture_default_str()->check(CLI::PositiveNumber);
  app.add_option("--catch-up-triggers", o->catch_up_triggers, "triggers of the backlog runs (default: --triggers)")
      ->check(CLI::PositiveNumber);
  // The "!" form makes the flag clear the default true value, so giving --no-odbc sets `odbc` to
  // false.
  app.add_flag("!--no-odbc", o->odbc, "skip the run on the ODBC engine");
  app.add_flag("!--no-catch-up", o->catch_up, "skip the backlog runs (Queue/CatchUp off and on)");
  app.add_flag("--catch-up-only", o->catch_up_only, "only the backlog runs");
  app.add_option("--dir", o->dir, "work folder (default: a new folder under the temporary folder)");
  app.add_flag("--keep", o->keep, "keep the work folder (with the statement log)");
  app.add_option("--log", o->log_path, "write the activity log of the embedded run to FILE");
  app.add_flag("!--no-processes", o->processes, "skip the runs of the program itself (service, --once loop, branches)");
  app.add_flag("--processes-only", o->processes_only, "only the runs of the program itself");
  app.add_option("--program", o->process.program, "the branch-server program (default: next to this benchmark's folder)");
  app.add_option("--process-triggers", o->process.triggers, "backlog of the service and --once loop runs")
      ->capture_default_str()->check(CLI::PositiveNumber);
  // Set before add_option so that capture_default_str shows 1,4,8 as the default; a --branches
  // list replaces the whole vector.
  o->process.branches = {1, 4, 8};
  app.add_option("--branches", o->process.branches, "branch servers at once against one HQ, one run per count")
      ->delimiter(',')->capture_default_str();
  app.add_option("--branch-items", o->process.branch_items, "stock item triggers per branch in those runs")
      ->capture_default_str()->check(CLI::PositiveNumber);
  app.add_option("--generate-only", o->generate_only,
                 "write the mixed suite (plus --money), its settings file and a service row that runs at any time "
                 "of day into DIR, for the branch-server program itself (the kill test), and end");
  app.add_option("--money", o->money,
                 "with --generate-only: vouchers, cheques, arriving and incoming transfers (with PINs) added, this many "
                 "of each")->check(CLI::NonNegativeNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    *exit_code = app.exit(e) == 0 ? 0 : 2;
    return false;
  }
  // 0 can only mean the option was not given, since its check rejects 0 on the command line.
  if (o->catch_up_triggers == 0) o->catch_up_triggers = o->triggers;
  if (o->process.program.empty()) {
    // Resolves the running executable through Linux's /proc and looks for branch-server one folder
    // above the benchmark's own, e.g. build/bench/suite_bench gives build/branch-server; canonical
    // throws if the link cannot be resolved, and main reports that.
    o->process.program = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "branch-server").string();
  }
  return true;
}

// Wall seconds since `t0` as a double, on the steady clock so that clock changes do not affect it.
double Since(SteadyClock::time_point t0) { return std::chrono::duration<double>(SteadyClock::now() - t0).count(); }

// Splits a run by trigger family: a row's share starts at its "Processing :
// n/m - [TXTP]" log line and ends at the next row's or at the end of the
// tick; what a tick does outside its rows (the poll, the settling of the
// journal, opening and closing the connections) is section 0. Each
// statement handed to the database and each command sent over the
// connection (a read when it begins with SELECT or WITH, else a write; a
// batch sent at once is one) is counted in the section it falls in.
class FamilyMeter final : public StatementRecorder {
 public:
  // Totals for one section: wall time charged to it, rows that began in it, statements recorded,
  // and ODBC commands split into reads and writes.
  struct Section {
    double seconds = 0;
    int64_t rows = 0, statements = 0, reads = 0, writes = 0;
  };

  // One section per family plus section 0. `next` receives every statement and command after
  // counting, and `log` receives a mark at each section change; either may be null.
  FamilyMeter(StatementRecorder* next, StatementLog* log) : next_(next), log_(log), sections_(Families().size() + 1) {}

  // Closes the interval since the last switch, so the time between the previous tick's end and
  // this start is also charged to section 0.
  void TickStart() { Switch(0); }
  void TickEnd() { Switch(0); }
  // Finds the trigger type between " - [" and "]" after the row marker. For "Processing : 3/200 -
  // [XY]" it takes "XY", charges the time so far to the previous section, and counts one row in
  // XY's family section. A type outside the families lands in section 0, but its row is still
  // counted there.
  void OnLog(std::string_view line) {
    static constexpr std::string_view kRow = "Processing : ";
    const size_t at = line.find(kRow);
    if (at == std::string_view::npos) return;
    const size_t open = line.find(" - [", at);
    // If " - [" is missing, `close` stays npos and the line is ignored, like a line with no
    // closing bracket.
    const size_t close = open == std::string_view::npos ? open : line.find(']', open + 4);
    if (close == std::string_view::npos) return;
    const int f = FamilyOf(line.substr(open + 4, close - open - 4));
    const size_t section = f < 0 ? 0 : static_cast<size_t>(f) + 1;
    Switch(section);
    ++sections_[section].rows;
  }

  void Record(std::string_view tag, std::string_view sql, const std::vector<Param>& params) override {
    ++sections_[current_].statements;
    if (next_ != nullptr) next_->Record(tag, sql, params);
  }
  // Only the first word after leading white space decides read or write, compared without regard
  // to case, so any command not starting with SELECT or WITH counts as a write.
  void RecordCommand(std::string_view tag, std::string_view text) override {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    auto starts = [&](std::string_view word) {
      // Guards against reading past the end; `i` never exceeds the size, so the subtraction cannot
      // wrap.
      if (text.size() - i < word.size()) return false;
      for (size_t k = 0; k < word.size(); ++k) {
        if (std::toupper(static_cast<unsigned char>(text[i + k])) != word[k]) return false;
      }
      return true;
    };
    if (starts("SELECT") || starts("WITH")) ++sections_[current_].reads;
    else ++sections_[current_].writes;
    if (next_ != nullptr) next_->RecordCommand(tag, text);
  }
  // Values are asked for only when a chained recorder wants them, so a meter with no `next` never
  // asks.
  bool WantsValues() const override { return next_ != nullptr && next_->WantsValues(); }

  // Section 0: outside the rows; f + 1: family f.
  const std::vector<Section>& sections() const { return sections_; }

 private:
  // Charges the time since the last switch to the outgoing section, then starts timing the new
  // one. A mark goes to the statement log only when the section really changes, so a replay can
  // split its own time into the same sections.
  void Switch(size_t section) {
    const auto now = SteadyClock::now();
    sections_[current_].seconds += std::chrono::duration<double>(now - since_).count();
    since_ = now;
    if (section != current_ && log_ != nullptr) log_->MarkSection(static_cast<uint8_t>(section));
    current_ = section;
  }

  StatementRecorder* next_;
  StatementLog* log_;
  std::vector<Section> sections_;
  size_t current_ = 0;
  // Set at construction, so the time until the first TickStart is charged to section 0.
  SteadyClock::time_point since_ = SteadyClock::now();
};

// The HQ rows that did not end "9", per family, trigger type and status.
struct Failure {
  // `sample` is the smallest ReturnMsg in the group, one example message per trigger type and
  // status.
  std::string family, txtp, status, sample;
  int64_t rows = 0;
};

// Opens the HQ database read-only, separate from the run's connections, and gathers one Failure
// per trigger type and status whose rows did not end "9".
std::vector<Failure> Failures(const EmbeddedSuite& suite) {
  std::vector<Failure> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(suite.Path(suite.hq).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite may allocate a handle even when the open fails, so it is closed before throwing.
    sqlite3_close(db);
    throw std::runtime_error("cannot read " + suite.hq);
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT TxTp, Status, COUNT(*), MIN(ReturnMsg) FROM SVRTrig WHERE Status <> '9' "
                             "GROUP BY TxTp, Status ORDER BY TxTp, Status", -1, &st, nullptr) == SQLITE_OK) {
    // NULL columns become empty strings rather than a null pointer passed to std::string.
    auto text = [&](int c) {
      const unsigned char* v = sqlite3_column_text(st, c);
      return v == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(v));
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
      Failure f;
      f.txtp = text(0);
      const int family = FamilyOf(f.txtp);
      f.family = family < 0 ? "(unknown type)" : Families()[static_cast<size_t>(family)].name;
      f.status = text(1);
      f.rows = sqlite3_column_int64(st, 2);
      f.sample = text(3);
      // Line breaks in the message become spaces so each failure prints on a single line.
      for (char& c : f.sample) if (c == '\r' || c == '\n') c = ' ';
      out.push_back(f);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Prints the rows that did not end "9"; true when there were none.
bool CheckStatuses(const char* what, const EmbeddedSuite& suite) {
  const std::vector<Failure> failures = Failures(suite);
  if (failures.empty()) {
    std::printf("  %s: every trigger ended with status \"9\"\n", what);
    return true;
  }
  std::printf("  %s: triggers that did not end with status \"9\":\n", what);
  for (const Failure& f : failures) {
    std::printf("    %-20s %s status \"%s\" x %lld: %s\n", f.family.c_str(), f.txtp.c_str(), f.status.c_str(),
                static_cast<long long>(f.rows), f.sample.c_str());
  }
  return false;
}

// Runs the cycle on `suite` with the meter in between; `prepare` changes the
// settings before start-up.
RunResult MeteredRun(const EmbeddedSuite& suite, int triggers, FamilyMeter* meter, StatementLog* tick_marks,
                     std::FILE* log, std::function<void(const EmbeddedSuite&)> prepare = {}) {
  RunSetup setup;
  // Caps the polls at one per 200 triggers plus 20 spare; 20000 triggers give 120 polls. A queue
  // not empty by then shows as not drained.
  setup.max_polls = triggers / 200 + 20;
  setup.recorder = meter;
  setup.log = log;
  setup.prepare = std::move(prepare);
  // Without a meter, no log or tick-start hooks are set; the after-tick hook is always set and
  // checks each pointer itself.
  if (meter != nullptr) {
    setup.on_log = [meter](std::string_view line) { meter->OnLog(line); };
    setup.before_tick = [meter] { meter->TickStart(); };
  }
  setup.after_tick = [meter, tick_marks] {
    if (meter != nullptr) meter->TickEnd();
    if (tick_marks != nullptr) tick_marks->MarkTickEnd();
  };
  return RunQueue(suite, setup);
}

// The branch, HQ and PIN databases through the ODBC driver on the same files
// (the common database stays on the embedded engine). The driver names no
// server, so the HQ PIN database gets one it ignores: a blank one means none.
void UseOdbc(const EmbeddedSuite& suite) {
  // Points every connector the common database lists for services, settings and sub-databases at
  // the ODBC driver. This runs as the `prepare` step, so the program reads the change at start-up.
  ExecOn(suite.Path(suite.common),
         fmt::format("UPDATE vcServices SET [LocDBConnector] = '{0}', [RemDBConnector] = '{0}'; "
                     "UPDATE vcSettings SET [DBConnector] = '{0}'; "
                     "UPDATE vcSubDatabases SET [DBConnector] = '{0}', [DBHost] = '(local)'",
                     kOdbcDriver));
}

// Queue/CatchUp=Y in the settings file.
void CatchUpOn(const EmbeddedSuite& suite) {
  // Appends a new section to the end of the settings file. The stream check after writing covers
  // both a failed open and a failed write, and the exception ends the benchmark through main.
  std::ofstream out(suite.Path(kDemoSettingsFile), std::ios::app);
  out << "[Queue]\nCatchUp=Y\n";
  if (!out) throw std::runtime_error("cannot write " + suite.Path(kDemoSettingsFile));
}

// Average per trigger with one decimal, or "-" when there are no triggers, which avoids dividing
// by zero; 45 statements over 10 triggers give "4.5".
std::string PerTrigger(double v, int64_t n) { return n == 0 ? "-" : fmt::format("{:.1f}", v / static_cast<double>(n)); }

struct FloorFigures {
  bool ran = false;
  // Indexed like FamilyMeter's sections: 0 is outside the rows, f + 1 is family f.
  std::vector<double> seconds;  // per section
  double total = 0;
};

// Prints one row per family from the embedded run's meter, then one row for section 0. The floor
// and ODBC columns show "-" when those runs did not happen or measured no time.
void PrintFamilies(const std::vector<int64_t>& triggers, const FamilyMeter& run, const FloorFigures& floor,
                   const FamilyMeter* odbc) {
  std::printf("\n%-20s %8s %9s %10s %10s %9s %10s %11s %10s\n", "family", "triggers", "share", "trig/s", "stmts/trig",
              "run/floor", "ODBC rd/tr", "ODBC wr/tr", "ODBC tr/s");
  const auto& sections = run.sections();
  int64_t all = 0;
  for (int64_t n : triggers) all += n;
  for (size_t f = 0; f < Families().size(); ++f) {
    const FamilyMeter::Section& s = sections[f + 1];
    const int64_t n = triggers[f];
    // The size check keeps an index past the replay's section vector from being read.
    const double fl = floor.ran && f + 1 < floor.seconds.size() ? floor.seconds[f + 1] : 0;
    std::string rd = "-", wr = "-", otps = "-";
    if (odbc != nullptr) {
      const FamilyMeter::Section& o = odbc->sections()[f + 1];
      rd = PerTrigger(static_cast<double>(o.reads), n);
      wr = PerTrigger(static_cast<double>(o.writes), n);
      otps = o.seconds > 0 ? fmt::format("{:.0f}", static_cast<double>(n) / o.seconds) : "-";
    }
    // The strings built by fmt::format live until this printf returns, so their c_str pointers
    // stay valid while it runs.
    std::printf("%-20s %8lld %8.1f%% %10.0f %10s %9s %10s %11s %10s\n", Families()[f].name, static_cast<long long>(n),
                100.0 * static_cast<double>(n) / static_cast<double>(all),
                s.seconds > 0 ? static_cast<double>(n) / s.seconds : 0.0,
                PerTrigger(static_cast<double>(s.statements), n).c_str(),
                fl > 0 ? fmt::format("{:.2f}", s.seconds / fl).c_str() : "-", rd.c_str(), wr.c_str(), otps.c_str());
  }
  // Section 0 has no triggers of its own, so it shows total seconds instead of a rate, and
  // per-trigger counts over the whole queue.
  const FamilyMeter::Section& t = sections[0];
  const double fl0 = floor.ran && !floor.seconds.empty() ? floor.seconds[0] : 0;
  std::printf("%-20s %8s %9s %10s %10s %9s", "outside the rows", "", "", fmt::format("{:.2f} s", t.seconds).c_str(),
              PerTrigger(static_cast<double>(t.statements), all).c_str(),
              fl0 > 0 ? fmt::format("{:.2f}", t.seconds / fl0).c_str() : "-");
  if (odbc != nullptr) {
    const FamilyMeter::Section& o = odbc->sections()[0];
    std::printf(" %10s %11s", PerTrigger(static_cast<double>(o.reads), all).c_str(),
                PerTrigger(static_cast<double>(o.writes), all).c_str());
  }
  std::printf("\n  (trig/s: triggers over the wall time of their rows; stmts/trig: statements handed to SQLite;\n"
              "   run/floor: the rows' wall time over the same statements replayed straight through SQLite;\n"
              "   ODBC rd/tr, wr/tr: commands sent over ODBC per trigger, a batch sent at once counting as one;\n"
              "   \"outside the rows\": the polls and the rest of each tick, per trigger of the queue)\n");
  std::printf("  targets: run/floor <= 1.5 for every family; at most one write round trip per trigger beyond its "
              "reads over ODBC\n");
  std::fflush(stdout);
}

// Generates the backlog once and copies it, so the runs with CatchUp off and on start from the
// same data. It prints, for each run, the ticks, the work time and the span between the first and
// last due time on the program's manual clock.
int CatchUpRuns(const Options& o, const std::string& dir, const ManualClock& clock) {
  std::printf("\nbacklog of %d triggers, main interval (RunInterval0) 10 s, 200 rows per poll:\n", o.catch_up_triggers);
  std::fflush(stdout);
  const auto t0 = SteadyClock::now();
  const MixedQueue q = GenerateMixedSuite(dir + "/catch-up-off", o.catch_up_triggers, clock);
  CopySuite(q.suite, dir + "/catch-up-on");
  EmbeddedSuite on = q.suite;
  on.folder = dir + "/catch-up-on";
  std::printf("  generated in %.1f s\n", Since(t0));
  bool ok = true;
  for (const bool catch_up : {false, true}) {
    const EmbeddedSuite& suite = catch_up ? on : q.suite;
    const RunResult r = MeteredRun(suite, o.catch_up_triggers, nullptr, nullptr, nullptr,
                                   catch_up ? std::function<void(const EmbeddedSuite&)>(CatchUpOn) : nullptr);
    // The due times are in milliseconds on the program's clock, so this is how long the queue
    // waited between polls, apart from the work itself.
    const double waits = static_cast<double>(r.last_due_ms - r.first_due_ms) / 1000.0;
    std::printf("  CatchUp %-3s: %d ticks; work %.1f s (wall clock of the run); drain on the program's clock %.1f s "
                "(%.2f h)%s\n",
                catch_up ? "on" : "off", r.polls, r.seconds, waits, waits / 3600.0, r.drained ? "" : " -- QUEUE NOT EMPTY");
    std::printf("               at a branch, where the waits follow the work: about %.1f s (%.2f h)\n",
                waits + r.seconds, (waits + r.seconds) / 3600.0);
    // `ok` comes last so the status check runs and prints for both runs even after a failure.
    ok = CheckStatuses(catch_up ? "CatchUp on" : "CatchUp off", suite) && r.drained && ok;
    std::fflush(stdout);
  }
  if (!o.keep) {
    fs::remove_all(dir + "/catch-up-off");
    fs::remove_all(dir + "/catch-up-on");
  }
  return ok ? 0 : 1;
}

// The suite for the branch-server program itself, which runs on the
// machine's clock (accounting periods and trigger dates of today), with the
// demo's service row processing at any time of day and the settings file
// next to the databases.
int GenerateOnly(const Options& o) {
  // Refuses a non-empty folder with exit code 2 so an earlier suite is never overwritten.
  if (fs::exists(o.generate_only) && !fs::is_empty(o.generate_only)) {
    std::fprintf(stderr, "suite_bench: folder %s is not empty\n", o.generate_only.c_str());
    return 2;
  }
  const auto t0 = SteadyClock::now();
  // The machine's clock here, unlike the manual clock of the measured runs, because the program
  // itself will run on this suite.
  SystemClock clock;
  const MixedQueue q = GenerateMixedSuite(o.generate_only, o.triggers, clock);
  // Money families are added only when --money is above zero.
  if (o.money > 0) AddMoneyFamilies(q.suite, o.money, clock);
  WriteCommonAndSettings(q.suite, clock);
  SetServiceRow(q.suite, "01", "001", 1, false);
  std::printf("suite_bench: %d mixed triggers and %d of each money family generated in %.1f s in %s\n", o.triggers,
              o.money, Since(t0), o.generate_only.c_str());
  return 0;
}

// Handles --generate-only first. It then needs an empty work folder and, for --processes-only or
// --catch-up-only, runs only those parts. Otherwise it runs, in order: generation, the embedded
// run, the floor replay, the ODBC run, the family table, the backlog runs and the program's own
// runs. Exit code 0 means every check passed, 1 that one failed, 2 a usage or folder error.
int Main(int argc, char** argv) {
  Options o;
  int exit_code = 0;
  if (!ParseOptions(argc, argv, &o, &exit_code)) return exit_code;
  if (!o.generate_only.empty()) return GenerateOnly(o);
  if (o.dir.empty()) {
    // A random number names the new folder; the non-empty check below still stops the run if that
    // name is already in use.
    std::random_device rd;
    o.dir = (fs::temp_directory_path() / fmt::format("suite-bench-{}", rd())).string();
  }
  if (fs::exists(o.dir) && !fs::is_empty(o.dir)) {
    std::fprintf(stderr, "suite_bench: work folder %s is not empty\n", o.dir.c_str());
    return 2;
  }
  fs::create_directories(o.dir);
  // One manual clock serves the queue and the backlog runs.
  ManualClock clock(BenchNow());
  std::printf("suite_bench: SQLite %s; work folder %s\n", sqlite3_libversion(), o.dir.c_str());
  o.process.dir = o.dir;
  o.process.keep = o.keep;
  if (o.processes_only) {
    // `&` rather than `&&`, so the branch runs happen even when the service run fails.
    const bool ok = ServiceAgainstOnceLoop(o.process) & ManyBranches(o.process);
    if (!o.keep) fs::remove_all(o.dir);
    return ok ? 0 : 1;
  }
  if (o.catch_up_only) {
    const int rc = CatchUpRuns(o, o.dir, clock);
    if (!o.keep) fs::remove_all(o.dir);
    return rc;
  }

  // ---- The queue -----------------------------------------------------------
  auto t0 = SteadyClock::now();
  // All copies are made before the run changes the queue, so the floor replay and the ODBC run
  // each start from the untouched suite.
  const MixedQueue q = GenerateMixedSuite(o.dir + "/run", o.triggers, clock);
  CopySuite(q.suite, o.dir + "/floor");
  EmbeddedSuite odbc_suite = q.suite;
  odbc_suite.folder = o.dir + "/odbc";
  if (o.odbc) CopySuite(q.suite, odbc_suite.folder);
  std::printf("%d triggers generated in %.1f s:", o.triggers, Since(t0));
  for (size_t f = 0; f < Families().size(); ++f) {
    std::printf("%s %s %lld", f == 0 ? "" : ",", Families()[f].name, static_cast<long long>(q.triggers[f]));
  }
  std::printf("\n");
  std::fflush(stdout);

  // ---- The run on the embedded engine ------------------------------------------
  std::FILE* log = o.log_path.empty() ? nullptr : std::fopen(o.log_path.c_str(), "w");
  // Ordering matters: the meter counts and marks sections, passes each statement to the
  // transaction counter, and that counter passes it on to this log.
  StatementLog statement_log;
  const std::string log_file = o.dir + "/statements.bin";
  if (!statement_log.Open(log_file)) throw std::runtime_error("cannot write " + log_file);
  TransactionCounter transactions(&statement_log);
  FamilyMeter meter(&transactions, &statement_log);
  const RunResult run = MeteredRun(q.suite, o.triggers, &meter, &statement_log, log);
  // Closed before the replay below reads the file.
  statement_log.Close();
  if (log != nullptr) std::fclose(log);
  // Read right after the embedded run, so the figure covers generation and this run but not the
  // ODBC run.
  const int64_t peak = platform::PeakResidentBytes();
  // Checked only after the log is closed, so a failure at any point while writing it is seen.
  if (statement_log.failed()) throw std::runtime_error("the statement log could not be written");
  std::printf("\nembedded engine: %d triggers in %d polls: %.2f s wall, %.2f s processor; %.0f triggers/s, %lld "
              "statements (%.1f per trigger)%s\n",
              o.triggers, run.polls, run.seconds, run.cpu_seconds, o.triggers / run.seconds,
              static_cast<long long>(statement_log.statements()),
              static_cast<double>(statement_log.statements()) / o.triggers, run.drained ? "" : " -- QUEUE NOT EMPTY");
  std::printf("  trigger outcome: %s\n", Outcome(run).c_str());
  // Commits counted per database file by the transaction counter, divided by the queue's trigger
  // count.
  std::printf("  write transactions per trigger: branch %.3f, HQ %.3f (target for HQ <= 0.01)\n",
              static_cast<double>(transactions.commits(q.suite.branch)) / o.triggers,
              static_cast<double>(transactions.commits(q.suite.hq)) / o.triggers);
  std::printf("peak resident memory: %.1f MiB (target <= 64 MiB for 100,000 triggers)\n",
              static_cast<double>(peak) / (1024.0 * 1024.0));
  bool ok = CheckStatuses("embedded engine", q.suite) && run.drained;
  std::fflush(stdout);

  // ---- The floor -----------------------------------------------------------
  FloorFigures floor;
  {
    // Replays every recorded statement into the untouched floor copy; the section marks let it
    // report seconds per section for the run/floor column.
    const ReplayResult f = ReplayStatementLog(log_file, o.dir + "/floor", false);
    if (!f.failure.empty()) throw std::runtime_error("replay: " + f.failure);
    floor.ran = true;
    floor.seconds = f.section_seconds;
    floor.total = f.seconds;
    std::printf("floor: %lld statements straight through SQLite: %.2f s wall (%lld refused%s%s); run/floor %.2f\n",
                static_cast<long long>(f.statements), f.seconds, static_cast<long long>(f.errors),
                f.first_error.empty() ? "" : ", first: ", f.first_error.c_str(), run.seconds / f.seconds);
    std::fflush(stdout);
    // The floor copy is always removed; the statement log stays only with --keep.
    fs::remove_all(o.dir + "/floor");
    if (!o.keep) fs::remove(log_file);
  }

  // ---- The same queue on the ODBC engine ----------------------------------------
  std::unique_ptr<FamilyMeter> odbc_meter;
  if (o.odbc) {
    // No chained recorder and no statement log, so this meter only counts and times; the reads and
    // writes come from commands sent over the connection.
    odbc_meter = std::make_unique<FamilyMeter>(nullptr, nullptr);
    const RunResult r = MeteredRun(odbc_suite, o.triggers, odbc_meter.get(), nullptr, nullptr, UseOdbc);
    int64_t reads = 0, writes = 0;
    // Sums every section, section 0 included, for the per-trigger totals.
    for (const auto& s : odbc_meter->sections()) { reads += s.reads; writes += s.writes; }
    std::printf("\nODBC engine (%s driver): %d triggers in %d polls: %.2f s wall, %.2f s processor; %.0f triggers/s; "
                "%.1f reads and %.1f writes sent per trigger%s\n",
                kOdbcDriver, o.triggers, r.polls, r.seconds, r.cpu_seconds, o.triggers / r.seconds,
                static_cast<double>(reads) / o.triggers, static_cast<double>(writes) / o.triggers,
                r.drained ? "" : " -- QUEUE NOT EMPTY");
    std::printf("  trigger outcome: %s\n", Outcome(r).c_str());
    ok = CheckStatuses("ODBC engine", odbc_suite) && r.drained && ok;
    // The peak is the process's maximum so far, so it now covers both runs.
    std::printf("process peak resident memory after both runs: %.1f MiB\n",
                static_cast<double>(platform::PeakResidentBytes()) / (1024.0 * 1024.0));
    std::fflush(stdout);
    if (!o.keep) fs::remove_all(odbc_suite.folder);
  }
  // Without --odbc the pointer is null and the ODBC columns print "-".
  PrintFamilies(q.triggers, meter, floor, odbc_meter.get());

  // ---- Backlog catch-up ------------------------------------------------------
  if (o.catch_up && CatchUpRuns(o, o.dir, clock) != 0) ok = false;

  // ---- The program itself --------------------------------------------------------
  if (o.processes) ok = ServiceAgainstOnceLoop(o.process) & ManyBranches(o.process) && ok;
  if (!o.keep) fs::remove_all(o.dir);
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace bs::bench

// Any exception from the benchmark, such as an unwritable file or an unresolvable program path, is
// printed and ends it with exit code 1.
int main(int argc, char** argv) {
  try {
    return bs::bench::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "suite_bench: %s\n", e.what());
    return 1;
  }
}
