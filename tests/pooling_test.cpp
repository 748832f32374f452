// Embedded connections are pooled across a tick's close and reopen; a
// database file replaced in between (a restore) is opened for real.
#include <gtest/gtest.h>

#include <sqlite3.h>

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
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);

  // The same file: the pooled connection comes back, and sees what others
  // committed meanwhile.
  f.Exec("branch", "INSERT INTO SYSTAX ([TaxCode]) VALUES ('B')");
  ASSERT_TRUE(ctx.data.Connect_Branch_Corvane(ctx).ok());
  EXPECT_EQ(ctx.data.Corvane.get(), first);
  EXPECT_EQ(TaxCodes(*ctx.data.Corvane), "AB");
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);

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
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);

  // A file that has gone is no connection.
  std::filesystem::remove(branch);
  EXPECT_FALSE(ctx.data.Connect_Branch_Corvane(ctx).ok());
#endif
}

// The branch's statistics connection between ticks takes the handle the
// branch's connection keeps: the suite's large schema is read once a run.
// Connections open at the same time each have a handle of their own.
TEST(ConnectionPooling, ConnectionsOfOneFileTakingTurnsShareItsHandle) {
  test::SuiteFixture f;
  Context& ctx = *f.ctx;
  f.Exec("branch", "INSERT INTO SYSTAX ([TaxCode]) VALUES ('A')");
  ASSERT_TRUE(ctx.data.Connect_Branch_Corvane(ctx).ok());
  EXPECT_EQ(TaxCodes(*ctx.data.Corvane), "A");
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);

  // What SQLite holds grows by a schema for a second handle only.
  const int64_t before = sqlite3_memory_used();
  ASSERT_TRUE(ctx.data.ConnectToPosDailyStats(ctx).ok());
  EXPECT_EQ(TaxCodes(*ctx.data.PosDailyStats), "A");
  const int64_t taking_turns = sqlite3_memory_used() - before;
  ASSERT_TRUE(ctx.data.Connect_Branch_Corvane(ctx).ok());
  EXPECT_EQ(TaxCodes(*ctx.data.Corvane), "A");
  const int64_t at_once = sqlite3_memory_used() - before - taking_turns;
  EXPECT_LT(taking_turns * 10, at_once) << "taking turns: " << taking_turns << " bytes, at once: " << at_once;

  // Both open, on handles of their own: one's write is the other's to read,
  // and one's transaction is not the other's.
  ASSERT_TRUE(ctx.data.Corvane->Begin().ok());
  ASSERT_TRUE(ctx.data.Corvane->Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('B')").ok());
  EXPECT_EQ(TaxCodes(*ctx.data.PosDailyStats), "A");
  ASSERT_TRUE(ctx.data.Corvane->Commit().ok());
  EXPECT_EQ(TaxCodes(*ctx.data.PosDailyStats), "AB");
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);

  // A connection that comes and goes meanwhile leaves the handle it took
  // to the file's connections: reopening reads no schema again.
  f.Exec("branch", "INSERT INTO SYSTAX ([TaxCode]) VALUES ('C')");
  f.Exec("branch", "INSERT INTO SYSTAX ([TaxCode]) VALUES ('D')");
  const int64_t after_others = sqlite3_memory_used();
  ASSERT_TRUE(ctx.data.Connect_Branch_Corvane(ctx).ok());
  ASSERT_TRUE(ctx.data.ConnectToPosDailyStats(ctx).ok());
  EXPECT_EQ(TaxCodes(*ctx.data.Corvane), "ABCD");
  EXPECT_EQ(TaxCodes(*ctx.data.PosDailyStats), "ABCD");
  EXPECT_LT((sqlite3_memory_used() - after_others) * 10, at_once);
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);

#ifndef _WIN32  // Windows lets no one replace a file a pooled handle holds open
  // A handle kept for a file since replaced (a restore) is no one's to take.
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
  ctx.data.PosDailyStats.reset();  // a connection with no handle yet
  ASSERT_TRUE(ctx.data.ConnectToPosDailyStats(ctx).ok());
  EXPECT_EQ(TaxCodes(*ctx.data.PosDailyStats), "R");
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
#endif
}

}  // namespace
}  // namespace bs
