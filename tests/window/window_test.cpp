// The window on the offscreen platform: button states, header and status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "app/window/main_window.h"
#include "support/test_support.h"

namespace bs {
namespace {

// One QApplication for the whole test binary: the platform is set to offscreen before it is built,
// and argc and argv are static because Qt keeps referring to them while the application lives.
QApplication& App() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "window_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Each test gets a fresh temp directory holding a prepared demo suite, a manual clock that moves
// only on Advance, and a window whose message boxes are collected in `boxes` instead of shown.
struct WindowFixture : ::testing::Test {
  WindowFixture() {
    App();
    const Status s = test::CreatePreparedDemoSuite(dir.path(), clock);
    // EXPECT rather than ASSERT: gtest forbids fatal assertions in a constructor, so a failed
    // preparation is reported and the window is still built.
    EXPECT_TRUE(s.ok()) << s.message();
    CycleConfig config;
    config.machine = {dir.File("branch-server"), "00-1A-2B-3C-4D-5E", "TESTPC"};
    config.settings_path = dir.File(kDemoSettingsFile);
    // The lambda captures this; since `window` is declared last it is destroyed first, before the
    // `boxes`, clock and directory it uses.
    window = std::make_unique<MainWindow>(clock, config, [this](const std::string& t) { boxes.push_back(t); });
  }
  // This is the text of one status-bar panel; the tests use indexes 0 to 2.
  std::string Panel(int i) const { return window->panels[i]->text().toStdString(); }

  test::TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  std::vector<std::string> boxes;
  std::unique_ptr<MainWindow> window;
};

// Before Start the design-time placeholders show; captions are compared with their blanks and the
// & that marks each button's shortcut.
TEST_F(WindowFixture, DesignTextsBeforeStartUp) {
  EXPECT_EQ(window->windowTitle().toStdString(), "CORVANE : Branch Server");
  EXPECT_EQ(window->lblBranch->text().toStdString(), "Processing Branch");
  EXPECT_EQ(Panel(0), "VBIS000");
  EXPECT_EQ(Panel(1), "Version : 99.99.99");
  EXPECT_EQ(Panel(2), "Run Interval : 999 seconds");
  EXPECT_EQ(window->btnStart->text().toStdString(), " &Start");
  EXPECT_EQ(window->btnStop->text().toStdString(), " &Stop");
  EXPECT_EQ(window->btnClose->text().toStdString(), "  &Close ");
  EXPECT_TRUE(window->memNotes->isReadOnly());
}

TEST_F(WindowFixture, ALoggedValueCannotForgeAnEntry) {
  // A single value carries a CR LF, a second stamp and an escape byte. The expected text shows the
  // break as a newline plus two blanks and the escape byte as the literal text \x1B, so the second
  // stamp never begins a line of its own.
  window->AppendLog("[05/31-14:02:11] Processing : StockCode - DEMO\r\n[05/31-14:02:12] forged\x1b[2J");
  EXPECT_EQ(window->memNotes->toPlainText().toStdString(),
            "[05/31-14:02:11] Processing : StockCode - DEMO\n  [05/31-14:02:12] forged\\x1B[2J");
}

TEST_F(WindowFixture, StartUpFillsHeaderAndStatusBarAndButtonsFollowTheStates) {
  window->Start({"01", "001"});
  // `<< boxes[0]` is evaluated only when the assertion fails, which is when `boxes` has an entry,
  // so the index is in range.
  ASSERT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_EQ(window->lblBranch->text().toStdString(), "[01/001]   Demo Branch Kenilworth");
  EXPECT_EQ(Panel(1), "Version : " + sg_GetProgramVersion());
  EXPECT_EQ(Panel(2), "Run Interval: 10 Secs");
  EXPECT_TRUE(window->memNotes->toPlainText().endsWith("Press [START SERVER] to Begin..."));

  // Across the three states, Stop stays enabled, while Close is hidden and the main timer is
  // active only while running.
  struct Step { QPushButton* button; bool start_enabled, close_hidden, main_timer; } steps[] = {
      {nullptr, true, false, false},              // Idle
      {window->btnStart, false, true, true},      // Running
      {window->btnStop, true, false, false},      // Idle again
  };
  for (const auto& s : steps) {
    if (s.button != nullptr) s.button->click();
    SCOPED_TRACE(s.button != nullptr ? s.button->text().toStdString() : std::string("after start-up"));
    EXPECT_EQ(window->btnStart->isEnabled(), s.start_enabled);
    EXPECT_TRUE(window->btnStop->isEnabled());
    EXPECT_EQ(window->btnClose->isHidden(), s.close_hidden);
    EXPECT_EQ(window->MainTimer.isActive(), s.main_timer);
  }
}

TEST_F(WindowFixture, TheBacklogLineUnderTheLogShowsTheQueueFromStartUpAndFollowsEachTick) {
  window->Start({"01", "001"});
  // Before the first tick: the demo's pending rows.
  const std::string at_start = window->lblBacklog->text().toStdString();
  // rfind with position 0 is a starts-with test; the line must also name real demo rows, neither
  // zero nor an unknown count.
  EXPECT_EQ(at_start.rfind("Pending at HQ: ", 0), 0u) << at_start;
  EXPECT_NE(at_start, "Pending at HQ: 0    Last failure: none");
  EXPECT_EQ(at_start.find("not known"), std::string::npos) << at_start;
  window->btnStart->click();
  // The tick is driven by calling OnMainTimer directly after moving the clock one second, not by
  // waiting for the timer.
  clock.Advance(1);
  window->OnMainTimer();
  EXPECT_EQ(window->lblBacklog->text().toStdString(), "Pending at HQ: 0    Last failure: none");
}

TEST_F(WindowFixture, HaltedAfterAnEscapedErrorUntilStop) {
  window->Start({"01", "001"});
  // Pointing HQ at a database file that does not exist makes the first tick's connect fail; the
  // error reaches the box callback, and the form halts with Start disabled, Close hidden and the
  // timer off until Stop is clicked.
  window->context().data.hq_settings.database = dir.File("missing/hq.db");
  window->btnStart->click();
  clock.Advance(1);
  window->OnMainTimer();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Connect_HQ_Corvane - Failed to connect to database"), std::string::npos) << boxes[0];
  EXPECT_EQ(window->form().state(), TfrmVBIS000::State::kHalted);
  EXPECT_FALSE(window->btnStart->isEnabled());
  EXPECT_TRUE(window->btnClose->isHidden());
  EXPECT_FALSE(window->MainTimer.isActive());
  window->btnStop->click();
  EXPECT_TRUE(window->btnStart->isEnabled());
  EXPECT_FALSE(window->btnClose->isHidden());
}

TEST_F(WindowFixture, OneArgumentOnlyShowsTheBoxAndEnds) {
  // With only the company code, the box text depends on the platform; the window then terminates
  // without opening anything, so CorvaneCommon stays null.
  window->Start({"01"});
#ifdef _WIN32
  EXPECT_EQ(boxes, std::vector<std::string>{"Default Company/Branch Parameters missing for Branch Service BAT File"});
#else
  EXPECT_EQ(boxes, std::vector<std::string>{"Name the company and branch codes: branch-server [options] CO BRANCH"});
#endif
  EXPECT_TRUE(window->Terminated());
  EXPECT_EQ(window->context().data.CorvaneCommon, nullptr);
}

}  // namespace
}  // namespace bs
