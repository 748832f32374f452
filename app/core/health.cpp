/*
 * Judges a branch's figures against warning and critical thresholds, collecting the reasons,
 * formats ages and verdict names for the reports, and reads a "warn[,crit]" threshold option.
 */
#include "app/core/health.h"

#include <algorithm>
#include <charconv>

namespace bs {
namespace {

// The verdict of one figure against its two thresholds.
Verdict Against(int64_t value, int64_t warn, int64_t crit) {
  // Critical is tested first, so a value reaching both wins it: with warn 10 and crit 50, 50 gives
  // CRITICAL, 49 WARNING and 9 OK.
  if (value >= crit) return Verdict::kCritical;
  if (value >= warn) return Verdict::kWarning;
  return Verdict::kOk;
}

bool ParseWhole(std::string_view s, int64_t* out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The whole text must be digits, so an empty text, a sign, trailing characters or an overflowing
  // number fail.
  return ec == std::errc() && end == s.data() + s.size() && *out >= 0;
}

}  // namespace

const char* VerdictName(Verdict v) {
  switch (v) {
    case Verdict::kOk: return "OK";
    case Verdict::kWarning: return "WARNING";
    case Verdict::kCritical: return "CRITICAL";
    case Verdict::kUnknown: break;
  }
  return "UNKNOWN";
}

std::string AgeText(int64_t s) {
  if (s < 0) s = 0;
  // Two units, truncated: 90061 gives "1d 1h", 3725 "1h 2m"; negative ages give "0s".
  if (s >= 86400) return std::to_string(s / 86400) + "d " + std::to_string(s % 86400 / 3600) + "h";
  if (s >= 3600) return std::to_string(s / 3600) + "h " + std::to_string(s % 3600 / 60) + "m";
  if (s >= 60) return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
  return std::to_string(s) + "s";
}

Verdict Judge(const HealthFigures& f, const HealthThresholds& t, std::string* why) {
  Verdict worst = Verdict::kOk;
  why->clear();
  const auto note = [&](Verdict v, const std::string& reason) {
    if (v == Verdict::kOk) return;
    worst = std::max(worst, v);
    *why += (why->empty() ? "" : ", ") + reason;
  };
  // Ages in seconds meet thresholds in minutes times 60; the backlog age is judged only while rows
  // are pending.
  if (f.pending > 0) {
    note(Against(f.oldest_age_s, t.warn_age_min * 60, t.crit_age_min * 60), "oldest pending " + AgeText(f.oldest_age_s));
  }
  note(Against(f.failures, t.warn_failures, t.crit_failures),
       std::to_string(f.failures) + (f.failures == 1 ? " failure" : " failures") + " in " +
           std::to_string(t.since_hours) + "h");
  if (f.heartbeat_table) {
    if (!f.tick_age_s.has_value()) {
      // A missing heartbeat warns whatever the thresholds are.
      note(Verdict::kWarning, "no heartbeat at HQ");
    } else {
      note(Against(*f.tick_age_s, t.warn_age_min * 60, t.crit_age_min * 60), "no tick for " + AgeText(*f.tick_age_s));
    }
  }
  return worst;
}

bool ParseThreshold(const std::string& text, int64_t* warn, int64_t* crit) {
  const size_t comma = text.find(',');
  int64_t w = 0, c = 0;
  if (!ParseWhole(std::string_view(text).substr(0, comma), &w)) return false;
  if (comma == std::string::npos) {
    // A lone warning keeps the current critical unless it is lower: with critical 60, "90" gives
    // 90 and 90. On failure neither output changes.
    c = std::max(w, *crit);
  } else if (!ParseWhole(std::string_view(text).substr(comma + 1), &c) || c < w) {
    return false;
  }
  *warn = w;
  *crit = c;
  return true;
}

}  // namespace bs
