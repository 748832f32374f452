// What --requeue takes from the operator and leaves beside HQ's rows (the
// scenario file requeue_failed_rows.test covers the rows): the day of
// --since, the account named as the one who re-queued, and the line in the
// service's log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/commands.h"
#include "app/core/demo_suite.h"
#include "app/core/requeue.h"
#include "app/core/service_settings.h"
#include "platform/platform.h"
#include "support/test_support.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace bs {
namespace {

TEST(RequeueSince, TakesOnlyDaysThatExist) {
  struct Case {
    const char* text;
    const char* day;  // nullptr: refused
  } const cases[] = {
      {"2024/05/31", "2024/05/31"}, {"2024-05-31", "2024/05/31"}, {"2024/02/29", "2024/02/29"},
      {"2023/02/29", nullptr},      {"2024/02/30", nullptr},      {"2024/04/31", nullptr},
      {"2024/13/01", nullptr},      {"2024/00/10", nullptr},      {"2024/05/00", nullptr},
      {"2024/5/31", nullptr},       {"2024/05/31 10:00:00", nullptr}, {"2024/05-31", nullptr},
      {" 2024/05/31", nullptr},     {"+024/05/31", nullptr},      {"yesterday", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string day = "untouched";
    EXPECT_EQ(ParseDay(c.text, &day), c.day != nullptr);
    EXPECT_EQ(day, c.day != nullptr ? c.day : "untouched");
  }
}

TEST(RequeueWho, UserNameIsTheAccountTheProgramRunsAs) {
  const std::string name = platform::UserName();
  ASSERT_FALSE(name.empty());
#ifndef _WIN32
  // The account database's name for the effective user id (a container's
  // bare id has none: then the environment's, or "uid N").
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr) {
    EXPECT_EQ(name, pw->pw_name);
  }
#else
  // The account of the process, as the system's environment names it.
  if (const char* user = std::getenv("USERNAME"); user != nullptr && *user != '\0') {
    EXPECT_EQ(name, user);
  }
#endif
}

// Each re-queue appends one line to the service's log beside the settings
// file (what was there stays), readable by its owner only; a dry run and a
// refusal write nothing.
TEST(RequeueLog, EachRequeueAppendsOneLineToTheServiceLog) {
  test::SuiteFixture f;
  ASSERT_TRUE(FillDemoDatabase(f.suite, "common", f.clock, "branch-server", sg_GetProgramVersion()).ok());
  ASSERT_TRUE(WriteDemoSettingsFile(f.suite).ok());
  f.Exec("hq",
         "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [ProcessDate], [ProcessTime], [ReturnMsg]) VALUES "
         "('2', '01', '001', 'STKMST', '2024/05/31', '10:00:00', 'a'), ('5', '01', '001', 'POSASL', '2024/05/31', "
         "'10:00:00', 'b'), ('2', '01', '001', 'STKMST', '2024/05/31', '10:00:00', 'c')");
  const std::string log = f.suite.Path(kServiceLogFile);
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(log, "[05/31-14:00:00] Starting Server....\n"));
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--settings", f.suite.Path(kDemoSettingsFile), "01", "001"});
    std::string text;
    return test::RunProgram(args, f.clock, f.dir.path(), &text);
  };
  EXPECT_EQ(run({"--requeue", "1", "--dry-run"}), 0);
  EXPECT_EQ(run({"--requeue", "1", "4"}), 1);
  EXPECT_EQ(test::ReadFile(log), "[05/31-14:00:00] Starting Server....\n");

  const std::string who = "Requeue at HQ by " + platform::UserName() + " on TESTPC: company 01, branch 001, ";
  EXPECT_EQ(run({"--requeue", "3", "1"}), 0);
  f.clock.Advance(60);
  EXPECT_EQ(run({"--requeue-failed"}), 0);
  EXPECT_EQ(test::ReadFile(log), "[05/31-14:00:00] Starting Server....\n" +
                                     platform::NativeLineEnds("[05/31-14:02:11] " + who +
                                                              "2 rows set back to pending: 1, 3\n"
                                                              "[05/31-14:03:11] " + who +
                                                              "1 row set back to pending: 2\n"));
#ifndef _WIN32
  EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

// A row that changes between the read and the update (here HQ keeps row 2
// from changing, as when its status moved on meanwhile) is not set back by
// the update's own guard; the count tells, and the whole re-queue is rolled
// back: row 1 stays failed as well.
TEST(RequeueGuard, ARowThatChangedMeanwhileRollsTheWholeRequeueBack) {
  test::SuiteFixture f;
  ASSERT_TRUE(FillDemoDatabase(f.suite, "common", f.clock, "branch-server", sg_GetProgramVersion()).ok());
  ASSERT_TRUE(WriteDemoSettingsFile(f.suite).ok());
  f.Exec("hq",
         "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [ReturnMsg]) VALUES "
         "('2', '01', '001', 'STKMST', 'a'), ('2', '01', '001', 'STKMST', 'b')");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.suite.Path(f.suite.hq).c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER keep_row_2 BEFORE UPDATE ON SVRTrig WHEN OLD.RecID = 2 "
                         "BEGIN SELECT RAISE(IGNORE); END",
                         nullptr, nullptr, &error),
            SQLITE_OK)
      << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);

  std::string out, err;
  EXPECT_EQ(test::RunProgram({"--requeue", "1", "2", "--settings", f.suite.Path(kDemoSettingsFile), "01", "001"},
                             f.clock, f.dir.path(), &out, &err),
            1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "HQ changed meanwhile: 1 of the 2 rows read could be set back; nothing was re-queued. Run it "
                 "again.\n");
  const RowSet rows = f.Rows("hq", "SELECT [RecID], [Status], [ReturnMsg] FROM SVRTrig ORDER BY [RecID]");
  ASSERT_EQ(rows.size(), 2u);
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows.At(r, "Status").AsText(), "2");
    EXPECT_EQ(rows.At(r, "ReturnMsg").AsText(), r == 0 ? "a" : "b");
  }
  EXPECT_FALSE(platform::FileExists(f.suite.Path(kServiceLogFile)));
}

}  // namespace
}  // namespace bs
