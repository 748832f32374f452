// Local wall clock of the branch machine, injected so that a test can run a
// tick at any time of day without waiting.
#pragma once

#include <cstdint>
#include <string>

namespace bs {

// A local calendar date and time of day, to the second.
struct LocalDateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;

  // "yyyy/mm/dd".
  std::string DateText() const;
  // "HH:mm:ss", 24-hour, zero-padded.
  std::string TimeText() const;
  // Seconds since 1970-01-01 00:00:00 of this calendar value (no time zone:
  // both sides of a comparison are local).
  int64_t SerialSeconds() const;
  static LocalDateTime FromSerialSeconds(int64_t s);
  LocalDateTime AddSeconds(int64_t s) const { return FromSerialSeconds(SerialSeconds() + s); }
  LocalDateTime AddDays(int days) const { return AddSeconds(int64_t{days} * 86400); }
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
  // Milliseconds on a count that never goes back and does not follow changes
  // of the wall clock: what the timers are due by.
  virtual int64_t TickMs() const = 0;
};

// The machine's clock in local time; the timers' count is the monotonic
// clock's.
class SystemClock final : public Clock {
 public:
  LocalDateTime Now() const override;
  int64_t TickMs() const override;
};

// A clock that stands still until a test moves it. Its timers' count is the
// calendar value's milliseconds (SerialSeconds() * 1000) plus what
// AdvanceMs added within the second.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(LocalDateTime t = {}) : now_(t) {}
  LocalDateTime Now() const override { return now_; }
  int64_t TickMs() const override { return now_.SerialSeconds() * 1000 + ms_; }
  void Set(LocalDateTime t) {
    now_ = t;
    ms_ = 0;
  }
  // Sets the clock to the timers' count `ms` (the calendar value follows).
  void SetMs(int64_t ms);
  void Advance(int64_t seconds) { now_ = now_.AddSeconds(seconds); }
  void AdvanceMs(int64_t ms) { SetMs(TickMs() + ms); }

 private:
  LocalDateTime now_;
  int64_t ms_ = 0;  // 0 to 999
};

// Parses "yyyy/mm/dd" or "yyyy-mm-dd" optionally followed by " HH:mm:ss".
// Returns false when the text is not of that form.
bool ParseDateTime(const std::string& text, LocalDateTime* out);

}  // namespace bs
