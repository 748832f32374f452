// What the service manager hears of a headless run. Under systemd (a unit of
// Type=notify with WatchdogSec=): READY=1 once start-up succeeded, WATCHDOG=1
// while the run is alive, STATUS= a short line for `systemctl status`, and
// STOPPING=1 when the run ends. Run by hand or on Windows nobody listens and
// every call does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"

namespace bs {

class ServiceLink {
 public:
  // Delivers one notification ("READY=1", ...); false when it did not go.
  using Send = std::function<bool(const std::string&)>;

  // This process's service manager (platform::NotifyServiceManager, and the
  // watchdog interval it keeps for the process).
  explicit ServiceLink(const Clock& clock);
  // `watchdog_ms`: the watchdog's interval, 0 when it keeps none.
  ServiceLink(const Clock& clock, Send send, int64_t watchdog_ms);

  void Ready();
  // The run is alive. Cheap enough to call at every turn of a loop and
  // between trigger rows: WATCHDOG=1 goes once a quarter of the interval has
  // passed since the last one (so at least every half of it while the run
  // calls this), and nothing without a watchdog.
  void Alive();
  // STATUS=<text>, one line of at most kMaxStatus characters, sent only when
  // it changed.
  void Status(const std::string& text);
  void Stopping();

  int64_t watchdog_ms() const { return watchdog_ms_; }

  static constexpr size_t kMaxStatus = 200;

 private:
  const Clock& clock_;
  Send send_;
  int64_t watchdog_ms_ = 0;
  int64_t last_alive_ms_ = 0;
  bool alive_sent_ = false;
  std::string status_;
};

}  // namespace bs
