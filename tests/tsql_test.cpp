// The embedded engine's T-SQL layer: what each construct becomes, what it
// refuses, and the same constructs run on real tables.
#include <gtest/gtest.h>

#include "db/sqlite_connection.h"
#include "db/text.h"
#include "db/tsql.h"
#include "support/test_support.h"

namespace bs {
namespace {

// Checks that the T-SQL layer turns each supported construct into exact engine SQL, refuses each
// unsupported one with an exact message, and keeps IF, ELSE and BEGIN ... END structure intact.
// StepLog stands in for the runner: it records the statements RunScript executes, so a run through
// TranslationCache can be compared with a full translation of the same text. The TsqlOnTables
// fixture then runs the same constructs through a real embedded database connection. kNow is the
// single fixed clock reading shared by every Translate call and by the fixture's ManualClock, so
// server-time expressions yield one known text.
const LocalDateTime kNow{2024, 2, 28, 9, 5, 7};

// Each case must translate without error into a plain statement whose SQL matches character for
// character, including the spaces left where hints and TOP were removed.
TEST(TsqlTranslate, RewritesEachConstruct) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // Hints and the schema name go; N'..' is a plain literal.
      {"SELECT [AP] FROM [dbo].[SysAp] with (nolock) , dbo.SYSTAX (NOLOCK) WHERE [co] = N'CO1'",
       "SELECT [AP] FROM [SysAp]   , SYSTAX  WHERE [co] = 'CO1'"},
      // TOP is a LIMIT at the end of its own SELECT: the statement's, a
      // subquery's, or one SELECT of a UNION wrapped on its own.
      {"SELECT TOP(200) * FROM SVRTrig WITH (NOLOCK) ORDER BY [RecID]",
       "SELECT  * FROM SVRTrig   ORDER BY [RecID] LIMIT 200"},
      {"SELECT a FROM t WHERE x IN (SELECT TOP 1 y FROM u ORDER BY y) ORDER BY a",
       "SELECT a FROM t WHERE x IN (SELECT  y FROM u ORDER BY y LIMIT 1) ORDER BY a"},
      {"SELECT DISTINCT TOP (:n) a FROM t UNION ALL SELECT TOP 2 b FROM u ORDER BY 1",
       "SELECT * FROM (SELECT DISTINCT  a FROM t LIMIT :n) UNION ALL "
       "SELECT * FROM (SELECT  b FROM u LIMIT 2) ORDER BY 1"},
      {"TRUNCATE TABLE [dbo].[GSMVIPProgress]", "DELETE FROM [GSMVIPProgress]"},
      // The server's clock.
      {"select current_timestamp as SDate -- now", "select '2024/02/28 09:05:07' as SDate"},
      {"SELECT CAST(CONVERT (time, SYSDATETIME()) as VARCHAR(8)) as STime",
       "SELECT substr(CAST('09:05:07' AS TEXT), 1, 8) as STime"},
      {"SELECT ISNULL(a, 0) FROM t", "SELECT IFNULL(a, 0) FROM t"},
      // The drift check's chunk figures: the program's row checksum functions.
      {"SELECT ((BINARY_CHECKSUM(UPPER([k])) % 4) + 4) % 4, CHECKSUM_AGG(BINARY_CHECKSUM([k], ISNULL([v], 0))) FROM t",
       "SELECT ((bs_binary_checksum(UPPER([k])) % 4) + 4) % 4, bs_checksum_agg(bs_binary_checksum([k], IFNULL([v], 0))) "
       "FROM t"},
      // +: a concatenation for known texts, a sum for a known number, decided
      // at run time otherwise; after a - every + is a sum.
      {"SELECT 'a' + N'b', [Qty] + 1, -[Qty] + [Rate] * 2, x - 1 FROM t",
       "SELECT 'a' || 'b', [Qty] + 1, (-[Qty]) + ([Rate] * 2), x - 1 FROM t"},
      {"UPDATE STKBalance SET [D030] = [D030] + '-150' - [D031] + 1",
       "UPDATE STKBalance SET [D030] = CASE WHEN typeof([D030]) = 'text' THEN [D030] || '-150' ELSE [D030] + '-150' END"
       " - [D031] + 1"},
      {"SELECT T0.[A] + ' ' + :B FROM t T0",
       "SELECT CASE WHEN typeof(T0.[A]) = 'text' AND typeof(:B) = 'text' THEN T0.[A] || ' ' || :B ELSE CASE WHEN "
       "typeof(T0.[A]) = 'text' THEN T0.[A] || ' ' ELSE T0.[A] + ' ' END + :B END FROM t T0"},
      {"SELECT ROUND(1234.5, -2), ROUND([x], 2) FROM t",
       "SELECT ((round((1234.5) / 100.0) * 100.0) + 0.0), (round(([x]), 2) + 0.0) FROM t"},
      {"SELECT CAST([x] AS DECIMAL(10,2)), CAST(12.50 AS VARCHAR(10)), CAST([n] AS bigint) FROM t",
       "SELECT (round(CAST([x] AS REAL), 2) + 0.0), substr('12.50', 1, 10), CAST([n] AS INTEGER) FROM t"},
      // Kept as they are: joins, grouping, common table expressions, ||.
      {"SELECT [Status], COUNT(*) AS [N] FROM SVRTrig T0 LEFT OUTER JOIN SYSBranch T1 ON T1.CO = T0.CO "
       "GROUP BY [Status] HAVING MAX(T0.RecID) > 1",
       "SELECT [Status], COUNT(*) AS [N] FROM SVRTrig T0 LEFT OUTER JOIN SYSBranch T1 ON T1.CO = T0.CO "
       "GROUP BY [Status] HAVING MAX(T0.RecID) > 1"},
      {"INSERT INTO T ([K]) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 9) "
       "SELECT 'S' || x FROM n",
       "INSERT INTO T ([K]) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 9) "
       "SELECT 'S' || x FROM n"},
      // Literals are data: nothing inside them is touched.
      {"INSERT INTO t (a) VALUES ('x WITH (NOLOCK) TOP(3) + current_timestamp CHARINDEX(@v)')",
       "INSERT INTO t (a) VALUES ('x WITH (NOLOCK) TOP(3) + current_timestamp CHARINDEX(@v)')"},
      {"CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY, [K] varchar(10) NOT NULL "
       "DEFAULT '', [N] float NULL DEFAULT (-1), [B] varbinary(max) NULL )",
       "CREATE TABLE [T] ([RecID] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, [K] TEXT COLLATE NOCASE CONSTRAINT "
       "\"String or binary data would be truncated in column K\" CHECK (length([K]) <= 10) NOT NULL DEFAULT '', [N] "
       "REAL NULL DEFAULT -1, [B] BLOB NULL)"},
  };
  // ASSERT stops at the first text that fails to translate, because comparing its output would be
  // meaningless; the input is printed with every failure so the failing case can be found.
  for (const auto& c : cases) {
    tsql::Statement st;
    const Status s = tsql::Translate(c.in, kNow, &st);
    ASSERT_TRUE(s.ok()) << c.in << "\n" << s.message();
    // kPlain means the text produced no IF or block structure, only the single rewritten statement
    // in st.sql.
    EXPECT_EQ(st.kind, tsql::Statement::Kind::kPlain) << c.in;
    EXPECT_EQ(st.sql, c.out) << c.in;
  }
}

// Every refusal must fail with the fixed prefix "Unsupported T-SQL: " followed by a description of
// the first construct that cannot be translated; the LEFT/IIF case shows that only the first one
// found is named.
TEST(TsqlTranslate, RefusesWhatItDoesNotTranslate) {
  struct Case {
    const char* in;
    const char* what;  // after "Unsupported T-SQL: "
  } cases[] = {
      {"SELECT CHARINDEX('a', b) FROM t", "function CHARINDEX"},
      {"SELECT LEFT(a, 2), IIF(a > 1, 1, 0) FROM t", "function LEFT"},
      {"SELECT [fn](a) FROM t", "function [fn]"},
      {"SELECT MIN(a, b) FROM t", "function MIN with 2 arguments"},
      {"SELECT ROUND(a, b) FROM t", "ROUND with a length that is not a whole-number literal"},
      {"SELECT CAST(a AS datetime) FROM t", "CAST AS DATETIME"},
      {"SELECT GETDATE() + 1", "arithmetic on the server's date (GETDATE() and the like)"},
      {"SELECT CAST(GETDATE() AS VARCHAR(20))", "CAST of the server's date and time to text"},
      {"DECLARE @x int", "DECLARE"},
      {"SELECT a FROM t WHERE c = @p", "variable @p"},
      {"SELECT * INTO #tmp FROM t", "temporary table #tmp"},
      {"EXEC sp_who", "EXEC"},
      {"MERGE INTO t USING u ON t.a = u.a WHEN MATCHED THEN DELETE", "MERGE"},
      {"INSERT INTO t (a) OUTPUT inserted.a VALUES (1)", "OUTPUT"},
      {"SELECT a FROM t CROSS APPLY f(t.x)", "CROSS APPLY"},
      {"SELECT * FROM t PIVOT (SUM(a) FOR b IN ([x])) p", "PIVOT"},
      {"WHILE 1 = 1 BREAK", "WHILE"},
      {"BEGIN TRY SELECT 1 END TRY BEGIN CATCH SELECT 2 END CATCH", "BEGIN TRY ... CATCH"},
      {"BEGIN TRAN", "BEGIN TRANSACTION"},
      {"SET NOCOUNT ON", "statement SET"},
      {"SELECT a INTO b FROM t", "SELECT ... INTO"},
      {"UPDATE t SET a = u.b FROM t JOIN u ON t.id = u.id", "UPDATE ... FROM"},
      {"INSERT t (a) VALUES (1)", "INSERT without INTO"},
      {"SELECT Total = SUM(x) FROM t", "column alias with '=' (Total = ...)"},
      {"UPDATE TOP (5) t SET a = 1", "TOP outside SELECT"},
      {"SELECT TOP 10 PERCENT a FROM t", "TOP ... PERCENT"},
      {"SELECT a FROM t RIGHT JOIN u ON t.a = u.a", "RIGHT JOIN"},
      {"SELECT a FROM t WHERE b LIKE '[a-c]%'", "LIKE pattern with [ ]"},
      {"SELECT a FROM t ORDER BY a OFFSET 5 ROWS", "OFFSET"},
      {"SELECT a FROM t LIMIT 1", "LIMIT"},
      {"SELECT a FROM t WHERE b & 1 = 1", "operator &"},
      {"SELECT a FROM t WITH (UPDLOCK)", "table hint UPDLOCK"},
      {"SELECT 'unterminated", "quoted text without its closing quote"},
      {"SELECT 1 /* a /* nested */ comment", "comment without its end"},
      {"IF (SELECT COUNT(*) FROM t) > 0 DELETE FROM t", "IF without EXISTS"},
      {"IF EXISTS (SELECT 1 FROM t) UPDATE t SET a = 1; DELETE FROM t",
       "IF with several statements outside BEGIN ... END"},
      {"IF EXISTS (SELECT 1 FROM t) BEGIN SELECT LEN(a) FROM t END", "function LEN"},
      {"CREATE TABLE t ([ID] uniqueidentifier NOT NULL)", "column type UNIQUEIDENTIFIER"},
      {"CREATE TABLE t ([D] varchar(19) NOT NULL DEFAULT GETDATE())", "the server's date as a column default"},
      {"CREATE CLUSTERED INDEX ix ON t (a)", "CREATE CLUSTERED"},
  };
  // EXPECT rather than ASSERT, so every case is checked and reported; st.sql is printed in case a
  // text that should have been refused translated anyway.
  for (const auto& c : cases) {
    tsql::Statement st;
    const Status s = tsql::Translate(c.in, kNow, &st);
    EXPECT_FALSE(s.ok()) << c.in << "\n" << st.sql;
    EXPECT_EQ(s.message(), std::string("Unsupported T-SQL: ") + c.what) << c.in;
  }
}

// An IF or BEGIN text becomes a tree: the condition's probe goes in sql, and the statements of
// each branch or block go in child Statements, each translated on its own.
TEST(TsqlTranslate, IfAndBlocksKeepTheirStatements) {
  tsql::Statement st;
  // A ';' before ELSE, an ELSE of a CASE and statements inside BEGIN ... END
  // belong to the IF.
  ASSERT_TRUE(tsql::Translate("IF NOT EXISTS ( SELECT [RecID] FROM STKBalance WITH (NOLOCK) WHERE [CO] = 'a' ) "
                              "BEGIN UPDATE t SET [x] = CASE WHEN [y] > 1 THEN 'h' ELSE 'l' END; DELETE FROM u; END "
                              "ELSE INSERT INTO STKBalance ( [CO] ) VALUES ( 'ELSE' );",
                              kNow, &st)
                  .ok());
  // The probe becomes SELECT EXISTS around the original subquery with its hint removed. negate
  // records the NOT, so the caller inverts the result.
  ASSERT_EQ(st.kind, tsql::Statement::Kind::kIfExists);
  EXPECT_TRUE(st.negate);
  EXPECT_EQ(st.sql, "SELECT EXISTS ( SELECT [RecID] FROM STKBalance   WHERE [CO] = 'a' )");
  // Two statements: the ';' inside BEGIN ... END splits the branch. The ELSE inside the CASE did
  // not end it, and the trailing ';' after END ends nothing.
  ASSERT_EQ(st.then_branch.size(), 2u);
  EXPECT_EQ(st.then_branch[0].sql, "UPDATE t SET [x] = CASE WHEN [y] > 1 THEN 'h' ELSE 'l' END");
  EXPECT_EQ(st.then_branch[1].sql, "DELETE FROM u");
  // The word ELSE inside the inserted literal is data, and the text's final ';' is dropped from
  // the branch's SQL.
  ASSERT_EQ(st.else_branch.size(), 1u);
  EXPECT_EQ(st.else_branch[0].sql, "INSERT INTO STKBalance ( [CO] ) VALUES ( 'ELSE' )");

  // An ELSE goes with the nearest IF.
  const char* nested = "IF EXISTS (SELECT 1 FROM a) IF EXISTS (SELECT 1 FROM b) DELETE FROM c; ELSE DELETE FROM d";
  // The same st is filled again, so these checks assume Translate replaces the earlier result
  // rather than appending to it.
  ASSERT_TRUE(tsql::Translate(nested, kNow, &st).ok());
  // The outer IF has one statement, the inner IF, and no ELSE of its own. The ELSE binds to the
  // inner IF even though a ';' stands before it.
  ASSERT_EQ(st.then_branch.size(), 1u);
  EXPECT_TRUE(st.else_branch.empty());
  EXPECT_EQ(st.then_branch[0].kind, tsql::Statement::Kind::kIfExists);
  ASSERT_EQ(st.then_branch[0].else_branch.size(), 1u);
  EXPECT_EQ(st.then_branch[0].else_branch[0].sql, "DELETE FROM d");

  // A bare BEGIN ... END becomes a kBlock whose body lists its statements in order; a nested block
  // stays a kBlock inside the body rather than being flattened.
  ASSERT_TRUE(tsql::Translate("BEGIN INSERT INTO t (a) VALUES (1); BEGIN DELETE FROM u END END", kNow, &st).ok());
  ASSERT_EQ(st.kind, tsql::Statement::Kind::kBlock);
  ASSERT_EQ(st.body.size(), 2u);
  EXPECT_EQ(st.body[0].sql, "INSERT INTO t (a) VALUES (1)");
  ASSERT_EQ(st.body[1].kind, tsql::Statement::Kind::kBlock);
  EXPECT_EQ(st.body[1].body[0].sql, "DELETE FROM u");
}

// Records what a text runs as, step by step.
class StepLog : public tsql::StepRunner {
 public:
  // Rebuilds each step as readable SQL by writing every literal back in place of its :_bsN
  // placeholder, quoted with single quotes doubled. For example, with literals {"a", "it's"},
  // :_bs1 becomes 'it''s' and :_bs0 becomes 'a'. Parameters are ignored, and each step is recorded
  // before any rows are returned.
  Status Step(const std::string& sql, const std::vector<Param>&, const std::vector<std::string>& literals,
              RowSet* rows) override {
    std::string step = sql;
    // Counts k down from size-1 to 0; testing k-- > 0 before use avoids wrapping the unsigned
    // index below zero when literals is empty.
    for (size_t k = literals.size(); k-- > 0;) {
      // written back in, highest number first so :_bs1 does not eat :_bs10
      const std::string name = ":_bs" + std::to_string(k);
      // The search resumes after the inserted text, so a literal that itself contains the
      // placeholder name is not replaced again within the same pass.
      for (size_t at = step.find(name); at != std::string::npos; at = step.find(name, at)) {
        std::string quoted = "'";
        for (char c : literals[k]) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        quoted += "'";
        step.replace(at, name.size(), quoted);
        at += quoted.size();
      }
    }
    steps.push_back(step);
    // Rows are filled only when the caller asks for them. One column holding the value 1 makes
    // every probe read as true, so IF EXISTS always takes its THEN branch here.
    if (rows != nullptr) {
      rows->clear();
      rows->columns = {"e"};
      rows->rows.push_back({Value::Int(1)});  // every IF EXISTS probe finds a row
    }
    return Status::OK();
  }
  // Reports the fixed changes field for every update; the cached upsert path uses this count to
  // decide whether the ELSE insert must run.
  int64_t Changes() override { return changes; }
  std::vector<std::string> steps;
  int64_t changes = 1;  // what every update reports it changed
};

// Runs each text twice per pass, once through the shared cache and once translated whole, with
// separate logs; the recorded steps must match after the whole run's skipped probe is set aside.
TEST(TsqlTranslationCache, AStatementOfAKnownShapeRunsAsIfTranslatedWhole) {
  // Statements of one shape with literals of every kind, and the ones that
  // must be translated whole each time (the server clock, LIKE patterns,
  // literals holding the cache's own marker byte).
  const std::vector<std::string> texts = {
      "UPDATE t SET [a] = 'x', [b] = '1' WHERE [k] = 'K1'",
      "UPDATE t SET [a] = 'O''Brien; DROP TABLE t --', [b] = '', [c] = 'x' WHERE [k] = 'K2'",
      "UPDATE t SET [a] = '\x01" "0\x01', [b] = '\x01', [c] = 'y' WHERE [k] = 'K3'",
      "IF EXISTS ( SELECT [RecID] FROM t WITH (NOLOCK) WHERE [k] = 'a' ) UPDATE t SET [n] = 'b' WHERE [k] = 'a' "
      "ELSE INSERT INTO t ( [k], [n] ) VALUES ( 'a', 'b' )",
      "IF EXISTS ( SELECT [RecID] FROM t WITH (NOLOCK) WHERE [k] = 'c''d' ) UPDATE t SET [n] = 'e' WHERE [k] = "
      "'c''d' ELSE INSERT INTO t ( [k], [n] ) VALUES ( 'c''d', 'e' )",
      "SELECT [a] + ' ' + [b] AS n FROM t WHERE [k] = 'x'",
      "SELECT [a] + ' ' + [b] AS n FROM t WHERE [k] = 'y'",
      "UPDATE t SET [d] = current_timestamp WHERE [k] = 'x'",
      "SELECT * FROM t WHERE [a] LIKE 'a%'",
  };
  // One cache for both passes: the first pass meets each shape new, the second finds the shapes
  // already known.
  tsql::TranslationCache cache;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t k = 0; k < texts.size(); ++k) {
      // The seconds field is k + pass, so each run has a different clock reading; a cached
      // statement that reused an earlier run's current_timestamp would differ from the whole
      // translation. For example, pass 1 with k = 7 gives second 8.
      const LocalDateTime now{2024, 2, 28, 9, 5, static_cast<int>(k + pass)};  // the clock moves on
      StepLog cached, whole;
      RowSet rows;
      ASSERT_TRUE(tsql::RunScript(texts[k], now, {}, cached, &rows, &cache).ok()) << texts[k];
      ASSERT_TRUE(tsql::RunScript(texts[k], now, {}, whole, &rows).ok()) << texts[k];
      // IF EXISTS ... UPDATE ... ELSE INSERT of a known shape skips the
      // probe: the update tells (see UpdateThenInsertOnlyWhenNothingChanged).
      if (whole.steps.size() > 1 && whole.steps.front().rfind("SELECT EXISTS", 0) == 0) {
        whole.steps.erase(whole.steps.begin());
      }
      // The texts of the third case hold the marker byte inside literals; they must still match,
      // which shows such literals are not mistaken for placeholders.
      EXPECT_EQ(cached.steps, whole.steps) << texts[k];
    }
  }
  // A LIKE pattern's text is checked each time, whatever came before.
  StepLog log;
  // The cache has already seen the plain LIKE 'a%' text of this shape, yet a bracketed pattern is
  // still refused. No rows are requested, and the refusal is returned before any step runs.
  EXPECT_EQ(tsql::RunScript("SELECT * FROM t WHERE [a] LIKE '[a]%'", kNow, {}, log, nullptr, &cache).message(),
            "Unsupported T-SQL: LIKE pattern with [ ]");
}

// For an IF EXISTS ... UPDATE ... ELSE INSERT whose probe matches the update's table and
// condition, the cached form runs the update first and runs the insert only when the update's
// change count is zero.
TEST(TsqlTranslationCache, UpdateThenInsertOnlyWhenNothingChanged) {
  const std::string upsert =
      "IF EXISTS ( SELECT [RecID] FROM t WITH (NOLOCK) WHERE [k] = 'a' AND [w] = '1' ) UPDATE t SET [n] = 'b' WHERE "
      "[k] = 'a' AND [w] = '1' ELSE INSERT INTO t ( [k], [w], [n] ) VALUES ( 'a', '1', 'b' )";
  tsql::TranslationCache cache;
  // Even the shape's first run through the cache skips the probe: with changes at 1, only the
  // update is recorded.
  StepLog first;  // the shape's first statement
  ASSERT_TRUE(tsql::RunScript(upsert, kNow, {}, first, nullptr, &cache).ok());
  EXPECT_EQ(first.steps, std::vector<std::string>{"UPDATE t SET [n] = 'b' WHERE [k] = 'a' AND [w] = '1'"});

  StepLog missing;  // no row: the update changes nothing, the insert follows
  // A change count of zero means no row matched, so the ELSE insert runs straight after the
  // update, giving two steps and no probe.
  missing.changes = 0;
  ASSERT_TRUE(tsql::RunScript(upsert, kNow, {}, missing, nullptr, &cache).ok());
  EXPECT_EQ(missing.steps, (std::vector<std::string>{"UPDATE t SET [n] = 'b' WHERE [k] = 'a' AND [w] = '1'",
                                                      "INSERT INTO t ( [k], [w], [n] ) VALUES ( 'a', '1', 'b' )"}));

  // The same shape with a probe that asks about another row than the update
  // changes: the update cannot tell, so the probe runs.
  StepLog other;
  // Same shape, but the probe's key 'z' differs from the update's 'a', so the update's count says
  // nothing about the probe; the probe runs and, since StepLog always finds a row, is followed by
  // the update.
  ASSERT_TRUE(tsql::RunScript("IF EXISTS ( SELECT [RecID] FROM t WITH (NOLOCK) WHERE [k] = 'z' AND [w] = '1' ) "
                              "UPDATE t SET [n] = 'b' WHERE [k] = 'a' AND [w] = '1' ELSE INSERT INTO t ( [k], [w], "
                              "[n] ) VALUES ( 'a', '1', 'b' )",
                              kNow, {}, other, nullptr, &cache)
                  .ok());
  // Exactly two steps: the probe and the THEN branch's update, with no insert.
  ASSERT_EQ(other.steps.size(), 2u);
  EXPECT_EQ(other.steps.front(), "SELECT EXISTS ( SELECT [RecID] FROM t   WHERE [k] = 'z' AND [w] = '1' )");

  // Another table in the probe, or IF NOT EXISTS: never rewritten.
  for (const char* text :
       {"IF EXISTS ( SELECT [RecID] FROM u WITH (NOLOCK) WHERE [k] = 'a' ) UPDATE t SET [n] = 'b' WHERE [k] = 'a' "
        "ELSE INSERT INTO t ( [k], [n] ) VALUES ( 'a', 'b' )",
        "IF NOT EXISTS ( SELECT [RecID] FROM t WITH (NOLOCK) WHERE [k] = 'a' ) INSERT INTO t ( [k], [n] ) VALUES ( "
        "'a', 'b' ) ELSE UPDATE t SET [n] = 'b' WHERE [k] = 'a'"}) {
    // Two passes, so the second finds the text's shape already in the cache; the probe must still
    // come first both times.
    for (int pass = 0; pass < 2; ++pass) {
      StepLog log;
      ASSERT_TRUE(tsql::RunScript(text, kNow, {}, log, nullptr, &cache).ok());
      EXPECT_EQ(log.steps.front().rfind("SELECT EXISTS", 0), 0u) << text;
    }
  }
}

// A text is cut only at ';' outside quoted text, brackets and comments. Empty pieces and trailing
// whitespace are dropped, an IF keeps its ELSE even across a ';', and a block's END closes its
// statement without a ';'.
TEST(TsqlSplit, CutsOnlyBetweenStatements) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"INSERT INTO t VALUES ('a;b') ;\r\nINSERT INTO [x;y] VALUES ('O''Brien; DROP TABLE x --') ;\r\n"
       "-- c;d\n ; /* e; */;",
       {"INSERT INTO t VALUES ('a;b')", "INSERT INTO [x;y] VALUES ('O''Brien; DROP TABLE x --')"}},
      {"IF EXISTS (SELECT 1 FROM t) BEGIN UPDATE t SET a = CASE WHEN b = 1 THEN 2 END; DELETE FROM u; END "
       "ELSE DELETE FROM v; SELECT 1",
       {"IF EXISTS (SELECT 1 FROM t) BEGIN UPDATE t SET a = CASE WHEN b = 1 THEN 2 END; DELETE FROM u; END "
        "ELSE DELETE FROM v",
        "SELECT 1"}},
      {"IF EXISTS (SELECT 1 FROM t) DELETE FROM u ; ELSE DELETE FROM v ; SELECT 2",
       {"IF EXISTS (SELECT 1 FROM t) DELETE FROM u ; ELSE DELETE FROM v", "SELECT 2"}},
      // A block's END ends its statement; BEGIN TRAN opens no block.
      {"BEGIN DELETE FROM u; END SELECT 3; BEGIN TRAN; SELECT 4",
       {"BEGIN DELETE FROM u; END", "SELECT 3", "BEGIN TRAN", "SELECT 4"}},
  };
  // Each text's pieces are compared as a whole vector, so an extra empty piece or a wrong cut both
  // fail.
  for (const auto& c : cases) EXPECT_EQ(tsql::SplitStatements(c.text), c.pieces) << c.text;
}

// The same constructs against real tables of the embedded engine.
class TsqlOnTables : public ::testing::Test {
 protected:
  // Creates a fresh database file in the temporary directory with the "suite" tables, then opens a
  // connection to it. Both are given clock_, so server time inside SQL reads the manual clock.
  void SetUp() override {
    path_ = dir_.File("t.db");
    ASSERT_TRUE(CreateEmbeddedDatabase(path_, {"suite"}, clock_).ok());
    conn_ = MakeSqliteConnection(path_, clock_);
    ASSERT_TRUE(conn_->Open().ok());
  }
  // Uses EXPECT rather than ASSERT because gtest's fatal assertions cannot be used in a function
  // that returns a value; on failure, an empty RowSet is returned.
  RowSet Q(const std::string& sql) {
    RowSet rs;
    Status s = conn_->Query(sql, &rs);
    EXPECT_TRUE(s.ok()) << s.message() << "\n" << sql;
    return rs;
  }
  // A failed ASSERT here returns only from this helper, not from the calling test, so the test
  // carries on after a failed statement.
  void X(const std::string& sql) {
    Status s = conn_->Execute(sql);
    ASSERT_TRUE(s.ok()) << s.message() << "\n" << sql;
  }
  // Lists every tax code in insertion order, each followed by a space; an empty table gives "".
  std::string Codes() {
    std::string r;
    for (const auto& row : Q("SELECT [TaxCode] FROM SYSTAX ORDER BY [RecID]").rows) r += row[0].AsText() + " ";
    return r;
  }
  test::TempDir dir_;
  // Starts at kNow, so the fixture's server-time queries give the same text as the Translate
  // cases.
  ManualClock clock_{kNow};
  std::string path_;
  std::unique_ptr<Connection> conn_;
};

// What SQL Server gives for each expression, on the row S / 'Standard' / 15.
TEST_F(TsqlOnTables, ExpressionsGiveSqlServersValues) {
  // The only row; every expression below is evaluated on it.
  X("INSERT INTO SYSTAX ([TaxCode], [Description], [TaxRate]) VALUES ('S', 'Standard', 15)");
  enum Kind { kText, kNumber, kNull };
  struct Case {
    const char* expr;
    Kind kind;
    const char* value;
  } cases[] = {
      // + concatenates texts, adds numbers (a quoted number too), and is NULL
      // with a NULL side.
      {"[TaxCode] + ' ' + [Description]", kText, "S Standard"},
      {"'1' + '2'", kText, "12"},
      {"1 + '2'", kNumber, "3"},
      {"[TaxRate] + '-150'", kNumber, "-135"},
      {"'-150' + [TaxRate]", kNumber, "-135"},
      {"[TaxRate] + [TaxRate] - '5' + 1", kNumber, "26"},
      {"[TaxRate] * 2 + [TaxRate] / 3", kNumber, "35"},
      {"[TaxCode] + NULL", kNull, ""},
      {"NULLIF([TaxCode], 'S') + 'x'", kNull, ""},
      {"ISNULL(NULLIF([TaxCode], 'S'), 'none') + '!'", kText, "none!"},
      {"'[' + CASE WHEN [TaxRate] > 10 THEN 'high' ELSE 'low' END + ']'", kText, "[high]"},
      {"UPPER([Description]) + LOWER([TaxCode])", kText, "STANDARDs"},
      {"'Rate ' + CAST([TaxRate] AS VARCHAR(10)) + '%'", kText, "Rate 15%"},
      {"CAST([TaxRate] * 123456.7 AS VARCHAR)", kText, "1.85185e+006"},
      {"CAST('abcdef' AS VARCHAR(3))", kText, "abc"},
      // ROUND: half away from zero, places left of the point, cutting.
      {"ROUND(1234.5, -2)", kNumber, "1200"},
      {"ROUND(1250, -2)", kNumber, "1300"},
      {"ROUND(-1250, -2)", kNumber, "-1300"},
      {"ROUND(748.58, -4)", kNumber, "0"},
      {"ROUND(2.5, 0)", kNumber, "3"},
      {"ROUND(-2.5, 0)", kNumber, "-3"},
      {"ROUND(2.675, 2)", kNumber, "2.68"},
      {"ROUND(-0.004, 2)", kNumber, "0"},
      {"ROUND([TaxRate] / 7, 3)", kNumber, "2.143"},
      {"ROUND(2.679, 2, 1)", kNumber, "2.67"},
      {"ROUND(-2.679, 2, 1)", kNumber, "-2.67"},
      {"ROUND(0.29, 2, 1)", kNumber, "0.29"},
      {"ROUND(1299, -2, 1)", kNumber, "1200"},
      {"CAST(2.345 AS DECIMAL(10,2))", kNumber, "2.35"},
  };
  for (const auto& c : cases) {
    // The lowercase 's' in the filter matches the stored 'S' only because text keys compare
    // without regard to case.
    const RowSet rs = Q(std::string("SELECT ") + c.expr + " AS V FROM SYSTAX WHERE [TaxCode] = 's'");
    ASSERT_EQ(rs.size(), 1u) << c.expr;
    const Value& v = rs.rows[0][0];
    // NULL is checked first; any value that is not NULL and not text, integer or real, counts as a
    // number. For example, 1 + '2' must come back as the number 3, not the text "12".
    const Kind got = v.IsNull() ? kNull : v.kind == Value::Kind::kText ? kText : kNumber;
    EXPECT_EQ(got, c.kind) << c.expr << " gave " << v.AsText();
    EXPECT_EQ(v.AsText(), c.value) << c.expr;
  }
}

// TOP limits only the SELECT it belongs to. Case one gives 1 tax code plus 2 branches, so 3 rows;
// case two gives 2 branches plus 2 tax codes, so 4; case three gives the outer TOP 2 over the
// inner 3, so 2.
TEST_F(TsqlOnTables, TopLimitsOnlyItsOwnSelect) {
  X("INSERT INTO SYSTAX ([TaxCode]) VALUES ('A'); INSERT INTO SYSTAX ([TaxCode]) VALUES ('B'); "
    "INSERT INTO SYSTAX ([TaxCode]) VALUES ('C'); INSERT INTO SysBranch ([CO], [Branch]) VALUES ('01', 'X'); "
    "INSERT INTO SysBranch ([CO], [Branch]) VALUES ('01', 'Y')");
  struct Case {
    const char* sql;
    size_t rows;
  } cases[] = {
      {"SELECT TOP(1) [TaxCode] FROM SYSTAX UNION ALL SELECT [Branch] FROM SysBranch", 3},
      {"SELECT [Branch] FROM SysBranch UNION ALL SELECT TOP 2 [TaxCode] FROM SYSTAX ORDER BY 1", 4},
      {"SELECT TOP 2 [TaxCode] FROM SYSTAX WHERE [TaxCode] IN (SELECT TOP 3 [TaxCode] FROM SYSTAX) ORDER BY 1", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Q(c.sql).size(), c.rows) << c.sql;
}

// First run: no 'S' exists, so the ELSE block adds S and Else, and the trailing block counts the 2
// rows present before its own insert, adding After2. Second run: S exists, so its rate rises from
// 1 to 2 and Then becomes the fourth row, so the trailing block adds After4.
TEST_F(TsqlOnTables, IfExistsRunsEveryStatementOfItsBranch) {
  const std::string script =
      "IF EXISTS (SELECT 1 FROM SYSTAX WITH (NOLOCK) WHERE [TaxCode] = 'S') BEGIN "
      "  UPDATE SYSTAX SET [TaxRate] = [TaxRate] + 1 WHERE [TaxCode] = 'S'; "
      "  INSERT INTO SYSTAX ([TaxCode]) VALUES ('Then'); "
      "END ELSE BEGIN "
      "  INSERT INTO SYSTAX ([TaxCode], [TaxRate]) VALUES ('S', 1); "
      "  INSERT INTO SYSTAX ([TaxCode]) VALUES ('Else'); "
      "END "
      "BEGIN INSERT INTO SYSTAX ([TaxCode]) VALUES ('After' + CAST((SELECT COUNT(*) FROM SYSTAX) AS VARCHAR(5))); END";
  X(script);
  EXPECT_EQ(Codes(), "S Else After2 ");
  X(script);
  EXPECT_EQ(Codes(), "S Else After2 Then After4 ");
  EXPECT_EQ(Q("SELECT [TaxRate] FROM SYSTAX WHERE [TaxCode] = 'S'").rows[0][0].AsInt(), 2);
}

// Each script begins with a valid INSERT and ends with a refused statement. The empty table
// afterwards shows that the whole text is translated before any of it runs.
TEST_F(TsqlOnTables, RefusedStatementStopsTheTextBeforeAnythingRuns) {
  const char* scripts[] = {
      "INSERT INTO SYSTAX ([TaxCode]) VALUES ('A'); SELECT CHARINDEX('A', [TaxCode]) FROM SYSTAX",
      "INSERT INTO SYSTAX ([TaxCode]) VALUES ('A'); IF EXISTS (SELECT 1 FROM SYSTAX) BEGIN DECLARE @n int END",
  };
  for (const char* script : scripts) {
    const Status s = conn_->Execute(script);
    ASSERT_FALSE(s.ok()) << script;
    // rfind with position 0 checks that the message starts with the refusal prefix.
    EXPECT_EQ(s.message().rfind("Unsupported T-SQL: ", 0), 0u) << s.message();
    EXPECT_EQ(Codes(), "") << script;
  }
}

// The first run finds no row and inserts the value A. A second row with the same CO and ParamNo
// but another Branch is then added, and the next run's update must change both matching rows to B,
// not just one.
TEST_F(TsqlOnTables, IfExistsUpdatesEveryMatchOrInserts) {
  const std::string upsert =
      "IF EXISTS ( SELECT [RecID] FROM SYSParameter WITH (NOLOCK) WHERE [CO] = '01' AND [ParamNo] = '1' ) "
      "UPDATE SYSParameter SET [ParamValue] = 'B' WHERE [CO] = '01' AND [ParamNo] = '1' "
      "ELSE INSERT INTO SYSParameter ([CO], [Branch], [ModCode], [ParamNo], [ParamValue]) "
      "VALUES ('01', '', '', '1', 'A')";
  X(upsert);
  EXPECT_EQ(Q("SELECT ParamValue FROM SYSParameter").rows[0][0].AsText(), "A");
  X("INSERT INTO SYSParameter ([CO], [Branch], [ModCode], [ParamNo], [ParamValue]) VALUES ('01', 'X', '', '1', 'A')");
  X(upsert);
  const RowSet rs = Q("SELECT ParamValue FROM SYSParameter ORDER BY RecID");
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs.rows[0][0].AsText(), "B");
  EXPECT_EQ(rs.rows[1][0].AsText(), "B");
}

// AP holds quoted numbers 1 to 5. As numbers, > '2' and < '10' keep 3, 4 and 5, while as texts
// '10' would sort before '2'. ORDER BY DESC with TOP(2) then gives 5 and 4, and [co] = 'CO1'
// matches the stored 'co1'.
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
  // The quoted 15.5 was stored as a number, so doubling it gives exactly 31.
  EXPECT_DOUBLE_EQ(Q("SELECT TaxRate * 2 AS R FROM SYSTAX WHERE TaxCode = 's'").rows[0][0].AsFloat(), 31.0);
  // A case-only different key collides like on SQL Server.
  X("INSERT INTO SysBranch ([CO], [Branch]) VALUES ('ab', 'x')");
  // 'AB' / 'X' differs from the stored 'ab' / 'x' only in case, and must be refused as a duplicate
  // key.
  EXPECT_FALSE(conn_->Execute("INSERT INTO SysBranch ([CO], [Branch]) VALUES ('AB', 'X')").ok());
}

// The stored text holds a quote, a ';', a comment marker and the words END and BEGIN. It is quoted
// with QuotedStr, and the statement ends in " ;\r\n", so splitting must not cut inside the
// literal.
TEST_F(TsqlOnTables, HostileTextIsStoredVerbatim) {
  const std::string hostile = "O'Brien; DROP TABLE SysBranch -- END; BEGIN";
  X("INSERT INTO SysBranch ([CO], [Branch], [BrName]) VALUES ('01', '1', " + QuotedStr(hostile) + ") ;\r\n");
  const RowSet rs = Q("SELECT BrName FROM SysBranch WHERE CO = '01'");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs.rows[0][0].AsText(), hostile);
}

TEST_F(TsqlOnTables, TooLongTextIsRefusedLikeSqlServer) {
  // The 40-character branch is longer than the column's declared length. The length CHECK made
  // when the table was created refuses it with a message containing SQL Server's wording.
  Status s = conn_->Execute("INSERT INTO SysBranch ([CO], [Branch]) VALUES ('01', '" + std::string(40, 'x') + "')");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("String or binary data would be truncated"), std::string::npos) << s.message();
}

// The RecIDs for A and B are 1 and 2. After B is deleted, C gets 3 rather than reusing 2.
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

// The alias SDate is looked up as SDATE. The value is the manual clock's reading in year/month/day
// order, with the time cut to its first 8 characters.
TEST_F(TsqlOnTables, ServerDateAndTimeComeFromTheServerClock) {
  RowSet rs = Q("select current_timestamp as SDate");
  EXPECT_EQ(rs.rows[0][rs.Find("SDATE")].AsText(), "2024/02/28 09:05:07");
  rs = Q("SELECT CAST(CONVERT (time, SYSDATETIME()) as VARCHAR(8)) as STime");
  EXPECT_EQ(rs.rows[0][0].AsText(), "09:05:07");
}

}  // namespace
}  // namespace bs
