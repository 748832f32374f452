// Stock master replication benchmark: generates an embedded suite with a
// queue of STKMST / STKMSD triggers, runs the branch server's own cycle
// until the queue is empty, and prints triggers and statements per second, the
// peak resident memory, the floor (the same statements replayed straight
// through SQLite), the limit (the same stock master work done by a lean
// program straight against SQLite, bench/lean_stock_master.h) with the run's
// throughput as a share of it, and the cost per trigger on a small versus a
// large branch.
// Not a test: run it by hand or through scripts/bench.sh.
// With --generate-only DIR it only writes such a suite, with its settings file
// and a service row that processes at any time of day, for the branch-server
// program itself (bench/kill_test.sh runs the program on it).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "bench/bench_run.h"
#include "bench/bench_suite.h"
#include "bench/lean_stock_master.h"
#include "bench/statement_log.h"
#include "bench/suite_compare.h"
#include "bench/transaction_count.h"
#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "app/core/vbis000.h"
#include "db/context.h"
#include "platform/process_stats.h"

namespace bs::bench {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

double Since(SteadyClock::time_point t0) { return std::chrono::duration<double>(SteadyClock::now() - t0).count(); }
double MiB(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

struct Options {
  SuiteShape shape;
  int scale_items = 2000;
  std::vector<int64_t> branch_sizes = {10000, 1000000};
  std::string dir;
  std::string log_path;
  std::string generate_only;  // write a suite for the program itself here, and end
  bool keep = false, floor = false, scale = true;
  bool limit = true;   // the lean program's run of the same queue
  bool check = false;  // compare the limit's databases with the run's
};

// Fills `o` from the command line; false (with the reason printed) when it
// does not parse, or after --help.
bool ParseOptions(int argc, char** argv, Options* o, int* exit_code) {
  CLI::App app{"Stock master replication benchmark (not a test)", "stock_bench"};
  SuiteShape& s = o->shape;
  const auto percent = CLI::Range(0, 100);
  app.add_option("--items", s.items, "items at HQ and triggers in the queue")->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--kit-percent", s.kit_percent, "kits among the items")->capture_default_str()->check(percent);
  app.add_option("--size-percent", s.size_percent, "size items")->capture_default_str()->check(percent);
  app.add_option("--prices", s.prices, "selling prices per item")->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  app.add_option("--image-percent", s.image_percent, "items with a picture")->capture_default_str()->check(percent);
  app.add_option("--existing-percent", s.existing_percent, "items the branch already has")->capture_default_str()
      ->check(percent);
  app.add_option("--delete-percent", s.delete_percent, "STKMSD triggers, the rest STKMST")->capture_default_str()
      ->check(percent);
  app.add_flag("--fan-out", s.fan_out, "module parameter 134 on (offline tills)");
  app.add_flag("--store-link", s.store_link, "an active online-store application (store data, notifications)");
  app.add_option("--generate-only", o->generate_only,
                 "write the suite, its settings file and a service row that runs at any time of day into DIR "
                 "(a new folder) for the branch-server program, and end");
  app.add_option("--scale-items", o->scale_items, "triggers of the branch-size runs")->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--branch-items", o->branch_sizes, "other items at the branch for the branch-size runs")
      ->delimiter(',')->capture_default_str()->check(CLI::NonNegativeNumber);
  app.add_flag("--floor", o->floor,
               "also log the run's statements and replay them straight through SQLite, each prepared anew (a "
               "diagnostic: it costs the run time of its own)");
  app.add_flag("!--no-scale", o->scale, "skip the branch-size runs");
  app.add_flag("!--no-limit", o->limit, "skip the lean program's run of the same queue (the limit)");
  app.add_flag("--check", o->check,
               "compare every table of the limit's branch and HQ databases with the run's (differences: exit 1)");
  app.add_option("--dir", o->dir, "work folder (default: a new folder under the temporary folder)");
  app.add_flag("--keep", o->keep, "keep the work folder (with the statement log of the main run)");
  app.add_option("--log", o->log_path, "write the activity log of the main run to FILE");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    *exit_code = app.exit(e) == 0 ? 0 : 2;
    return false;
  }
  return true;
}

// The branch server's cycle on the suite of `shape`: 200 rows per poll, and
// a few spare polls for rows an escaped error sends back. With `tick_marks`
// the statement log marks where each tick ended.
RunResult RunQueue(const EmbeddedSuite& suite, const SuiteShape& shape, StatementRecorder* recorder, std::FILE* log,
                   StatementLog* tick_marks = nullptr) {
  RunSetup setup;
  setup.co = shape.co;
  setup.branch = shape.branch;
  setup.store_link = shape.store_link;
  setup.max_polls = shape.items / 200 + 10;
  setup.recorder = recorder;
  setup.log = log;
  if (tick_marks != nullptr) setup.after_tick = [tick_marks] { tick_marks->MarkTickEnd(); };
  return RunQueue(suite, setup);
}

// The lean program's run of the queue of `copy` (the suite as it was before
// the branch server's run `run`), at the times the run's ticks ran, with the
// service row the run had (`run_suite`'s common database); its connections
// closed and opened every poll, or kept from poll to poll.
LeanResult RunLimit(const EmbeddedSuite& copy, const EmbeddedSuite& run_suite, const SuiteShape& shape,
                    const RunResult& run, bool keep_connections) {
  LeanSetup setup;
  setup.keep_connections = keep_connections;
  setup.co = shape.co;
  setup.branch = shape.branch;
  setup.computer_name = kComputerName;
  setup.mac_address = kMacAddress;
  setup.program_version = sg_GetProgramVersion();
  setup.tick_times = run.tick_times;
  if (run.tick_times.size() >= 2) {
    setup.tick_step_seconds = static_cast<int>(run.tick_times[1].SerialSeconds() - run.tick_times[0].SerialSeconds());
  }
  setup.max_polls = shape.items / 200 + 10;
  setup.service_database = run_suite.Path(run_suite.common);
  return RunLeanQueue(copy, setup);
}

std::string LimitOutcome(const LeanResult& l) {
  RunResult r;
  r.statuses = l.statuses;
  return Outcome(r);
}

// Compares the limit's branch and HQ databases with the run's, table by
// table; prints the outcome. True when they are equal.
bool CheckLimit(const EmbeddedSuite& run_suite, const EmbeddedSuite& copy) {
  bool equal = true;
  for (const std::string* f : {&run_suite.branch, &run_suite.hq}) {
    const CompareResult c = CompareDatabases(run_suite.Path(*f), copy.Path(*f));
    if (c.equal()) {
      std::printf("  check: the limit's %s equals the run's (%d tables, %lld rows; RecID aside)\n", f->c_str(), c.tables,
                  static_cast<long long>(c.rows));
      continue;
    }
    equal = false;
    std::printf("  check: the limit's %s DIFFERS from the run's in %zu table(s):\n", f->c_str(), c.differences.size());
    for (const std::string& d : c.differences) std::printf("    %s\n", d.c_str());
  }
  std::fflush(stdout);
  return equal;
}

std::string ShapeText(const SuiteShape& s) {
  return fmt::format("{} items at HQ ({}% kits, {}% size items, {} prices each, {}% with a picture), {}% already at "
                     "the branch, {}% STKMSD, parameter 134 {}{}",
                     s.items, s.kit_percent, s.size_percent, s.prices, s.image_percent, s.existing_percent,
                     s.delete_percent, s.fan_out ? "on" : "off", s.store_link ? ", online store on" : "");
}

// The suite for the branch-server program itself, which runs on the machine's
// clock: accounting periods and trigger dates of today, the service row of
// the demo (processing from 00:00:00 to 23:59:59, so at any time of day) with
// a main interval of one second, the store application as the service's when
// the shape has one, and the settings file next to the databases.
int GenerateOnly(const Options& o) {
  if (fs::exists(o.generate_only) && !fs::is_empty(o.generate_only)) {
    std::fprintf(stderr, "stock_bench: folder %s is not empty\n", o.generate_only.c_str());
    return 2;
  }
  const auto t0 = SteadyClock::now();
  SystemClock clock;
  const EmbeddedSuite suite = GenerateSuite(o.generate_only, o.shape, clock);
  WriteCommonAndSettings(suite, clock);
  SetServiceRow(suite, o.shape.co, o.shape.branch, 1, o.shape.store_link);
  std::printf("stock_bench: %s; generated in %.1f s in %s\n  %s --headless --once --settings %s %s %s\n",
              ShapeText(o.shape).c_str(), Since(t0), o.generate_only.c_str(), "branch-server",
              suite.Path(kDemoSettingsFile).c_str(), o.shape.co.c_str(), o.shape.branch.c_str());
  return 0;
}

int Main(int argc, char** argv) {
  Options o;
  int exit_code = 0;
  if (!ParseOptions(argc, argv, &o, &exit_code)) return exit_code;
  if (!o.generate_only.empty()) return GenerateOnly(o);
  if (o.dir.empty()) {
    std::random_device rd;
    o.dir = (fs::temp_directory_path() / fmt::format("stock-bench-{}", rd())).string();
  }
  if (fs::exists(o.dir) && !fs::is_empty(o.dir)) {
    std::fprintf(stderr, "stock_bench: work folder %s is not empty\n", o.dir.c_str());
    return 2;
  }
  fs::create_directories(o.dir);
  std::printf("stock_bench: %s; SQLite %s; work folder %s\n", ShapeText(o.shape).c_str(), sqlite3_libversion(),
              o.dir.c_str());
  ManualClock clock(BenchNow());

  // ---- The queue -----------------------------------------------------------
  auto t0 = SteadyClock::now();
  const EmbeddedSuite suite = GenerateSuite(o.dir + "/run", o.shape, clock);
  if (o.floor) {
    CopySuite(suite, o.dir + "/floor");
    CopySuite(suite, o.dir + "/floor-ticks");
  }
  EmbeddedSuite limit_suite = suite, limit_kept_suite = suite;
  limit_suite.folder = o.dir + "/limit";
  limit_kept_suite.folder = o.dir + "/limit-kept";
  if (o.limit) {
    CopySuite(suite, limit_suite.folder);
    CopySuite(suite, limit_kept_suite.folder);
  }
  std::printf("generated in %.1f s\n", Since(t0));
  std::fflush(stdout);

  std::FILE* log = o.log_path.empty() ? nullptr : std::fopen(o.log_path.c_str(), "w");
  StatementLog statement_log;
  StatementCounter counter;
  const std::string log_file = o.dir + "/statements.bin";
  if (o.floor && !statement_log.Open(log_file)) throw std::runtime_error("cannot write " + log_file);
  StatementRecorder* recorder = o.floor ? static_cast<StatementRecorder*>(&statement_log) : &counter;
  TransactionCounter transactions(recorder);
  const RunResult run = RunQueue(suite, o.shape, &transactions, log, o.floor ? &statement_log : nullptr);
  statement_log.Close();
  if (log != nullptr) std::fclose(log);
  const int64_t peak = platform::PeakResidentBytes();
  const int64_t statements = o.floor ? statement_log.statements() : counter.statements();
  const double n = o.shape.items;
  std::printf("run: %d triggers in %d polls: %.2f s wall, %.2f s processor; %.0f triggers/s, %.0f statements/s "
              "(%lld statements, %.1f per trigger)%s\n",
              o.shape.items, run.polls, run.seconds, run.cpu_seconds, n / run.seconds,
              static_cast<double>(statements) / run.seconds, static_cast<long long>(statements),
              static_cast<double>(statements) / n, run.drained ? "" : " -- QUEUE NOT EMPTY");
  std::printf("  trigger outcome: %s\n", Outcome(run).c_str());
  std::printf("  transactions committed: branch %lld, HQ %lld\n",
              static_cast<long long>(transactions.commits(suite.branch)),
              static_cast<long long>(transactions.commits(suite.hq)));
  std::printf("peak resident memory: %.1f MiB (target <= 64 MiB)\n", MiB(peak));
  std::fflush(stdout);

  if (o.floor) {
    if (statement_log.failed()) throw std::runtime_error("the statement log could not be written");
    auto replay = [&](const char* what, const std::string& folder, bool reopen) {
      const ReplayResult f = ReplayStatementLog(log_file, folder, reopen);
      if (!f.failure.empty()) throw std::runtime_error("replay: " + f.failure);
      std::printf("%s: %lld statements straight through SQLite: %.2f s wall, %.2f s processor (%lld refused%s%s)\n", what,
                  static_cast<long long>(f.statements), f.seconds, f.cpu_seconds, static_cast<long long>(f.errors),
                  f.first_error.empty() ? "" : ", first: ", f.first_error.c_str());
      std::printf("  run/floor: %.2f wall, %.2f processor\n", run.seconds / f.seconds, run.cpu_seconds / f.cpu_seconds);
      std::fflush(stdout);
      fs::remove_all(folder);
    };
    replay("floor", o.dir + "/floor", false);
    // The same statements with the connections closed where each tick closed
    // them: what the run cycle's reconnecting costs the database.
    replay("floor, reconnecting every tick", o.dir + "/floor-ticks", true);
    if (!o.keep) fs::remove(log_file);
    std::printf("  (a diagnostic, no target: the replay prepares every statement anew)\n");
  }

  // ---- The limit ---------------------------------------------------------------
  // The lean program on copies of the starting suite: first closing and
  // opening its connections every poll, then keeping them (and its prepared
  // statements) from poll to poll, as the engine's pooled connections do.
  bool checked_equal = true;
  if (o.limit) {
    for (const bool kept : {false, true}) {
      const EmbeddedSuite& copy = kept ? limit_kept_suite : limit_suite;
      const LeanResult l = RunLimit(copy, suite, o.shape, run, kept);
      std::printf("%s: %lld triggers in %.2f s wall, %.2f s processor; %.0f triggers/s (%d polls, %lld statements, "
                  "%.1f per trigger; synchronous=%d, journal %s)%s\n",
                  kept ? "limit, connections kept across polls" : "limit", static_cast<long long>(l.triggers),
                  l.seconds, l.cpu_seconds, static_cast<double>(l.triggers) / l.seconds, l.polls,
                  static_cast<long long>(l.statements),
                  static_cast<double>(l.statements) / static_cast<double>(std::max<int64_t>(l.triggers, 1)),
                  l.synchronous, l.journal_mode.c_str(), l.drained ? "" : " -- QUEUE NOT EMPTY");
      std::printf("  trigger outcome: %s\n", LimitOutcome(l).c_str());
      std::printf("  transactions committed: branch %lld, HQ %lld\n", static_cast<long long>(l.branch_commits),
                  static_cast<long long>(l.hq_commits));
      std::printf("  run/limit: throughput share %.2f, processor share %.2f%s\n", l.seconds / run.seconds,
                  l.cpu_seconds / run.cpu_seconds, kept ? " (target for the processor share >= 0.7)" : "");
      if (o.floor) {
        std::printf("  (the run also wrote the statement log for the floor, which costs it time: without --floor "
                    "the run goes without it)\n");
      }
      std::fflush(stdout);
      if (o.check && !CheckLimit(suite, copy)) checked_equal = false;
      if (!o.keep) fs::remove_all(copy.folder);
    }
  }

  // ---- Branch size -----------------------------------------------------------
  if (o.scale && !o.branch_sizes.empty()) {
    SuiteShape shape = o.shape;
    shape.items = o.scale_items;
    std::vector<double> wall, cpu;
    for (int64_t others : o.branch_sizes) {
      shape.branch_others = others;
      const std::string folder = fmt::format("{}/branch-{}", o.dir, others);
      t0 = SteadyClock::now();
      const EmbeddedSuite s = GenerateSuite(folder, shape, clock);
      const double gen = Since(t0);
      EmbeddedSuite lean_suite = s, lean_kept_suite = s;
      lean_suite.folder = folder + "-limit";
      lean_kept_suite.folder = folder + "-limit-kept";
      if (o.limit) {
        CopySuite(s, lean_suite.folder);
        CopySuite(s, lean_kept_suite.folder);
      }
      StatementCounter c;
      const RunResult r = RunQueue(s, shape, &c, nullptr);
      wall.push_back(r.seconds / shape.items);
      cpu.push_back(r.cpu_seconds / shape.items);
      std::printf("branch with %lld other items (generated in %.1f s): %d triggers, per trigger %.3f ms wall, %.3f ms "
                  "processor, %.1f statements%s\n",
                  static_cast<long long>(others), gen, shape.items, 1000 * wall.back(), 1000 * cpu.back(),
                  static_cast<double>(c.statements()) / shape.items, r.drained ? "" : " -- QUEUE NOT EMPTY");
      std::printf("  trigger outcome: %s\n", Outcome(r).c_str());
      for (const bool kept : {false, true}) {
        if (!o.limit) break;
        const EmbeddedSuite& copy = kept ? lean_kept_suite : lean_suite;
        const LeanResult l = RunLimit(copy, s, shape, r, kept);
        std::printf("  %s: per trigger %.3f ms wall, %.3f ms processor; run/limit throughput share %.2f%s\n",
                    kept ? "limit, connections kept" : "limit", 1000 * l.seconds / shape.items,
                    1000 * l.cpu_seconds / shape.items, l.seconds / r.seconds, l.drained ? "" : " -- QUEUE NOT EMPTY");
        std::fflush(stdout);
        if (o.check && !CheckLimit(s, copy)) checked_equal = false;
        if (!o.keep) fs::remove_all(copy.folder);
      }
      std::fflush(stdout);
      if (!o.keep) fs::remove_all(folder);
    }
    if (wall.size() >= 2) {
      std::printf("per-trigger cost, %lld / %lld other items: %.2f wall, %.2f processor (target <= 1.5)\n",
                  static_cast<long long>(o.branch_sizes.back()), static_cast<long long>(o.branch_sizes.front()),
                  wall.back() / wall.front(), cpu.back() / cpu.front());
    }
  }
  if (!o.keep) fs::remove_all(o.dir);
  return checked_equal ? 0 : 1;
}

}  // namespace
}  // namespace bs::bench

int main(int argc, char** argv) {
  try {
    return bs::bench::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stock_bench: %s\n", e.what());
    return 1;
  }
}
