/*
 * Runs the program itself as child processes against generated suites and measures wall time,
 * processor time and peak memory. ServiceAgainstOnceLoop drains one mixed backlog with a
 * long-running headless service, drains an identical copy with back-to-back --once runs, and
 * compares their rates. ManyBranches starts one service per branch against a single shared HQ and
 * counts the write transactions they put into HQ's write-ahead log. Both depend on the same
 * helpers: Spawn and Wait for child processes, QueueCount to poll SVRTrig by status, MakeRunnable
 * for the settings each child reads, and Drained to judge the end state.
 */
#include "bench/process_runs.h"

#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "app/core/demo_suite.h"
#include "bench/bench_run.h"
#include "bench/bench_suite.h"
#include "bench/mixed_queue.h"

// posix_spawn is given this environment, so every child inherits the benchmark's own.
extern char** environ;

namespace bs::bench {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

double Since(SteadyClock::time_point t0) { return std::chrono::duration<double>(SteadyClock::now() - t0).count(); }

// One child process of the program, its output to `log`.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& log) {
  // argv[0] is the program path, and the remaining pointers point into args' strings, which live
  // until posix_spawn returns.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is opened on the log for appending, created with mode 0600 if missing.
  // Standard error is then duplicated onto it, so both streams land in the same log.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  // posix_spawn does no PATH search, so `program` must be a path. A nonzero result is an error
  // number and is turned into an exception.
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

// What the children used: processor seconds (user and system) and the
// largest peak resident memory of any.
struct Usage {
  // The fields accumulate over every Wait call: processor time is summed, peak memory keeps the
  // maximum, and runs counts the children waited for.
  double cpu = 0;
  double peak_mib = 0;
  int runs = 0;
  bool failed = false;
};

void Wait(pid_t pid, Usage* u) {
  int status = 0;
  rusage r{};
  // wait4 blocks until that child ends, and its rusage covers that child alone.
  if (wait4(pid, &status, 0, &r) != pid) throw std::runtime_error("wait4 failed");
  u->cpu += static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
            static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
  // ru_maxrss / 1024 is taken as MiB.
  u->peak_mib = std::max(u->peak_mib, static_cast<double>(r.ru_maxrss) / 1024.0);
  ++u->runs;
  // An end by SIGTERM counts as normal, because these runs stop services with it. Any other signal
  // or a nonzero exit code sets failed.
  const bool stopped = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
  if (!stopped && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) u->failed = true;
}

// A read of HQ's queue: rows with the status (or, with `other`, rows
// without it).
int64_t QueueCount(const std::string& hq, const char* status, bool other = false) {
  sqlite3* db = nullptr;
  int64_t n = -1;
  // The count is -1 when the open, prepare or step fails. Callers that test == 0 then keep
  // waiting, while loops that test > 0 stop.
  if (sqlite3_open_v2(hq.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // The busy timeout lets the read wait up to 5 s while a running service holds a write lock on
    // HQ.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* q = nullptr;
    const std::string sql = fmt::format("SELECT COUNT(*) FROM SVRTrig WHERE Status {} '{}'", other ? "<>" : "=", status);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
      n = sqlite3_column_int64(q, 0);
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return n;
}

// The settings file of a generated suite, for the program: its service row
// runs at any time of day every second, catching up after a full poll.
void MakeRunnable(const EmbeddedSuite& suite, const std::string& co, const std::string& branch, const Clock& clock) {
  WriteCommonAndSettings(suite, clock);
  // Points company co's service row at this branch before SetServiceRow sets its schedule.
  ExecOn(suite.Path(suite.common),
       fmt::format("UPDATE vcServices SET [DefBranch] = '{}' WHERE [DefCO] = '{}'", branch, co));
  SetServiceRow(suite, co, branch, 1, false);
  // The queue section is appended to the settings file. The stream is checked after writing, so an
  // open failure also throws.
  std::ofstream out(suite.Path(kDemoSettingsFile), std::ios::app);
  out << "[Queue]\nCatchUp=Y\n";
  if (!out) throw std::runtime_error("cannot write " + suite.Path(kDemoSettingsFile));
}

// Keeps HQ's write-ahead log from being checkpointed back to its start while
// it lives (an open read of a snapshot that holds frames), and counts the
// commit frames written to it since.
class WalCommits {
 public:
  explicit WalCommits(const std::string& db) : wal_(db + "-wal") {
    // The no-op update and the insert into BenchWalMark write to the log, so the read snapshot
    // taken below holds frames.
    ExecOn(db, "PRAGMA journal_mode = WAL; UPDATE SVRTrig SET Status = Status WHERE RecID = 0; "
             "CREATE TABLE IF NOT EXISTS BenchWalMark (X int); INSERT INTO BenchWalMark VALUES (1)");
    // The read transaction stays open from here to the destructor; while it is open, a checkpoint
    // cannot restart the log from its start.
    if (sqlite3_open_v2(db.c_str(), &reader_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_exec(reader_, "BEGIN; SELECT COUNT(*) FROM BenchWalMark;", nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot hold a read of " + db);
    }
    // The baseline already includes the commit frames of the constructor's own writes.
    start_ = Count();
  }
  ~WalCommits() {
    sqlite3_exec(reader_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader_);
  }
  int64_t Since() const { return Count() - start_; }

 private:
  // Frames whose header names a database size (a commit) and carries the
  // log's current salts.
  int64_t Count() const {
    std::ifstream in(wal_, std::ios::binary);
    unsigned char header[32];
    // A missing log file, or one shorter than its 32-byte header, counts as zero commits.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    auto be32 = [](const unsigned char* p) {
      return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    };
    // The header's big-endian fields give the page size at byte 8 and the two salts at bytes 16
    // and 20.
    const uint32_t page = be32(header + 8);
    const uint32_t salt1 = be32(header + 16), salt2 = be32(header + 20);
    // Each frame is a 24-byte header followed by one page, so a 4096-byte page makes frames of
    // 4120 bytes.
    std::vector<char> frame(24 + page);
    int64_t commits = 0;
    while (in.read(frame.data(), static_cast<std::streamsize>(frame.size()))) {
      const auto* f = reinterpret_cast<const unsigned char*>(frame.data());
      // The scan stops at the first frame whose salts differ from the header's, since such frames
      // belong to an earlier use of the file.
      if (be32(f + 8) != salt1 || be32(f + 12) != salt2) break;
      // Bytes 4 to 7 of a frame header hold the database size after a commit, and are nonzero only
      // on commit frames.
      if (be32(f + 4) != 0) ++commits;
    }
    return commits;
  }

  std::string wal_;
  sqlite3* reader_ = nullptr;
  int64_t start_ = 0;
};

bool Drained(const std::string& hq, const char* what) {
  // Success needs no rows still '0' and every row at '9'. A failed count of -1 also reports
  // failure.
  const int64_t pending = QueueCount(hq, "0"), failed = QueueCount(hq, "9", true);
  if (pending == 0 && failed == 0) return true;
  std::printf("  %s: %lld rows pending, %lld not ended \"9\" -- FAILED\n", what, static_cast<long long>(pending),
              static_cast<long long>(failed));
  return false;
}

}  // namespace

// Returns true only when both copies drained and the service neither exited early nor ended
// abnormally.
bool ServiceAgainstOnceLoop(const ProcessRunOptions& o) {
  std::printf("\nthe program on a backlog of %d mixed triggers (%s):\n", o.triggers, o.program.c_str());
  SystemClock clock;
  const std::string service_dir = o.dir + "/service", once_dir = o.dir + "/once";
  const MixedQueue q = GenerateMixedSuite(service_dir, o.triggers, clock);
  MakeRunnable(q.suite, "01", "001", clock);
  // The settings file is copied separately, and `once` differs from the suite only in its folder,
  // so the --once runs work on a full second copy.
  CopySuite(q.suite, once_dir);
  fs::copy_file(q.suite.Path(kDemoSettingsFile), fs::path(once_dir) / kDemoSettingsFile);
  EmbeddedSuite once = q.suite;
  once.folder = once_dir;
  bool ok = true;

  // The service, stopped once HQ has nothing pending.
  Usage service;
  auto t0 = SteadyClock::now();
  const pid_t pid = Spawn(o.program, {"--headless", "--settings", q.suite.Path(kDemoSettingsFile), "01", "001"},
                          service_dir + "/service.log");
  double service_wall = 0;
  for (;;) {
    // Polling every 20 ms means the measured wall time can run up to 20 ms past the moment of
    // draining.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (QueueCount(q.suite.Path(q.suite.hq), "0") == 0) break;
    int status = 0;
    // The service exiting before the queue drains is treated as an error, because it should run
    // until it is stopped.
    if (waitpid(pid, &status, WNOHANG) == pid) throw std::runtime_error("the service ended early: " + service_dir);
    // After an hour the run is cut off; the rows still pending are then reported by Drained.
    if (Since(t0) > 3600) break;
  }
  service_wall = Since(t0);
  kill(pid, SIGTERM);
  Wait(pid, &service);
  ok = Drained(q.suite.Path(q.suite.hq), "service") && !service.failed && ok;

  // One-tick runs, one after another, until HQ has nothing pending.
  Usage loop;
  t0 = SteadyClock::now();
  // The runs are capped at the trigger count, so a run that makes no progress cannot loop forever.
  while (QueueCount(once.Path(once.hq), "0") > 0 && loop.runs < o.triggers) {
    Wait(Spawn(o.program, {"--headless", "--once", "--settings", once.Path(kDemoSettingsFile), "01", "001"},
               once_dir + "/once.log"),
         &loop);
  }
  const double loop_wall = Since(t0);
  ok = Drained(once.Path(once.hq), "--once loop") && ok;

  // The rates use the requested trigger count; for example, 1000 triggers in 4 s give 250 a
  // second.
  const double service_rate = o.triggers / service_wall, loop_rate = o.triggers / loop_wall;
  std::printf("  service (--headless, CatchUp=Y): %.2f s wall, %.2f s processor, %.0f triggers/s, peak %.1f MiB\n",
              service_wall, service.cpu, service_rate, service.peak_mib);
  std::printf("  --once loop (%d runs):          %.2f s wall, %.2f s processor, %.0f triggers/s, peak %.1f MiB\n",
              loop.runs, loop_wall, loop.cpu, loop_rate, loop.peak_mib);
  // The busy figure is processor time over wall time: 2 s of processor time over 4 s of wall time
  // prints 50%.
  std::printf("  service drain rate / --once loop's: %.2f (target >= 0.9); processor busy while the service "
              "drains: %.0f%%\n",
              service_rate / loop_rate, 100.0 * service.cpu / service_wall);
  std::fflush(stdout);
  if (!o.keep) {
    fs::remove_all(service_dir);
    fs::remove_all(once_dir);
  }
  return ok;
}

// Returns true only when every branch count drains with no child ending abnormally.
bool ManyBranches(const ProcessRunOptions& o) {
  bool ok = true;
  std::printf("\nbranch servers at once against one HQ (%d STKMST / STKMSD triggers each, main interval 1 s, "
              "CatchUp=Y):\n",
              o.branch_items);
  std::printf("  %8s %9s %9s %12s %11s %14s %12s\n", "branches", "triggers", "wall s", "triggers/s", "HQ commits",
              "HQ commits/tr", "peak MiB");
  for (const int n : o.branches) {
    SystemClock clock;
    const std::string base = o.dir + fmt::format("/branches-{}", n);
    std::vector<EmbeddedSuite> suites;
    // Suite k lives in folder b{k} with branch code k, for example 003 for k=3.
    for (int k = 1; k <= n; ++k) {
      SuiteShape shape;
      shape.items = o.branch_items;
      shape.branch = fmt::format("{:03d}", k);
      suites.push_back(GenerateSuite(fmt::format("{}/b{}", base, k), shape, clock));
      MakeRunnable(suites.back(), shape.co, shape.branch, clock);
    }
    // One HQ: every other suite's branch rows go into the first's, and its
    // service reads that one.
    const std::string hq = fs::absolute(suites[0].Path(suites[0].hq)).string();
    for (int k = 2; k <= n; ++k) {
      const EmbeddedSuite& s = suites[static_cast<size_t>(k - 1)];
      const std::string code = fmt::format("{:03d}", k);
      sqlite3* db = nullptr;
      sqlite3_open_v2(hq.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      std::string sql = "ATTACH DATABASE '" + s.Path(s.hq) + "' AS other; BEGIN;";
      sqlite3_stmt* tables = nullptr;
      // Tables and columns are read from HQ 1 and used for both sides, so each attached HQ must
      // have the same tables with the same columns.
      sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables, nullptr);
      std::vector<std::string> names;
      while (sqlite3_step(tables) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
      sqlite3_finalize(tables);
      for (const std::string& t : names) {
        sqlite3_stmt* cols = nullptr;
        sqlite3_prepare_v2(db, ("PRAGMA table_info([" + t + "])").c_str(), -1, &cols, nullptr);
        std::string list;
        bool branch = false;
        while (sqlite3_step(cols) == SQLITE_ROW) {
          const std::string c = reinterpret_cast<const char*>(sqlite3_column_text(cols, 1));
          // RecID is left out, so merged rows do not carry the attached HQ's RecID values into HQ
          // 1.
          if (c == "RecID") continue;
          if (c == "Branch") branch = true;
          list += (list.empty() ? "[" : ", [") + c + "]";
        }
        sqlite3_finalize(cols);
        // Tables without a Branch column are not merged; HQ 1's copy of them serves every branch.
        if (!branch) continue;
        sql += fmt::format("INSERT INTO main.[{0}] ({1}) SELECT {1} FROM other.[{0}] WHERE [Branch] = '{2}';", t, list,
                           code);
      }
      // The copies of all tables run as one transaction in a single sqlite3_exec.
      sql += "COMMIT; DETACH DATABASE other;";
      char* err = nullptr;
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err != nullptr ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        throw std::runtime_error("merging HQ rows: " + msg);
      }
      sqlite3_close(db);
      // Points suite k at the shared HQ: every vcServices row, and the vcSettings rows that named
      // the suite's own HQ.
      ExecOn(s.Path(s.common), "UPDATE vcServices SET [RemDBDBase] = '" + hq + "'; UPDATE vcSettings SET [DBDBase] = '" +
                                 hq + "' WHERE [DBDBase] = '" + s.hq + "'");
    }
    // The pending count is taken before the servers start and gives the triggers figure in the
    // table.
    const int64_t triggers = QueueCount(hq, "0");
    Usage usage;
    int64_t commits = 0;
    double wall = 0;
    {
      // WalCommits is created before any child starts and is destroyed only after every child has
      // been waited for.
      WalCommits wal(hq);
      std::vector<pid_t> pids;
      const auto t0 = SteadyClock::now();
      for (int k = 1; k <= n; ++k) {
        const EmbeddedSuite& s = suites[static_cast<size_t>(k - 1)];
        pids.push_back(Spawn(o.program,
                             {"--headless", "--settings", s.Path(kDemoSettingsFile), "01", fmt::format("{:03d}", k)},
                             s.folder + "/service.log"));
      }
      while (QueueCount(hq, "0") > 0 && Since(t0) < 3600) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      wall = Since(t0);
      // Commits are read before SIGTERM, so writes made while the services shut down are not
      // counted.
      commits = wal.Since();
      // Every service is signalled before any is waited for, so they stop at the same time.
      for (pid_t pid : pids) kill(pid, SIGTERM);
      for (pid_t pid : pids) Wait(pid, &usage);
    }
    const bool drained = Drained(hq, fmt::format("{} branches", n).c_str()) && !usage.failed;
    ok = ok && drained;
    std::printf("  %8d %9lld %9.2f %12.0f %11lld %14.3f %12.1f\n", n, static_cast<long long>(triggers), wall,
                static_cast<double>(triggers) / wall, static_cast<long long>(commits),
                static_cast<double>(commits) / static_cast<double>(triggers), usage.peak_mib);
    std::printf("  %8s processor %.2f s in all (%.2f s a branch)\n", "", usage.cpu, usage.cpu / n);
    std::fflush(stdout);
    if (!o.keep) fs::remove_all(base);
  }
  std::printf("  (HQ commits: write transactions in HQ's write-ahead log while the servers ran; target <= 0.01 a "
              "trigger)\n");
  return ok;
}

}  // namespace bs::bench
