// The health of one branch server as a monitoring system judges it: how old
// the oldest pending row is, how many rows failed lately, and how long ago
// the server last finished a tick (its heartbeat at HQ). The health check
// (--check) and the fleet report (--fleet) give the same verdict for the same
// figures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bs {

// The monitoring plugin convention: the verdict is also the exit code.
enum class Verdict { kOk = 0, kWarning = 1, kCritical = 2, kUnknown = 3 };

// "OK", "WARNING", "CRITICAL" or "UNKNOWN".
const char* VerdictName(Verdict v);

struct HealthThresholds {
  // Minutes: the oldest pending row, and the last heartbeat.
  int64_t warn_age_min = 30, crit_age_min = 120;
  // Rows that failed (status 1, 2, 3 or 5) within the window.
  int64_t warn_failures = 1, crit_failures = 10;
  // The window, in hours before now.
  int64_t since_hours = 24;
};

struct HealthFigures {
  int64_t pending = 0;
  int64_t oldest_age_s = 0;  // of the oldest pending row; 0 with none
  int64_t failures = 0;      // within the window
  // Seconds since the last heartbeat; empty when HQ holds none for the branch.
  std::optional<int64_t> tick_age_s;
  // HQ has the heartbeat table (without it the last tick is not judged).
  bool heartbeat_table = true;
};

// The worst of what the figures show, with the reasons (for example "oldest
// pending 45m", "3 failures in 24h", "no tick for 2h 5m") in `*why`, joined
// by ", "; empty when the verdict is OK.
Verdict Judge(const HealthFigures& f, const HealthThresholds& t, std::string* why);

// A duration as a person reads it: "45s", "12m 5s", "3h 20m", "2d 4h".
std::string AgeText(int64_t seconds);

// Parses a threshold option "W" or "W,C" (whole numbers, W <= C) into
// `*warn` and `*crit`; with "W" alone the critical threshold becomes the
// larger of W and its present value. False when it does not parse.
bool ParseThreshold(const std::string& text, int64_t* warn, int64_t* crit);

}  // namespace bs
