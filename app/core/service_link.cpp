#include "app/core/service_link.h"

#include "db/text.h"
#include "platform/platform.h"

namespace bs {

ServiceLink::ServiceLink(const Clock& clock)
    : ServiceLink(clock, platform::NotifyServiceManager, platform::ServiceWatchdogMs()) {}

ServiceLink::ServiceLink(const Clock& clock, Send send, int64_t watchdog_ms)
    : clock_(clock), send_(std::move(send)), watchdog_ms_(watchdog_ms) {}

void ServiceLink::Ready() {
  send_("READY=1");
  // The watchdog counts from here.
  if (watchdog_ms_ > 0) {
    last_alive_ms_ = clock_.TickMs();
    alive_sent_ = true;
  }
}

void ServiceLink::Alive() {
  if (watchdog_ms_ <= 0) return;
  const int64_t now = clock_.TickMs();
  if (alive_sent_ && now - last_alive_ms_ < watchdog_ms_ / 4) return;
  send_("WATCHDOG=1");
  last_alive_ms_ = now;
  alive_sent_ = true;
}

void ServiceLink::Status(const std::string& text) {
  // Its first line only (the protocol ends a field at a line feed), its
  // controls shown as text, cut to a line.
  std::string line = PrintableText(std::string_view(text).substr(0, text.find_first_of("\r\n")));
  if (line.size() > kMaxStatus) line = Left(line, kMaxStatus - 3) + "...";
  if (line == status_) return;
  status_ = line;
  send_("STATUS=" + line);
}

void ServiceLink::Stopping() { send_("STOPPING=1"); }

}  // namespace bs
