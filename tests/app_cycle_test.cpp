// The window logic on a demo suite with a clock that stands still: start-up,
// buttons, the pause window, tick timing, the STKBDT trigger, escaped errors,
// the error list on close, and the unattended runner.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/core/demo_suite.h"
#include "app/core/headless.h"
#include "app/core/local_settings.h"
#include "app/core/service_settings.h"
#include "app/core/status_command.h"
#include "app/core/vbis000.h"
#include "db/sqlite_connection.h"
#include "db/text.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace bs {
namespace {

using State = TfrmVBIS000::State;
using Tick = TfrmVBIS000::Tick;

// Captures what is shown; lets a test act while messages are processed and
// move the clock on with every log line (a tick that takes time).
class CycleUi : public test::CaptureUi {
 public:
  void AppendLog(const std::string& line) override {
    CaptureUi::AppendLog(line);
    if (clock != nullptr && seconds_per_line > 0) clock->Advance(seconds_per_line);
  }
  void ProcessMessages() override {
    if (on_messages) on_messages();
  }
  ManualClock* clock = nullptr;
  int seconds_per_line = 0;
  std::function<void()> on_messages;
};

class Cycle : public ::testing::Test {
 protected:
  Cycle() {
    const Status s = test::CreatePreparedDemoSuite(dir.path(), clock);
    EXPECT_TRUE(s.ok()) << s.message();
    ui.clock = &clock;
    ctx = std::make_unique<Context>(clock, ui);
  }

  CycleConfig Config(EscapedErrors escaped = EscapedErrors::kHalt, const std::string& trace_sql = {}) {
    CycleConfig config;
    config.trace_sql = trace_sql;
    config.machine = {dir.File("branch-server"), "00-1A-2B-3C-4D-5E", "TESTPC"};
    config.settings_path = dir.File(kDemoSettingsFile);
    config.escaped_errors = escaped;
    config.backlog_line = true;  // as the window has it
    return config;
  }
  TfrmVBIS000& Form(EscapedErrors escaped = EscapedErrors::kHalt, const std::string& trace_sql = {}) {
    form = std::make_unique<TfrmVBIS000>(*ctx, Config(escaped, trace_sql));
    return *form;
  }

  void Exec(const std::string& file, const std::string& sql) {
    auto c = MakeSqliteConnection(dir.File(file), clock);
    ASSERT_TRUE(c->Open().ok());
    const Status s = c->Execute(sql);
    ASSERT_TRUE(s.ok()) << s.message();
  }
  std::vector<std::string> Column(const std::string& file, const std::string& sql) {
    auto c = MakeSqliteConnection(dir.File(file), clock);
    RowSet rs;
    EXPECT_TRUE(c->Open().ok());
    const Status s = c->Query(sql, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    std::vector<std::string> out;
    for (const auto& r : rs.rows) {
      std::string line;
      for (size_t i = 0; i < r.size(); ++i) line += (i > 0 ? "|" : "") + r[i].AsText();
      out.push_back(line);
    }
    return out;
  }
  void SetService(const std::string& assignments) {
    Exec("common.db", "UPDATE vcServices SET " + assignments);
  }
  size_t STKBDTCount() { return Column("branch.db", "SELECT RecID FROM SvrTrig WHERE TxTp = 'STKBDT'").size(); }
  bool AnyLogContains(const std::string& part) const {
    for (const auto& l : ui.all_log) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Starts up with 01/001 and presses Start.
  TfrmVBIS000& Running(EscapedErrors escaped = EscapedErrors::kHalt) {
    TfrmVBIS000& f = Form(escaped);
    f.FormShow({"01", "001"});
    EXPECT_TRUE(f.StartupDone());
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0];
    f.btnStartClick();
    return f;
  }
  // Runs the main timer's tick at `t`.
  Tick TickAt(TfrmVBIS000& f, LocalDateTime t) {
    clock.Set(t);
    ui.all_log.clear();
    return f.MainTimerTimer();
  }

  test::TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  CycleUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<TfrmVBIS000> form;
};

TEST_F(Cycle, StatementTraceFromTheCommandLineOrTheSettingsFile) {
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The command line's file; the common database's commands are the first entries.
  const std::string cli = dir.File("cli-trace.sql");
  Form(EscapedErrors::kHalt, cli).FormShow({"01", "001"});
  EXPECT_TRUE(ui.Logged("Tracing every statement to " + cli));
  const std::string got = read(cli);
  EXPECT_EQ(got.rfind("-- ", 0), 0u);
  EXPECT_NE(got.find(" CorvaneCommon connects to ["), std::string::npos) << got;
  EXPECT_NE(got.find(" CorvaneCommon sends "), std::string::npos) << got;
  EXPECT_NE(got.find(" Corvane sends "), std::string::npos) << got;
  form.reset();

  // The settings key, relative to the settings file; a file that cannot be
  // written is logged and start-up goes on.
  {
    std::ofstream out(dir.File(kDemoSettingsFile), std::ios::app);
    out << "\n[Support]\nTraceSQL = missing-folder/trace.sql\n";
  }
  ctx = std::make_unique<Context>(clock, ui);
  ui.all_log.clear();
  TfrmVBIS000& f = Form();
  f.FormShow({"01", "001"});
  EXPECT_TRUE(ui.Logged("Cannot open the statement trace " +
                        ResolvePath(FolderOf(dir.File(kDemoSettingsFile)), "missing-folder/trace.sql") +
                        "; no statement trace is written"));
  EXPECT_EQ(f.state(), State::kIdle);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Cycle, StartUpShowsTheBranchAndWaitsForStart) {
  TfrmVBIS000& f = Form();
  f.FormShow({"01", "001"});
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(f.state(), State::kIdle);
  EXPECT_EQ(f.lblBranch(), "[01/001]   Demo Branch Kenilworth");
  EXPECT_EQ(f.StatusPanel(0), "VBIS000");
  EXPECT_EQ(f.StatusPanel(1), "Version : " + sg_GetProgramVersion());
  EXPECT_EQ(f.StatusPanel(2), "Run Interval: 10 Secs");
  EXPECT_TRUE(ui.Logged("Press [START SERVER] to Begin..."));
  EXPECT_FALSE(AnyLogContains("Settings file"));
  EXPECT_TRUE(f.FocusStart());
  EXPECT_TRUE(f.StartEnabled());
  EXPECT_TRUE(f.CloseVisible());
  EXPECT_FALSE(f.MainTimer.enabled());
  EXPECT_EQ(ctx->ProgramFileName, "branch-server");
  EXPECT_EQ(ctx->ComputerName, "TESTPC");
  EXPECT_EQ(ctx->MacAddress, "00-1A-2B-3C-4D-5E");
  for (auto* c : {&ctx->data.Corvane, &ctx->data.CorvaneCommon}) EXPECT_FALSE(*c && (*c)->IsOpen());
}

TEST_F(Cycle, AutoStartOnlyOnUpperCaseY) {
  struct Case { const char* auto_start; State state; } cases[] = {
      {"Y", State::kRunning}, {"y", State::kIdle}, {"N", State::kIdle}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.auto_start);
    SetService("[AutoStart] = '" + std::string(c.auto_start) + "'");
    TfrmVBIS000& f = Form();
    f.FormShow({"01", "001"});
    EXPECT_EQ(f.state(), c.state);
    EXPECT_EQ(f.MainTimer.enabled(), c.state == State::kRunning);
  }
}

TEST_F(Cycle, MissingCodesShowTheBoxAndConnectNothing) {
  const std::vector<std::vector<std::string>> cases = {{}, {"01"}, {"  ", "001"}, {"01", " "}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.size());
    ui.boxes.clear();
    ui.all_log.clear();
    TfrmVBIS000& f = Form();
    f.FormShow(args);
#ifdef _WIN32
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"Default Company/Branch Parameters missing for Branch Service BAT File"});
#else
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"Name the company and branch codes: branch-server [options] CO BRANCH"});
#endif
    EXPECT_TRUE(f.TerminateRequested());
    EXPECT_FALSE(f.StartupDone());
    EXPECT_FALSE(AnyLogContains("Connect"));
    EXPECT_EQ(ctx->data.CorvaneCommon, nullptr);
  }
}

TEST_F(Cycle, AMissingSettingsFileIsNamedBeforeTheConnectionsOwnError) {
  const std::string settings = std::filesystem::path(dir.File(kDemoSettingsFile)).lexically_normal().string();
  std::filesystem::remove(settings);
  TfrmVBIS000& f = Form();
  f.FormShow({"01", "001"});
  EXPECT_FALSE(f.StartupDone());
  const std::string named = "Settings file not found: " + settings;
  auto first_line = [&](const std::string& part) {
    for (size_t i = 0; i < ui.all_log.size(); ++i) {
      if (ui.all_log[i].find(part) != std::string::npos) return i;
    }
    return ui.all_log.size();
  };
  EXPECT_TRUE(ui.Logged(named));
  EXPECT_LT(first_line(named), first_line("Connecting to Common Database: ["));
  ASSERT_EQ(ui.boxes.size(), 1u);
  const std::string prefix = "DataUMod.Connect_Common - Failed to connect to database []. Reason: ";
  EXPECT_EQ(ui.boxes[0].rfind(prefix, 0), 0u) << ui.boxes[0];
  // The box says where the common database is named.
  EXPECT_NE(ui.boxes[0].find("\nThe common database is named in section [Common] of the settings file " + settings +
                             ": keys Connector"),
            std::string::npos)
      << ui.boxes[0];
  ASSERT_EQ(ctx->ErrorList.size(), 2u);
  EXPECT_EQ(ctx->ErrorList[0], named);
  EXPECT_NE(ctx->ErrorList[1].find("Server=;Database=;"), std::string::npos) << ctx->ErrorList[1];
}

TEST_F(Cycle, CodesKeepTheirBlanksAndFurtherArgumentsAreIgnored) {
  TfrmVBIS000& f = Form();
  f.FormShow({" 01", "001", "ignored", "--also"});
  EXPECT_EQ(f.sDefCO(), " 01");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "[VBIS000-GetServiceSettings] Branch Settings NOT FOUND on vcServices\r Company :  01 - Branch: 001"
                        "\rThe common database needs a vcServices row with Suite = 'CORVANE', SvrName = 'BRSVR', "
                        "DefCO = ' 01' and DefBranch = '001' (or give the codes of an existing row).");
  EXPECT_TRUE(f.CloseRequested());
}

TEST_F(Cycle, PauseWindowBoundsAreInclusive) {
  struct Case { const char* start; const char* end; LocalDateTime now; bool paused; } cases[] = {
      {"06:00:00", "22:00:00", {2024, 5, 31, 5, 59, 59}, true},
      {"06:00:00", "22:00:00", {2024, 5, 31, 6, 0, 0}, false},
      {"06:00:00", "22:00:00", {2024, 5, 31, 22, 0, 0}, false},
      {"06:00:00", "22:00:00", {2024, 5, 31, 22, 0, 1}, true},
      {"06:00:00", "", {2024, 5, 31, 12, 0, 0}, true},    // empty EndTime pauses every tick
      {"", "22:00:00", {2024, 5, 31, 0, 0, 1}, false},    // empty StartTime: no lower bound
      {"22:00:00", "06:00:00", {2024, 5, 31, 23, 0, 0}, true},  // a wrapped window never runs
      {"22:00:00", "06:00:00", {2024, 5, 31, 3, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "-" + c.end + " at " + c.now.TimeText());
    SetService("[StartTime] = '" + std::string(c.start) + "', [EndTime] = '" + c.end + "'");
    TfrmVBIS000& f = Running();
    const Tick t = TickAt(f, c.now);
    EXPECT_EQ(t, c.paused ? Tick::kPaused : Tick::kRan);
    EXPECT_EQ(ui.Logged("Server Paused until : " + std::string(c.start)), c.paused);
    // Paused, the branch is left alone; HQ gets the heartbeat.
    EXPECT_EQ(AnyLogContains("Connecting to Branch CORVANE"), !c.paused);
    EXPECT_TRUE(AnyLogContains("Connecting to HQ Corvane"));
    EXPECT_TRUE(f.MainTimer.enabled());  // paused or not, the next tick comes
    f.FormClose();
  }
}

// The heartbeat at HQ: after every tick that ran (a quiet one at most once a
// minute), and every ten minutes while the run window is closed, so a paused
// server is not taken for a stopped one.
TEST_F(Cycle, HeartbeatFollowsEachTickAndEveryTenMinutesWhilePaused) {
  SetService("[StartTime] = '06:00:00', [EndTime] = '22:00:00'");
  TfrmVBIS000& f = Running();
  const auto last_tick = [&] { return Column("hq.db", "SELECT [LastTick] FROM SVRHeartbeat"); };
  struct Step { LocalDateTime at; Tick tick; const char* heartbeat; } steps[] = {
      {{2024, 5, 31, 14, 3, 0}, Tick::kRan, "2024/05/31 14:03:00"},
      {{2024, 5, 31, 14, 3, 40}, Tick::kRan, "2024/05/31 14:03:00"},   // a quiet tick within the minute
      {{2024, 5, 31, 14, 4, 0}, Tick::kRan, "2024/05/31 14:04:00"},
      {{2024, 5, 31, 22, 5, 0}, Tick::kPaused, "2024/05/31 22:05:00"},
      {{2024, 5, 31, 22, 10, 0}, Tick::kPaused, "2024/05/31 22:05:00"},   // five minutes on: not yet
      {{2024, 5, 31, 22, 15, 0}, Tick::kPaused, "2024/05/31 22:15:00"},
      {{2024, 6, 1, 6, 0, 0}, Tick::kRan, "2024/06/01 06:00:00"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at.TimeText());
    EXPECT_EQ(TickAt(f, s.at), s.tick);
    EXPECT_EQ(last_tick(), std::vector<std::string>{s.heartbeat});
  }
  EXPECT_EQ(Column("hq.db", "SELECT [CO], [Branch], [Host], [Version], [LastError] FROM SVRHeartbeat"),
            std::vector<std::string>{"01|001|TESTPC|" + sg_GetProgramVersion() + "|"});
  f.FormClose();
}

TEST_F(Cycle, FirstTickOneSecondAfterStartLaterTicksTheIntervalAfterTheTickEnded) {
  SetService("[RunInterval0] = 30, [RunInterval1] = 120");
  TfrmVBIS000& f = Form();
  f.FormShow({"01", "001"});
  const LocalDateTime start = clock.Now();
  f.btnStartClick();
  EXPECT_EQ(f.MainTimer.due_ms(), SerialMs(start) + 1000);
  // Start also runs the statistics timer on its own interval.
  EXPECT_TRUE(f.StatsTimer.enabled());
  EXPECT_EQ(f.StatsTimer.due_ms(), SerialMs(start) + 120000);

  ui.seconds_per_line = 1;  // every log line takes a second
  for (int i = 0; i < 2; ++i) {
    clock.Set(LocalDateTime::FromSerialSeconds(f.MainTimer.due_ms() / 1000));
    const int64_t began = SerialMs(clock.Now());
    ASSERT_EQ(f.MainTimerTimer(), Tick::kRan);
    const int64_t ended = SerialMs(clock.Now());
    EXPECT_GT(ended, began + 5000);
    EXPECT_EQ(f.MainTimer.due_ms(), ended + 30000);
    EXPECT_EQ(f.MainTimer.interval_ms(), 30000);
  }
}

TEST_F(Cycle, TickSetsTodayAndTheCurrentPeriod) {
  TfrmVBIS000& f = Running();
  ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, 0}), Tick::kRan);
  EXPECT_EQ(ctx->Today, "2024/05/31");
  EXPECT_EQ(ctx->CurrentPeriod, 17);  // monthly periods from January 2023
  EXPECT_EQ(ctx->CurrentPeriodFrom, "2024/05/01");
  EXPECT_EQ(ctx->CurrentPeriodTo, "2024/05/31");
  EXPECT_TRUE(ui.Logged("Records Found to Process : 31"));
  EXPECT_TRUE(ui.Logged("Disconnecting from : branch.db and hq.db"));
  for (auto* c : {&ctx->data.Corvane, &ctx->data.RemoteDB}) EXPECT_FALSE(*c && (*c)->IsOpen());
}

TEST_F(Cycle, STKBDTOnTheFirstTickThenOnlyAfterThePeriod) {
  // SVR/100 is 15 minutes in the demo suite.
  TfrmVBIS000& f = Running();
  const LocalDateTime first{2024, 5, 31, 23, 40, 0};
  struct Step { int64_t after; size_t count; } steps[] = {
      {0, 1}, {600, 1}, {900, 1}, {901, 2},
      {901 + 900, 2}, {901 + 901, 3},  // 00:10:02 the next day: the period holds across midnight
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.after);
    ASSERT_EQ(TickAt(f, first.AddSeconds(s.after)), Tick::kRan);
    EXPECT_EQ(STKBDTCount(), s.count);
  }
  EXPECT_EQ(Column("branch.db",
                   "SELECT Status, CO, Branch, TxTp, StockCode, LinkCode, Description1, CreateDate, CreateTime, "
                   "CreateUser, CreateMacID, ProcessDate, ReturnMsg, TillNo, RetryCnt FROM SvrTrig WHERE TxTp = "
                   "'STKBDT' ORDER BY RecID"),
            (std::vector<std::string>{"0|01|001|STKBDT|2024/05/31|23:40:00||2024/05/31|23:40:00|BRSVR|TESTPC||||0",
                                      "0|01|001|STKBDT|2024/05/31|23:55:01||2024/05/31|23:55:01|BRSVR|TESTPC||||0",
                                      "0|01|001|STKBDT|2024/06/01|00:10:02||2024/06/01|00:10:02|BRSVR|TESTPC||||0"}));
}

TEST_F(Cycle, NoSTKBDTWhileTheParameterIsEmpty) {
  Exec("branch.db", "DELETE FROM SYSParameter");
  TfrmVBIS000& f = Running();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(TickAt(f, LocalDateTime{2024, 5, 31, 10, 0, 0}.AddSeconds(i * 3600)), Tick::kRan);
  EXPECT_EQ(STKBDTCount(), 0u);
  EXPECT_EQ(f.STKBDTPeriodSeconds(), 0);
}

TEST_F(Cycle, STKBDTPeriodBeyondAWholeNumberEndsTheTick) {
  Exec("branch.db", "UPDATE SYSParameter SET [ParamValue] = '99999999999' WHERE [ParamNo] = '100'");
  TfrmVBIS000& f = Running();
  EXPECT_EQ(TickAt(f, LocalDateTime{2024, 5, 31, 10, 0, 0}), Tick::kFailed);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"'99999999999' is not a valid integer value"});
  EXPECT_EQ(STKBDTCount(), 0u);
}

TEST_F(Cycle, StopPressedDuringATickHolds) {
  TfrmVBIS000& f = Running();
  bool pressed = false;
  ui.on_messages = [&] {
    if (!pressed && f.Busy()) {
      pressed = true;
      f.btnStopClick();
    }
  };
  ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, 0}), Tick::kRan);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(f.state(), State::kIdle);
  EXPECT_FALSE(f.MainTimer.enabled());
  EXPECT_FALSE(f.StatsTimer.enabled());
}

TEST_F(Cycle, AnEscapedErrorHaltsTheWindowUntilStopAndStart) {
  TfrmVBIS000& f = Running();
  ctx->data.hq_settings.database = dir.File("missing/hq.db");
  ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, 0}), Tick::kFailed);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].find("Connect_HQ_Corvane - Failed to connect to database"), std::string::npos) << ui.boxes[0];
  EXPECT_EQ(f.state(), State::kHalted);
  EXPECT_FALSE(f.MainTimer.enabled());
  EXPECT_FALSE(f.StartEnabled());
  EXPECT_FALSE(f.CloseVisible());
  EXPECT_TRUE(ctx->data.Corvane->IsOpen());  // the tick did not get to close it
  f.btnStopClick();
  EXPECT_EQ(f.state(), State::kIdle);
  f.btnStartClick();
  EXPECT_TRUE(f.MainTimer.enabled());
}

TEST_F(Cycle, UnattendedAnEscapedErrorIsLoggedAndTheNextTickComes) {
  Exec("branch.db", "UPDATE SYSParameter SET ParamValue = '15m'");
  TfrmVBIS000& f = Running(EscapedErrors::kLogAndContinue);
  ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, 0}), Tick::kFailed);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ui.Logged("'15m' is not a valid integer value"));
  EXPECT_EQ(ctx->ErrorList, std::vector<std::string>{"'15m' is not a valid integer value"});
  EXPECT_EQ(f.state(), State::kRunning);
  EXPECT_TRUE(f.MainTimer.enabled());
  EXPECT_EQ(f.MainTimer.due_ms(), SerialMs(clock.Now()) + 10000);
  for (auto* c : {&ctx->data.Corvane, &ctx->data.RemoteDB}) EXPECT_FALSE(*c && (*c)->IsOpen());
}

// HQ away for a while: the first failed tick says so (the log, the error
// list, standard error), the ones after it say nothing more, and the tick
// that gets through says how long it lasted and how many rows waited.
TEST_F(Cycle, UnattendedAnOutageIsLoggedWhenItBeginsAndWhenItEnds) {
  TfrmVBIS000& f = Running(EscapedErrors::kLogAndContinue);
  const std::string hq = ctx->data.hq_settings.database;
  ctx->data.hq_settings.database = dir.File("missing/hq.db");
  size_t failures_logged = 0;
  for (int second : {0, 10, 20, 30}) {
    ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, second}), Tick::kFailed);
    for (const auto& l : ui.all_log) failures_logged += l.find("Failed to connect to database") != std::string::npos;
  }
  EXPECT_EQ(failures_logged, 1u);
  ASSERT_EQ(ctx->ErrorList.size(), 2u);  // the masked connection string and the failure, once
  EXPECT_NE(ctx->ErrorList[1].find("Connect_HQ_Corvane - Failed to connect to database"), std::string::npos);
  EXPECT_TRUE(ui.boxes.empty());

  ctx->data.hq_settings.database = hq;
  ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, 46}), Tick::kRan);
  EXPECT_TRUE(AnyLogContains("The pending rows are applied again after 46 s (they waited for: "
                             "DataUMod.Connect_HQ_Corvane - Failed to connect to database"));
  EXPECT_TRUE(AnyLogContains(" rows were waiting"));
  EXPECT_EQ(ctx->ErrorList.size(), 2u);
  // Over: the next outage is said again.
  ctx->data.hq_settings.database = dir.File("missing/hq.db");
  ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 5, 0}), Tick::kFailed);
  EXPECT_EQ(ctx->ErrorList.size(), 4u);
}

TEST_F(Cycle, StatisticsTickSumsTheDayAndComesAgainAfterItsInterval) {
  TfrmVBIS000& f = Running();
  clock.Advance(60);
  ASSERT_EQ(f.StatsTimerTimer(), Tick::kRan);
  EXPECT_TRUE(ui.Logged("[POSDailyStats] - Start...DONE"));
  EXPECT_TRUE(ui.Logged("[POSDailyStats] - Next Extract in : 1 Minutes"));  // RunInterval1 60 seconds
  EXPECT_TRUE(f.StatsTimer.enabled());
  EXPECT_EQ(f.StatsTimer.due_ms(), SerialMs(clock.Now()) + 60000);
  EXPECT_FALSE(ctx->data.PosDailyStats->IsOpen());
}

TEST_F(Cycle, CloseWritesTheErrorListUnderLogsAndNeverOverwrites) {
  std::vector<std::string> written;
  for (int run = 0; run < 2; ++run) {  // two runs closing at the same second
    TfrmVBIS000& f = Form();
    f.FormShow({"01", "001"});
    ctx->ErrorList = {"run " + std::to_string(run)};
    f.FormClose();
    f.FormClose();  // a second close writes nothing more
    written.push_back(f.ErrorLogPath());
  }
  ASSERT_NE(written[0], written[1]);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.File("LOGS"))) {
    ++files;
    EXPECT_TRUE(e.path().filename().string().ends_with("BranchSvr.txt")) << e.path();
  }
  EXPECT_EQ(files, 2u);
  for (int run = 0; run < 2; ++run) {
    std::ifstream in(written[static_cast<size_t>(run)]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "run " + std::to_string(run) + "\n");
  }
}

TEST_F(Cycle, HeadlessOnceRunsOneTickOnTheDemoSuite) {
  TfrmVBIS000& f = Form(EscapedErrors::kLogAndContinue);
  HeadlessOptions options;
  options.args = {"01", "001", "more"};
  options.once = true;
  EXPECT_EQ(RunHeadless(f, *ctx, options), 0);
  EXPECT_TRUE(ui.Logged("Starting Server...."));
  EXPECT_TRUE(ui.Logged("Records Found to Process : 31"));
  EXPECT_EQ(STKBDTCount(), 1u);
  // The branch's rows left the queue; another branch's row did not.
  EXPECT_EQ(Column("hq.db", "SELECT Branch, TxTp FROM SVRTrig WHERE Status = '0'"),
            std::vector<std::string>{"002|STKMST"});
  // The demo's items arrived; the item head office removed is gone.
  EXPECT_EQ(Column("branch.db", "SELECT StockCode, Description1 FROM STKMaster ORDER BY StockCode"),
            (std::vector<std::string>{"DEMO001|Coffee mug", "DEMO002|Saucer", "DEMOKIT|Mug and saucer",
                                      "DEMOSZ|Branch T-shirt"}));
  EXPECT_EQ(Column("hq.db", "SELECT TxTp, Status FROM SVRTrig WHERE Branch = '001' AND Status <> '9'"),
            std::vector<std::string>{});
  // The customer account arrived with its contact and address.
  EXPECT_EQ(Column("branch.db", "SELECT Account, Name FROM DEBMaster ORDER BY Account"),
            (std::vector<std::string>{"C0001|Demo customer", "C0002|Regular customer"}));
  EXPECT_EQ(Column("branch.db", "SELECT Account, Title FROM DEBContacts"), std::vector<std::string>{"C0001|MS"});
  // The account sale and the payment are in the ledger.
  EXPECT_EQ(Column("branch.db", "SELECT TxTp, DocNo, DrCr, Amount FROM DEBTxan WHERE DocNo IN ('A-5001', 'P-6001') "
                                "ORDER BY RecID"),
            (std::vector<std::string>{"POSASL|A-5001|D|46", "DEBPMT|P-6001|C|100"}));
  // The customer group, the cashier and the GL account arrived.
  EXPECT_EQ(Column("branch.db", "SELECT Custgroup FROM DEBGROUP"), std::vector<std::string>{"RETAIL"});
  EXPECT_EQ(Column("branch.db", "SELECT UserCode, DefBranch FROM SysUser"), std::vector<std::string>{"CASH01|001"});
  EXPECT_EQ(Column("branch.db", "SELECT GLAccNo FROM GLGAccMaster"), std::vector<std::string>{"1000"});
  // The supplier arrived with its contact and its rebate agreement.
  EXPECT_EQ(Column("branch.db", "SELECT Account, Name FROM CRDMaster"),
            std::vector<std::string>{"S0001|Cape Tea Merchants"});
  EXPECT_EQ(Column("branch.db", "SELECT CONTACTNAME FROM CRDCONTACTS"), std::vector<std::string>{"Lindiwe Dube"});
  EXPECT_EQ(Column("branch.db", "SELECT RebateNo, COUNT(*) FROM CRDRebateScale GROUP BY RebateNo"),
            std::vector<std::string>{"1|2"});
  // The contract price with its picture, the deal sheet and the purchase
  // order arrived.
  EXPECT_EQ(Column("branch.db", "SELECT CPRNo, Source, length(PromoImage) FROM STKCPRHdr"),
            std::vector<std::string>{"CP001|G|8"});
  EXPECT_EQ(Column("branch.db", "SELECT DEALNO, STOCKCODE FROM PURDealDet"), std::vector<std::string>{"301|DEMO002"});
  EXPECT_EQ(Column("branch.db", "SELECT OrderNo, TotalIncl FROM PUROrdHdr"), std::vector<std::string>{"5001|218.5"});
  // The voucher, the cheque and the dispatch request arrived; the day's
  // slips are in the statistics row.
  EXPECT_EQ(Column("branch.db", "SELECT VoucherNo, Amount FROM POSVouchers"), std::vector<std::string>{"GV-0001|250"});
  EXPECT_EQ(Column("branch.db", "SELECT CheqNo, Amount FROM POSCheqMst"), std::vector<std::string>{"100234|480"});
  EXPECT_EQ(Column("branch.db", "SELECT DocNo, Status FROM DEBDispInv"), std::vector<std::string>{"D-7001|O"});
  EXPECT_EQ(Column("branch.db", "SELECT SlipCnt, SalesExcl, Profit, GP, RetnExcl FROM PosDailyStats"),
            std::vector<std::string>{"2|130|45|34.62|-20"});
  // The saucer's price change applied its cost and price; the mug's price
  // and the pre-authorisation arrived.
  EXPECT_EQ(Column("branch.db", "SELECT StockCode, PriceCode, Excl FROM STKPrice ORDER BY StockCode"),
            (std::vector<std::string>{"DEMO001|01|39.13", "DEMO002|01|16"}));
  EXPECT_EQ(Column("branch.db", "SELECT LastCostExcl, BuyCostExcl FROM STKMaster WHERE StockCode = 'DEMO002'"),
            std::vector<std::string>{"8.4|8.5"});
  EXPECT_EQ(Column("branch.db", "SELECT COSTSTATUS, SELLSTATUS FROM STKPrChgHdr"), std::vector<std::string>{"C|C"});
  EXPECT_EQ(Column("branch.db", "SELECT Account, Amount FROM STKDocPreAuth"), std::vector<std::string>{"C0001|120"});
  // The reference data arrived.
  EXPECT_EQ(Column("branch.db", "SELECT DeptCode, SubDept FROM STKSubDept ORDER BY SubDept"),
            (std::vector<std::string>{"HOME|CUPS", "HOME|PLATES"}));
  EXPECT_EQ(Column("branch.db", "SELECT StockCode, BarCode FROM STKAltBarcodes"),
            std::vector<std::string>{"DEMO001|6001234500017"});
  // The transfer with its serial number and PINs, and the voucher.
  EXPECT_EQ(Column("branch.db", "SELECT DocNo, Status FROM STKDocHdr"), std::vector<std::string>{"7001|8"});
  EXPECT_EQ(Column("branch.db", "SELECT SerialNo, DEBDocNo FROM STKSerialMst"),
            std::vector<std::string>{"MUG-000123|7001"});
  EXPECT_EQ(Column("branch_pin.db", "SELECT SerialNo, SaleDocNo, Status FROM PinMaster ORDER BY SerialNo"),
            (std::vector<std::string>{"AIR-0001|0|0", "AIR-0002|0|0"}));
  EXPECT_EQ(Column("hq.db", "SELECT Status, ReturnMsg FROM SVRTrig WHERE TxTp = 'STKGRV'"),
            std::vector<std::string>{"9|Create GRV Record"});
  // The tick had no error: no error list is left behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("LOGS")));
  EXPECT_EQ(f.state(), State::kClosing);
}

TEST_F(Cycle, HeadlessOnceFailsWhenStartUpFails) {
  TfrmVBIS000& f = Form(EscapedErrors::kLogAndContinue);
  HeadlessOptions options;
  options.args = {"01", "999"};
  options.once = true;
  EXPECT_EQ(RunHeadless(f, *ctx, options), 1);
  EXPECT_EQ(STKBDTCount(), 0u);
}

TEST_F(Cycle, HeadlessErrorsAlsoGoToTheErrorStream) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> errors;  // the error stream's lines, each starting so
  } cases[] = {
      {"an error escaping a tick", [&] { Exec("branch.db", "UPDATE SYSParameter SET ParamValue = '15m'"); },
       {"ERROR: '15m' is not a valid integer value"}},
      {"no settings file", [&] { std::filesystem::remove(dir.File(kDemoSettingsFile)); },
       {"ERROR: Settings file not found: " +
            std::filesystem::path(dir.File(kDemoSettingsFile)).lexically_normal().string(),
        "ERROR: Provider Name=SQL Server;Server=;Database=;User ID=;Password=*****;",
        "ERROR: DataUMod.Connect_Common - Failed to connect to database []. Reason: ",
        "  The common database is named in section [Common] of the settings file " +
            std::filesystem::path(dir.File(kDemoSettingsFile)).lexically_normal().string() + ": keys Connector"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    std::ostringstream out, err;
    StreamUi stream_ui(out, err);
    Context headless_ctx(clock, stream_ui);
    TfrmVBIS000 f(headless_ctx, Config(EscapedErrors::kLogAndContinue));
    HeadlessOptions options;
    options.args = {"01", "001"};
    options.once = true;
    EXPECT_EQ(RunHeadless(f, headless_ctx, options), 1);
    std::vector<std::string> lines;
    std::istringstream in(err.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.errors.size()) << err.str();
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.errors[i], 0), 0u) << lines[i];
    // The activity log on standard output keeps the whole story.
    EXPECT_NE(out.str().find("] Connecting to Common Database: ["), std::string::npos);
  }
}

TEST_F(Cycle, ErrorListFolderIsItsOwnersOnly) {
  namespace fs = std::filesystem;
  const std::string logs = dir.File("LOGS");
  struct Case { const char* what; fs::perms before; } cases[] = {
      {"created", fs::perms::none}, {"narrowed", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                     fs::perms::others_read | fs::perms::others_exec}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(logs);
    if (c.before != fs::perms::none) {
      fs::create_directory(logs);
      fs::permissions(logs, c.before);
    }
    TfrmVBIS000& f = Form();
    f.FormShow({"01", "001"});
    ctx->ErrorList = {"listed"};
    f.FormClose();
    EXPECT_FALSE(f.ErrorLogPath().empty());
#ifndef _WIN32  // rights by mode bits; Windows keeps them in the folder's ACL
    EXPECT_TRUE((fs::status(logs).permissions() & fs::perms::all) == fs::perms::owner_all)
        << std::oct << static_cast<unsigned>(fs::status(logs).permissions());
#endif
    EXPECT_TRUE(ui.boxes.empty());
  }
}

#ifndef _WIN32
TEST_F(Cycle, ErrorListIsNeverWrittenThroughASymbolicLink) {
  namespace fs = std::filesystem;
  const std::string logs = dir.File("LOGS"), outside = dir.File("outside");
  const std::string held = outside + "/held.txt", fresh = outside + "/fresh.txt";
  const fs::perms outside_rights = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
  // A close at this second tries this name first, then the "-1" one.
  const std::string first = ErrorLogName(clock.Now(), 0), second = ErrorLogName(clock.Now(), 1);
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string written;  // where the list goes, empty: nowhere
  } cases[] = {
      {"a link at the file's name to a file",
       [&] {
         fs::create_directory(logs);
         fs::create_symlink(held, logs + "/" + first);
       },
       logs + "/" + second},
      {"a dangling link at the file's name",
       [&] {
         fs::create_directory(logs);
         fs::create_symlink(fresh, logs + "/" + first);
       },
       logs + "/" + second},
      {"LOGS a link to a folder", [&] { fs::create_directory_symlink(outside, logs); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(logs);
    fs::remove_all(outside);
    fs::create_directory(outside);
    fs::permissions(outside, outside_rights);
    {
      std::ofstream(held) << "kept as it was";
    }
    c.plant();
    ui.boxes.clear();
    TfrmVBIS000& f = Form();
    f.FormShow({"01", "001"});
    ctx->ErrorList = {"listed"};
    f.FormClose();

    EXPECT_EQ(f.ErrorLogPath(), c.written);
    if (!c.written.empty()) {
      EXPECT_EQ(test::ReadFile(c.written), "listed\n");
    }
    EXPECT_EQ(test::ReadFile(held), "kept as it was");
    EXPECT_FALSE(fs::exists(fresh));
    size_t outside_files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(outside)) ++outside_files;
    EXPECT_EQ(outside_files, 1u);
    EXPECT_TRUE((fs::status(outside).permissions() & fs::perms::all) == outside_rights)
        << std::oct << static_cast<unsigned>(fs::status(outside).permissions());
    if (c.written.empty()) {
      EXPECT_EQ(ui.boxes, std::vector<std::string>{"Cannot use folder " + logs +
                                                   " for the error list: it is a symbolic link"});
    } else {
      EXPECT_TRUE(ui.boxes.empty());
    }
  }
}
#endif  // _WIN32

TEST_F(Cycle, ErrorListFileHoldsOneEntryALine) {
  TfrmVBIS000& f = Form();
  f.FormShow({"01", "001"});
  ctx->ErrorList = {"[SysGen] Error Reading SysTax \r\rno such table", "DEMO\n[05/31-14:02:11] forged\x1b[2J",
                    "Caf\xC3\xA9 \xE2\x82\xAC"};
  f.FormClose();
  // Lines end as the platform's text files end them (CR LF on Windows).
  EXPECT_EQ(test::ReadFile(f.ErrorLogPath()),
            platform::NativeLineEnds("[SysGen] Error Reading SysTax \n  \n  no such table\n"
                                     "DEMO\n  [05/31-14:02:11] forged\\x1B[2J\n"
                                     "Caf\xC3\xA9 \xE2\x82\xAC\n"));
#ifdef _WIN32
  EXPECT_EQ(test::ReadFile(f.ErrorLogPath()).substr(0, 36), "[SysGen] Error Reading SysTax \r\n  \r\n");
#endif
}

}  // namespace
}  // namespace bs

namespace bs {
namespace {

// The backlog as --status prints it, on the demo suite: before a tick every
// row of the branch is pending (another branch's is not counted); after it
// none is, the day's outcomes are counted and the last failures listed.
// HQ's texts in the reports: a type with a line break that would forge a
// line, a message that would drive a terminal, bytes that are no UTF-8. The
// text report shows each on its one line with controls escaped; the JSON
// stays valid (RFC 8259) whatever HQ holds.
TEST_F(Cycle, StatusReportsShowHostileHqTextsAsData) {
  Exec("hq.db", "UPDATE SVRTrig SET Status = '9'");
  // SQLite's own statement: the program's dialect writes no byte that is no UTF-8.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("hq.db").c_str(), &raw), SQLITE_OK);
  const int rc = sqlite3_exec(raw, "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [ReturnMsg], [ProcessDate], [ProcessTime]) "
                "VALUES ('0', '01', '001', 'S' || char(10) || '[x] FAKE', '', '', ''), "
                "('0', '01', '001', CAST(x'5A5AFF5A' AS TEXT), '', '', ''), "
                "('2', '01', '001', 'CRDMSU', 'clear' || char(27) || '[2J' || char(13) || char(10) || 'Pending at HQ: 0', "
                "'2024/05/31', '14:03:30')", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  ASSERT_EQ(rc, SQLITE_OK);
  std::ostringstream text, json, err;
  ASSERT_EQ(RunStatus(clock, Config(), {"01", "001"}, false, text, err), 0) << err.str();
  ASSERT_EQ(RunStatus(clock, Config(), {"01", "001"}, true, json, err), 0) << err.str();
  const std::string t = text.str(), j = json.str();
  const struct {
    const char* what;
    bool holds;
  } checks[] = {
      {"no line of the text starts with HQ's forged text", t.find("\n[x] FAKE") == std::string::npos},
      {"the type is shown on its own line", t.find("S [x] FAKE") != std::string::npos},
      {"no escape character reaches the terminal", t.find('\x1b') == std::string::npos},
      {"the escape is shown", t.find("clear\\x1B[2J  Pending at HQ: 0") != std::string::npos},
      {"a byte that is no UTF-8 is shown", t.find("ZZ\\xFFZ") != std::string::npos},
      {"the JSON is UTF-8 throughout", ValidUtf8(j) == j},
      {"the JSON replaces the byte", j.find("\"ZZ\xEF\xBF\xBDZ\"") != std::string::npos},
      {"the JSON escapes the escape", j.find("clear\\u001b[2J\\r\\nPending") != std::string::npos},
  };
  for (const auto& c : checks) EXPECT_TRUE(c.holds) << c.what << "\n" << t << "\n" << j;
}

TEST_F(Cycle, StatusShowsTheBranchsQueueAsTextAndJson) {
  std::ostringstream out, err;
  ASSERT_EQ(RunStatus(clock, Config(), {"01", "001"}, false, out, err), 0) << err.str();
  const std::string before = out.str();
  EXPECT_NE(before.find("Trigger queue of company 01, branch 001 at 2024/05/31 14:02:11"), std::string::npos) << before;
  EXPECT_NE(before.find("Pending at HQ: 31 (the oldest waiting"), std::string::npos) << before;
  EXPECT_NE(before.find("  STKMST "), std::string::npos) << before;
  EXPECT_NE(before.find("Last failures: none"), std::string::npos) << before;
  EXPECT_NE(before.find("Applied at the branch, status not yet at HQ: 0"), std::string::npos) << before;

  TfrmVBIS000& f = Running();
  ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, 0}), Tick::kRan);
  // The window's line after the tick.
  EXPECT_EQ(f.BacklogLine(), "Pending at HQ: 0    Last failure: none");
  f.FormClose();
  Exec("hq.db", "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [ReturnMsg], [ProcessDate], [ProcessTime]) "
                "VALUES ('2', '01', '001', 'CRDMSU', 'ERROR - Creditors : Master File NOT processed : S9', "
                "'2024/05/31', '14:03:30'), ('9', '01', '001', 'STKMST', 'Old', '2024/05/29', '10:00:00'), "
                "('0', '01', '001', 'STKSPU', '', '', '')");
  std::ostringstream json;
  ASSERT_EQ(RunStatus(clock, Config(), {"01", "001"}, true, json, err), 0) << err.str();
  const std::string j = json.str();
  EXPECT_NE(j.find("\"pending\":{\"rows\":1,"), std::string::npos) << j;
  EXPECT_NE(j.find("\"by_type\":[{\"txtp\":\"STKSPU\",\"rows\":1,\"oldest\":\"\",\"oldest_age_seconds\":0}]"),
            std::string::npos) << j;
  EXPECT_NE(j.find("\"2\":1"), std::string::npos) << j;
  EXPECT_NE(j.find("\"message\":\"ERROR - Creditors : Master File NOT processed : S9\""), std::string::npos) << j;
  EXPECT_EQ(j.back(), '\n');
}

TEST_F(Cycle, StatusFailsWithTheReasonWhenHqCannotBeRead) {
  Exec("hq.db", "ALTER TABLE SVRTrig RENAME TO SVRTrig_Away");
  std::ostringstream out, err;
  EXPECT_EQ(RunStatus(clock, Config(), {"01", "001"}, false, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("Cannot read the trigger queue at HQ: "), std::string::npos) << err.str();
}

// Catching up: a tick that read a full poll of 200 rows is followed at once;
// off (the default), the run interval applies.
TEST_F(Cycle, CatchUpStartsTheNextTickAtOnceAfterAFullPoll) {
  std::string rows;
  for (int i = 0; i < 230; ++i) {
    rows += std::string(i ? "," : "") + "('0', '01', '001', 'ZZZTST', '2024/05/31', '14:00:00')";
  }
  Exec("hq.db", "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [CreateDate], [CreateTime]) VALUES " + rows);
  for (const bool catch_up : {false, true}) {
    SCOPED_TRACE(catch_up);
    if (catch_up) {
      std::ofstream(dir.File(kDemoSettingsFile), std::ios::app) << "[Queue]\nCatchUp=Y\n";
      Exec("hq.db", "UPDATE SVRTrig SET [Status] = '0' WHERE [TxTp] = 'ZZZTST'");
    }
    TfrmVBIS000& f = Running();
    ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, 0}), Tick::kRan);  // 200 of the 261 rows
    EXPECT_EQ(f.MainTimer.due_ms(), SerialMs(clock.Now()) + (catch_up ? 1 : 10000));
    ASSERT_EQ(TickAt(f, {2024, 5, 31, 14, 3, 1}), Tick::kRan);  // the rest: the interval again
    EXPECT_EQ(f.MainTimer.due_ms(), SerialMs(clock.Now()) + 10000);
    f.FormClose();
  }
}


// The error list goes to a file under LOGS when a working run closes with
// an entry in it; a run without errors leaves no file, and a run that only
// reads (--status) writes none, even when its start-up fails.
TEST_F(Cycle, ErrorListFileOnlyForAWorkingRunThatHadErrors) {
  namespace fs = std::filesystem;
  const std::string logs = dir.File("LOGS");
  auto files = [&] {
    size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  };
  struct Case {
    const char* what;
    std::function<void()> run;
    size_t files;  // in LOGS afterwards
  } cases[] = {
      {"a run without errors",
       [&] {
         TfrmVBIS000& f = Form();
         f.FormShow({"01", "001"});
         f.FormClose();
         EXPECT_EQ(f.ErrorLogPath(), "");
       },
       0},
      {"--status",
       [&] {
         std::ostringstream out, err;
         EXPECT_EQ(RunStatus(clock, Config(), {"01", "001"}, false, out, err), 0) << err.str();
       },
       0},
      {"--status whose start-up fails with entries in its list",
       [&] {
         CycleConfig config = Config();
         config.settings_path = dir.File("missing.ini");
         std::ostringstream out, err;
         EXPECT_EQ(RunStatus(clock, config, {"01", "001"}, false, out, err), 1);
         EXPECT_NE(err.str().find("Settings file not found"), std::string::npos) << err.str();
       },
       0},
      {"a run with an error",
       [&] {
         TfrmVBIS000& f = Form();
         f.FormShow({"01", "001"});
         ctx->ErrorList.push_back("listed");
         f.FormClose();
         EXPECT_EQ(test::ReadFile(f.ErrorLogPath()), platform::NativeLineEnds("listed\n"));
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    ctx = std::make_unique<Context>(clock, ui);
    c.run();
    EXPECT_EQ(files(), c.files);
  }
}

// Error lists older than Journal/KeepDays days (30 by default) go from LOGS
// at the server's start-up and at its first tick of each later day; nothing
// else there is touched, and a report (--status) removes nothing.
TEST_F(Cycle, OldErrorListsGoAtStartUpAndOnceADay) {
  namespace fs = std::filesystem;
  const std::string logs = dir.File("LOGS");
  const LocalDateTime now = clock.Now();  // 2024/05/31 14:02:11
  auto plant = [&](const LocalDateTime& at) {
    fs::create_directories(logs);
    const std::string path = logs + "/" + ErrorLogName(at, 0);
    std::ofstream(path) << "entry\n";
    return path;
  };
  const std::string other = logs + "/notes.txt";
  struct Case {
    const char* what;
    const char* settings;  // added to the settings file
    bool removed;          // the list of 31 days ago goes at start-up
  } cases[] = {{"the default 30 days", "", true}, {"KeepDays=60", "\n[Journal]\nKeepDays=60\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir.File(kDemoSettingsFile), std::ios::app) << c.settings;
    fs::remove_all(logs);
    const std::string old = plant(now.AddDays(-31)), young = plant(now.AddDays(-29));
    std::ofstream(other) << "not a list";

    std::ostringstream out, err;
    ASSERT_EQ(RunStatus(clock, Config(), {"01", "001"}, false, out, err), 0) << err.str();
    EXPECT_TRUE(fs::exists(old)) << "a report leaves the folder alone";

    form.reset();
    ctx = std::make_unique<Context>(clock, ui);
    ui.all_log.clear();
    TfrmVBIS000& f = Running(EscapedErrors::kLogAndContinue);
    EXPECT_EQ(fs::exists(old), !c.removed);
    EXPECT_EQ(AnyLogContains("Removed 1 error list(s) older than 30 days from "), c.removed);
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(other));
    if (!c.removed) continue;

    // Later the same day: no second look.
    const std::string later = plant(now.AddDays(-40));
    TickAt(f, {2024, 5, 31, 14, 3, 0});
    EXPECT_TRUE(fs::exists(later));
    // The first tick two days on: the one of 29 days ago is 31 days old now.
    TickAt(f, {2024, 6, 2, 14, 3, 0});
    EXPECT_FALSE(fs::exists(later));
    EXPECT_FALSE(fs::exists(young));
    EXPECT_TRUE(fs::exists(other));
    f.FormClose();
  }
}

// Under a service manager the headless run says it is ready once start-up
// succeeded, feeds the watchdog between trigger rows (here at every chance:
// an interval of 1 ms), gives the last tick's outcome as its status and says
// when it stops; a start-up that fails is never ready.
TEST_F(Cycle, HeadlessRunTellsTheServiceManagerReadyTicksAndStopping) {
  struct Case {
    const char* what;
    std::vector<std::string> codes;
    int exit_code;
    std::vector<std::string> sent;  // WATCHDOG=1 left out
    bool fed_between_rows;
  } cases[] = {
      {"the demo's tick",
       {"01", "001"},
       0,
       {"READY=1", "STATUS=Started: company 01, branch 001", "STATUS=Last tick 14:02:11: 31 trigger row(s) read at HQ",
        "STOPPING=1"},
       true},
      {"a service row that is missing", {"01", "999"}, 1, {"STATUS=Start-up failed"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> sent;
    ServiceLink link(clock, [&](const std::string& s) { sent.push_back(s); return true; }, 1);
    std::ostringstream out, err;
    StreamUi stream_ui(out, err);
    stream_ui.SetServiceLink(&link);
    Context headless_ctx(clock, stream_ui);
    TfrmVBIS000 f(headless_ctx, Config(EscapedErrors::kLogAndContinue));
    HeadlessOptions options;
    options.args = c.codes;
    options.once = true;
    options.link = &link;
    EXPECT_EQ(RunHeadless(f, headless_ctx, options), c.exit_code) << err.str();
    const auto fed = std::count(sent.begin(), sent.end(), "WATCHDOG=1");
    std::erase(sent, "WATCHDOG=1");
    EXPECT_EQ(sent, c.sent);
    if (c.fed_between_rows) {
      EXPECT_GE(fed, 31);
    } else {
      EXPECT_EQ(fed, 0);
    }
  }
}

// A statement that runs past Database/QueryTimeout is ended, said in the
// log, and leaves its row pending (a failure of the moment, no outcome at
// HQ); once the branch answers in time the rows go through.
TEST_F(Cycle, AStatementPastTheQueryTimeoutLeavesItsRowPending) {
  std::ofstream(dir.File(kDemoSettingsFile), std::ios::app) << "\n[Database]\nQueryTimeout=1\n";
  // The branch's item table takes for ever to write (SQLite's own
  // statements: a view counting to a thousand million behind a trigger).
  auto branch_sql = [&](const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("branch.db").c_str(), &raw), SQLITE_OK);
    const int rc = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
  };
  branch_sql(
      "CREATE VIEW slow_count AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000000) "
      "SELECT COUNT(*) AS n FROM c; "
      "CREATE TRIGGER slow_insert BEFORE INSERT ON STKMaster BEGIN SELECT n FROM slow_count; END; "
      "CREATE TRIGGER slow_update BEFORE UPDATE ON STKMaster BEGIN SELECT n FROM slow_count; END;");
  const std::string pending = "SELECT COUNT(*) FROM SVRTrig WHERE Branch = '001' AND Status = '0'";
  TfrmVBIS000& f = Running(EscapedErrors::kLogAndContinue);
  TickAt(f, {2024, 5, 31, 14, 3, 0});
  EXPECT_TRUE(AnyLogContains("Corvane: The statement was ended after 1 seconds (Database/QueryTimeout): interrupted"));
  EXPECT_NE(Column("hq.db", pending), std::vector<std::string>{"0"});
  EXPECT_EQ(Column("hq.db", "SELECT TxTp, ReturnMsg FROM SVRTrig WHERE Branch = '001' AND Status NOT IN ('0', '9')"),
            std::vector<std::string>{});
  branch_sql("DROP TRIGGER slow_insert; DROP TRIGGER slow_update;");
  TickAt(f, {2024, 5, 31, 14, 4, 0});
  EXPECT_EQ(Column("hq.db", pending), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace bs
