// The debtor record builders: their checks (the last failing one wins),
// defaults, cuts and statements, and that the statements run on the branch.
#include <gtest/gtest.h>

#include "db/sysgen.h"
#include "records/vt_deb_balance.h"
#include "records/vt_deb_master.h"
#include "records/vt_deb_txan.h"
#include "records/vt_deb_txan_detail.h"
#include "support/test_support.h"

namespace bs {
namespace {

class DebtorRecordsTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  void SetUp() override { OpenBranchAndHq(); }
  Context& c() { return *ctx; }
  bool Run(const std::string& sql) {
    sg_ClearBatch(c(), Batch::kLocal);
    sg_AddSQL(c(), sql);
    return sg_ExecSQL(c(), Batch::kLocal);
  }
  std::string Rows(const std::string& sql) {
    std::string text;
    for (const auto& row : test::SuiteFixture::Rows("branch", sql).rows) {
      for (size_t i = 0; i < row.size(); ++i) text += (i ? "|" : "") + row[i].AsText();
      text += "\n";
    }
    return text;
  }
};

TEST_F(DebtorRecordsTest, DebMasterCutsChecksAndDefaults) {
  TDebMaster m;
  m.Prepare();
  EXPECT_EQ(m.Get("BEESInd"), "N");
  // CO and Name blank: the last failing check is reported; stamps are
  // defaulted all the same; no statement.
  m.Set("Branch", "001");
  m.Set("Account", "ACC1");
  EXPECT_EQ(m.GenerateSQL(c()), "4 - Debtors Name is Blank");
  EXPECT_EQ(m.ReturnSQL(), "");
  EXPECT_EQ(m.Get("DTOUser"), "SYSTEM");
  EXPECT_EQ(m.Get("DTOMacID"), "SYSTEM");
  EXPECT_EQ(m.Get("DTODate"), "2024/05/31");

  // A 60-character name with an apostrophe: cut to 50 first, then quoted.
  const std::string name = "O'" + std::string(58, 'n');
  m.Set("CO", "01");
  m.Set("Name", name);
  m.Set("CostPlusCode", "C");
  m.Set("BEESAccountId", "B-7");
  m.SetDouble("CreditLimit", 1500.25);
  m.SetInt("MonthEnd", 25);
  ASSERT_EQ(m.GenerateSQL(c()), "0");
  const std::string& sql = m.ReturnSQL();
  EXPECT_EQ(sql.rfind("INSERT INTO DEBMaster ( [CO], [Branch], [Account], [DebtorType], [Name], ", 0), 0u) << sql;
  EXPECT_NE(sql.find("'01','001','ACC1','','O''" + std::string(48, 'n') + "',"), std::string::npos) << sql;
  EXPECT_NE(sql.find("[COstPlusCode]"), std::string::npos);
  EXPECT_NE(sql.find("[BeesAccountID]"), std::string::npos);
  ASSERT_TRUE(Run(sql)) << c().LastError;
  EXPECT_EQ(Rows("SELECT Account, length(Name), CreditLimit, MonthEnd, COstPlusCode, BeesAccountID, BEESInd, DTOUser "
                 "FROM DEBMaster"),
            "ACC1|50|1500.25|25|C|B-7|N|SYSTEM\n");
}

TEST_F(DebtorRecordsTest, DebTxanChecksAndDefaults) {
  TDebTxan t;
  t.Prepare();
  t.Set("CO", "01");
  t.Set("Branch", "001");
  t.Set("Account", "ACC1");
  t.Set("TranDate", "2024/05/30");
  t.Set("TxTp", "INV");
  t.Set("DrCr", "D");
  // AP 0 and Amount 0: code 7, the later check, wins.
  EXPECT_EQ(t.GenerateSQL(c()), "7 - The Transaction Amount is Zero");
  t.SetInt("AP", 17);
  EXPECT_EQ(t.GenerateSQL(c()), "7 - The Transaction Amount is Zero");
  // A negative amount passes; a blank posting date takes the transaction
  // date; the machine stamp is ten zeros.
  t.SetDouble("Amount", -25);
  ASSERT_EQ(t.GenerateSQL(c()), "0");
  ASSERT_TRUE(Run(t.ReturnSQL())) << c().LastError;
  EXPECT_EQ(Rows("SELECT AP, Amount, PostingDate, DTOUser, DTOMacID FROM DEBTxan"),
            "17|-25|2024/05/30|SYSTEM|0000000000\n");
}

TEST_F(DebtorRecordsTest, DebBalanceInsertsThenAddsAndNeverInsertsAKeyTwice) {
  TDebBalance b(&c().data.Corvane);
  b.Prepare();
  b.Set("CO", "01");
  b.Set("Branch", "001");
  b.Set("Account", "ACC1");
  EXPECT_EQ(b.GenerateSQL(c()), "4 - [vtDebBalance]-Accounting Period is Blank");

  // A new key: an INSERT, DebtorType "D", the other amounts '0'.
  b.SetInt("AP", 17);
  b.SetDouble("DCurr", 100);
  ASSERT_EQ(b.GenerateSQL(c()), "0");
  EXPECT_EQ(b.ReturnSQL(),
            "INSERT INTO DEBBalance ( [CO], [Branch], [DebtorType], [Account], [AP], [DCurr], [D030], [D060], [D090], "
            "[D120], [D150], [D180], [Dover], [PDC], [DTODate], [DTOTime], [DTOUser], [DTOMacID] ) VALUES ( "
            "'01','001','D','ACC1','17','100','0','0','0','0','0','0','0','0','2024/05/31','14:02:11','SYSTEM',"
            "'0000000000')\r\n");
  // A second posting to the same key in the same batch: an UPDATE by the
  // key, not a second row.
  const std::string first = b.ReturnSQL();
  b.Prepare();
  b.Set("CO", "01");
  b.Set("Branch", "001");
  b.Set("Account", "ACC1");
  b.SetInt("AP", 17);
  b.SetDouble("D030", -150);
  ASSERT_EQ(b.GenerateSQL(c()), "0");
  EXPECT_EQ(b.ReturnSQL().rfind("UPDATE DEBBalance SET D030 = D030 + '-150',DTODATE = ", 0), 0u) << b.ReturnSQL();
  sg_ClearBatch(c(), Batch::kLocal);
  sg_AddSQL(c(), first);
  sg_AddSQL(c(), b.ReturnSQL());
  ASSERT_TRUE(sg_ExecSQL(c(), Batch::kLocal)) << c().LastError;
  b.Forget();
  EXPECT_EQ(Rows("SELECT AP, DCurr, D030 FROM DEBBalance"), "17|100|-150\n");

  // An existing row and amounts all 0: only the stamps are rewritten, by
  // the row's RecID.
  b.Prepare();
  b.Set("CO", "01");
  b.Set("Branch", "001");
  b.Set("Account", "ACC1");
  b.SetInt("AP", 17);
  b.Set("DTOUser", "CLERK");
  ASSERT_EQ(b.GenerateSQL(c()), "0");
  EXPECT_EQ(b.ReturnSQL(), "UPDATE DEBBalance SET DTODATE = '2024/05/31',DTOTIME = '14:02:11',DTOUSER = 'CLERK',"
                           "DTOMACID = '0000000000' WHERE RECID = '" + std::to_string(b.FoundRecID()) + "'\r\n");
}

TEST_F(DebtorRecordsTest, DebTxanDetailWritesTheAllocationAndItsMirror) {
  TDebTxanDetail d;
  d.Prepare();
  d.Set("CO", "01");
  EXPECT_EQ(d.GenerateSQL(c()), "8 - Allocation Amount is Zero");
  d.Set("Branch", "001");
  d.Set("Account", "ACC1");
  d.Set("SourceTxTp", "PAY");
  d.Set("SourceDocNo", "P1");
  d.Set("TxTp", "INV");
  d.Set("DocNo", "I1");
  d.SetDouble("Amount", 40);
  struct Case {
    const char* drcr;
    const char* mirror;
  };
  for (const Case& k : {Case{"C", "D"}, Case{"D", "C"}, Case{"X", "C"}}) {
    d.Set("DrCr", k.drcr);
    ASSERT_EQ(d.GenerateSQL(c()), "0");
    ASSERT_TRUE(Run(d.ReturnSQL())) << c().LastError;
  }
  EXPECT_EQ(Rows("SELECT SourceTxTp, SourceDocNo, TxTp, DocNo, Amount, DrCr, DTOMacID FROM DebTxanDetail ORDER BY RecID"),
            "PAY|P1|INV|I1|40|C|00000000\nINV|I1|PAY|P1|40|D|00000000\n"
            "PAY|P1|INV|I1|40|D|00000000\nINV|I1|PAY|P1|40|C|00000000\n"
            "PAY|P1|INV|I1|40|X|00000000\nINV|I1|PAY|P1|40|C|00000000\n");
}

}  // namespace
}  // namespace bs
