// The rule table's match tests, the offline-till fan-out, the transaction
// runner and the status writers, on real embedded databases.
#include <gtest/gtest.h>

#include "db/sysgen.h"
#include "db/text.h"
#include "support/test_support.h"
#include "triggers/rule_table.h"
#include "triggers/sys_control.h"
#include "triggers/sys_otl_triggers.h"
#include "triggers/upd_class.h"
#include "triggers/vc_write_trigger.h"

namespace bs {
namespace {

TEST(RuleTable, EveryRuleMatchesItsCodesAndNotTheirNearMisses) {
  const auto& rules = RuleTable();
  ASSERT_EQ(rules.size(), 89u);
  for (size_t i = 0; i < rules.size(); ++i) {
    const Rule& r = rules[i];
    EXPECT_EQ(r.number, static_cast<int>(i + 1));
    for (const std::string code : r.codes) {
      SCOPED_TRACE("rule " + std::to_string(r.number) + " " + code);
      EXPECT_TRUE(RuleMatches(r, code));
      EXPECT_FALSE(RuleMatches(r, code.substr(0, code.size() - 1)));
      EXPECT_FALSE(RuleMatches(r, Upper(code) == code ? "Q" + code.substr(1) : code));
      EXPECT_FALSE(RuleMatches(r, " " + code.substr(0, code.size() - 1)));
      switch (r.test) {
        case MatchTest::kFirstN:
          EXPECT_EQ(code.size(), r.n);
          EXPECT_TRUE(RuleMatches(r, code + "X"));
          EXPECT_FALSE(RuleMatches(r, " " + code));
          break;
        case MatchTest::kExact:
          EXPECT_FALSE(RuleMatches(r, code + "X"));
          EXPECT_FALSE(RuleMatches(r, " " + code));
          EXPECT_FALSE(RuleMatches(r, code + " "));
          break;
        case MatchTest::kTrimmed:
          EXPECT_FALSE(RuleMatches(r, code + "X"));
          EXPECT_TRUE(RuleMatches(r, " " + code + "  "));
          break;
      }
    }
  }
}

TEST(RuleTable, OverlappingTypesRunEveryMatchingRuleInOrder) {
  auto matching = [](const std::string& txtp) {
    std::vector<int> n;
    for (const Rule& r : RuleTable()) {
      if (RuleMatches(r, txtp)) n.push_back(r.number);
    }
    return n;
  };
  EXPECT_EQ(matching("STKAST"), (std::vector<int>{9, 10}));
  EXPECT_EQ(matching("STKASS"), (std::vector<int>{9, 11}));
  EXPECT_EQ(matching("DEBRGN"), (std::vector<int>{49, 56}));
  EXPECT_EQ(matching("DEBROT"), (std::vector<int>{51, 56}));
  EXPECT_EQ(matching("STKMSU"), (std::vector<int>{4}));
  EXPECT_EQ(matching("STKM"), (std::vector<int>{}));
  EXPECT_EQ(matching("STKBDT"), (std::vector<int>{}));
  EXPECT_EQ(matching("SYSUSA"), (std::vector<int>{88}));
  EXPECT_EQ(RuleTable()[87].first, RuleTable()[84].first);  // SYSUSA and SYSUSR share one handler
}

class TriggerQueueTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  void SetUp() override { OpenBranchAndHq(); }
  Context& c() { return *ctx; }
};

TEST_F(TriggerQueueTest, FanOutWritesOneRowPerOfflineTillInTillOrder) {
  Exec("branch",
       "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','001','5','Y') ;"
       "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','001','2','Y') ;"
       "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','001','3','N') ;"
       "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','002','4','Y')");
  otltrig_Reset(c());
  c().otl.Company = "01";
  c().otl.Branch = "001";
  c().otl.SubAccount = "STKMST";
  c().otl.StockCode = "A'1";
  bool write_failed = true;
  EXPECT_TRUE(otltrig_Process(c(), &write_failed));
  EXPECT_FALSE(write_failed);
  const RowSet rs = Rows("branch",
                         "SELECT Status, CO, Branch, TxTp, StockCode, SubAccount, TillNo, Text3, CreateUser, CreateMacID, "
                         "CreateDate, RetryCnt FROM SVRTrig ORDER BY RecID");
  ASSERT_EQ(rs.size(), 2u);
  auto row = [&](size_t r) {
    std::string s;
    for (const auto& v : rs.rows[r]) s += v.AsText() + "|";
    return s;
  };
  EXPECT_EQ(row(0), "0|01|001|OTLSVR|A'1|STKMST|2|2|BRSVR|TESTPC|2024/05/31|0|");
  EXPECT_EQ(row(1), "0|01|001|OTLSVR|A'1|STKMST|5|5|BRSVR|TESTPC|2024/05/31|0|");
}

TEST_F(TriggerQueueTest, FanOutWithoutTillsOrActionIsNotAWrite) {
  otltrig_Reset(c());
  c().otl.Company = "01";
  c().otl.Branch = "001";
  c().otl.SubAccount = "STKMST";
  bool write_failed = true;
  EXPECT_TRUE(otltrig_Process(c(), &write_failed));
  EXPECT_FALSE(write_failed);
  EXPECT_TRUE(ui.Logged("NO Offline TILLS FOUND "));

  c().otl.SubAccount.clear();
  ui.all_log.clear();
  EXPECT_FALSE(otltrig_Process(c()));
  EXPECT_EQ(c().otl.ErrorText, "Sub-Account Transaction Action CANNOT be Blank");
  EXPECT_EQ(c().GRVMessage, "Sub-Account Transaction Action CANNOT be Blank");
  EXPECT_TRUE(ui.all_log.empty());  // no query was run
}

TEST_F(TriggerQueueTest, FanOutReportsAFailedWrite) {
  Exec("branch", "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','001','2','Y')");
  otltrig_Reset(c());
  c().otl.Company = "01";
  c().otl.Branch = "001";
  c().otl.SubAccount = "STKMST";
  c().otl.StockCode = std::string(300, 'x');  // longer than the column
  bool write_failed = false;
  EXPECT_TRUE(otltrig_Process(c(), &write_failed));
  EXPECT_TRUE(write_failed);
  EXPECT_EQ(Rows("branch", "SELECT * FROM SVRTrig").size(), 0u);
}

TEST_F(TriggerQueueTest, UpdaterCancelLeavesNoneOfItsStatements) {
  {
    TUpdater u(c(), &c().data.Corvane);
    for (const char* code : {"A", "B", "C"}) {
      EXPECT_TRUE(u.upd_BatchSql(std::string("INSERT INTO SYSTAX ([TaxCode]) VALUES ('") + code + "')"));
    }
    u.upd_CancelTransaction();
  }
  EXPECT_EQ(Rows("branch", "SELECT * FROM SYSTAX").size(), 0u);
  // The data module's connection goes on working.
  sg_AddSQL(c(), "INSERT INTO SYSTAX ([TaxCode]) VALUES ('D')");
  EXPECT_TRUE(sg_ExecSQL(c(), 1));
  EXPECT_EQ(Rows("branch", "SELECT * FROM SYSTAX").size(), 1u);
}

TEST_F(TriggerQueueTest, StatusWritersCutTheMessageAndReportFailure) {
  Exec("hq", "INSERT INTO SVRTrig ([Status],[CO],[Branch],[TxTp]) VALUES ('0','01','001','STKGRV')");
  EXPECT_TRUE(sc_UpdateTrigger(c(), "2", "It's " + std::string(250, 'm'), 1));
  RowSet rs = Rows("hq", "SELECT Status, length(ReturnMsg), substr(ReturnMsg, 1, 6), ProcessUser FROM SVRTrig");
  EXPECT_EQ(rs.rows[0][0].AsText(), "2");
  EXPECT_EQ(rs.rows[0][1].AsInt(), 200);
  EXPECT_EQ(rs.rows[0][2].AsText(), "It's m");
  EXPECT_EQ(rs.rows[0][3].AsText(), "SYSTEM");

  EXPECT_TRUE(TWriteTrigger(&c().data.RemoteDB, "1", std::string(250, 'g'), "3").TrigWrite(c()));
  rs = Rows("hq", "SELECT Status, length(ReturnMsg), ProcessDate, ProcessTime FROM SVRTrig");
  EXPECT_EQ(rs.rows[0][0].AsText(), "3");
  EXPECT_EQ(rs.rows[0][1].AsInt(), 200);
  EXPECT_EQ(rs.rows[0][2].AsText(), "2024/05/31");
  EXPECT_EQ(rs.rows[0][3].AsText(), "14:02:11");
  EXPECT_FALSE(TWriteTrigger(&c().data.RemoteDB, "", "m", "3").TrigWrite(c()));
  Exec("hq", "DROP TABLE SVRTrig");
  EXPECT_FALSE(TWriteTrigger(&c().data.RemoteDB, "1", "m", "3").TrigWrite(c()));
  EXPECT_FALSE(sc_UpdateTrigger(c(), "9", "m", 1));
}

}  // namespace
}  // namespace bs
