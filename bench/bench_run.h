// The branch server's own cycle on a benchmark suite, as the unattended
// runner drives it: start-up from the settings file and the service row,
// Start, then main-timer ticks with the clock moved to each tick's due time
// until a poll finds the queue empty. Shared by the benchmarks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/embedded_suite.h"
#include "platform/clock.h"

namespace bs::bench {

// The machine the benchmark's branch server runs as.
inline constexpr const char* kMacAddress = "00-1A-2B-3C-4D-5E";
inline constexpr const char* kComputerName = "BENCHPC";

// Fills the suite's common database with the demo's rows (service row,
// database registry, program version) as of the clock's today and writes
// the settings file beside the databases. Throws std::runtime_error.
void WriteCommonAndSettings(const EmbeddedSuite& suite, const Clock& clock);

// Sets the demo's service row of `co` / `branch` to process from 00:00:00 to
// 23:59:59 with the given main interval and, when `store_link`, the
// online-store application (platform WC, AppID 1) as the service's own.
void SetServiceRow(const EmbeddedSuite& suite, const std::string& co, const std::string& branch,
                   int main_interval_seconds, bool store_link);

// Copies the suite's five databases into the folder `to`.
// Runs SQLite's own statements on a database file; throws std::runtime_error
// on failure.
void ExecOn(const std::string& path, const std::string& sql);

void CopySuite(const EmbeddedSuite& suite, const std::string& to);

struct RunSetup {
  std::string co = "01", branch = "001";
  bool store_link = false;
  int max_polls = 100;                  // ticks at most
  StatementRecorder* recorder = nullptr;  // every statement of the ticks
  std::FILE* log = nullptr;             // the activity log of the ticks, when not null
  // Called once the demo's service rows and settings file are written,
  // before start-up (to change the settings file or the service rows).
  std::function<void(const EmbeddedSuite&)> prepare;
  // Each activity-log line of the ticks; before and after each tick.
  std::function<void(std::string_view)> on_log;
  std::function<void()> before_tick, after_tick;
};

struct RunResult {
  int polls = 0;
  double seconds = 0, cpu_seconds = 0;
  int64_t log_lines = 0;
  std::map<std::string, int64_t> statuses;  // SVRTrig Status -> rows
  std::string sample_failure;
  bool drained = false;
  std::vector<LocalDateTime> tick_times;  // the clock of each tick
  // The main timer's due time of the first and the last tick, in
  // milliseconds of the program's clock.
  int64_t first_due_ms = 0, last_due_ms = 0;
};

// Runs the cycle on the suite (with the demo's common rows and settings
// file). Only the ticks are timed and recorded. Throws std::runtime_error
// when the branch server does not start up.
RunResult RunQueue(const EmbeddedSuite& suite, const RunSetup& setup);

// "\"9\" x 10000" and the first failure, if any.
std::string Outcome(const RunResult& r);

}  // namespace bs::bench
