// The document record builders: the family a table code chooses, the
// duplicate check, the checks (first or last failure), cuts and defaults,
// and that the statements run on the branch.
#include <gtest/gtest.h>

#include "db/sysgen.h"
#include "records/vt_doc_details.h"
#include "records/vt_doc_header.h"
#include "records/vt_doc_payments.h"
#include "support/test_support.h"

namespace bs {
namespace {

class DocumentRecordsTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  void SetUp() override { OpenBranchAndHq(); }
  Context& c() { return *ctx; }
  bool Run(const std::string& sql) {
    sg_ClearBatch(c(), Batch::kLocal);
    sg_AddSQL(c(), sql);
    return sg_ExecSQL(c(), Batch::kLocal);
  }
  void Header(TDocHeader& h, const char* table, const char* doc) {
    h.Prepare();
    h.Set("DocTable", table);
    h.Set("CO", "01");
    h.Set("Branch", "001");
    h.Set("SourceBranch", "001");
    h.Set("TxTp", "POSCSH");
    h.Set("TillNo", "T1");
    h.Set("DocNo", doc);
  }
};

TEST_F(DocumentRecordsTest, HeaderFamiliesAndTheDuplicateCheck) {
  TDocHeader h(&c().data.Corvane);
  // A fresh header: the defaults and '0' for every number.
  Header(h, "DOC", "123");
  ASSERT_EQ(h.GenerateSQL(c()), "0");
  EXPECT_EQ(h.ReturnSQL().rfind("INSERT INTO DOCHeader ( [CO], [Branch], [TxTp], [TillNo], [DocNo], ", 0), 0u);
  ASSERT_TRUE(Run(h.ReturnSQL())) << c().LastError;
  const RowSet row = Rows("branch", "SELECT Status, InUse, Version, TotalIncl, AP FROM DOCHeader");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row.At(0, "Status").AsText() + "|" + row.At(0, "InUse").AsText() + "|" + row.At(0, "Version").AsText() +
                "|" + row.At(0, "TotalIncl").AsText() + "|" + row.At(0, "AP").AsText(),
            "0|N|0.0.0.0|0|0");

  // The same company, capturing branch, type and number again: refused,
  // whatever the till; with CheckDuplicate "N" written.
  Header(h, "DOC", "123");
  h.Set("TillNo", "T9");
  const std::string before = h.ReturnSQL();
  EXPECT_EQ(h.GenerateSQL(c()), "98 - Duplicate Document Found. Doc.No : 123  [POSCSH]");
  EXPECT_EQ(h.ReturnSQL(), before);
  h.Set("CheckDuplicate", "N");
  EXPECT_EQ(h.GenerateSQL(c()), "0");

  // "ORD" goes to its own table and is not checked for duplicates.
  Header(h, "ORD", "123");
  ASSERT_EQ(h.GenerateSQL(c()), "0");
  EXPECT_EQ(h.ReturnSQL().rfind("INSERT INTO ORDHeader ( ", 0), 0u);
  ASSERT_TRUE(Run(h.ReturnSQL())) << c().LastError;

  // Codes of no header family, a lower-case one among them; the first
  // failing check wins.
  for (const char* code : {"PRK", "doc", "XYZ"}) {
    Header(h, code, "124");
    EXPECT_EQ(h.GenerateSQL(c()), "4 - Document Table Code is Invalid") << code;
  }
  Header(h, "", "124");
  h.Set("CO", "");
  EXPECT_EQ(h.GenerateSQL(c()), "1 - Company Code is Blank");
}

TEST_F(DocumentRecordsTest, LinesChecksCutsAndFamilies) {
  TDocDetails d;
  d.Prepare();
  d.Set("Branch", "001");
  d.Set("TxTp", "POSCSH");
  d.Set("Account", "CASH");
  EXPECT_EQ(d.GenerateSQL(c()), "1 - [vtDocDetails]-Company Code is Blank");  // CO and DocNo blank: the first wins
  d.Set("CO", "01");
  d.Set("DocNo", "123");
  d.Set("TxTp", "");
  EXPECT_EQ(d.GenerateSQL(c()), "3 - [vtDocDetails]-TxTp is Blank");
  d.Set("TxTp", "POSCSH");
  d.Set("StockCode", std::string(30, 'S'));
  d.Set("LineNotes", std::string(300, 'n'));
  ASSERT_EQ(d.GenerateSQL(c()), "0");
  EXPECT_NE(d.ReturnSQL().find("'" + std::string(25, 'S') + "'"), std::string::npos);
  EXPECT_NE(d.ReturnSQL().find("'" + std::string(300, 'n') + "'"), std::string::npos);
  EXPECT_NE(d.ReturnSQL().find(",'N',"), std::string::npos);  // DispatchItem
  ASSERT_TRUE(Run(d.ReturnSQL())) << c().LastError;
  struct Family {
    const char* code;
    const char* prefix;
  };
  for (const Family& f : {Family{"ORD", "INSERT INTO ORDDetails ( "}, Family{"TMP", "INSERT INTO TempDetails ( "},
                          Family{"PRK", "INSERT INTO POSParkDetails ( "}, Family{"PLB", "INSERT INTO POSLBDetail ( "}}) {
    d.Set("DocTable", f.code);
    ASSERT_EQ(d.GenerateSQL(c()), "0") << f.code;
    EXPECT_EQ(d.ReturnSQL().rfind(f.prefix, 0), 0u) << f.code;
    EXPECT_TRUE(Run(d.ReturnSQL())) << f.code << ": " << c().LastError;
  }
  d.Set("DocTable", "prk");
  EXPECT_EQ(d.GenerateSQL(c()), "4 - [vtDocDetails]-Document Table Code is Invalid");
}

TEST_F(DocumentRecordsTest, TendersLastFailureAndTodaysDate) {
  TDocPayments p;
  p.Prepare();
  p.Set("CO", "01");
  p.Set("Branch", "001");
  p.Set("TxTp", "POSCSH");
  p.Set("TillNo", "T1");
  p.Set("DocNo", "123");
  EXPECT_EQ(p.GenerateSQL(c()), "7 - The Transaction Amount is Zero");  // PayCode blank too: the last wins
  EXPECT_EQ(p.Get("TranDate"), "2024/05/31");
  p.Set("PayCode", "CASH");
  p.SetDouble("Amount", 115);
  ASSERT_EQ(p.GenerateSQL(c()), "0");
  EXPECT_EQ(p.ReturnSQL().rfind("INSERT INTO DOCPayments ( ", 0), 0u);
  ASSERT_TRUE(Run(p.ReturnSQL())) << c().LastError;
  p.Set("DocTable", "TMP");
  ASSERT_EQ(p.GenerateSQL(c()), "0");
  EXPECT_EQ(p.ReturnSQL().rfind("INSERT INTO TempPayments ( ", 0), 0u);
  EXPECT_TRUE(Run(p.ReturnSQL())) << c().LastError;
  p.Set("DocTable", "ORD");
  EXPECT_EQ(p.GenerateSQL(c()), "4 - Document Table Code is Invalid");
}

}  // namespace
}  // namespace bs
