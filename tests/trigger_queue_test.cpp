// The rule table's match tests, the offline-till fan-out, the transaction
// runner and the status writers, on real embedded databases.
#include <gtest/gtest.h>

#include <stdexcept>

#include "db/sysgen.h"
#include "db/text.h"
#include "support/test_support.h"
#include "handlers/registry.h"
#include "triggers/sys_control.h"
#include "triggers/sys_otl_triggers.h"
#include "triggers/upd_class.h"
#include "triggers/vc_write_trigger.h"

namespace bs {
namespace {

// The rule table as the dispatcher must hold it, written out independently:
// number, codes, test (F first n, E exact, T trimmed) with n, step (P plain,
// U document upload, S document handler setting Status, G goods received)
// and the failure text for a row with StockCode S1, LinkCode L1, Account A1,
// DocNo D1 and Text1 T1 (nullptr: the handler's last error text).
struct ExpectedRule {
  // The rule's number, which is also its place in the table counted from 1.
  int number;
  // Codes separated by single blanks; Words splits them for comparison with the rule's code list.
  const char* codes;
  char test;
  // Compared only for first-n tests; in each first-n row here it equals the length of the row's
  // codes.
  size_t n;
  char step;
  // An empty text, as for rule 74, counts as a failure text that is present, unlike nullptr.
  const char* failure;
};

// Compared with RuleTable() index by index, so the order here must be the dispatcher's order; the
// numbers run 1 to 89 without gaps.
const ExpectedRule kExpectedRules[] = {
    {1, "POSCSH POSCSR POSASL POSART", 'F', 6, 'S', nullptr},
    {2, "POSVCA POSVCU POSVCD", 'F', 6, 'S', nullptr},
    {3, "POSCQA POSCQU POSCQD", 'F', 6, 'S', nullptr},
    {4, "STKMS", 'F', 5, 'P', nullptr},
    {5, "STKACU", 'E', 0, 'P', "ERROR - Update Stock Master Avg.Costs NOT processed : "},
    {6, "STKLCU", 'E', 0, 'P', "ERROR - Update Stock Master Last.Costs NOT processed : "},
    {7, "STKSP", 'F', 5, 'P', nullptr},
    {8, "STKAB", 'F', 5, 'P', "ERROR - Alternate Barcode NOT processed : \rStock Code : S1 - Link Code : L1"},
    {9, "STKAS", 'F', 5, 'P', "ERROR - Alternate Suppliers NOT processed : \rStock Code : S1 - Link Code : L1"},
    {10, "STKAST", 'T', 0, 'P', "ERROR - Alternate Stock Codes NOT processed : \rStock Code : S1 - Link Code : L1"},
    {11, "STKASS", 'T', 0, 'P', "ERROR - Associated Stock Items NOT processed : \rStock Code : S1 - Link Code : L1"},
    {12, "STKBOM", 'T', 0, 'P', "ERROR - Bill Of Material Items NOT processed : \rStock Code : S1 - BOM Code : L1"},
    {13, "STKSIZ", 'T', 0, 'P', "ERROR - Size Items NOT processed : \rStock Code : S1 - BOM Code : L1"},
    {14, "STKC0", 'F', 5, 'P', "ERROR - Stock Category 0 NOT processed : S1"},
    {15, "STKC1", 'F', 5, 'P', "ERROR - Stock Category 1 NOT processed : S1"},
    {16, "STKC2", 'F', 5, 'P', "ERROR - Stock Category 2 NOT processed : S1"},
    {17, "STKC3", 'F', 5, 'P', "ERROR - Stock Category 3 NOT processed : S1"},
    {18, "STKC4", 'F', 5, 'P', "ERROR - Stock Category 4 NOT processed : S1"},
    {19, "STKDEP", 'E', 0, 'P', "ERROR - Stock Department NOT processed : S1"},
    {20, "STKSD", 'F', 5, 'P', "ERROR - Stock Sub-Department NOT processed : \rDept : S1 - Sub-Dept : L1"},
    {21, "STKPS", 'F', 5, 'P', "ERROR - Stock Pack Size NOT processed : S1"},
    {22, "STKPR", 'F', 5, 'P', "ERROR - Stock Properties NOT processed : \rProp.No : L1 - Prop.Code : S1"},
    {23, "STKVR", 'F', 5, 'P', "ERROR - Stock Variants NOT processed : S1"},
    {24, "STKVX", 'F', 5, 'P', "ERROR - Stock Variants Promotion NOT processed : D1"},
    {25, "STKSN", 'F', 5, 'P', "ERROR - Stock Season Master file NOT processed : S1"},
    {26, "STKIBI", 'E', 0, 'P', nullptr},
    {27, "STKIBC", 'T', 0, 'P', nullptr},
    {28, "STKIBB", 'T', 0, 'P', nullptr},
    {29, "STKIBA", 'T', 0, 'P', nullptr},
    {30, "STKIRI", 'T', 0, 'P', nullptr},
    {31, "STKXA", 'F', 5, 'P', nullptr},
    {32, "STKCX", 'F', 5, 'P', nullptr},
    {33, "STKXB", 'F', 5, 'P', "ERROR - Deal Sheet updates NOT processed : D1"},
    {34, "STKXC", 'F', 5, 'P', nullptr},
    {35, "STKGRV STKRTD", 'E', 0, 'G', nullptr},
    {36, "STKSRA", 'T', 0, 'P', "ERROR - Stock : Account Returns Pre-Authorisation NOT processed : A1"},
    {37, "STKBRD", 'T', 0, 'P', "ERROR - Stock : Product Brands Master file NOT processed : A1"},
    {38, "STKUOM", 'T', 0, 'P', "ERROR - Stock : Unit of Measure Master file NOT processed : A1"},
    {39, "STKUMC", 'T', 0, 'P', "ERROR - Stock : Unit of Measure Conversion file NOT processed : A1"},
    {40, "STKPCT", 'T', 0, 'P', "ERROR - Stock : Product Containers Master file NOT processed : A1"},
    {41, "STKPKG", 'T', 0, 'P', "ERROR - Stock : Product Packages Master file NOT processed : A1"},
    {42, "DEBMS", 'F', 5, 'P', nullptr},
    {43, "DEBPA", 'F', 5, 'P', "ERROR - Debtors : Account Sale Pre-Authorisation NOT processed : A1"},
    {44, "DEBPR", 'F', 5, 'P', "ERROR - Debtors : Account Returns Pre-Authorisation NOT processed : A1"},
    {45, "DEBGRP", 'E', 0, 'P', nullptr},
    {46, "DEBCT1", 'E', 0, 'P', nullptr},
    {47, "DEBCT2", 'E', 0, 'P', nullptr},
    {48, "DEBACT", 'E', 0, 'P', nullptr},
    {49, "DEBRGN", 'E', 0, 'P', nullptr},
    {50, "DEBARE", 'E', 0, 'P', nullptr},
    {51, "DEBROT", 'E', 0, 'P', nullptr},
    {52, "DEBDL", 'F', 5, 'P', "ERROR - Debtors : Debtors Deals NOT processed : A1 - S1"},
    {53, "DEBJ", 'F', 4, 'P', "ERROR - Debtors : Debtors JOURNAL NOT processed : A1 - S1"},
    {54, "DEBPMT DEBPMX", 'E', 0, 'U', nullptr},
    {55, "DEBPMR DEBPXR", 'E', 0, 'U', nullptr},
    {56, "DEBR", 'F', 4, 'P', "ERROR - Debtors : Debtors Refund NOT processed : A1 - S1"},
    {57, "DEBCRM", 'F', 6, 'P', nullptr},
    {58, "DEBBUD", 'F', 6, 'P', nullptr},
    {59, "DEBMIN", 'T', 0, 'P', nullptr},
    {60, "DEBMCR", 'T', 0, 'P', nullptr},
    {61, "PURORD", 'E', 0, 'P', nullptr},
    {62, "PURCMP", 'E', 0, 'P', nullptr},
    {63, "PUROCF", 'E', 0, 'P', nullptr},
    {64, "PURDL", 'F', 5, 'P', nullptr},
    {65, "CRDMS", 'F', 5, 'P', "ERROR - Creditors : Master File NOT processed : A1"},
    {66, "CRDHBY", 'E', 0, 'P', nullptr},
    {67, "CRDBUY", 'E', 0, 'P', nullptr},
    {68, "CRDAT", 'F', 5, 'P', "ERROR - Creditors : Additional Terms NOT processed : A1"},
    {69, "CRDBR", 'F', 5, 'P', "ERROR - Creditors : Branch/Purchasing Data NOT processed : A1"},
    {70, "CRDAC", 'F', 5, 'P', "ERROR - Creditors : Additional Contacts NOT processed : A1"},
    {71, "CRDCA", 'F', 5, 'P', "ERROR - Creditors : Category NOT processed : S1"},
    {72, "CRDGRP", 'F', 6, 'P', "ERROR - Creditors : Groups NOT processed : S1"},
    {73, "CRDCT", 'F', 5, 'P', "ERROR - Creditors : Claim Types/Reasons NOT processed : S1"},
    {74, "CRDRB", 'F', 5, 'P', ""},
    {75, "CRDXA", 'F', 5, 'P', nullptr},
    {76, "CRDSR", 'F', 5, 'P', "ERROR - Creditors : Statement Recon Reasons NOT processed : S1"},
    {77, "CRDRS", 'F', 5, 'P', "ERROR - For Scale Rebates : T1"},
    {78, "CRDBUD", 'F', 6, 'P', nullptr},
    {79, "GSMVPL", 'E', 0, 'P', "ERROR - VIP Progress Levels Was Not Processed"},
    {80, "GLGMST", 'E', 0, 'P', "ERROR - GLGAccMaster Not Processed"},
    {81, "GLGCAT", 'E', 0, 'P', "ERROR - GLGAccCategory Not Processed"},
    {82, "DEBDSP", 'E', 0, 'P', "ERROR - SysBRDispatch Not Processed"},
    {83, "DEBDSR", 'E', 0, 'P', "ERROR - SysBRDispatch Not Processed"},
    {84, "SYSBR", 'F', 5, 'P', nullptr},
    {85, "SYSUSR", 'E', 0, 'P', "ERROR - For System User : T1"},
    {86, "SYSUSG", 'E', 0, 'P', "ERROR - User Group : T1"},
    {87, "SYSREP", 'E', 0, 'P', nullptr},
    {88, "SYSUSA", 'E', 0, 'P', nullptr},
    {89, "SYSUDR", 'E', 0, 'P', nullptr},
};

// Splits on blanks only, dropping empty pieces, so "A  B" gives {"A", "B"} and an empty text gives
// no words.
std::vector<std::string> Words(const char* s) {
  std::vector<std::string> out;
  std::string w;
  for (const char* p = s;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!w.empty()) out.push_back(w);
      w.clear();
      if (*p == '\0') break;
    } else {
      w.push_back(*p);
    }
  }
  return out;
}

TEST(RuleTable, EachRuleMatchesItsCodesAndNotTheirNearMisses) {
  const auto& rules = RuleTable();
  ASSERT_EQ(rules.size(), std::size(kExpectedRules));
  // A context whose trigger fields hold the fixed values the failure texts above were written for,
  // with the test's own clock and UI.
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  test::CaptureUi ui;
  Context ctx(clock, ui);
  ctx.trig.StockCode = "S1";
  ctx.trig.LinkCode = "L1";
  ctx.trig.Account = "A1";
  ctx.trig.DocNo = "D1";
  ctx.trig.Text1 = "T1";
  for (size_t i = 0; i < rules.size(); ++i) {
    const Rule& r = rules[i];
    const ExpectedRule& e = kExpectedRules[i];
    SCOPED_TRACE("rule " + std::to_string(e.number));
    EXPECT_EQ(r.number, e.number);
    // r.codes is copied into a vector so it compares directly with the expected word list.
    std::vector<std::string> codes(r.codes.begin(), r.codes.end());
    EXPECT_EQ(codes, Words(e.codes));
    const MatchTest test = e.test == 'F' ? MatchTest::kFirstN : e.test == 'E' ? MatchTest::kExact : MatchTest::kTrimmed;
    EXPECT_EQ(r.test, test);
    if (test == MatchTest::kFirstN) {
      EXPECT_EQ(r.n, e.n);
    }
    const RuleStep step = e.step == 'P'   ? RuleStep::kPlain
                          : e.step == 'U' ? RuleStep::kDocUpload
                          : e.step == 'S' ? RuleStep::kDocSelf
                                          : RuleStep::kGrv;
    EXPECT_EQ(r.step, step);
    // A failure text must be present in both or in neither; the text itself is compared only when
    // both have one.
    EXPECT_EQ(r.failure == nullptr, e.failure == nullptr);
    if (r.failure != nullptr && e.failure != nullptr) {
      EXPECT_EQ(r.failure(ctx), e.failure);
    }
    // Every rule whose step is not kGrv must name a first handler.
    if (step != RuleStep::kGrv) {
      EXPECT_NE(r.first, nullptr);
    }

    // The match test, on each code and on its near misses.
    for (const std::string& code : Words(e.codes)) {
      SCOPED_TRACE(code);
      // Swap the last character for Q, or for R when it is already Q, so the near miss differs
      // only at the end.
      std::string other_last = code;
      other_last.back() = other_last.back() == 'Q' ? 'R' : 'Q';
      EXPECT_TRUE(RuleMatches(r, code));
      EXPECT_FALSE(RuleMatches(r, code.substr(0, code.size() - 1)));  // one short
      EXPECT_FALSE(RuleMatches(r, other_last));                       // last character differs
      // For an upper-case code this replaces the first letter with Q (STKMS becomes QTKMS), a
      // mismatch at the front; each listed code is upper case.
      EXPECT_FALSE(RuleMatches(r, Upper(code) == code ? "Q" + code.substr(1) : code));
      // First-n tests ignore anything after the nth character but not a leading blank. Exact tests
      // reject any extra character or blank. Trimmed tests ignore surrounding blanks but not an
      // extra letter.
      switch (test) {
        case MatchTest::kFirstN:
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

// The list gathers every matching rule in table order, so one type can hit a first-n rule and an
// exact or trimmed one. STKAST matches rule 9 by its first five letters STKAS and rule 10 exactly.
// DEBRGN matches rule 49 exactly and rule 56 by DEBR.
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
  // STKMSU passes rule 4's five-letter prefix test, STKM is one letter short of it, and no rule
  // covers STKBDT.
  EXPECT_EQ(matching("STKMSU"), (std::vector<int>{4}));
  EXPECT_EQ(matching("STKM"), (std::vector<int>{}));
  EXPECT_EQ(matching("STKBDT"), (std::vector<int>{}));
  EXPECT_EQ(matching("SYSUSA"), (std::vector<int>{88}));
  // Index 87 holds rule 88 (SYSUSA) and index 84 holds rule 85 (SYSUSR), since a rule's index is
  // its number minus one.
  EXPECT_EQ(RuleTable()[87].first, RuleTable()[84].first);  // SYSUSA and SYSUSR share one handler
}

class TriggerQueueTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  // Each test starts with the branch and HQ connections open.
  void SetUp() override { OpenBranchAndHq(); }
  Context& c() { return *ctx; }
};

// Of four tills, only 2 and 5 are offline in company 01, branch 001; till 3 is online and till 4
// belongs to branch 002. Rows come out in till order, 2 before 5, though 5 was inserted first.
TEST_F(TriggerQueueTest, FanOutWritesOneRowPerOfflineTillInTillOrder) {
  Exec("branch",
       "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','001','5','Y') ;"
       "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','001','2','Y') ;"
       "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','001','3','N') ;"
       "INSERT INTO POSTillMaster ([CO],[Branch],[TillNo],[OfflineTill]) VALUES ('01','002','4','Y')");
  // Reset the offline-till work values before filling the fields for this fan-out.
  otltrig_Reset(c());
  c().otl.Company = "01";
  c().otl.Branch = "001";
  c().otl.SubAccount = "STKMST";
  c().otl.StockCode = "A'1";
  bool write_failed = true;
  // write_failed starts true to show that a successful fan-out clears it.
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
  // Each row is pending (Status 0) with TxTp OTLSVR and the till number in both TillNo and Text3.
  // It keeps the quote in A'1 intact, carries the BRSVR user, the TESTPC machine and the clock's
  // date, and has RetryCnt 0.
  EXPECT_EQ(row(0), "0|01|001|OTLSVR|A'1|STKMST|2|2|BRSVR|TESTPC|2024/05/31|0|");
  EXPECT_EQ(row(1), "0|01|001|OTLSVR|A'1|STKMST|5|5|BRSVR|TESTPC|2024/05/31|0|");
}

TEST_F(TriggerQueueTest, FanOutWithoutTillsOrActionIsNotAWrite) {
  otltrig_Reset(c());
  c().otl.Company = "01";
  c().otl.Branch = "001";
  c().otl.SubAccount = "STKMST";
  bool write_failed = true;
  // With no offline till the call still succeeds and reports no failed write; it only logs the
  // fact.
  EXPECT_TRUE(otltrig_Process(c(), &write_failed));
  EXPECT_FALSE(write_failed);
  EXPECT_TRUE(ui.Logged("NO Offline TILLS FOUND "));

  c().otl.SubAccount.clear();
  ui.all_log.clear();
  // A blank sub-account is refused before any query: the call fails, and the same text lands in
  // otl.ErrorText and GRVMessage.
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
  // The failed insert does not fail the call: otltrig_Process still returns true, reports the
  // failure through write_failed and leaves no row.
  c().otl.StockCode = std::string(300, 'x');  // longer than the column
  bool write_failed = false;
  EXPECT_TRUE(otltrig_Process(c(), &write_failed));
  EXPECT_TRUE(write_failed);
  EXPECT_EQ(Rows("branch", "SELECT * FROM SVRTrig").size(), 0u);
}

// Three statements go through a TUpdater on the branch connection, and cancelling leaves none of
// them in the table.
TEST_F(TriggerQueueTest, UpdaterCancelLeavesNoneOfItsStatements) {
  {
    // The updater lives in this block so it is destroyed before the table is read.
    TUpdater u(c(), &c().data.Corvane);
    for (const char* code : {"A", "B", "C"}) {
      EXPECT_TRUE(u.upd_BatchSql(std::string("INSERT INTO SYSTAX ([TaxCode]) VALUES ('") + code + "')"));
    }
    u.upd_CancelTransaction();
  }
  EXPECT_EQ(Rows("branch", "SELECT * FROM SYSTAX").size(), 0u);
  // The data module's connection goes on working.
  sg_AddSQL(c(), "INSERT INTO SYSTAX ([TaxCode]) VALUES ('D')");
  EXPECT_TRUE(sg_ExecSQL(c(), Batch::kLocal));
  EXPECT_EQ(Rows("branch", "SELECT * FROM SYSTAX").size(), 1u);
}

TEST_F(TriggerQueueTest, StatusWritersCutTheMessageAndReportFailure) {
  Exec("hq", "INSERT INTO SVRTrig ([Status],[CO],[Branch],[TxTp]) VALUES ('0','01','001','STKGRV')");
  // sc_UpdateTrigger sets Status and ReturnMsg on the HQ row and ProcessUser to SYSTEM. The
  // 255-character message is cut to 200, and its apostrophe is stored as written.
  EXPECT_TRUE(sc_UpdateTrigger(c(), "2", "It's " + std::string(250, 'm'), 1));
  RowSet rs = Rows("hq", "SELECT Status, length(ReturnMsg), substr(ReturnMsg, 1, 6), ProcessUser FROM SVRTrig");
  EXPECT_EQ(rs.rows[0][0].AsText(), "2");
  EXPECT_EQ(rs.rows[0][1].AsInt(), 200);
  EXPECT_EQ(rs.rows[0][2].AsText(), "It's m");
  EXPECT_EQ(rs.rows[0][3].AsText(), "SYSTEM");

  // Texts are UTF-8: the cut counts characters and never splits one.
  std::string accents;
  for (int i = 0; i < 250; ++i) accents += "\xC3\xA9";  // é
  EXPECT_TRUE(sc_UpdateTrigger(c(), "2", "x" + accents, 1));
  rs = Rows("hq", "SELECT length(ReturnMsg), length(CAST(ReturnMsg AS BLOB)) FROM SVRTrig");
  EXPECT_EQ(rs.rows[0][0].AsInt(), 200);
  // "x" plus 199 é make the 200 characters, so the stored bytes are 1 + 199 * 2 = 399.
  EXPECT_EQ(rs.rows[0][1].AsInt(), 1 + 199 * 2);

  // TWriteTrigger sets Status to its last argument, stamps ProcessDate and ProcessTime from the
  // clock and also cuts the message to 200. With an empty first string it returns false.
  EXPECT_TRUE(TWriteTrigger(&c().data.RemoteDB, "1", std::string(250, 'g'), "3").TrigWrite(c()));
  rs = Rows("hq", "SELECT Status, length(ReturnMsg), ProcessDate, ProcessTime FROM SVRTrig");
  EXPECT_EQ(rs.rows[0][0].AsText(), "3");
  EXPECT_EQ(rs.rows[0][1].AsInt(), 200);
  EXPECT_EQ(rs.rows[0][2].AsText(), "2024/05/31");
  EXPECT_EQ(rs.rows[0][3].AsText(), "14:02:11");
  EXPECT_FALSE(TWriteTrigger(&c().data.RemoteDB, "", "m", "3").TrigWrite(c()));
  // With the table dropped, both writers report failure.
  Exec("hq", "DROP TABLE SVRTrig");
  EXPECT_FALSE(TWriteTrigger(&c().data.RemoteDB, "1", "m", "3").TrigWrite(c()));
  EXPECT_FALSE(sc_UpdateTrigger(c(), "9", "m", 1));
}

// Handlers for a dispatcher table of the test's own.
bool Throws(Context&) { throw std::runtime_error("disk on fire"); }
// Throws something that is not a std::exception, which the dispatcher records as "unknown error".
bool ThrowsOther(Context&) { throw 42; }
bool FailsPlain(Context& ctx) {
  ctx.LastError = "plain failure";
  return false;
}
bool FailsDocument(Context& ctx) {
  ctx.LastError = "Document D1 NOT FOUND";
  return false;
}
bool Succeeds(Context&) { return true; }
// Closes the HQ connection and then throws, as a lost connection would.
bool LosesHq(Context& ctx) {
  ctx.data.RemoteDB->Close();
  throw std::runtime_error("connection lost");
}

TEST_F(TriggerQueueTest, EscapedErrorsEndTheirRowAndALostConnectionEndsTheDispatch) {
  // Rules 1 and 2 both match THROW. Rule 4 pairs a failing first handler with a succeeding second
  // one.
  const std::vector<Rule> rules = {
      {1, {"THROW"}, MatchTest::kExact, 0, RuleStep::kPlain, Throws, nullptr, nullptr},
      // Would overwrite the message if it ran after the escape.
      {2, {"THROW"}, MatchTest::kExact, 0, RuleStep::kPlain, FailsPlain, nullptr,
       [](const Context&) -> std::string { return "later rule ran"; }},
      {3, {"OTHER"}, MatchTest::kExact, 0, RuleStep::kPlain, ThrowsOther, nullptr, nullptr},
      {4, {"DOCUP"}, MatchTest::kExact, 0, RuleStep::kDocUpload, FailsDocument, Succeeds, nullptr},
      {5, {"DOCSELF"}, MatchTest::kExact, 0, RuleStep::kDocSelf, FailsDocument, nullptr, nullptr},
      {6, {"DOCTHROW"}, MatchTest::kExact, 0, RuleStep::kDocSelf, Throws, nullptr, nullptr},
      {7, {"LOST"}, MatchTest::kExact, 0, RuleStep::kPlain, LosesHq, nullptr, nullptr},
  };
  // Replaces HQ's SVRTrig with one pending row per type in the given order and opens rQryTrig on
  // the pending rows by RecID. It then runs the dispatcher and returns its status with each row as
  // TxTp|Status|ReturnMsg.
  auto dispatch = [&](std::initializer_list<const char*> types) {
    std::string sql = "DELETE FROM SVRTrig ;";
    for (const char* txtp : types) {
      sql += std::string("INSERT INTO SVRTrig ([Status],[CO],[Branch],[TxTp]) VALUES ('0','01','001','") + txtp + "') ;";
    }
    Exec("hq", sql);
    EXPECT_TRUE(c().data.rQryTrig.Open("SELECT * FROM SVRTrig WHERE [Status] = '0' ORDER BY [RecID]").ok());
    const Status s = sc_ProcessTriggers(c(), rules);
    const RowSet rs = Rows("hq", "SELECT TxTp, Status, ReturnMsg FROM SVRTrig ORDER BY RecID");
    std::vector<std::string> got;
    for (const auto& r : rs.rows) got.push_back(r[0].AsText() + "|" + r[1].AsText() + "|" + r[2].AsText());
    return std::make_pair(s, got);
  };
  // An exception ends its row with Status 2 and its message, and rule 2 does not run. A failing
  // document step gives Status 5 with the handler's LastError, even though rule 4's second handler
  // would succeed. A type that no rule matches counts as done, with Status 9.
  auto [s, got] = dispatch({"THROW", "OTHER", "DOCUP", "DOCSELF", "DOCTHROW", "ZZZZZZ"});
  EXPECT_TRUE(s.ok());
  EXPECT_EQ(got, (std::vector<std::string>{
                     "THROW|2|disk on fire",
                     "OTHER|2|unknown error",
                     "DOCUP|5|Document D1 NOT FOUND",  // never "9" / "Transaction Successful"
                     "DOCSELF|5|Document D1 NOT FOUND",
                     "DOCTHROW|2|disk on fire",
                     "ZZZZZZ|9|Transaction Successful",
                 }));
  // HQ's connection lost in a row: the dispatch ends after it. The
  // statuses of the rows done wait (the journal holds what HQ is owed), the
  // rest stay pending.
  std::tie(s, got) = dispatch({"ZZZZZZ", "LOST", "ZZZZZZ"});
  // The dispatch fails, and HQ shows all three rows still at 0, including the two it handled.
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(got, (std::vector<std::string>{"ZZZZZZ|0|", "LOST|0|", "ZZZZZZ|0|"}));
  // The branch journal keeps the two handled rows as unreported: ZZZZZZ done with 9, LOST failed
  // with 2. The third row was never reached.
  const RowSet journal = Rows("branch", "SELECT TxTp, Status, Reported FROM SVRTrigJournal WHERE Reported = 'N'");
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal.rows[0][0].AsText() + "|" + journal.rows[0][1].AsText(), "ZZZZZZ|9");
  EXPECT_EQ(journal.rows[1][0].AsText() + "|" + journal.rows[1][1].AsText(), "LOST|2");
  // The escaped error from the first dispatch was logged as "[TxTp] - message".
  EXPECT_TRUE(ui.Logged("[THROW] - disk on fire"));
}

// Closes the branch connection and fails as a SQL error would.
bool LosesBranch(Context& ctx) {
  ctx.data.Corvane->Close();
  ctx.LastError = "Error Executing SQL";
  return false;
}

// Only the row before the lost branch connection gets its HQ status. The failing row and the row
// after it stay pending at 0, and the dispatch reports failure.
TEST_F(TriggerQueueTest, ALostBranchConnectionLeavesItsRowPendingAndEndsTheDispatch) {
  const std::vector<Rule> rules = {
      {1, {"BRLOST"}, MatchTest::kExact, 0, RuleStep::kPlain, LosesBranch, nullptr, nullptr},
  };
  Exec("hq", "INSERT INTO SVRTrig ([Status],[CO],[Branch],[TxTp]) VALUES ('0','01','001','ZZZZZZ') ;"
             "INSERT INTO SVRTrig ([Status],[CO],[Branch],[TxTp]) VALUES ('0','01','001','BRLOST') ;"
             "INSERT INTO SVRTrig ([Status],[CO],[Branch],[TxTp]) VALUES ('0','01','001','ZZZZZZ')");
  ASSERT_TRUE(c().data.rQryTrig.Open("SELECT * FROM SVRTrig WHERE [Status] = '0' ORDER BY [RecID]").ok());
  EXPECT_FALSE(sc_ProcessTriggers(c(), rules).ok());
  const RowSet rs = Rows("hq", "SELECT TxTp, Status, ReturnMsg FROM SVRTrig ORDER BY RecID");
  std::vector<std::string> got;
  for (const auto& r : rs.rows) got.push_back(r[0].AsText() + "|" + r[1].AsText() + "|" + r[2].AsText());
  EXPECT_EQ(got, (std::vector<std::string>{"ZZZZZZ|9|Transaction Successful", "BRLOST|0|", "ZZZZZZ|0|"}));
}

}  // namespace
}  // namespace bs
