// The statement timeout (Database/QueryTimeout): a statement that runs past
// it is ended and fails as a failure of the moment, saying so; the
// connection stays usable. The embedded engine ends it itself; through ODBC
// the driver does (SQL_ATTR_QUERY_TIMEOUT; the SQLite ODBC driver takes the
// attribute and keeps no limit).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "db/connection.h"
#include "db/sqlite_connection.h"
#include "platform/clock.h"
#include "support/test_support.h"

namespace bs {
namespace {

using std::chrono::steady_clock;

// Counts to a thousand million: far longer than a second on any machine.
constexpr char kSlowCount[] =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000000) SELECT COUNT(*) AS n FROM c";
constexpr char kQuickCount[] =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) SELECT COUNT(*) AS n FROM c";

class QueryTimeout : public ::testing::Test {
 protected:
  QueryTimeout() {
    const Status s = CreateSqliteDatabase(path_);
    EXPECT_TRUE(s.ok()) << s.message();
  }
  std::unique_ptr<Connection> Open(int timeout_s) {
    DbSettings settings;
    settings.connector = "SQLite";
    settings.database = path_;
    settings.query_timeout_s = timeout_s;
    auto c = MakeConnection(settings, clock_);
    const Status s = c->Open();
    EXPECT_TRUE(s.ok()) << s.message();
    return c;
  }
  test::TempDir dir_;
  const std::string path_ = dir_.File("timeout.db");
  ManualClock clock_{LocalDateTime{2024, 5, 31, 14, 2, 11}};
};

TEST_F(QueryTimeout, TheEmbeddedEngineEndsAStatementPastItAndGoesOn) {
  auto c = Open(1);
  ASSERT_TRUE(c->Execute("CREATE TABLE t (a int)").ok());
  struct Case {
    const char* what;
    bool in_transaction;
  } cases[] = {{"alone", false}, {"in a transaction", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.in_transaction) {
      ASSERT_TRUE(c->Begin().ok());
      ASSERT_TRUE(c->Execute("INSERT INTO t (a) VALUES (1)").ok());
    }
    RowSet rows;
    const auto start = steady_clock::now();
    const Status s = c->Query(kSlowCount, &rows);
    const double seconds = std::chrono::duration<double>(steady_clock::now() - start).count();
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.transient()) << "a failure of the moment: the row waits for the next tick";
    EXPECT_EQ(s.message(), "The statement was ended after 1 seconds (Database/QueryTimeout): interrupted");
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 10.0);
    // The connection goes on: a quick statement runs, and the transaction
    // the read was in can still end.
    ASSERT_TRUE(c->Query(kQuickCount, &rows).ok());
    EXPECT_EQ(rows.At(0, "n").AsInt(), 1000);
    if (k.in_transaction) {
      EXPECT_TRUE(c->Rollback().ok());
    }
  }
}

TEST_F(QueryTimeout, NoneSetLetsAStatementRunAndASetOneLetsAQuickOneFinish) {
  for (const int timeout_s : {0, 300}) {
    SCOPED_TRACE(timeout_s);
    auto c = Open(timeout_s);
    RowSet rows;
    const Status s = c->Query(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000) SELECT COUNT(*) AS n FROM c",
        &rows);
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(rows.At(0, "n").AsInt(), 2000000);
  }
}

// The driver takes the attribute on every statement and the statements run
// (the SQLite ODBC driver keeps no limit: its statements run to the end).
TEST_F(QueryTimeout, OdbcStatementsRunWithTheAttributeSet) {
  ASSERT_TRUE(test::EngineAvailable(test::kSqliteOdbcDriver));
  DbSettings settings;
  settings.connector = test::kSqliteOdbcDriver;
  settings.database = path_;
  settings.query_timeout_s = 1;
  auto c = MakeConnection(settings, clock_);
  ASSERT_TRUE(c->Open().ok());
  RowSet rows;
  const Status s = c->Query(kQuickCount, &rows);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(rows.At(0, "n").AsInt(), 1000);
}

TEST(QueryTimeoutMessage, NamesTheSettingTheSecondsAndTheEnginesText) {
  EXPECT_EQ(QueryTimeoutMessage(300, "[HYT00] [FreeTDS][SQL Server]Query timeout expired"),
            "The statement was ended after 300 seconds (Database/QueryTimeout): [HYT00] [FreeTDS][SQL Server]Query "
            "timeout expired");
}

}  // namespace
}  // namespace bs
