// The program as real processes on a demo suite: two servers started on one
// branch together apply every row once, and a server that finds the branch
// taken says by whom and ends with its own exit code, touching nothing.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "app/core/headless.h"
#include "db/sqlite_connection.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "support/test_support.h"

extern char** environ;

namespace bs {
namespace {

struct Outcome {
  int code = -1;
  std::string out;  // standard output and error
};

// Starts the program with `args`, its output going to `log`.
pid_t Start(const std::vector<std::string>& args, const std::string& log) {
  std::vector<std::string> all = {BS_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, BS_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

Outcome Finish(pid_t pid, const std::string& log) {
  Outcome r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  r.out = test::ReadFile(log);
  return r;
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = dir_.File("suite");
    const Outcome made = Finish(Start({"--create-demo", suite_}, dir_.File("create.log")), dir_.File("create.log"));
    ASSERT_EQ(made.code, 0) << made.out;
    hq_ = MakeSqliteConnection(suite_ + "/hq.db", clock_);
    branch_ = MakeSqliteConnection(suite_ + "/branch.db", clock_);
    ASSERT_TRUE(hq_->Open().ok());
    ASSERT_TRUE(branch_->Open().ok());
  }

  std::vector<std::string> Once() const {
    return {"--headless", "--once", "--settings", suite_ + "/branch-server.ini", "01", "001"};
  }
  std::string Value(Connection& db, const std::string& sql) {
    RowSet rs;
    const Status s = db.Query(sql, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    return rs.empty() ? std::string() : rs.rows[0][0].AsText();
  }
  void Exec(Connection& db, const std::string& sql) {
    const Status s = db.Execute(sql);
    ASSERT_TRUE(s.ok()) << s.message() << "\n" << sql;
  }

  test::TempDir dir_;
  SystemClock clock_;
  std::string suite_;
  std::unique_ptr<Connection> hq_, branch_;
};

// 400 rows that each subtract 1 from a balance, 50 a round, each round
// worked by two servers started together: a row applied twice shows.
TEST_F(ProcessTest, TwoServersOnOneBranchApplyEveryRowOnce) {
  Exec(*branch_,
       "INSERT INTO STKDocHdr ([CO], [Branch], [TxTp], [DocNo], [FromWH]) VALUES ('01', '001', 'STKIBO', 77, 'WH9') ;"
       "INSERT INTO STKDocDet ([CO], [Branch], [TxTp], [DocNo], [LineNo], [StockCode], [LinkQty]) "
       "VALUES ('01', '001', 'STKIBO', 77, 1, 'LOCKTEST', 1) ;"
       "INSERT INTO STKBalance ([CO], [Branch], [StockCode], [WH], [Intransit]) VALUES ('01', '001', 'LOCKTEST', 'WH9', 1000)");
  std::string rows;
  for (int i = 0; i < 50; ++i) rows += std::string(rows.empty() ? "" : ",") + "('0', '01', '001', 'STKIBA', '77')";
  branch_->Close();

  int refused = 0;
  for (int round = 0; round < 8; ++round) {
    Exec(*hq_, "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [DocNo]) VALUES " + rows);
    hq_->Close();
    const std::string a = dir_.File("a" + std::to_string(round)), b = dir_.File("b" + std::to_string(round));
    const pid_t pa = Start(Once(), a), pb = Start(Once(), b);
    for (const Outcome& r : {Finish(pa, a), Finish(pb, b)}) {
      if (r.code == kExitAnotherServer) {
        ++refused;
        EXPECT_NE(r.out.find("Another branch server works branch 01/001 (process "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Processing : "), std::string::npos) << r.out;
      } else {
        EXPECT_EQ(r.code, 0) << r.out;
      }
    }
    ASSERT_TRUE(hq_->Open().ok());
  }
  ASSERT_TRUE(branch_->Open().ok());
  EXPECT_EQ(Value(*hq_, "SELECT COUNT(*) FROM SVRTrig WHERE [TxTp] = 'STKIBA' AND [Status] = '9'"), "400");
  EXPECT_EQ(Value(*branch_, "SELECT [Intransit] FROM STKBalance WHERE [StockCode] = 'LOCKTEST'"), "600");
  std::cout << "rounds where the second server found the branch taken: " << refused << "\n";
}

// A holder that is alive: the new server names it, ends with its own code
// and changes nothing. Once the holder is gone (as when it is killed) the
// lock is free again.
TEST_F(ProcessTest, AServerFindingTheBranchTakenNamesTheHolderAndTouchesNothing) {
  const std::string before = Value(*hq_, "SELECT COUNT(*) FROM SVRTrig WHERE [Status] = '0'");
  ASSERT_NE(before, "0");
  hq_->Close();
  branch_->Close();
  {
    platform::ProcessLock holder;
    std::string detail;
    ASSERT_EQ(holder.Acquire(suite_ + "/branch.db.lock", "process 4242 on HOSTX since 2026/01/02 03:04:05", &detail),
              platform::ProcessLock::Result::kLocked)
        << detail;
    const std::string log = dir_.File("second.log");
    const Outcome r = Finish(Start(Once(), log), log);
    EXPECT_EQ(r.code, kExitAnotherServer) << r.out;
    EXPECT_NE(r.out.find("ERROR: Another branch server works branch 01/001 (process 4242 on HOSTX since "
                         "2026/01/02 03:04:05): this one stops and changes nothing"),
              std::string::npos)
        << r.out;
    ASSERT_TRUE(hq_->Open().ok());
    EXPECT_EQ(Value(*hq_, "SELECT COUNT(*) FROM SVRTrig WHERE [Status] = '0'"), before);
    hq_->Close();
    // --status works beside a running server.
    const std::string status_log = dir_.File("status.log");
    const Outcome st = Finish(Start({"--status", "--settings", suite_ + "/branch-server.ini", "01", "001"}, status_log),
                          status_log);
    EXPECT_EQ(st.code, 0) << st.out;
  }
  const std::string log = dir_.File("after.log");
  const Outcome r = Finish(Start(Once(), log), log);
  EXPECT_EQ(r.code, 0) << r.out;
}


// Under systemd (a unit of Type=notify with a watchdog): the running server
// says it is ready once start-up succeeded, feeds the watchdog at least every
// half of its interval while it waits for its timers, gives a status line,
// and on SIGTERM says it is stopping and ends with 0.
TEST_F(ProcessTest, UnderSystemdTheServerIsReadyFedAndStopsOnSigterm) {
  hq_->Close();
  branch_->Close();
  test::NotifySocket notify("@branch-server-process-test-" + std::to_string(getpid()));
  const test::ScopedEnv usec("WATCHDOG_USEC", "2000000");  // 2 seconds: fed at least every second
  const test::ScopedEnv pid_of("WATCHDOG_PID", nullptr);
  const std::string log = dir_.File("notify.log");
  const pid_t pid = Start({"--headless", "--settings", suite_ + "/branch-server.ini", "01", "001"}, log);
  ASSERT_GT(pid, 0);
  std::vector<std::string> got;
  auto has = [&](const std::string& what) { return std::find(got.begin(), got.end(), what) != got.end(); };
  auto count = [&](const std::string& what) { return std::count(got.begin(), got.end(), what); };
  // Ready, then four seconds of feeding (two of the watchdog's intervals).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::chrono::steady_clock::time_point ready_at{};
  while (std::chrono::steady_clock::now() < until) {
    for (std::string& d : notify.Received(200)) got.push_back(std::move(d));
    if (ready_at == std::chrono::steady_clock::time_point{} && has("READY=1")) ready_at = std::chrono::steady_clock::now();
    if (ready_at != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() - ready_at > std::chrono::seconds(4)) {
      break;
    }
  }
  ASSERT_TRUE(has("READY=1")) << test::ReadFile(log);
  EXPECT_GE(count("WATCHDOG=1"), 4);
  EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](const std::string& d) { return d.rfind("STATUS=Last tick ", 0) == 0; }));
  EXPECT_FALSE(has("STOPPING=1"));
  kill(pid, SIGTERM);
  const Outcome r = Finish(pid, log);
  for (std::string& d : notify.Received()) got.push_back(std::move(d));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(has("STOPPING=1"));
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], "READY=1");
  EXPECT_EQ(got[1], "STATUS=Started: company 01, branch 001");
}

}  // namespace
}  // namespace bs
