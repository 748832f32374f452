// The branch lock: a second holder of one branch's lock file is refused and
// told who holds it; the lock is free again once its holder lets go; the
// SQL Server statements are the ones the T-SQL check parses.
#include <gtest/gtest.h>

#include "app/core/branch_lock.h"
#include "db/odbc_connection.h"
#include "db/sqlite_connection.h"
#include "platform/clock.h"
#include "support/test_support.h"

namespace bs {
namespace {

// The settings of a branch database file "branch.db" in `dir`.
DbSettings BranchFile(const test::TempDir& dir, const char* connector) {
  DbSettings s;
  s.connector = connector;
  s.database = "branch.db";
  s.base_dir = dir.path();
  return s;
}

TEST(BranchLock, OneHolderPerBranchDatabaseFile) {
  test::TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  const DbSettings branch = BranchFile(dir, "SQLite");
  BranchLock first, second;
  ASSERT_EQ(first.Acquire(branch, "01", "001", "process 1 on A since then", clock), BranchLock::Result::kLocked)
      << first.message();
  EXPECT_EQ(first.Keep(), BranchLock::Result::kLocked);
  EXPECT_EQ(second.Acquire(branch, "01", "001", "process 2 on B", clock), BranchLock::Result::kHeld);
  EXPECT_EQ(second.message(), "Another branch server works branch 01/001 (process 1 on A since then): this one stops "
                              "and changes nothing (" + ResolvePath(dir.path(), "branch.db") + ".lock is locked)");
  // The SQLite ODBC driver's branch is a file too.
  const DbSettings odbc = BranchFile(dir, "SQLite3");
  EXPECT_TRUE(BranchLock::IsFile(odbc));
  DbSettings server;
  server.connector = "FreeTDS";
  EXPECT_FALSE(BranchLock::IsFile(server));
  EXPECT_EQ(second.Acquire(odbc, "01", "001", "process 2 on B", clock), BranchLock::Result::kHeld);
}

TEST(BranchLock, FreeAgainOnceTheHolderIsGone) {
  test::TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  const DbSettings branch = BranchFile(dir, "SQLite");
  {
    BranchLock holder;
    ASSERT_EQ(holder.Acquire(branch, "01", "001", "process 1", clock), BranchLock::Result::kLocked);
  }
  BranchLock next;
  EXPECT_EQ(next.Acquire(branch, "01", "001", "process 2", clock), BranchLock::Result::kLocked) << next.message();
  EXPECT_EQ(test::ReadFile(dir.File("branch.db.lock")), "process 2");
}

// What only SQL Server gets (the lock, the ODBC engine's transactions) is in
// the file the T-SQL check parses beside the traces.
TEST(SqlServerOnly, StatementsAreTheOnesTheTsqlCheckParses) {
  const std::string resource = BranchLock::Resource("01", "001");
  const std::string file = test::ReadFile(std::string(BS_TEST_DATA_DIR) + "/tsql_check/sqlserver_only.sql");
  std::vector<std::string> sent = {BranchLock::TakeSql(resource), BranchLock::HeldSql(resource)};
  for (const std::string& s : SqlServerTransactionStatements()) sent.push_back(s);
  for (const std::string& s : sent) EXPECT_NE(file.find("\n" + s + ";\n"), std::string::npos) << s;
}

}  // namespace
}  // namespace bs
