// Embedded connections are pooled across a tick's close and reopen; a
// database file replaced in between (a restore) is opened for real.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/sqlite_connection.h"
#include "support/test_support.h"

namespace bs {
namespace {

std::string TaxCodes(Connection& c) {
  RowSet rs;
  EXPECT_TRUE(c.Query("SELECT [TaxCode] FROM SYSTAX ORDER BY [TaxCode]", &rs).ok());
  std::string out;
  for (const auto& r : rs.rows) out += r[0].AsText();
  return out;
}

TEST(ConnectionPooling, AReplacedDatabaseFileIsOpenedAgainForReal) {
  test::SuiteFixture f;
  Context& ctx = *f.ctx;
  f.Exec("branch", "INSERT INTO SYSTAX ([TaxCode]) VALUES ('A')");
  ASSERT_TRUE(ctx.data.Connect_Branch_Corvane(ctx).ok());
  Connection* first = ctx.data.Corvane.get();
  EXPECT_EQ(TaxCodes(*first), "A");
  ctx.data.CloseALLDatabases(ctx, "N");

  // The same file: the pooled connection comes back, and sees what others
  // committed meanwhile.
  f.Exec("branch", "INSERT INTO SYSTAX ([TaxCode]) VALUES ('B')");
  ASSERT_TRUE(ctx.data.Connect_Branch_Corvane(ctx).ok());
  EXPECT_EQ(ctx.data.Corvane.get(), first);
  EXPECT_EQ(TaxCodes(*ctx.data.Corvane), "AB");
  ctx.data.CloseALLDatabases(ctx, "N");

#ifndef _WIN32  // Windows lets no one replace a file a pooled handle holds open
  // A restore puts another file under the name: it is the one used.
  const std::string branch = f.suite.Path("branch.db"), restored = f.dir.File("restored.db");
  ASSERT_TRUE(CreateSqliteDatabase(restored).ok());
  {
    auto c = MakeSqliteConnection(restored, f.clock);
    ASSERT_TRUE(c->Open().ok());
    ASSERT_TRUE(c->Execute("CREATE TABLE SYSTAX ([TaxCode] varchar(10))").ok());
    ASSERT_TRUE(c->Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('R')").ok());
  }
  for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(branch + side);
  std::filesystem::rename(restored, branch);
  ASSERT_TRUE(ctx.data.Connect_Branch_Corvane(ctx).ok());
  EXPECT_EQ(TaxCodes(*ctx.data.Corvane), "R");
  ctx.data.CloseALLDatabases(ctx, "N");

  // A file that has gone is no connection.
  std::filesystem::remove(branch);
  EXPECT_FALSE(ctx.data.Connect_Branch_Corvane(ctx).ok());
#endif
}

}  // namespace
}  // namespace bs
