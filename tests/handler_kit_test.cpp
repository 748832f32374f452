// The handler kit on real embedded databases: copy plans (replace, upsert,
// delete, slices in one transaction, a failed read that touches nothing),
// the transaction object, the literals every statement is built from, and
// comparisons without regard to case.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"
#include "handlers/common/copy_plan.h"
#include "handlers/registry.h"
#include "records/stk_columns.h"
#include "support/test_support.h"
#include "triggers/sys_control.h"

namespace bs {
namespace {

// ---- Literals -----------------------------------------------------------

TEST(NumberText, FixedPointWithUpTo15DigitsAndAnExponentBeyondDecimalRange) {
  // Each case pairs a double with the exact text FormatNumber must give. The cases show
  // fixed-point output rounded to 15 significant digits: 1/3 gives fifteen 3s, and the 16-digit
  // 1234567890123456 rounds to 1234567890123460. At 1e38 and above, and at 9.9e-39 and below, the
  // output switches to exponent form. Negative zero prints as a plain "0" with no sign.
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {12.5, "12.5"},
      {-3, "-3"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1234567890123460"},
      {0.0001, "0.0001"},
      {0.00005, "0.00005"},
      {-1.25e-7, "-0.000000125"},
      {1e-20, "0.00000000000000000001"},
      {9.87654321e37, "98765432100000000000000000000000000000"},
      {1e38, "1e+38"},  // beyond any decimal column: the exponent form
      {1e70, "1e+70"},
      {9.9e-39, "9.9e-39"},
      {-2.5e-300, "-2.5e-300"},
      {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
  };
  // A case that fails to format stops the test, and its expected text is printed to show which
  // case failed.
  for (const auto& c : cases) {
    std::string text;
    ASSERT_TRUE(FormatNumber(c.v, &text)) << c.text;
    EXPECT_EQ(text, c.text);
  }
  // Infinities and NaN are refused. The output is seeded with "unchanged" to prove that
  // FormatNumber leaves it untouched when it returns false.
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    std::string text = "unchanged";
    EXPECT_FALSE(FormatNumber(bad, &text));
    EXPECT_EQ(text, "unchanged");
  }
}

// The writer turns a value into an SQL literal for a column of a given kind. Text doubles its
// single quotes. Numbers for kDouble and kInt columns are quoted. A true value for kBareFlag is
// written bare as -1. A null for kQuotedFlag becomes '0'.
TEST(LiteralWriter, RefusesWhatNoStatementCanCarryNamingTheColumn) {
  LiteralWriter w;
  EXPECT_EQ(w.Text("O'Brien", "Name"), "'O''Brien'");
  EXPECT_EQ(w.Of(Value::Float(2.5), ColKind::kDouble, "Qty"), "'2.5'");
  EXPECT_EQ(w.Of(Value::Text("7"), ColKind::kInt, "Seq"), "'7'");
  EXPECT_EQ(w.Of(Value::Int(1), ColKind::kBareFlag, "Visible"), "-1");
  EXPECT_EQ(w.Of(Value::Null(), ColKind::kQuotedFlag, "IsDefault"), "'0'");
  EXPECT_TRUE(w.ok());

  // The string is built with an explicit length of 9 so that the embedded NUL and the second
  // "Half" are kept; built from the literal alone, it would end at the NUL.
  w.Text(std::string("Half\0Half", 9), "Description2");
  w.Number(std::numeric_limits<double>::infinity(), "KitQty");
  // The infinity after the NUL also fails, but the writer keeps only its first error, so the
  // message still names Description2.
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(w.error(), "Column [Description2] holds a NUL character");  // the first one stays

  // A number no column can take is refused whatever the column's kind.
  const struct {
    Value v;
    ColKind kind;
    const char* error;
  } refused[] = {
      {Value::Float(-std::numeric_limits<double>::infinity()), ColKind::kDouble,
       "Column [C] holds a number that is not finite (-Inf)"},
      {Value::Float(std::numeric_limits<double>::quiet_NaN()), ColKind::kText,
       "Column [C] holds a number that is not finite (NaN)"},
      {Value::Float(std::numeric_limits<double>::infinity()), ColKind::kInt,
       "Column [C] holds a number that is not finite (Inf)"},
      {Value::Float(1e19), ColKind::kInt, "Column [C] holds a number too large for a whole number (10000000000000000000)"},
      {Value::Text("-1e300"), ColKind::kBareFlag, "Column [C] holds a number too large for a whole number (-1e+300)"},
  };
  // A fresh writer is used per case, so an earlier error cannot mask this case's message. The
  // message names the column, and for a whole-number column it also shows the value as
  // FormatNumber prints it: 1e19 appears as twenty digits, -1e300 in exponent form.
  for (const auto& r : refused) {
    LiteralWriter n;
    n.Of(r.v, r.kind, "C");
    EXPECT_EQ(n.error(), r.error);
  }
  // 9.1e18 still fits a signed 64-bit whole number, whose largest value is about 9.22e18, so it is
  // written in full with no error; 1e19 above does not fit.
  LiteralWriter fits;
  EXPECT_EQ(fits.Of(Value::Float(9.1e18), ColKind::kInt, "C"), "'9100000000000000000'");
  EXPECT_TRUE(fits.ok());

  // A text into a number column is a number only when it holds one, as a
  // server converts it; a binary column takes bytes, never text.
  const struct {
    const char* text;
    ColKind kind;
    const char* literal;  // null: refused
  } texts[] = {
      {"12.5", ColKind::kDouble, "'12.5'"}, {" 12 ", ColKind::kInt, "'12'"},   {"", ColKind::kDouble, "'0'"},
      {"-3", ColKind::kBareFlag, "-1"},      {"0", ColKind::kQuotedFlag, "'0'"}, {"1e3", ColKind::kDouble, "'1000'"},
      {"abc", ColKind::kDouble, nullptr},    {"12abc", ColKind::kInt, nullptr},  {"0x1F", ColKind::kInt, nullptr},
      {"inf", ColKind::kDouble, nullptr},    {"nan", ColKind::kDouble, nullptr}, {"1,5", ColKind::kDouble, nullptr},
  };
  // Each case uses its own writer. Spaces around a number are dropped (" 12 " gives '12'), an
  // empty text counts as 0, and "1e3" is written as '1000'. "-3" into a bare flag gives -1. Hex,
  // inf, nan, a decimal comma and trailing letters are refused.
  for (const auto& t : texts) {
    LiteralWriter w;
    const std::string literal = w.Of(Value::Text(t.text), t.kind, "LastCostExcl");
    if (t.literal != nullptr) {
      EXPECT_TRUE(w.ok()) << t.text << ": " << w.error();
      EXPECT_EQ(literal, t.literal) << t.text;
    } else {
      EXPECT_FALSE(w.ok()) << t.text;
      // rfind with position 0 works as a starts-with test, so only the prefix that names the
      // column is checked, not the wording after it.
      EXPECT_EQ(w.error().rfind("Column [LastCostExcl] holds ", 0), 0u) << w.error();
    }
  }
  // A binary column gets a hex literal: an empty text and a null both give the bare "0x", and the
  // bytes 01 and AB give "0x01AB" in upper case.
  LiteralWriter bytes;
  EXPECT_EQ(bytes.Of(Value::Text(""), ColKind::kBinary, "ReportTemplate"), "0x");
  EXPECT_EQ(bytes.Of(Value::Null(), ColKind::kBinary, "ReportTemplate"), "0x");
  EXPECT_EQ(bytes.Of(Value::Blob(std::string("\x01\xAB", 2)), ColKind::kBinary, "ReportTemplate"), "0x01AB");
  EXPECT_TRUE(bytes.ok());
}

TEST(TextNoCase, FoldsEveryLetter) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"café crème", "CAFÉ CRÈME", true},
      {"ångström", "ÅNGSTRÖM", true},
      {"σίσυφος", "ΣΊΣΥΦΟΣ", true},  // final sigma folds like sigma
      {"Ärger", "ärger", true},
      {"Ärger", "Arger", false},  // an accent is no letter case
      {"STKMST", "stkmst", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"", "", true},
      {"\xff", "\xff", true},   // bytes that start no character compare as bytes
      {"\xff", "\xfe", false},
      {"\xc3", "\xc3\xa9", false},
  };
  // Each pair is checked in both orders, so the comparison must give the same answer whichever
  // side holds the upper-case text.
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
  // A start or a part of a text folds alike, also where the folded forms
  // differ in length (the Kelvin sign is three bytes, 'k' one).
  EXPECT_TRUE(StartsWithNoCase("\u212Aey code", "KEY"));
  EXPECT_TRUE(StartsWithNoCase("CAFÉ CRÈME", "café"));
  // A text shorter than the prefix never starts with it, even when the text's letters match the
  // prefix's letters as far as they go.
  EXPECT_FALSE(StartsWithNoCase("CAF", "café"));
  EXPECT_TRUE(ContainsNoCase("Une CRÈME brûlée", "crème BRÛLÉE"));
  EXPECT_FALSE(ContainsNoCase("Une crème", "creme"));
}

// ---- Transactions ---------------------------------------------------------

class KitTest : public ::testing::Test {
 protected:
  // Each test starts from the fixture's freshly opened branch and HQ databases.
  void SetUp() override { f_.OpenBranchAndHq(); }
  Context& c() { return *f_.ctx; }
  // Count is the number of rows the query returns on the named database.
  size_t Count(const std::string& db, const std::string& sql) { return f_.Rows(db, sql).size(); }
  // Each row becomes one line, with its columns as text joined by "|". This is why the expected
  // values below read like "TEE|1|1|S|1.5".
  std::vector<std::string> Lines(const std::string& db, const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : f_.Rows(db, sql).rows) {
      std::string line;
      for (size_t i = 0; i < row.size(); ++i) line += (i > 0 ? "|" : "") + row[i].AsText();
      out.push_back(line);
    }
    return out;
  }
  test::SuiteFixture f_;
};

TEST_F(KitTest, TransactionRollsBackUnlessCommitted) {
  {
    // This is the connection whose rows the "branch" queries read back.
    Transaction tx(c().data.Corvane);
    ASSERT_TRUE(tx.status().ok());
    EXPECT_TRUE(tx.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('A')").ok());
  }  // goes out of scope uncommitted
  EXPECT_EQ(Count("branch", "SELECT * FROM SYSTAX"), 0u);
  // The destructor rolled back the uncommitted insert and left the connection outside any
  // transaction.
  EXPECT_FALSE(c().data.Corvane->InTransaction());
  {
    // A transaction begun inside another is a savepoint of it: its rollback
    // undoes only its own statements, its commit waits for the outer one.
    Transaction tx(c().data.Corvane);
    EXPECT_TRUE(tx.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('B')").ok());
    {
      Transaction undone(c().data.Corvane);
      ASSERT_TRUE(undone.status().ok());
      EXPECT_TRUE(undone.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('C')").ok());
    }  // out of scope uncommitted: back to its savepoint
    {
      Transaction kept(c().data.Corvane);
      EXPECT_TRUE(kept.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('D')").ok());
      EXPECT_TRUE(kept.Commit().ok());
      // Once committed, the object refuses further statements.
      EXPECT_FALSE(kept.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('X')").ok());  // ended
    }
    EXPECT_TRUE(c().data.Corvane->InTransaction());
    // While the outer transaction is open, the count sees none of B, D or F.
    EXPECT_EQ(Count("branch", "SELECT * FROM SYSTAX"), 0u);  // nothing committed yet
    {
      Transaction lost(c().data.Corvane);
      EXPECT_TRUE(lost.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('F')").ok());
      EXPECT_TRUE(lost.Commit().ok());
    }
    EXPECT_TRUE(tx.Commit().ok());
    EXPECT_FALSE(tx.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('G')").ok());  // ended
  }
  // B, D and F remain. C went with its savepoint's rollback, and G was refused after the outer
  // commit.
  EXPECT_EQ(Lines("branch", "SELECT TaxCode FROM SYSTAX ORDER BY TaxCode"), (std::vector<std::string>{"B", "D", "F"}));
  {
    // The outer transaction's rollback takes its committed savepoints with it.
    Transaction tx(c().data.Corvane);
    {
      Transaction inner(c().data.Corvane);
      EXPECT_TRUE(inner.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('H')").ok());
      EXPECT_TRUE(inner.Commit().ok());
    }
  }
  // H was committed only to its savepoint, so the outer rollback removed it and the table is
  // unchanged.
  EXPECT_EQ(Lines("branch", "SELECT TaxCode FROM SYSTAX ORDER BY TaxCode"), (std::vector<std::string>{"B", "D", "F"}));
  // Only B is left, which the checks below rely on.
  f_.Exec("branch", "DELETE FROM SYSTAX WHERE TaxCode <> 'B'");
  {
    // A reconnect gives the slot a new connection: the transaction ended
    // with the old one and nothing runs outside it.
    Transaction tx(c().data.Corvane);
    ASSERT_TRUE(tx.status().ok());
    // The reconnect runs while tx is still open. The insert and the commit that follow must both
    // fail, and E must not appear anywhere.
    ASSERT_TRUE(c().data.Connect_Branch_Corvane(c()).ok());
    EXPECT_FALSE(tx.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('E')").ok());
    EXPECT_FALSE(tx.Commit().ok());
  }
  EXPECT_EQ(Lines("branch", "SELECT TaxCode FROM SYSTAX"), std::vector<std::string>{"B"});
  {
    // A failed statement is the transaction's status, and its commit undoes
    // what went before it rather than keep half of it (a savepoint's too).
    Transaction tx(c().data.Corvane);
    EXPECT_TRUE(tx.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('P')").ok());
    {
      Transaction inner(c().data.Corvane);
      EXPECT_TRUE(inner.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('Q')").ok());
      // An insert into a table that does not exist makes the savepoint fail. From then on, its
      // status and its commit both report that same error.
      const Status failed = inner.Execute("INSERT INTO NoSuchTable ([TaxCode]) VALUES ('R')");
      ASSERT_FALSE(failed.ok());
      EXPECT_EQ(inner.status().message(), failed.message());
      EXPECT_EQ(inner.Commit().message(), failed.message());
    }
    EXPECT_TRUE(tx.Execute("INSERT INTO SYSTAX ([TaxCode]) VALUES ('S')").ok());
    const Status failed = tx.Execute("INSERT INTO NoSuchTable ([TaxCode]) VALUES ('T')");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(tx.status().message(), failed.message());
    // The commit returns the earlier failure instead of committing, and it rolls back P, Q and S.
    EXPECT_EQ(tx.Commit().message(), failed.message());
    EXPECT_FALSE(c().data.Corvane->InTransaction());
  }
  EXPECT_EQ(Lines("branch", "SELECT TaxCode FROM SYSTAX"), std::vector<std::string>{"B"});
  c().data.CloseALLDatabases(c(), CloseDisplay::kSilent);
  // Opened on a closed connection, the transaction reports its failure at once through status().
  Transaction closed(c().data.Corvane);
  EXPECT_EQ(closed.status().message(), "Connection is not open");
}

// ---- Copy plans -------------------------------------------------------------

constexpr CopyKey kSizeKeys[] = {
    {"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"StockCode", KeyTrigger(&TriggerRow::StockCode)}};

// Adds one HQ row per code for stock TEE. LinkCode and Seq are both the 1-based position: {"S",
// "M"} gives ('1', 1, 'S') and ('2', 2, 'M'). Every row has Quantity 1.5.
void AddHqSizes(test::SuiteFixture& f, const std::vector<std::string>& codes) {
  for (size_t i = 0; i < codes.size(); ++i) {
    const std::string seq = std::to_string(i + 1);
    f.Exec("hq", "INSERT INTO STKMstSizes ([CO], [Branch], [StockCode], [LinkCode], [Seq], [SizeCode], [Quantity]) "
                 "VALUES ('01', '001', 'TEE', '" + seq + "', " + seq + ", '" + codes[i] + "', 1.5)");
  }
}

TEST_F(KitTest, ReplaceWritesHqRowsWithKeyValuesAndKinds) {
  // The branch holds an old TEE row, which the copy must replace, and a CAP row outside the key,
  // which it must leave alone.
  f_.Exec("branch", "INSERT INTO STKMstSizes ([CO], [Branch], [StockCode], [LinkCode], [SizeCode]) VALUES "
                    "('01', '001', 'TEE', 'x', 'OLD'), ('01', '001', 'CAP', 'x', 'KEPT')");
  AddHqSizes(f_, {"S", "M"});
  c().trig.StockCode = "TEE";
  // No mode is given here. The plan deletes the branch's TEE rows and writes HQ's rows in Seq
  // order.
  const CopyPlan plan{.columns = STKMstSizesColumns, .keys = kSizeKeys, .order_by = "[Seq]"};
  ASSERT_TRUE(RunCopy(c(), {&plan}));
  // OLD is gone and CAP is unchanged. CAP's Seq and Quantity read 0 because it was inserted
  // without them.
  EXPECT_EQ(Lines("branch", "SELECT StockCode, LinkCode, Seq, SizeCode, Quantity FROM STKMstSizes ORDER BY RecID"),
            (std::vector<std::string>{"CAP|x|0|KEPT|0", "TEE|1|1|S|1.5", "TEE|2|2|M|1.5"}));

  // Copied as HQ holds them: a key in other letters finds HQ's rows and
  // the branch's, and the rows keep HQ's spelling, not the trigger's.
  c().trig.StockCode = "tee";
  ASSERT_TRUE(RunCopy(c(), {&plan}));
  EXPECT_EQ(Lines("branch", "SELECT StockCode, SizeCode FROM STKMstSizes WHERE SizeCode <> 'KEPT' ORDER BY RecID"),
            (std::vector<std::string>{"TEE|S", "TEE|M"}));

  // Delete only: the key's rows go, HQ is not asked.
  const CopyPlan remove{.columns = STKMstSizesColumns, .keys = kSizeKeys, .mode = CopyMode::kDeleteOnly,
                        .hq_table = "NoSuchTable"};
  ASSERT_TRUE(RunCopy(c(), {&remove}));
  EXPECT_EQ(Lines("branch", "SELECT StockCode FROM STKMstSizes"), std::vector<std::string>{"CAP"});
}

TEST_F(KitTest, SlicesRunInOneTransactionSoALateFailureUndoesAll) {
  f_.Exec("branch", "INSERT INTO STKMstSizes ([CO], [Branch], [StockCode], [LinkCode], [SizeCode]) VALUES "
                    "('01', '001', 'TEE', 'x', 'OLD')");
  // The branch refuses a second row with the same size code: the fifth HQ
  // row fails in the third slice.
  f_.Exec("branch", "CREATE UNIQUE INDEX OneSize ON STKMstSizes (StockCode, SizeCode)");
  // Five HQ rows are copied with slice 2, giving slices of rows 1–2, 3–4 and 5. The fifth row
  // repeats S and breaks the unique index against row 2.
  AddHqSizes(f_, {"XS", "S", "M", "L", "S"});
  c().trig.StockCode = "TEE";
  const CopyPlan plan{.columns = STKMstSizesColumns, .keys = kSizeKeys, .order_by = "[Seq]", .slice = 2};
  // The failure is reported through LastError, and the branch is back to its single OLD row: the
  // delete and the first two slices were undone too.
  EXPECT_FALSE(RunCopy(c(), {&plan}));
  EXPECT_TRUE(StartsWithNoCase(c().LastError, "[SysGen.sg_ExecSQL] Error Executing SQL. Check SQLError.TXT : "));
  EXPECT_EQ(Lines("branch", "SELECT SizeCode FROM STKMstSizes"), std::vector<std::string>{"OLD"});
  // SQLError.TXT holds the slice that failed: the fifth row alone.
  std::ifstream failed(c().WorkFolder + "SQLError.TXT");
  const std::string text((std::istreambuf_iterator<char>(failed)), std::istreambuf_iterator<char>());
  // The error file holds only the failing slice. It holds neither the delete that ran before it
  // nor the fourth row from the slice before.
  EXPECT_EQ(text.find("DELETE"), std::string::npos) << text;
  // The fifth row's LinkCode, Seq and SizeCode appear as quoted literals, matching how the literal
  // writer quotes a whole-number column.
  EXPECT_NE(text.find("'5','5','S'"), std::string::npos) << text;
  EXPECT_EQ(text.find("'4','4','L'"), std::string::npos) << text;

  // Without the duplicate the same plan writes all five rows.
  f_.Exec("hq", "UPDATE STKMstSizes SET [SizeCode] = 'XL' WHERE [Seq] = 5");
  ASSERT_TRUE(RunCopy(c(), {&plan}));
  // With the duplicate gone, all five HQ rows replace OLD.
  EXPECT_EQ(Count("branch", "SELECT * FROM STKMstSizes"), 5u);
}

TEST_F(KitTest, AFailedReadTouchesNothing) {
  f_.Exec("branch", "INSERT INTO STKMstSizes ([CO], [Branch], [StockCode], [LinkCode], [SizeCode]) VALUES "
                    "('01', '001', 'TEE', 'x', 'OLD')");
  AddHqSizes(f_, {"S"});
  c().trig.StockCode = "TEE";
  const CopyPlan good{.columns = STKMstSizesColumns, .keys = kSizeKeys};
  // The bad plan reads from an HQ table that does not exist. Its read_error template has {table}
  // filled with that table's name, as the LastError check below shows.
  const CopyPlan bad{.columns = STKMstSizesColumns, .keys = kSizeKeys, .read_error = "[step] Reading {table}:\r{}",
                     .hq_table = "STKMissing"};
  // The batch is seeded with one statement to show that a failed AddCopy adds nothing to it.
  c().batch1 = {"SELECT 1 ;"};
  // The good plan comes first, yet none of its statements reach the batch. The failed read of the
  // second plan stops both.
  EXPECT_FALSE(AddCopy(c(), {&good, &bad}));
  EXPECT_EQ(c().batch1, std::vector<std::string>{"SELECT 1 ;"});  // nothing of either plan added
  EXPECT_TRUE(StartsWithNoCase(c().LastError, "[step] Reading STKMissing:\r")) << c().LastError;
  EXPECT_TRUE(f_.ui.Logged(c().LastError));
  // RunCopy fails the same way and leaves the branch's OLD row in place.
  EXPECT_FALSE(RunCopy(c(), {&good, &bad}));
  EXPECT_EQ(Lines("branch", "SELECT SizeCode FROM STKMstSizes"), std::vector<std::string>{"OLD"});
}

// HQ without rows for a plan that fails so (the branch mirrors the removal):
// the step fails having only deleted, never having written the other plans'
// HQ rows; a plan that fails without emptying touches nothing at all.
TEST_F(KitTest, HqWithoutRowsNeverLeavesHalfACopy) {
  f_.Exec("branch", "INSERT INTO STKMstSizes ([CO], [Branch], [StockCode], [LinkCode], [SizeCode]) VALUES "
                    "('01', '001', 'TEE', 'x', 'OLD') ;"
                    "INSERT INTO STKBrands ([CO], [BrandID], [BrandName]) VALUES ('01', 'B0', 'Old brand')");
  AddHqSizes(f_, {"S"});
  c().trig.StockCode = "TEE";
  constexpr CopyKey kCompany[] = {{"CO", kKeyDefCO}};
  const CopyPlan sizes{.columns = STKMstSizesColumns, .keys = kSizeKeys};
  // HQ has no STKBrands rows, so this plan fails with its not_found message.
  const CopyPlan brands{.columns = STKBrandsColumns, .keys = kCompany, .not_found = "no brands"};
  // The brands plan is listed first and fails, and neither table is touched, as the two checks
  // below show.
  EXPECT_FALSE(RunCopy(c(), {&brands, &sizes}));
  EXPECT_EQ(c().LastError, "no brands");
  EXPECT_EQ(Lines("branch", "SELECT SizeCode FROM STKMstSizes"), std::vector<std::string>{"OLD"});
  EXPECT_EQ(Lines("branch", "SELECT BrandID FROM STKBrands"), std::vector<std::string>{"B0"});

  // With no_rows_empties set, the missing HQ rows first delete the branch's brands; the step still
  // fails with the same message.
  const CopyPlan emptying{.columns = STKBrandsColumns, .keys = kCompany, .not_found = "no brands",
                          .no_rows_empties = true};
  EXPECT_FALSE(RunCopy(c(), {&emptying, &sizes}));
  EXPECT_EQ(c().LastError, "no brands");
  EXPECT_EQ(Count("branch", "SELECT * FROM STKMstSizes"), 0u);  // deleted, HQ's size not written
  EXPECT_EQ(Count("branch", "SELECT * FROM STKBrands"), 0u);
}

TEST_F(KitTest, UpsertUpdatesTheMatchingRowAndInsertsTheRest) {
  // The key values come from four sources: the company, a share setting, the first argument passed
  // to RunCopy, and the trigger row.
  constexpr CopyKey keys[] = {{"CO", kKeyDefCO}, {"Branch", KeyShare(&ShareSettings::SHSTK)}, {"WH", KeyArg(0)},
                              {"StockCode", KeyTrigger(&TriggerRow::StockCode)}};
  constexpr const char* touch[] = {"DTODate", "DTOUser"};
  // read_hq is false, so the rows are not read from HQ. On a match, only the columns in update are
  // changed.
  const CopyPlan plan{.columns = STKBalanceColumns, .keys = keys, .mode = CopyMode::kUpsert, .read_hq = false,
                      .update = touch, .stamp = Stamp::kOwn};
  c().share.SHSTK = "002";
  c().trig.StockCode = "O'NEIL";
  const std::string wh = "W1";
  // The WHERE clause takes each key from its source, and the quote in O'NEIL is doubled.
  EXPECT_EQ(KeyWhere(c(), keys, {&wh, 1}),
            " WHERE [CO] = '01' AND [Branch] = '002' AND [WH] = 'W1' AND [StockCode] = 'O''NEIL'");
  f_.Exec("branch", "INSERT INTO STKBalance ([CO], [Branch], [StockCode], [WH], [Onhand], [DTODate], [DTOUser]) "
                    "VALUES ('01', '002', 'O''NEIL', 'W1', 7, '2020/01/01', 'OLD')");
  // W1 matches the existing row, so only DTODate and DTOUser change and Onhand stays 7. W2 has no
  // row, so one is inserted with default values, and only that inserted row gets DTOMacID, as the
  // expected lines show.
  ASSERT_TRUE(RunCopy(c(), {&plan}, {&wh, 1}));
  const std::string other = "W2";
  ASSERT_TRUE(RunCopy(c(), {&plan}, {&other, 1}));
  EXPECT_EQ(Lines("branch", "SELECT WH, Onhand, LastSupplier, LinkCode, DTODate, DTOUser, DTOMacID FROM STKBalance "
                            "ORDER BY WH"),
            (std::vector<std::string>{"W1|7|||2024/05/31|BRSVR|", "W2|0| ||2024/05/31|BRSVR|TESTPC"}));
}

TEST_F(KitTest, APlanThatCannotSayWhatItMeansIsRefusedBeforeAnyRead) {
  f_.Exec("branch", "INSERT INTO STKMstSizes ([CO], [Branch], [StockCode], [LinkCode], [SizeCode]) VALUES "
                    "('01', '001', 'TEE', 'x', 'OLD')");
  c().trig.StockCode = "TEE";
  // KeyArg(1) asks for a second argument, but each run below passes only one.
  constexpr CopyKey with_arg[] = {{"CO", kKeyDefCO}, {"WH", KeyArg(1)}};
  constexpr const char* no_such[] = {"NoSuchColumn"};
  constexpr const char* seq[] = {"Seq"};
  const struct {
    CopyPlan plan;
    const char* error;
  } cases[] = {
      {{.columns = STKMstSizesColumns}, "[copy plan STKMstSizes] no keys: the delete would take every row"},
      {{.columns = STKMstSizesColumns, .keys = with_arg, .mode = CopyMode::kInsertOnly},
       "[copy plan STKMstSizes] no value given for key WH"},
      {{.columns = STKMstSizesColumns, .keys = kSizeKeys, .mode = CopyMode::kUpsert},
       "[copy plan STKMstSizes] an upsert without columns to update"},
      {{.columns = STKMstSizesColumns, .keys = kSizeKeys, .match = no_such, .update = seq},
       "[copy plan STKMstSizes] no column NoSuchColumn"},
  };
  // Each case must fail with its own message before anything is read or deleted.
  for (const auto& k : cases) {
    const std::string wh = "W1";
    EXPECT_FALSE(RunCopy(c(), {&k.plan}, {&wh, 1}));
    EXPECT_EQ(c().LastError, k.error);
  }
  // No refused plan deleted anything, so OLD remains.
  EXPECT_EQ(Lines("branch", "SELECT SizeCode FROM STKMstSizes"), std::vector<std::string>{"OLD"});
}

// ---- Values at the edges through a whole dispatch ---------------------------

TEST_F(KitTest, ANulCharacterInAnHqTextFailsTheTriggerNamingTheColumn) {
  // The branch already holds CAFE. HQ holds CAFE with a NUL in Description2, and NEW with a NUL in
  // Description1. Two pending triggers ask for both items.
  f_.Exec("branch", "INSERT INTO SYSBrShare ([CO], [Branch], [SHSTK]) VALUES ('01', '001', '001');"
                    "INSERT INTO STKMaster ([CO], [Branch], [StockType], [StockCode], [LinkCode], [Description1], "
                    "[Units]) VALUES ('01', '001', 'S', 'CAFE', '', 'Cafe', 1)");
  f_.Exec("hq", "INSERT INTO STKMaster ([CO], [Branch], [StockType], [StockCode], [LinkCode], [Description1], "
                "[Description2], [Units]) VALUES ('01', '001', 'S', 'CAFE', '', 'Cafe', 'Half' || char(0) || 'Half', 1),"
                "('01', '001', 'S', 'NEW', '', 'Nul' || char(0) || 'Item', '', 1);"
                "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode]) VALUES "
                "('0', '01', '001', 'STKMST', 'CAFE', ''), ('0', '01', '001', 'STKMST', 'NEW', '')");
  sg_SetTodayAndPeriod(c());
  // Reading the triggers succeeds as a whole. Each trigger's failure is written back to its own
  // SVRTrig row instead.
  EXPECT_TRUE(sc_ReadTriggers(c(), RuleTable()).ok());
  // Both triggers end with status 2, and each message names the column that holds the NUL.
  EXPECT_EQ(Lines("hq", "SELECT Status, ReturnMsg FROM SVRTrig ORDER BY RecID"),
            (std::vector<std::string>{"2|[stkms_UpdateItem] Column [Description2] holds a NUL character",
                                      "2|90 - Column [Description1] holds a NUL character"}));
  // CAFE keeps its old, empty Description2, and NEW was never added.
  EXPECT_EQ(Lines("branch", "SELECT StockCode, Description2 FROM STKMaster"), std::vector<std::string>{"CAFE|"});
  // The failed triggers left no rows in SYSAUDIT.
  EXPECT_EQ(Count("branch", "SELECT * FROM SYSAUDIT"), 0u);
}

}  // namespace
}  // namespace bs
