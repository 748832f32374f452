/*
 * Converts between calendar dates and a count of seconds, formats and parses date-time text, and
 * supplies a real and a manual clock. SerialSeconds and FromSerialSeconds go through the two
 * day-count helpers, where day 0 is 1970/01/01. ManualClock::SetMs turns milliseconds into its
 * current time through FromSerialSeconds.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace bs {
namespace {

// Days from civil, after Howard Hinnant's algorithm (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March so the leap day comes last. For example, 2024/02/29 is computed
  // in year 2023 as day 365 of that March-based year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000/03/01 to 1970/01/01, so 1970/01/01 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yy + (*m <= 2));
}

}  // namespace

std::string LocalDateTime::DateText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", year, month, day);
  return buf;
}

std::string LocalDateTime::TimeText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

int64_t LocalDateTime::SerialSeconds() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSerialSeconds(int64_t s) {
  int64_t days = s / 86400;
  int64_t rem = s % 86400;
  // Division truncates toward zero, so negative inputs are floored here. For example, -1 becomes
  // day -1 with 86399 seconds, which is 1969/12/31 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  LocalDateTime t;
  CivilFromDays(days, &t.year, &t.month, &t.day);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

LocalDateTime SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  // The reentrant forms fill a caller's tm; tm_year counts from 1900 and tm_mon from 0, hence the
  // offsets below.
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  return t;
}

// A steady-clock count meant for measuring intervals; it has no relation to the wall-clock time
// Now returns.
int64_t SystemClock::TickMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ManualClock::SetMs(int64_t ms) {
  int64_t seconds = ms / 1000, rest = ms % 1000;
  // Floored like FromSerialSeconds, so -1 ms gives second -1 and 999 ms.
  if (rest < 0) {
    rest += 1000;
    --seconds;
  }
  now_ = LocalDateTime::FromSerialSeconds(seconds);
  ms_ = rest;
}

bool ParseDateTime(const std::string& text, LocalDateTime* out) {
  LocalDateTime t;
  char s1 = 0, s2 = 0;
  int n = 0;
  // %n records where the date part ended. Both separators must match, so 2024/03/05 and 2024-03-05
  // pass but 2024/03-05 does not. Month 1–12 and day 1–31 are the only range checks.
  if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%n", &t.year, &s1, &t.month, &s2, &t.day, &n) != 5) return false;
  if (!((s1 == '/' && s2 == '/') || (s1 == '-' && s2 == '-'))) return false;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return false;
  const std::string rest = text.substr(static_cast<size_t>(n));
  if (!rest.empty()) {
    // Any text after the date must contain all three time fields, as in " 13:05:09"; out is
    // written only when everything parsed.
    if (std::sscanf(rest.c_str(), " %2d:%2d:%2d", &t.hour, &t.minute, &t.second) != 3) return false;
  }
  *out = t;
  return true;
}

}  // namespace bs
