// The embedded engine's T-SQL layer: translation of each construct, and the
// same constructs run on real tables.
#include <gtest/gtest.h>

#include "db/sqlite_connection.h"
#include "db/text.h"
#include "db/tsql.h"
#include "support/test_support.h"

namespace bs {
namespace {

const LocalDateTime kNow{2024, 2, 28, 9, 5, 7};

TEST(TsqlTranslate, RewritesEachConstruct) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"SELECT * FROM STKMaster WITH (NOLOCK) WHERE [CO] = '01'", "SELECT * FROM STKMaster   WHERE [CO] = '01'"},
      {"select * from t with(nolock)", "select * from t"},
      {"SELECT TOP(200) * FROM SVRTrig WITH (NOLOCK) ORDER BY [RecID] ",
       "SELECT  * FROM SVRTrig   ORDER BY [RecID]  LIMIT 200"},
      {"SELECT TOP 5 [AP] FROM SYSAP", "SELECT  [AP] FROM SYSAP LIMIT 5"},
      {"SELECT a FROM t WHERE x IN (SELECT TOP(1) y FROM u ORDER BY y) ORDER BY a",
       "SELECT a FROM t WHERE x IN (SELECT  y FROM u ORDER BY y LIMIT 1) ORDER BY a"},
      {"TRUNCATE TABLE [dbo].[GSMVIPProgress]", "DELETE FROM [GSMVIPProgress]"},
      {"select current_timestamp as SDate", "select '2024/02/28 09:05:07' as SDate"},
      {"SELECT CAST(CONVERT (time, SYSDATETIME()) as VARCHAR(8)) as STime",
       "SELECT CAST('09:05:07' as VARCHAR(8)) as STime"},
      {"SELECT ISNULL(a, 0) FROM dbo.t", "SELECT IFNULL(a, 0) FROM t"},
      // Literals are data: nothing inside them is touched.
      {"INSERT INTO t (a) VALUES ('x WITH (NOLOCK) TOP(3) current_timestamp')",
       "INSERT INTO t (a) VALUES ('x WITH (NOLOCK) TOP(3) current_timestamp')"},
  };
  for (const auto& c : cases) {
    const tsql::Statement st = tsql::Translate(c.in, kNow);
    EXPECT_FALSE(st.conditional) << c.in;
    EXPECT_EQ(st.sql, c.out) << c.in;
  }
}

TEST(TsqlTranslate, IfExistsSplitsIntoProbeAndBranches) {
  const auto st = tsql::Translate(
      "IF EXISTS ( SELECT [RecID] FROM STKBalance WITH (NOLOCK) WHERE [CO] = 'a' ) UPDATE STKBalance SET [DTODate] = "
      "'x' WHERE [CO] = 'a' ELSE INSERT INTO STKBalance ( [CO] ) VALUES ( 'ELSE' )",
      kNow);
  ASSERT_TRUE(st.conditional);
  EXPECT_FALSE(st.negate);
  EXPECT_EQ(st.sql, "SELECT EXISTS ( SELECT [RecID] FROM STKBalance   WHERE [CO] = 'a' )");
  ASSERT_EQ(st.then_branch.size(), 1u);
  EXPECT_EQ(st.then_branch[0].sql, "UPDATE STKBalance SET [DTODate] = 'x' WHERE [CO] = 'a'");
  ASSERT_EQ(st.else_branch.size(), 1u);
  EXPECT_EQ(st.else_branch[0].sql, "INSERT INTO STKBalance ( [CO] ) VALUES ( 'ELSE' )");
}

TEST(TsqlSplit, SplitsOnlyOutsideLiteralsNamesAndComments) {
  const auto parts = tsql::SplitStatements(
      "INSERT INTO t VALUES ('a;b') ;\r\nINSERT INTO [x;y] VALUES ('O''Brien; DROP TABLE x --') ;\r\n-- c;d\n ; ;");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], "INSERT INTO t VALUES ('a;b')");
  EXPECT_EQ(parts[1], "INSERT INTO [x;y] VALUES ('O''Brien; DROP TABLE x --')");
}

// The same constructs against real tables of the embedded engine.
class TsqlOnTables : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("t.db");
    ASSERT_TRUE(CreateEmbeddedDatabase(path_, "suite", clock_).ok());
    conn_ = MakeSqliteConnection(path_, clock_);
    ASSERT_TRUE(conn_->Open().ok());
  }
  RowSet Q(const std::string& sql) {
    RowSet rs;
    Status s = conn_->Query(sql, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    return rs;
  }
  void X(const std::string& sql) {
    Status s = conn_->Execute(sql);
    ASSERT_TRUE(s.ok()) << s.message();
  }
  test::TempDir dir_;
  ManualClock clock_{kNow};
  std::string path_;
  std::unique_ptr<Connection> conn_;
};

TEST_F(TsqlOnTables, IfExistsUpdatesEveryMatchOrInserts) {
  const std::string upsert =
      "IF EXISTS ( SELECT [RecID] FROM SYSParameter WITH (NOLOCK) WHERE [CO] = '01' AND [ParamNo] = '1' ) "
      "UPDATE SYSParameter SET [ParamValue] = 'B' WHERE [CO] = '01' AND [ParamNo] = '1' "
      "ELSE INSERT INTO SYSParameter ([CO], [Branch], [ModCode], [ParamNo], [ParamValue]) VALUES ('01', '', '', '1', 'A')";
  X(upsert);
  EXPECT_EQ(Q("SELECT ParamValue FROM SYSParameter").rows[0][0].AsText(), "A");
  X("INSERT INTO SYSParameter ([CO], [Branch], [ModCode], [ParamNo], [ParamValue]) VALUES ('01', 'X', '', '1', 'A')");
  X(upsert);
  const RowSet rs = Q("SELECT ParamValue FROM SYSParameter ORDER BY RecID");
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs.rows[0][0].AsText(), "B");
  EXPECT_EQ(rs.rows[1][0].AsText(), "B");
}

TEST_F(TsqlOnTables, TopNolockCaseAndQuotedNumbers) {
  for (int ap = 1; ap <= 5; ++ap) {
    X("INSERT INTO SYSAP ([CO], [AP], [FromDate], [ToDate]) VALUES ('co1', '" + std::to_string(ap) + "', '', '')");
  }
  // Key match without regard to case, quoted number compared as a number
  // ('10' > '9' as numbers, not as texts), TOP as LIMIT after ORDER BY.
  const RowSet rs = Q("SELECT TOP(2) [AP] FROM [dbo].[SysAp] with (nolock) WHERE [co] = 'CO1' AND [AP] > '2' "
                      "AND [AP] < '10' ORDER BY [AP] DESC");
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs.rows[0][0].AsInt(), 5);
  EXPECT_EQ(rs.rows[1][0].AsInt(), 4);
  // Quoted decimals are stored as numbers.
  X("INSERT INTO SYSTAX ([TaxCode], [TaxRate]) VALUES ('S', '15.5')");
  EXPECT_DOUBLE_EQ(Q("SELECT TaxRate * 2 AS R FROM SYSTAX WHERE TaxCode = 's'").rows[0][0].AsFloat(), 31.0);
  // A case-only different key collides like on SQL Server.
  X("INSERT INTO SysBranch ([CO], [Branch]) VALUES ('ab', 'x')");
  EXPECT_FALSE(conn_->Execute("INSERT INTO SysBranch ([CO], [Branch]) VALUES ('AB', 'X')").ok());
}

TEST_F(TsqlOnTables, HostileTextIsStoredVerbatim) {
  const std::string hostile = "O'Brien; DROP TABLE SysBranch --";
  X("INSERT INTO SysBranch ([CO], [Branch], [BrName]) VALUES ('01', '1', " + QuotedStr(hostile) + ") ;\r\n");
  const RowSet rs = Q("SELECT BrName FROM SysBranch WHERE CO = '01'");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs.rows[0][0].AsText(), hostile);
}

TEST_F(TsqlOnTables, TooLongTextIsRefusedLikeSqlServer) {
  Status s = conn_->Execute("INSERT INTO SysBranch ([CO], [Branch]) VALUES ('01', '" + std::string(40, 'x') + "')");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("String or binary data would be truncated"), std::string::npos) << s.message();
}

TEST_F(TsqlOnTables, IdentityIsNeverReused) {
  X("INSERT INTO SYSTAX ([TaxCode]) VALUES ('A')");
  X("INSERT INTO SYSTAX ([TaxCode]) VALUES ('B')");
  X("DELETE FROM SYSTAX WHERE TaxCode = 'B'");
  X("INSERT INTO SYSTAX ([TaxCode]) VALUES ('C')");
  EXPECT_EQ(Q("SELECT RecID FROM SYSTAX WHERE TaxCode = 'C'").rows[0][0].AsInt(), 3);
  // TRUNCATE TABLE empties the table and starts its identity again.
  X("INSERT INTO SYSAP ([CO], [AP]) VALUES ('01', 1)");
  X("TRUNCATE TABLE [dbo].[SYSTAX]");
  X("INSERT INTO SYSTAX ([TaxCode]) VALUES ('D')");
  EXPECT_EQ(Q("SELECT RecID FROM SYSTAX").rows[0][0].AsInt(), 1);
  EXPECT_EQ(Q("SELECT COUNT(*) FROM SYSTAX").rows[0][0].AsInt(), 1);
  X("INSERT INTO SYSAP ([CO], [AP]) VALUES ('01', 2)");
  EXPECT_EQ(Q("SELECT MAX(RecID) FROM SYSAP").rows[0][0].AsInt(), 2);
}

TEST_F(TsqlOnTables, CaseElseInsideAnIfBranchStaysWithItsCase) {
  X("INSERT INTO SYSTAX ([TaxCode], [TaxRate]) VALUES ('S', 15)");
  X("IF EXISTS ( SELECT [RecID] FROM SYSTAX WHERE [TaxCode] = 'S' ) "
    "UPDATE SYSTAX SET [Description] = CASE WHEN [TaxRate] > 10 THEN 'high' ELSE 'low' END WHERE [TaxCode] = 'S' "
    "ELSE INSERT INTO SYSTAX ([TaxCode]) VALUES ('X')");
  EXPECT_EQ(Q("SELECT Description FROM SYSTAX").rows[0][0].AsText(), "high");
  EXPECT_EQ(Q("SELECT COUNT(*) FROM SYSTAX").rows[0][0].AsInt(), 1);
}

TEST_F(TsqlOnTables, ServerDateAndTimeComeFromTheServerClock) {
  RowSet rs = Q("select current_timestamp as SDate");
  EXPECT_EQ(rs.rows[0][rs.Find("SDATE")].AsText(), "2024/02/28 09:05:07");
  rs = Q("SELECT CAST(CONVERT (time, SYSDATETIME()) as VARCHAR(8)) as STime");
  EXPECT_EQ(rs.rows[0][0].AsText(), "09:05:07");
}

}  // namespace
}  // namespace bs
