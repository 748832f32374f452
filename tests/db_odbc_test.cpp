// The ODBC engine, run against the SQLite ODBC driver on a scratch database
// file: the same T-SQL the program sends to SQL Server, through ODBC calls.
#include "db/odbc_connection.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/sqlite_connection.h"
#include "db/text.h"
#include "platform/clock.h"
#include "support/test_support.h"

namespace bs {
namespace {

// The connector name for every connection in this file; SetUp also requires this driver to be
// registered, so each fixture test fails, rather than skips, when it is absent.
constexpr const char* kDriver = test::kSqliteOdbcDriver;

// ---- connection strings ---------------------------------------------------

struct ConnStringCase {
  // Streamed after a failing comparison so the failure names the case.
  const char* label;
  DbSettings settings;
  // For SQLite cases this leaves out the trailing LoadExt attribute, which the loop appends
  // because the extension path is only known at run time.
  std::string expected;
};

// Database "Branch" and user "bs" are fixed here, so the server cases differ only in connector,
// host, password and encryption.
DbSettings Server(std::string connector, std::string host, std::string password, bool encrypt) {
  DbSettings s;
  s.connector = std::move(connector);
  s.host = std::move(host);
  s.database = "Branch";
  s.user = "bs";
  s.password = std::move(password);
  s.encrypt = encrypt;
  return s;
}

// No host or user; a relative database is resolved against base_dir, e.g. "data/branch.db" under
// "/srv/branch" becomes "/srv/branch/data/branch.db".
DbSettings Sqlite(std::string connector, std::string database, std::string base_dir) {
  DbSettings s;
  s.connector = std::move(connector);
  s.database = std::move(database);
  s.base_dir = std::move(base_dir);
  return s;
}

// The cases fix these rules. An empty connector means FreeTDS. FreeTDS splits "host,port" into
// Server and Port, with 1433 as the default. The vendor driver keeps "host,port" inside Server. A
// named instance ("host\\name") gets no Port. A value holding ';' or a brace is wrapped in braces
// with each '}' doubled, so "p;w}d" becomes "{p;w}}d}".
TEST(OdbcConnectionString, BuildsTheDriverForm) {
  const std::string kVendor = "ODBC Driver 18 for SQL Server";
  const std::vector<ConnStringCase> cases = {
      {"empty connector is FreeTDS", Server("", "db01", "pw", false),
       "DRIVER={FreeTDS};Server=db01;Port=1433;Database=Branch;UID=bs;PWD=pw;TDS_Version=7.4;ClientCharset=UTF-8;"},
      {"FreeTDS encrypted", Server("FreeTDS", "db01", "pw", true),
       "DRIVER={FreeTDS};Server=db01;Port=1433;Database=Branch;UID=bs;PWD=pw;TDS_Version=7.4;ClientCharset=UTF-8;"
       "Encryption=require;"},
      {"FreeTDS host with its own port", Server("FreeTDS", "db01,1500", "pw", false),
       "DRIVER={FreeTDS};Server=db01;Port=1500;Database=Branch;UID=bs;PWD=pw;TDS_Version=7.4;ClientCharset=UTF-8;"},
      {"password that tries to add attributes", Server("", "db01", "p;w}d", false),
       "DRIVER={FreeTDS};Server=db01;Port=1433;Database=Branch;UID=bs;PWD={p;w}}d};TDS_Version=7.4;"
       "ClientCharset=UTF-8;"},
      {"password with an opening brace", Server("", "db01", "{x", false),
       "DRIVER={FreeTDS};Server=db01;Port=1433;Database=Branch;UID=bs;PWD={{x};TDS_Version=7.4;ClientCharset=UTF-8;"},
      {"vendor driver encrypted", Server(kVendor, "db01", "pw", true),
       "DRIVER={ODBC Driver 18 for SQL Server};Server=db01,1433;Database=Branch;UID=bs;PWD=pw;Encrypt=yes;"
       "TrustServerCertificate=no;"},
      {"vendor driver plain", Server(kVendor, "db01,1500", "pw", false),
       "DRIVER={ODBC Driver 18 for SQL Server};Server=db01,1500;Database=Branch;UID=bs;PWD=pw;Encrypt=no;"},
      {"named instance keeps the browser's port", Server("FreeTDS", "db01\\BRANCH", "pw", false),
       "DRIVER={FreeTDS};Server=db01\\BRANCH;Database=Branch;UID=bs;PWD=pw;TDS_Version=7.4;ClientCharset=UTF-8;"},
      {"SQLite relative file", Sqlite("SQLite3", "data/branch.db", "/srv/branch"),
       "DRIVER={SQLite3};Database=/srv/branch/data/branch.db;Timeout=15000;SyncPragma=FULL;NoCreat=1;"},
      {"SQLite absolute file, odd case, braced path", Sqlite("sqlite3", "/tmp/a;b/branch.db", "/srv/branch"),
       "DRIVER={sqlite3};Database={/tmp/a;b/branch.db};Timeout=15000;SyncPragma=FULL;NoCreat=1;"},
  };
  // A SQLite file gets the embedded engine's NOCASE, built beside the tests.
  ASSERT_FALSE(SqliteNoCaseExtension().empty());
  // Both spellings are searched because the "sqlite3" case has only the lower-case form; only
  // these expectations get the LoadExt tail.
  for (const auto& c : cases) {
    const bool sqlite = c.expected.find("SQLite") != std::string::npos || c.expected.find("sqlite") != std::string::npos;
    EXPECT_EQ(BuildOdbcConnectionString(c.settings),
              c.expected + (sqlite ? "LoadExt=" + SqliteNoCaseExtension() + ";" : std::string()))
        << c.label;
  }
}

// ---- against the SQLite ODBC driver ----------------------------------------

class Recorder : public StatementRecorder {
 public:
  // Only the statement text is kept; the tag and bound values are dropped, so the test sees what
  // was sent after translation.
  void Record(std::string_view, std::string_view sql, const std::vector<Param>&) override { sent.emplace_back(sql); }
  std::vector<std::string> sent;
};

// T-SQL with IDENTITY and varchar(10); later tests rely on K holding at most ten characters and
// comparing without letter case.
constexpr char kCreateT[] =
    "CREATE TABLE [dbo].[T] ( [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY, [K] varchar(10) NOT NULL DEFAULT '', "
    "[N] float NOT NULL DEFAULT 0 );";

class OdbcSqliteTest : public ::testing::Test {
 protected:
  // The steps run in order: the driver check, a scratch folder, the file created before Open
  // (which would not create it), then the table.
  void SetUp() override {
    // The ODBC code path must be run for real: a missing driver is a failure.
    ASSERT_TRUE(test::OdbcDriverRegistered(kDriver)) << "the SQLite3 ODBC driver is not registered (libsqliteodbc)";
    // mkdtemp rewrites the X's in place, so pattern then holds the created folder's name.
    char pattern[] = "/tmp/bs_odbc_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(CreateSqliteDatabase(dir_ + "/branch.db").ok());  // connections never create one
    conn_ = MakeOdbcConnection(Sqlite(kDriver, "branch.db", dir_), clock_);
    Status s = conn_->Open();
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_TRUE(Exec(kCreateT));
  }
  // The connection is released first so its file is closed before the folder is removed.
  void TearDown() override {
    conn_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Failure is reported with the SQL here; the returned flag lets a caller also ASSERT on it.
  bool Exec(std::string_view sql, const std::vector<Param>& params = {}) {
    const Status s = conn_->Execute(sql, params);
    EXPECT_TRUE(s.ok()) << sql << ": " << s.message();
    return s.ok();
  }
  // On failure the error is reported and an empty RowSet is returned.
  RowSet Rows(std::string_view sql, const std::vector<Param>& params = {}) {
    RowSet rs;
    Status s = conn_->Query(sql, params, &rs);
    EXPECT_TRUE(s.ok()) << sql << ": " << s.message();
    return rs;
  }
  // -1 marks a query that returned no row, so it cannot be mistaken for an empty table.
  int64_t Count(std::string_view table) {
    RowSet rs = Rows("SELECT COUNT(*) FROM " + std::string(table));
    return rs.empty() ? -1 : rs.rows[0][0].AsInt();
  }

  // A fixed time handed to each connection, so the results do not depend on the wall clock.
  ManualClock clock_{LocalDateTime{2024, 3, 5, 14, 30, 0}};
  std::string dir_;
  std::unique_ptr<Connection> conn_;
};

// Translates() reports that this connection rewrites the program's T-SQL before passing it to the
// driver.
TEST_F(OdbcSqliteTest, OpensThroughTheDriverAndTranslates) {
  auto* odbc = dynamic_cast<OdbcConnection*>(conn_.get());
  ASSERT_NE(odbc, nullptr);
  EXPECT_TRUE(odbc->IsOpen());
  EXPECT_TRUE(odbc->Translates());
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/branch.db"));
}

TEST_F(OdbcSqliteTest, AMissingDatabaseIsNotCreated) {
  // As on the embedded engine: a wrong name must fail, not start an empty
  // branch database.
  auto missing = MakeOdbcConnection(Sqlite(kDriver, "missing.db", dir_), clock_);
  EXPECT_FALSE(missing->Open().ok());
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/missing.db"));
}

// The leading '[' is the driver's bracketed diagnostic prefix; a failed Open leaves the connection
// closed, and a later Execute fails instead of opening it.
TEST_F(OdbcSqliteTest, OpenInAMissingFolderFailsWithTheDriversMessage) {
  auto bad = MakeOdbcConnection(Sqlite(kDriver, "no/such/folder/branch.db", dir_), clock_);
  Status s = bad->Open();
  EXPECT_FALSE(s.ok());
  EXPECT_FALSE(bad->IsOpen());
  EXPECT_EQ(s.message().front(), '[') << s.message();
  EXPECT_FALSE(bad->Execute("SELECT 1").ok());
}

// Three statements in one text: the second breaks the primary key, so execution stops there. The
// first insert stays visible (count 1) until Rollback removes it (count 0).
TEST_F(OdbcSqliteTest, FailedStatementStopsTheTextAndRollbackLeavesNothing) {
  Exec("CREATE TABLE [dbo].[U] ( [Code] varchar(10) NOT NULL PRIMARY KEY )");
  ASSERT_TRUE(conn_->Begin().ok());
  EXPECT_TRUE(conn_->InTransaction());
  Status s = conn_->Execute(
      "INSERT INTO [dbo].[U] ([Code]) VALUES ('a'); INSERT INTO [dbo].[U] ([Code]) VALUES ('a'); "
      "INSERT INTO [dbo].[U] ([Code]) VALUES ('b')");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.message().front(), '[') << s.message();
  EXPECT_TRUE(ContainsNoCase(s.message(), "unique")) << s.message();
  EXPECT_EQ(Count("U"), 1);  // the third statement never ran
  ASSERT_TRUE(conn_->Rollback().ok());
  EXPECT_FALSE(conn_->InTransaction());
  EXPECT_EQ(Count("U"), 0);
}

TEST_F(OdbcSqliteTest, TransactionEndings) {
  struct Case {
    const char* label;
    // Closing with a transaction open must discard it, as the kept count of 0 for "close" shows.
    int ending;  // 0 commit, 1 rollback, 2 close
    int64_t kept;
  };
  const std::vector<Case> cases = {{"commit", 0, 1}, {"rollback", 1, 0}, {"close", 2, 0}};
  for (const auto& c : cases) {
    Exec("DELETE FROM T");
    ASSERT_TRUE(conn_->Begin().ok()) << c.label;
    // A second Begin is refused while the first transaction stays open.
    EXPECT_FALSE(conn_->Begin().ok()) << c.label << ": nested begin";
    Exec("INSERT INTO T (K) VALUES ('x')");
    if (c.ending == 0) {
      EXPECT_TRUE(conn_->Commit().ok()) << c.label;
    } else if (c.ending == 1) {
      EXPECT_TRUE(conn_->Rollback().ok()) << c.label;
    } else {
      conn_->Close();
    }
    EXPECT_FALSE(conn_->InTransaction()) << c.label;
    conn_->Close();
    // Close then Open also checks that autocommit is restored: the 'y' row survives a reopen
    // without a commit.
    conn_->Close();  // closing a closed connection does nothing
    ASSERT_TRUE(conn_->Open().ok()) << c.label;
    EXPECT_EQ(Count("T"), c.kept) << c.label;
    // Back in autocommit: a plain write stays without a commit.
    Exec("INSERT INTO T (K) VALUES ('y')");
    conn_->Close();
    ASSERT_TRUE(conn_->Open().ok());
    EXPECT_EQ(Count("T"), c.kept + 1) << c.label;
  }
  // With no transaction open, Commit fails but Rollback succeeds.
  EXPECT_FALSE(conn_->Commit().ok());
  EXPECT_TRUE(conn_->Rollback().ok());
}

// Parameter names match their markers without letter case ("k" binds :K, "STEP" binds :Step).
// Three runs on "abc" insert 2.5 and then add 2.5 twice, giving 7.5; "xyz" is inserted once with
// 1.
TEST_F(OdbcSqliteTest, IfExistsChoosesTheBranch) {
  const std::string upsert =
      "IF EXISTS (SELECT 1 FROM [dbo].[T] WITH (NOLOCK) WHERE [K] = :K) "
      "UPDATE [dbo].[T] SET [N] = [N] + :Step WHERE [K] = :K "
      "ELSE INSERT INTO [dbo].[T] ([K], [N]) VALUES (:K, :Step)";
  for (int i = 0; i < 3; ++i) Exec(upsert, {{"k", Value::Text("abc")}, {"STEP", Value::Float(2.5)}});
  Exec(upsert, {{"K", Value::Text("xyz")}, {"Step", Value::Int(1)}});
  RowSet rs = Rows("SELECT K, N FROM T ORDER BY K");
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs.rows[0][0].AsText(), "abc");
  EXPECT_DOUBLE_EQ(rs.rows[0][1].AsFloat(), 7.5);
  EXPECT_EQ(rs.rows[1][0].AsText(), "xyz");
  EXPECT_DOUBLE_EQ(rs.rows[1][1].AsFloat(), 1);

  // A marker left without a value fails the statement, and the message names the marker.
  Status missing = conn_->Execute(upsert, {{"K", Value::Text("abc")}});
  EXPECT_FALSE(missing.ok());
  EXPECT_TRUE(ContainsNoCase(missing.message(), ":Step")) << missing.message();
}

// TOP(2) with a table alias, NOLOCK and ORDER BY N DESC selects b (3) and c (2.25). b was inserted
// first, so its RecID is 1. Find locates "K" given "k", and the column kinds follow the declared
// types.
TEST_F(OdbcSqliteTest, TopWithNolockOrderBy) {
  Exec("INSERT INTO T (K, N) VALUES ('b', 3); INSERT INTO T (K, N) VALUES ('a', 1); "
       "INSERT INTO T (K, N) VALUES ('c', 2.25)");
  RowSet rs = Rows("SELECT TOP(2) RecID, K, N FROM [dbo].[T] t WITH (NOLOCK) ORDER BY N DESC");
  ASSERT_EQ(rs.size(), 2u);
  ASSERT_EQ(rs.columns.size(), 3u);
  EXPECT_EQ(rs.Find("k"), 1);
  EXPECT_EQ(rs.kinds, (std::vector<ColumnKind>{ColumnKind::kInteger, ColumnKind::kText, ColumnKind::kFloat}));
  EXPECT_EQ(rs.rows[0][0].kind, Value::Kind::kInt);
  EXPECT_EQ(rs.rows[0][0].i, 1);
  EXPECT_EQ(rs.rows[0][1].s, "b");
  EXPECT_EQ(rs.rows[1][1].s, "c");
  EXPECT_EQ(rs.rows[1][2].kind, Value::Kind::kFloat);
  EXPECT_DOUBLE_EQ(rs.rows[1][2].d, 2.25);
}

// The result comes from the last statement that yields rows: the first SELECT and the UPDATE are
// passed over, so the columns are K and N, with N already updated to 4.
TEST_F(OdbcSqliteTest, QueryReturnsTheLastResultWithRows) {
  Exec("INSERT INTO T (K) VALUES ('a')");
  RowSet rs = Rows("SELECT 1 AS First; UPDATE T SET N = 4; SELECT K, N FROM T");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs.columns, (std::vector<std::string>{"K", "N"}));
  EXPECT_DOUBLE_EQ(rs.rows[0][1].AsFloat(), 4);
}

TEST_F(OdbcSqliteTest, ValuesRoundTripThroughParameters) {
  Exec("CREATE TABLE [dbo].[B] ( [ID] int NOT NULL PRIMARY KEY, [Data] varbinary(max) NULL, [Note] text NULL )");
  std::string bytes;
  // i*7 % 256 is zero every 256 bytes, so embedded NULs check that blob length is not taken from a
  // terminator.
  for (int i = 0; i < 50000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));  // zeros included
  std::string text;
  for (int i = 0; i < 30000; ++i) text.push_back(static_cast<char>('a' + i % 26));
  struct Case {
    int id;
    Value data, note;
  };
  const std::vector<Case> cases = {
      {1, Value::Blob(bytes), Value::Text(text)},
      {2, Value::Blob(std::string("\0\xff\x01", 3)), Value::Text("")},
      {3, Value::Null(), Value::Null()},
  };
  for (const auto& c : cases) {
    // The values are listed in the reverse of the marker order, so binding must go by name, not by
    // position.
    Exec("INSERT INTO B (ID, Data, Note) VALUES (:ID, :Data, :Note)",
         {{"Note", c.note}, {"Data", c.data}, {"ID", Value::Int(c.id)}});
  }
  for (const auto& c : cases) {
    // typeof() is the file engine's own: the bytes must arrive as a blob, not as text.
    RowSet rs = Rows("SELECT Data, Note, typeof(Data) FROM B WHERE ID = :ID", {{"ID", Value::Int(c.id)}});
    ASSERT_EQ(rs.size(), 1u) << c.id;
    // The kind comes from the declared varbinary column, so it is blob even for the row whose Data
    // is NULL.
    EXPECT_EQ(rs.kinds[0], ColumnKind::kBlob);
    const Value& data = rs.rows[0][0];
    const Value& note = rs.rows[0][1];
    EXPECT_EQ(data.IsNull(), c.data.IsNull()) << c.id;
    EXPECT_EQ(note.IsNull(), c.note.IsNull()) << c.id;
    if (!c.data.IsNull()) {
      EXPECT_EQ(data.kind, Value::Kind::kBlob) << c.id;
      EXPECT_EQ(rs.rows[0][2].AsText(), "blob") << c.id;
      EXPECT_TRUE(data.s == c.data.s) << c.id << ": " << data.s.size() << " bytes back of " << c.data.s.size();
    }
    if (!c.note.IsNull()) {
      EXPECT_TRUE(note.s == c.note.s) << c.id << ": " << note.s.size() << " chars back";
    }
  }
}

// QuotedStr doubles each quote, so semicolons, comment marks, brackets and colon-prefixed words
// inside the literal stay data; Count("T") returning 0 rather than -1 shows the other table still
// answers.
TEST_F(OdbcSqliteTest, QuotedValuesStayData) {
  Exec("CREATE TABLE [dbo].[Q] ( [ID] int NOT NULL PRIMARY KEY, [V] varchar(100) NOT NULL )");
  const std::vector<std::string> values = {
      "O'Brien; DROP TABLE x --",
      "at 12:30 for :K and ::K",
      "[x] \"y\" /* z */ -- w",
  };
  for (size_t i = 0; i < values.size(); ++i) {
    // :K is bound but must only replace the marker outside the literal.
    Exec("INSERT INTO Q (ID, V) VALUES (:K, " + QuotedStr(values[i]) + ")",
         {{"K", Value::Int(static_cast<int64_t>(i))}});
  }
  RowSet rs = Rows("SELECT V FROM Q ORDER BY ID");
  ASSERT_EQ(rs.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(rs.rows[i][0].s, values[i]);
  EXPECT_EQ(Count("T"), 0);  // still there
}

// Equality ignores letter case for literals and for bound values alike; 'more than ten' has 13
// characters, and the varchar(10) width rejects it.
TEST_F(OdbcSqliteTest, VarcharComparesWithoutLetterCase) {
  Exec("INSERT INTO T (K) VALUES ('ABC')");
  EXPECT_EQ(Rows("SELECT RecID FROM T WHERE K = 'abc'").size(), 1u);
  EXPECT_EQ(Rows("SELECT RecID FROM T WHERE K = :K", {{"K", Value::Text("aBc")}}).size(), 1u);
  EXPECT_EQ(Rows("SELECT RecID FROM T WHERE K = 'abd'").size(), 0u);
  Status s = conn_->Execute("INSERT INTO T (K) VALUES ('more than ten')");
  EXPECT_FALSE(s.ok());
}

// Each statement of a text is recorded separately after translation. The insert keeps its :K
// marker, so recording happens before values are bound. The SELECT has TOP 1 turned into LIMIT 1
// and its NOLOCK hint removed.
TEST_F(OdbcSqliteTest, RecorderSeesEachTranslatedStatement) {
  Recorder rec;
  conn_->SetRecorder(&rec);
  Exec("INSERT INTO T (K) VALUES (:K); SELECT TOP 1 K FROM T WITH (NOLOCK)", {{"K", Value::Text("a")}});
  conn_->SetRecorder(nullptr);
  ASSERT_EQ(rec.sent.size(), 2u);
  EXPECT_EQ(rec.sent[0], "INSERT INTO T (K) VALUES (:K)");
  EXPECT_TRUE(ContainsNoCase(rec.sent[1], "LIMIT 1")) << rec.sent[1];
  EXPECT_FALSE(ContainsNoCase(rec.sent[1], "NOLOCK")) << rec.sent[1];
}

}  // namespace
}  // namespace bs
