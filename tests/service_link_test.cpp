// What the service manager hears of a headless run (systemd's notify
// protocol), with a clock that stands still and the notifications captured:
// the watchdog fed often enough and no more, the status line, and the
// runner's ready, status and stopping around its ticks.
#include "app/core/service_link.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/core/headless.h"
#include "platform/clock.h"

namespace bs {
namespace {

struct Captured {
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  std::vector<std::string> sent;
  ServiceLink Link(int64_t watchdog_ms) {
    return ServiceLink(clock, [this](const std::string& s) { sent.push_back(s); return true; }, watchdog_ms);
  }
};

// A watchdog of 60 seconds: after READY=1 the run is told alive every 15
// seconds at the most, so a run that calls Alive at least that often feeds
// it at least every 30 seconds, half the interval.
TEST(ServiceLink, WatchdogIsFedEveryQuarterOfItsIntervalAndNoMoreOften) {
  Captured c;
  ServiceLink link = c.Link(60000);
  link.Ready();
  EXPECT_EQ(c.sent, std::vector<std::string>{"READY=1"});
  struct Step {
    int64_t after_ms;
    bool fed;
  } steps[] = {{0, false}, {14999, false}, {1, true}, {1000, false}, {13999, false}, {1, true}, {120000, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.after_ms);
    c.sent.clear();
    c.clock.AdvanceMs(s.after_ms);
    link.Alive();
    EXPECT_EQ(c.sent, s.fed ? std::vector<std::string>{"WATCHDOG=1"} : std::vector<std::string>{});
  }
}

TEST(ServiceLink, WithoutAWatchdogAliveSendsNothing) {
  Captured c;
  ServiceLink link = c.Link(0);
  for (int i = 0; i < 3; ++i) {
    c.clock.Advance(3600);
    link.Alive();
  }
  EXPECT_TRUE(c.sent.empty());
}

TEST(ServiceLink, StatusIsOneLineSentWhenItChanges) {
  Captured c;
  ServiceLink link = c.Link(0);
  const std::string long_text(300, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> sent;
  } cases[] = {
      {"Last tick 14:02:11: 31 trigger row(s) read at HQ", {"STATUS=Last tick 14:02:11: 31 trigger row(s) read at HQ"}},
      {"Last tick 14:02:11: 31 trigger row(s) read at HQ", {}},  // unchanged: not sent again
      {"Waiting for the branch or HQ: [08001] unreachable\n[01000] more detail",
       {"STATUS=Waiting for the branch or HQ: [08001] unreachable"}},
      {"a value\x1b[2J with a control", {"STATUS=a value\\x1B[2J with a control"}},
      {long_text, {"STATUS=" + std::string(ServiceLink::kMaxStatus - 3, 'x') + "..."}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    c.sent.clear();
    link.Status(k.text);
    EXPECT_EQ(c.sent, k.sent);
  }
}

// Between trigger rows the dispatcher asks the runner's Ui whether to stop:
// each time the watchdog hears the run is alive.
TEST(ServiceLink, TheRunnersStopQuestionFeedsTheWatchdog) {
  Captured c;
  ServiceLink link = c.Link(1000);
  std::ostringstream out;
  StreamUi ui(out, out);
  ui.SetServiceLink(&link);
  link.Ready();
  c.sent.clear();
  c.clock.AdvanceMs(250);
  EXPECT_FALSE(ui.StopRequested());
  EXPECT_EQ(c.sent, std::vector<std::string>{"WATCHDOG=1"});
}

}  // namespace
}  // namespace bs
