// The creditor master record: its checks (the last failing one wins),
// stamp defaults, width cuts (the quote doubled after the cut) and a note
// written whole, run on the branch.
#include <gtest/gtest.h>

#include "db/sysgen.h"
#include "records/vt_crd_master.h"
#include "support/test_support.h"

namespace bs {
namespace {

class CreditorRecordsTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  void SetUp() override { OpenBranchAndHq(); }
  Context& c() { return *ctx; }
};

TEST_F(CreditorRecordsTest, CrdMasterChecksCutsAndDefaults) {
  TCRDMaster m;
  m.Prepare();
  m.Set("Branch", "CR1");
  m.Set("Account", "SUP1");
  // Blank company and blank name: the name's check is reported; the stamps
  // are defaulted all the same.
  EXPECT_EQ(m.GenerateSQL(c()), "4 - Debtors Name is Blank");
  EXPECT_EQ(m.ReturnSQL(), "");
  EXPECT_EQ(m.Get("DTOUser"), "SYSTEM");
  EXPECT_EQ(m.Get("DTOMacID"), "SYSTEM");
  EXPECT_EQ(m.Get("DTODate"), "2024/05/31");

  m.Set("CO", "01");
  m.Set("Name", "O'" + std::string(58, 'n'));
  m.Set("PostCode", "800112");
  m.Set("Notepad", std::string(6000, 'x'));
  m.SetDouble("CRLimit", 2500.75);
  m.SetInt("LeadTime", 4);
  ASSERT_EQ(m.GenerateSQL(c()), "0");
  const std::string& sql = m.ReturnSQL();
  EXPECT_EQ(sql.rfind("INSERT INTO CRDMaster ( [CO], [Branch], [Account], [Name], [BusAddress1], ", 0), 0u) << sql;
  EXPECT_NE(sql.find("'01','CR1','SUP1','O''" + std::string(48, 'n') + "',"), std::string::npos);
  sg_ClearBatch(c(), Batch::kLocal);
  sg_AddSQL(c(), sql);
  ASSERT_TRUE(sg_ExecSQL(c(), Batch::kLocal)) << c().LastError;
  const RowSet rows = Rows("branch", "SELECT length(Name) AS n, PostCode, length(Notepad) AS note, CRLimit, LeadTime, "
                                     "DTOUser FROM CRDMaster");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.At(0, "n").AsInt(), 50);
  EXPECT_EQ(rows.At(0, "PostCode").AsText(), "8001");
  EXPECT_EQ(rows.At(0, "note").AsInt(), 6000);
  EXPECT_EQ(rows.At(0, "CRLimit").AsFloat(), 2500.75);
  EXPECT_EQ(rows.At(0, "LeadTime").AsInt(), 4);
  EXPECT_EQ(rows.At(0, "DTOUser").AsText(), "SYSTEM");
}

}  // namespace
}  // namespace bs
