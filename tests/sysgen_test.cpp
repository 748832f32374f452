// Batches and their runners, the activity log, connections, and the shared
// lookups, on a real embedded suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/local_settings.h"
#include "db/odbc_connection.h"
#include "db/sqlite_connection.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "support/test_support.h"

namespace bs {
namespace {

// Each test reaches the shared Context through c(); ctx, ui, dir, clock, Exec, Rows and
// OpenBranchAndHq come from test::SuiteFixture.
class SysGenTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  Context& c() { return *ctx; }
};

// sg_AddSQL trims a statement and appends " ;", so "  DELETE FROM x  " is stored as "DELETE FROM x
// ;". The mode "NEW" empties batch1 first, while lower-case "new" does not, and a blank statement
// is dropped after that emptying. sg_AddSQL2 fills batch2, and clearing one batch leaves the other
// as it was.
TEST_F(SysGenTest, AddSqlModesAndBlankStatements) {
  sg_AddSQL(c(), "  DELETE FROM x  ");
  EXPECT_EQ(c().batch1, std::vector<std::string>{"DELETE FROM x ;"});
  sg_AddSQL(c(), "DELETE FROM y", "new");  // not "NEW": kept
  EXPECT_EQ(c().batch1.size(), 2u);
  sg_AddSQL(c(), "   ", "NEW");  // emptied, nothing added
  EXPECT_TRUE(c().batch1.empty());
  sg_AddSQL2(c(), "A");
  sg_ClearBatch(c(), Batch::kLocal);
  EXPECT_EQ(c().batch2.size(), 1u);
  sg_ClearBatch(c(), Batch::kSecond);
  EXPECT_TRUE(c().batch2.empty());
}

// The branch database through each engine: the embedded one, and ODBC with
// the SQLite ODBC driver (the code path of a real SQL Server site).
#ifdef _WIN32
const char* const kEngines[] = {"SQLite"};  // the Windows tests have no SQLite ODBC driver
#else
// Here each engine test runs twice: "SQLite" picks the embedded connection and "SQLite3" goes
// through OdbcConnection, as the dynamic_cast check below confirms.
const char* const kEngines[] = {"SQLite", "SQLite3"};
#endif

// Two inserts whose tax codes differ only in letter case collide on the key, so the batch fails as
// one unit. No row of it stays and batch1 is emptied. LastError starts with the fixed prefix and
// stays within 200 characters, and that same text is the one ErrorList entry and is logged.
// SQLError.TXT holds the batch's statements joined by CRLF with no trailing line end.
TEST_F(SysGenTest, FailingBatchLeavesNothingAndReportsIt) {
  for (const char* engine : kEngines) {
    SCOPED_TRACE(engine);
    c().data.branch_settings.connector = engine;
    ASSERT_TRUE(c().data.Connect_Branch_Corvane(c()).ok()) << "is libsqliteodbc installed?";
    // An OdbcConnection is made exactly when the connector is not the embedded one.
    EXPECT_EQ(dynamic_cast<OdbcConnection*>(c().data.Corvane.get()) != nullptr, !IsEmbeddedConnector(engine));
    c().ErrorList.clear();
    sg_AddSQL(c(), "INSERT INTO SYSTAX ([TaxCode], [TaxRate]) VALUES ('S', '15')");
    sg_AddSQL(c(), "INSERT INTO SYSTAX ([TaxCode], [TaxRate]) VALUES ('s', '14')");  // same key, other case
    EXPECT_FALSE(sg_ExecSQL(c(), Batch::kLocal));
    EXPECT_TRUE(c().batch1.empty());
    EXPECT_EQ(Rows("branch", "SELECT * FROM SYSTAX").size(), 0u);
    const std::string prefix = "[SysGen.sg_ExecSQL] Error Executing SQL. Check SQLError.TXT : \r\r";
    EXPECT_EQ(c().LastError.rfind(prefix, 0), 0u) << c().LastError;
    EXPECT_GT(c().LastError.size(), prefix.size());
    EXPECT_LE(c().LastError.size(), 200u);
    EXPECT_EQ(c().ErrorList, std::vector<std::string>{c().LastError});
    EXPECT_TRUE(ui.Logged(c().LastError));
    const std::string file = test::ReadFile(dir.File("SQLError.TXT"));
    EXPECT_EQ(file,
              "INSERT INTO SYSTAX ([TaxCode], [TaxRate]) VALUES ('S', '15') ;\r\n"
              "INSERT INTO SYSTAX ([TaxCode], [TaxRate]) VALUES ('s', '14') ;");
#ifndef _WIN32  // rights by mode bits; Windows keeps them in the folder's ACL
    // On POSIX the written SQLError.TXT must carry no group or other permission bits, only the
    // owner's.
    EXPECT_EQ(std::filesystem::status(dir.File("SQLError.TXT")).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
#endif
    // The connection is usable afterwards, and a long driver message is cut.
    sg_AddSQL(c(), "INSERT INTO SYSTAX ([TaxCode], [" + std::string(300, 'Q') + "]) VALUES ('S', '15')");
    // A 300-character column name makes the driver's message long; LastError is cut to exactly 200
    // characters and still begins with the prefix.
    EXPECT_FALSE(sg_ExecSQL(c(), Batch::kLocal));
    EXPECT_EQ(c().LastError.size(), 200u);
    EXPECT_EQ(c().LastError.rfind(prefix, 0), 0u);
    // The failed run emptied batch1, so this run has nothing to send and returns true; no
    // transaction is left open on the branch connection.
    EXPECT_TRUE(sg_ExecSQL(c(), Batch::kLocal));  // empty batch: nothing sent
    EXPECT_FALSE(c().data.Corvane->InTransaction());
    sg_AddSQL(c(), "INSERT INTO SYSTAX ([TaxCode], [TaxRate]) VALUES ('S', '15')");
    // The 'S' row was rolled back with the failing batch, so inserting it alone now succeeds.
    EXPECT_TRUE(sg_ExecSQL(c(), Batch::kLocal)) << c().LastError;
    // Empty the table and close every connection so the next engine's pass starts from the same
    // state.
    Exec("branch", "DELETE FROM SYSTAX");
    c().data.CloseALLDatabases(c(), CloseDisplay::kSilent);
  }
}

// Unlike sg_ExecSQL, sg_Exec_COmmonSQL leaves batch1 filled after a success, so the next run sends
// the 'a' insert again. Its key clash rolls back the whole batch including 'b', leaving one row.
// The error carries this runner's own prefix and is not added to ErrorList.
TEST_F(SysGenTest, CommonRunnerKeepsTheBatch) {
  ASSERT_TRUE(c().data.Connect_Common(c()).ok());
  sg_AddSQL(c(), "INSERT INTO vcVersions ([PgmName], [Version]) VALUES ('a', '1.00.0')", "NEW");
  EXPECT_TRUE(sg_Exec_COmmonSQL(c()));
  EXPECT_EQ(c().batch1.size(), 1u);
  sg_AddSQL(c(), "INSERT INTO vcVersions ([PgmName], [Version]) VALUES ('b', '1.00.0')");
  // The first statement runs again and violates the key: nothing of it stays.
  EXPECT_FALSE(sg_Exec_COmmonSQL(c()));
  EXPECT_EQ(c().LastError.rfind("[SysGen.sg_Exec_COmmonSQL] Error Executing SQL. Check SQLError.TXT : \r\r", 0), 0u);
  EXPECT_TRUE(c().ErrorList.empty());
  EXPECT_EQ(Rows("common", "SELECT PgmName FROM vcVersions").size(), 1u);
}

// Each line is prefixed with the fixture clock's time as "[MM/DD-HH:MM:SS] ". All 2001 lines are
// kept; the 2002nd write finds more than 2000 and restarts the log with only itself.
TEST_F(SysGenTest, LogEmptiesAfter2000Lines) {
  for (int i = 0; i < 2001; ++i) sg_WriteLog(c(), "x");
  EXPECT_EQ(ui.log.size(), 2001u);
  EXPECT_EQ(ui.log[0], "[05/31-14:02:11] x");
  sg_WriteLog(c(), "y");
  EXPECT_EQ(ui.log, std::vector<std::string>{"[05/31-14:02:11] y"});
}

// The settings give connector, host, database name, user, password and the folder the embedded
// file's path resolves against. The failure status names the database name as given. The one
// ErrorList entry shows where the connection went, with the password, ";" and all, shown only as
// *****. The connecting line is logged, the connected line is not.
TEST_F(SysGenTest, FailedConnectionNamesTheDatabaseAndMasksThePassword) {
  for (const char* engine : kEngines) {
    SCOPED_TRACE(engine);
    c().ErrorList.clear();
    c().data.branch_settings = DbSettings{engine, "host1", "missing/nowhere.db", "sa", "s3;cret", dir.path(), false};
    Status s = c().data.Connect_Branch_Corvane(c());
    ASSERT_FALSE(s.ok());
    const std::string prefix =
        "DataUMod.Connect_Branch_Corvane - Failed to connect to database [missing/nowhere.db]. Reason: ";
    EXPECT_EQ(s.message().rfind(prefix, 0), 0u) << s.message();
    EXPECT_GT(s.message().size(), prefix.size());  // the driver's message follows
    // A server's connection string through ODBC; the embedded engine's file by its path.
    EXPECT_EQ(c().ErrorList,
              std::vector<std::string>{IsEmbeddedConnector(engine)
                                           ? "Database file: " + ResolvePath(dir.path(), "missing/nowhere.db")
                                           : std::string("Provider Name=SQL Server;Server=host1;Database=missing/"
                                                         "nowhere.db;User ID=sa;Password=*****;Login Prompt=False;")});
    EXPECT_TRUE(ui.Logged("Connecting to Branch CORVANE Database: [host1] missing/nowhere.db..."));
    EXPECT_FALSE(ui.Logged("Connected to : [host1] missing/nowhere.db..."));
  }
}

TEST_F(SysGenTest, ConnectorChoosesTheEngine) {
  // "SQLite" in any letter case is the embedded engine, its file relative to
  // the settings file's folder; anything else, empty included, is ODBC.
  const std::string ini = dir.File("branchsvr.ini");
  // The section is written [COMMON] and the connector sQLite; both still match, and opening the
  // connection and querying vcServices shows the file was found.
  ASSERT_TRUE(WritePrivateFile(ini, "[COMMON]\nhost = h1\nDBName = suite/common.db\nuser = u\npswd = p\n"
                                    "connector = sQLite\n"));
  DbSettings common;
  ASSERT_TRUE(ReadLocalSettings(ini, &common));
  EXPECT_TRUE(IsEmbeddedConnector(common.connector));
  EXPECT_EQ(common.host + "|" + common.user + "|" + common.password, "h1|u|p");
  std::unique_ptr<Connection> conn = MakeConnection(common, clock);
  ASSERT_TRUE(conn->Open().ok());
  RowSet rs;
  EXPECT_TRUE(conn->Query("SELECT COUNT(*) FROM vcServices", &rs).ok());

  // A value runs to the line end: ";" and "#" inside a password are part of it.
  ASSERT_TRUE(WritePrivateFile(ini, "\xEF\xBB\xBF; settings\r\n[Other]\r\nPswd=no\r\n[ Common ]\r\n# comment\r\n"
                                    "  Pswd =  s3 ;cr#et = x \r\nUser=a;b\r\nbroken line\r\n"));
  // This file has a byte-order mark, CRLF line ends, comment lines starting with ";" and "#", a
  // line with no "=", the same key in another section, and a header "[ Common ]" with inner
  // blanks. Only Common's keys are read, key names match regardless of case, and values are
  // trimmed at both ends.
  ASSERT_TRUE(ReadLocalSettings(ini, &common));
  EXPECT_EQ(common.password, "s3 ;cr#et = x");
  EXPECT_EQ(common.user, "a;b");
  // host held "h1" from the previous read, so a key absent from the file clears its field rather
  // than leaving the old value.
  EXPECT_EQ(common.host, "");

  ASSERT_TRUE(WritePrivateFile(ini, "[Common]\nDBName = suite/common.db\n"));
  ASSERT_TRUE(ReadLocalSettings(ini, &common));
  EXPECT_EQ(common.connector, "");
  for (const char* connector : {"", "FreeTDS", "SQLite3", "SQLServer"}) {
    common.connector = connector;
    EXPECT_FALSE(IsEmbeddedConnector(connector)) << connector;
    EXPECT_NE(dynamic_cast<OdbcConnection*>(MakeConnection(common, clock).get()), nullptr) << connector;
  }
}

// The arguments are server, database, user, password, provider, a flag and the cloud marker. The
// encryption settings are appended when the server contains the marker in its exact case, or when
// the flag is set. A provider of "SQLOLEDB.1" still yields "Provider Name=SQL Server".
TEST(ConnectString, CloudMarkerAddsEncryptionCaseSensitively) {
  const std::string marker = ".database.windows.net";
  EXPECT_EQ(sg_BuildConnectString("a.database.windows.net", "db", "u", "p", "SQLOLEDB.1", false, marker),
            "Provider Name=SQL Server;Server=a.database.windows.net;Database=db;User ID=u;Password=p;Login "
            "Prompt=False;Encrypt=True;TrustServerCertificate=False;MultiSubnetFailover=True;Authentication=SqlPassword;");
  EXPECT_EQ(sg_BuildConnectString("a.DATABASE.windows.net", "db", "u", "p", "", false, marker).find("Encrypt"),
            std::string::npos);
  EXPECT_NE(sg_BuildConnectString("local", "db", "u", "p", "", true, marker).find("Encrypt=True;"), std::string::npos);
}

// Default settings have no server. Connect_HQ_VPN logs its attempt, reports success and sets
// opened to false. A silent close afterwards logs nothing.
TEST_F(SysGenTest, HqPinWithoutServerIsNotTried) {
  c().data.hq_vpn_settings = DbSettings{};
  bool opened = true;
  EXPECT_TRUE(c().data.Connect_HQ_VPN(c(), &opened).ok());
  EXPECT_FALSE(opened);
  EXPECT_TRUE(ui.Logged("Connecting to HQ VPN Database: [] ..."));
  ui.all_log.clear();
  c().data.CloseALLDatabases(c(), CloseDisplay::kSilent);
  EXPECT_TRUE(ui.all_log.empty());
}

TEST_F(SysGenTest, StampsAndServerDate) {
  OpenBranchAndHq();
  c().ComputerName = "PC'1";
  // The stamp values are date, time, user BRSVR and the quoted computer name with its quote
  // doubled, and the string ends with ")".
  EXPECT_EQ(sg_DTOValues(c()), "'2024/05/31','14:02:11','BRSVR','PC''1')");
  EXPECT_EQ(sg_DTOSet(c()),
            "[DTODate]  = '2024/05/31',[DTOTime]  = '14:02:11',[DTOUser]  = 'BRSVR',[DTOMacID] = 'PC''1'");
  clock.Set({2024, 2, 28, 23, 0, 0});
  // The server's date is read once per tick: until the tick's connections
  // close, the date first read stands.
  EXPECT_EQ(sg_ServerDate(c(), 1), "2024/06/01");
  c().data.CloseALLDatabases(c(), CloseDisplay::kSilent);
  OpenBranchAndHq();
  // With 1 as the argument, the clock's 2024/05/31 gave 2024/06/01; after reopening, 2024/02/28
  // gives 2024/02/29, the leap day.
  EXPECT_EQ(sg_ServerDate(c(), 1), "2024/02/29");
  EXPECT_EQ(sg_ServerDate(c(), -3), "2024/02/28");
  EXPECT_EQ(sg_GetServerTime(c()), "23:00:00");
}

// Twelve periods of company 01 run from the 1st to the 28th of each 2024 month, so the 29th to
// month end falls between periods.
TEST_F(SysGenTest, PeriodsParametersAndTax) {
  OpenBranchAndHq();
  std::string sql;
  for (int ap = 1; ap <= 12; ++ap) {
    const std::string month = (ap < 10 ? "0" : "") + std::to_string(ap);
    const std::string from = "2024/" + month + "/01", to = "2024/" + month + "/28";
    sql += "INSERT INTO SYSAP ([CO], [AP], [FromDate], [ToDate]) VALUES ('01', '" + std::to_string(ap) + "', '" +
           from + "', '" + to + "') ;";
  }
  Exec("branch", sql + "INSERT INTO SYSParameter ([CO],[Branch],[ModCode],[ParamNo],[ParamValue]) VALUES "
                      "('01','001','SVR','100','15') ; INSERT INTO SYSTAX ([TaxCode],[TaxRate]) VALUES ('S','15')");
  c().share.ShareCO = "01";
  // sg_GetPeriod returns the period whose FromDate to ToDate range holds the date and fills
  // c().period with it; 2024/05/10 lies in period 5.
  EXPECT_EQ(sg_GetPeriod(c(), "2024/05/10"), 5);
  EXPECT_EQ(c().period.FromDate, "2024/05/01");
  EXPECT_EQ(sg_GetPeriod(c(), "2024/05/30"), 0);  // between periods: work values keep the last find
  EXPECT_EQ(c().period.AP, 5);
  // The period after 9 is 10, and c().period.Range becomes its "From - To" text.
  EXPECT_EQ(sg_GetNextPeriod(c(), 9), 10);
  EXPECT_EQ(c().period.Range, "2024/10/01 - 2024/10/28");
  EXPECT_EQ(sg_GetPriorPeriod(c(), 10, 3), 7);
  c().CurrentPeriod = 12;
  EXPECT_EQ(sg_PeriodAge(c(), "2024/03/05", 0), 7);  // nine periods back
  // With an empty date the age is CurrentPeriod minus the given period, 12 - 10 = 2, and period 0
  // gives -1.
  EXPECT_EQ(sg_PeriodAge(c(), "", 10), 2);
  EXPECT_EQ(sg_PeriodAge(c(), "", 12), 0);
  EXPECT_EQ(sg_PeriodAge(c(), "", 0), -1);
  // Module parameters are looked up by company, branch, module and number; a missing one reads as
  // "".
  EXPECT_EQ(GetModuleParameter(c(), "01", "001", "SVR", "100"), "15");
  EXPECT_EQ(GetModuleParameter(c(), "01", "001", "SVR", "101"), "");
  // Tax codes match regardless of case, so "s" finds the 'S' row; an unknown code gives 0.
  EXPECT_DOUBLE_EQ(sg_GetTaxRate(c(), "s"), 15.0);
  EXPECT_DOUBLE_EQ(sg_GetTaxRate(c(), "Z"), 0.0);
  // Read once per tick: a change takes effect when the next tick opens.
  Exec("branch", "UPDATE SYSParameter SET [ParamValue] = '16' ; UPDATE SYSTAX SET [TaxRate] = '16'");
  EXPECT_EQ(GetModuleParameter(c(), "01", "001", "SVR", "100"), "15");
  EXPECT_DOUBLE_EQ(sg_GetTaxRate(c(), "s"), 15.0);
  c().data.CloseALLDatabases(c(), CloseDisplay::kSilent);
  OpenBranchAndHq();
  EXPECT_EQ(GetModuleParameter(c(), "01", "001", "SVR", "100"), "16");
  EXPECT_DOUBLE_EQ(sg_GetTaxRate(c(), "s"), 16.0);
}

TEST(Rounding, HalvesToEvenOnTheDecimalValue) {
  struct Case { int n; double x, want; } cases[] = {
      {2, 12.345, 12.34}, {2, 12.355, 12.36}, {2, 2.675, 2.68}, {2, 1.005, 1.0}, {0, 2.5, 2.0}, {0, 3.5, 4.0},
      {2, -12.345, -12.34}, {-2, 12.3456, 12.35}, {5, 28.3, 28.3}, {2, 0.125, 0.12}, {2, 99.995, 100.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(sg_Round(c.n, c.x), c.want) << c.n << " " << c.x;
}

// Rule 2 rounds up to the next 0.05: 12.36 becomes 12.40 while 12.35 stays. A price is first
// rounded to the cent, so under rule 2 12.3449 becomes 12.34 and then 12.40. Rules "0" and "X",
// zero and negative prices pass through unchanged. Under rule 3, 0.004 and 0.005 stay as given,
// while 0.006 rounds to 0.01 and then becomes 0.09.
TEST(Rounding, SellingPriceRules) {
  struct Case { const char* rule; double price, want; } cases[] = {
      {"1", 12.34, 13.00}, {"1", 12.00, 12.00}, {"2", 12.35, 12.35}, {"2", 12.36, 12.40}, {"3", 12.30, 12.29},
      {"3", 12.34, 12.39}, {"4", 12.31, 12.40}, {"5", 12.34, 12.49}, {"5", 12.60, 12.99}, {"6", 12.00, 12.50},
      {"6", 12.50, 13.00}, {"7", 12.10, 12.99}, {"8", 12.20, 12.40}, {"8", 12.95, 12.90}, {"9", 12.95, 12.90},
      {"0", 12.34, 12.34}, {"X", 12.34, 12.34}, {"5", 0, 0}, {"5", -1, -1},
      // fractional cents are rounded to the cent first
      {"7", 12.345, 12.99}, {"2", 12.3451, 12.35}, {"2", 12.3449, 12.40},
      // less than half a cent is left as it is, never made negative
      {"3", 0.004, 0.004}, {"3", 0.005, 0.005}, {"3", 0.006, 0.09}};
  for (const auto& c : cases) EXPECT_NEAR(sg_RoundPrice(c.rule, c.price), c.want, 1e-9) << c.rule << " " << c.price;
}

// The seconds are hours*3600 + minutes*60 + seconds, so 23:59:59 gives 82800 + 3540 + 59 = 86399.
// A blank text gives 0, and a non-numeric one gives 0 with ok set to false.
TEST(TimeToSeconds, Forms) {
  EXPECT_EQ(sg_TimeToSeconds("00:00:00"), 0);
  EXPECT_EQ(sg_TimeToSeconds("23:59:59"), 86399);
  EXPECT_EQ(sg_TimeToSeconds("  "), 0);
  bool ok = true;
  EXPECT_EQ(sg_TimeToSeconds("ab:cd:ef", &ok), 0);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace bs
