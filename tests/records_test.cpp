// The record builders of the trigger queue and the audit trail: the exact
// statements they produce, their validation, and that the statements run.
#include <gtest/gtest.h>

#include "db/sysgen.h"
#include "db/text.h"
#include "records/vt_online_svr_trig.h"
#include "records/vt_svr_trig.h"
#include "records/vt_sys_audit.h"
#include "support/test_support.h"

namespace bs {
namespace {

class RecordsTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  void SetUp() override { OpenBranchAndHq(); }
  Context& c() { return *ctx; }
};

const char kSvrTrigColumns[] =
    "[Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], [PriceCode], [Account], "
    "[SubAccount], [DocNo], [TillNo], [Text1], [Text2], [Text3], [CreateDate], [CreateTime], [CreateUser], "
    "[CreateMacID], [ProcessDate], [ProcessTime], [ProcessUser], [ProcessMacID], [ReturnMSG], [RetryCnt], "
    "[APIRequest], [APIResponse]";

std::string SvrTrigInsert(const std::string& branch) {
  return std::string("INSERT INTO SvrTrig ( ") + kSvrTrigColumns + " ) VALUES ( '0','01','" + branch +
         "','STKBDT','O''Brien','','','','','','','','','','','2024/05/31','14:02:11','vsHQInSvr','00-00-00-00',"
         "'','','','','','2','','')";
}

TEST_F(RecordsTest, SvrTrigOneBranchFanOutAndValidation) {
  TSvrTrig t(&c().data.Corvane);
  // The last failing test is reported; no statement.
  t.Prepare();
  t.Set("Branch", "001");
  EXPECT_EQ(t.GenerateSQL(c()), "3 - [vtSvrTrig]-Transaction Type is Blank");
  EXPECT_EQ(t.ReturnSQL(), "");

  // One branch: the exclusion is cleared, one insert without " ;". Status
  // is "0" whatever a caller tries, Priority is held but not written.
  auto fill = [&] {
    t.Prepare();
    t.Set("CO", "01");
    t.Set("Branch", "002");
    t.Set("TxTp", "STKBDT");
    t.Set("StockCode", "O'Brien");
    t.SetInt("RetryCnt", 2);
    t.SetInt("Priority", 1);
    t.Set("ExcludeBranch", "003");
  };
  fill();
  EXPECT_FALSE(t.Set("Status", "5"));
  EXPECT_EQ(t.Get("AllBranches"), "N");
  EXPECT_EQ(t.GenerateSQL(c()), "0");
  EXPECT_EQ(t.ReturnSQL(), SvrTrigInsert("002"));
  EXPECT_EQ(t.Get("ExcludeBranch"), "");

  // Fan-out: every trading branch of the company but HQ and the excluded
  // one, in branch order, each insert ended by " ;".
  Exec("branch",
       "INSERT INTO SysBranch ([CO],[Branch],[TradingBranch],[BranchCategory]) VALUES ('01','003','Y','B') ;"
       "INSERT INTO SysBranch ([CO],[Branch],[TradingBranch],[BranchCategory]) VALUES ('01','001','Y','B') ;"
       "INSERT INTO SysBranch ([CO],[Branch],[TradingBranch],[BranchCategory]) VALUES ('01','000','Y','H') ;"
       "INSERT INTO SysBranch ([CO],[Branch],[TradingBranch],[BranchCategory]) VALUES ('01','004','N','B') ;"
       "INSERT INTO SysBranch ([CO],[Branch],[TradingBranch],[BranchCategory]) VALUES ('01','005','Y','B') ;"
       "INSERT INTO SysBranch ([CO],[Branch],[TradingBranch],[BranchCategory]) VALUES ('02','006','Y','B')");
  fill();
  t.Set("AllBranches", "Y");
  t.Set("ExcludeBranch", "005");
  EXPECT_EQ(t.GenerateSQL(c()), "0");
  EXPECT_EQ(t.ReturnSQL(), SvrTrigInsert("001") + " ;" + SvrTrigInsert("003") + " ;");

  // The statements run as they are.
  sg_AddSQL(c(), t.ReturnSQL(), "NEW");
  ASSERT_TRUE(sg_ExecSQL(c(), Batch::kLocal)) << c().LastError;
  const RowSet rs = Rows("branch", "SELECT Branch, StockCode, Status, RetryCnt FROM SvrTrig ORDER BY RecID");
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs.rows[0][0].AsText() + rs.rows[0][1].AsText() + rs.rows[0][2].AsText() + rs.rows[0][3].AsText(),
            "001O'Brien02");
}

const char kOnlineColumns[] =
    "[Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], [PriceCode], [Account], "
    "[SubAccount], [DocNo], [Text1], [Text2], [Text3], [CreateDate], [CreateTime], [CreateUser], [CreateMacID], "
    "[ProcessDate], [ProcessTime], [ProcessUser], [ProcessMacID], [ReturnMsg], [APIRequest], [APIResponse], [AppID]";

std::string OnlineInsert(int app) {
  return std::string("INSERT INTO OnlineSvrTrig ( ") + kOnlineColumns +
         " ) VALUES ( '0','01','001','STKMST','A''1','L1','','','','','','','','','2024/05/31','14:02:11','BRSVR',"
         "'TESTPC','','','','','','','','" + std::to_string(app) + "')";
}

TEST_F(RecordsTest, OnlineSvrTrigOneInsertPerActiveApplication) {
  Exec("branch",
       "INSERT INTO SysAppSettings ([Platform],[AppID],[AppActive]) VALUES ('WC','3','Y') ;"
       "INSERT INTO SysAppSettings ([Platform],[AppID],[AppActive]) VALUES ('WC','5','N') ;"
       "INSERT INTO SysAppSettings ([Platform],[AppID],[AppActive]) VALUES ('XX','6','Y') ;"
       "INSERT INTO SysAppSettings ([Platform],[AppID],[AppActive]) VALUES ('WC','7','Y')");
  TOnlineSvrTrig t(&c().data.Corvane);
  t.Prepare();
  EXPECT_EQ(t.Get("Platform_"), "WC");
  t.Set("Status", "5");  // written as "0" all the same
  t.Set("CO", "01");
  t.Set("Branch", "001");
  t.Set("TxTp", "STKMST");
  t.Set("StockCode", "A'1");
  t.Set("LinkCode", "L1");
  t.Set("CreateUser", "BRSVR");
  t.Set("CreateMacID", "TESTPC");
  t.SetInt("AppID", 99);  // replaced by each application's number
  EXPECT_EQ(t.GenerateSQL(c()), "0");
  EXPECT_EQ(t.ReturnSQL(), OnlineInsert(3) + " ;" + OnlineInsert(7) + " ;");

  sg_AddSQL(c(), t.ReturnSQL(), "NEW");
  ASSERT_TRUE(sg_ExecSQL(c(), Batch::kLocal)) << c().LastError;
  EXPECT_EQ(Rows("branch", "SELECT AppID FROM OnlineSvrTrig WHERE Status = '0' ORDER BY RecID").size(), 2u);

  // A blank type fails before the settings are read: with the table gone the
  // result is still the validation's, not a read error.
  Exec("branch", "DROP TABLE SysAppSettings");
  t.Set("TxTp", " ");
  EXPECT_EQ(t.GenerateSQL(c()), "3 - [vTOnlineSvrTrig]-Transaction Type is Blank");
  EXPECT_EQ(t.ReturnSQL(), "");
  t.Set("TxTp", "STKMST");
  const std::string r = t.GenerateSQL(c());
  EXPECT_EQ(r.rfind("9 - [ReadSysAppSettings]-SQL Error on Table: SysAppSettings:-\r", 0), 0u) << r;
}

TEST_F(RecordsTest, SysAuditStatementAndWriter) {
  TSysAudit a;
  a.Prepare();
  a.Set("Branch", "001");
  EXPECT_EQ(a.GenerateSQL(c()), "3 - Module Code is Blank");

  a.Prepare();
  a.Set("CO", "01");
  a.Set("Branch", "001");
  a.Set("MODCode", "STK");
  a.Set("FormCode", "STKMST");
  a.Set("StockCode", "A'1");
  a.Set("FieldName", "SellPrice1");
  a.Set("FieldDesc", std::string(50, 'd') + "0123456789");
  a.SetDouble("OldValue", 12.5);
  a.SetDouble("NewValue", 0);
  EXPECT_EQ(a.GenerateSQL(c()), "0");
  EXPECT_EQ(a.ReturnSQL(),
            "INSERT INTO SYSAUDIT ( [CO], [Branch], [ModCode], [FormCode], [Account], [StockCode], [LinkCode], "
            "[Description1], [FieldName], [Fielddesc], [Oldtext], [Newtext], [OldValue], [NewValue], [DTODate], "
            "[DTOTime], [DTOUser], [DTOMacID] ) VALUES ( '01','001','STK','STKMST','','A''1','','','SellPrice1','" +
                std::string(50, 'd') +
                "','','','12.5','0','2024/05/31','14:02:11','vsHQInSvr','00-00-00-00')");
  // Widths count characters of the UTF-8 text: sixty accented letters give
  // their first fifty, none of them split.
  std::string e50;
  for (int i = 0; i < 50; ++i) e50 += "\xC3\xA9";
  a.Set("FieldDesc", e50 + std::string("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
  EXPECT_EQ(a.GenerateSQL(c()), "0");
  EXPECT_NE(a.ReturnSQL().find("'SellPrice1','" + e50 + "','',"), std::string::npos) << a.ReturnSQL();

  // Values given for one statement replace the fields', however many; one
  // naming no column writes nothing and says so.
  struct Builder : TSysAudit {
    using RecordBuilder::InsertSQL;
    using RecordBuilder::zErrorMessage;
  } b;
  b.Prepare();
  b.Set("FieldDesc", e50);
  std::string sql;
  ASSERT_TRUE(b.InsertSQL(&sql, ")",
                          {{"CO", "c1"}, {"Branch", "c2"}, {"ModCode", "c3"}, {"FormCode", "c4"}, {"Account", "c5"},
                           {"StockCode", "c6"}, {"LinkCode", "c7"}, {"Description1", "c8"}, {"FieldName", "c9"},
                           {"Oldtext", "c10"}}))
      << b.zErrorMessage;
  EXPECT_NE(sql.find("VALUES ( 'c1','c2','c3','c4','c5','c6','c7','c8','c9','" + e50 + "','c10',"), std::string::npos)
      << sql;
  sql.clear();
  EXPECT_FALSE(b.InsertSQL(&sql, ")", {{"CO", "c1"}, {"NoSuchColumn", "x"}}));
  EXPECT_EQ(b.zErrorMessage, "The value given for NoSuchColumn names no column of SYSAUDIT");
  EXPECT_EQ(sql, "");

  // The writer: two changes, two inserts in the local batch, run with the
  // handler's other statements.
  sg_ClearAuditValues(c());
  c().audit.MODCode = "STK";
  c().audit.FieldName = "Description1";
  c().audit.OldText = "old";
  c().audit.NewText = "new";
  sg_AddSQL(c(), "DELETE FROM SYSTAX", "NEW");
  EXPECT_TRUE(WriteSysAudit(c()));
  c().audit.FieldName = "SellPrice1";
  c().audit.DTOUser = "HQUSER";
  EXPECT_TRUE(WriteSysAudit(c()));
  ASSERT_EQ(c().batch1.size(), 3u);
  EXPECT_EQ(c().batch1[1].substr(c().batch1[1].size() - 2), " ;");
  ASSERT_TRUE(sg_ExecSQL(c(), Batch::kLocal)) << c().LastError;
  const RowSet rs = Rows("branch", "SELECT CO, Branch, FieldName, Oldtext, DTOUser, DTOMacID FROM SYSAUDIT ORDER BY RecID");
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs.rows[0][0].AsText() + "|" + rs.rows[0][1].AsText() + "|" + rs.rows[0][2].AsText() + "|" +
                rs.rows[0][3].AsText() + "|" + rs.rows[0][4].AsText() + "|" + rs.rows[0][5].AsText(),
            "01|001|Description1|old|vsHQInSvr|00-00-00-00");
  EXPECT_EQ(rs.rows[1][4].AsText(), "HQUSER");

  // A failing writer adds nothing and reports why.
  c().audit.MODCode = "";
  sg_AddSQL(c(), "DELETE FROM SYSTAX", "NEW");
  EXPECT_FALSE(WriteSysAudit(c()));
  EXPECT_EQ(c().batch1.size(), 1u);
  EXPECT_EQ(c().LastError, "Error Writing SysAudit 3 - Module Code is Blank");
  EXPECT_TRUE(ui.Logged("Error Writing SysAudit \r3 - Module Code is Blank"));
}

}  // namespace
}  // namespace bs
