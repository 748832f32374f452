#include "db/odbc_connection.h"

#ifdef _WIN32
#include <windows.h>  // the ODBC headers of Windows need its types first
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <filesystem>

#include "db/odbc_driver_hint.h"
#include "db/sqlite_connection.h"
#include "db/text.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace bs {
namespace {

// ---- connection string ---------------------------------------------------

// An attribute value as SQLDriverConnect reads it: braced, inner '}' doubled,
// whenever it holds something that could end or open an attribute.
std::string AttrValue(std::string_view v) {
  const bool plain = v.find_first_of(";{}") == std::string_view::npos &&
                     (v.empty() || (v.front() != ' ' && v.back() != ' '));
  if (plain) return std::string(v);
  std::string r = "{";
  for (char c : v) {
    r.push_back(c);
    if (c == '}') r.push_back('}');
  }
  r.push_back('}');
  return r;
}

std::string Attr(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + AttrValue(value) + ";";
}

}  // namespace

const std::string& SqliteNoCaseExtension() {
  static const std::string path = [] {
    const std::filesystem::path program(platform::ProgramPath());
    for (const std::filesystem::path& folder : {program.parent_path(), program.parent_path().parent_path()}) {
      const std::filesystem::path candidate = folder / "bs_nocase.so";
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::string();
  }();
  return path;
}

namespace {

std::string DriverAttr(std::string_view driver) {
  std::string r = "DRIVER={";
  for (char c : driver) {
    r.push_back(c);
    if (c == '}') r.push_back('}');
  }
  return r + "};";
}

// ---- diagnostics ---------------------------------------------------------

// SQL Server's own error numbers of failures of the moment: deadlock victim,
// lock time-out, log or filegroup full, database read-only, out of memory,
// database not available, and the hosted service's throttling and
// fail-over errors.
bool IsTransientServerError(SQLINTEGER native) {
  switch (native) {
    case 1205: case 1222: case 9002: case 1105: case 3906: case 701: case 802: case 8645: case 4060: case 233:
    case 10053: case 10054: case 10928: case 10929: case 40197: case 40501: case 40613: case 49918: case 49919:
    case 49920:
      return true;
    default:
      return false;
  }
}

// Whether one diagnostic record tells of a failure of the moment: a lost or
// failed link (SQLSTATE class 08), a time-out, a deadlock or serialization
// failure, or a transient error number of the server (for the SQLite
// driver the native code is SQLite's result code).
bool IsTransientRecord(const char* state, SQLINTEGER native, bool sqlite_driver) {
  const std::string_view st(state);
  if (st.substr(0, 2) == "08" || st == "HYT00" || st == "HYT01" || st == "40001" || st == "40003") return true;
  return sqlite_driver ? IsTransientSqliteCode(static_cast<int>(native)) : IsTransientServerError(native);
}

// Every diagnostic record of a handle, "[state] message", one per line, as a
// failure; transient when any record is.
Status Failure(SQLSMALLINT type, SQLHANDLE handle, bool sqlite_driver = false,
               std::string_view fallback = "ODBC call failed") {
  std::string out;
  bool transient = false;
  for (SQLSMALLINT rec = 1;; ++rec) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    std::string msg(512, '\0');
    SQLSMALLINT len = 0;
    SQLRETURN r = SQLGetDiagRec(type, handle, rec, state, &native, reinterpret_cast<SQLCHAR*>(msg.data()),
                                static_cast<SQLSMALLINT>(msg.size()), &len);
    if (r == SQL_SUCCESS_WITH_INFO && len >= static_cast<SQLSMALLINT>(msg.size())) {
      msg.assign(static_cast<size_t>(len) + 1, '\0');
      r = SQLGetDiagRec(type, handle, rec, state, &native, reinterpret_cast<SQLCHAR*>(msg.data()),
                        static_cast<SQLSMALLINT>(msg.size()), &len);
    }
    if (!SQL_SUCCEEDED(r)) break;
    msg.resize(std::min(static_cast<size_t>(len), msg.size()));
    if (!out.empty()) out += "\n";
    out.append("[").append(reinterpret_cast<char*>(state)).append("] ").append(msg);
    transient = transient || IsTransientRecord(reinterpret_cast<char*>(state), native, sqlite_driver);
  }
  if (out.empty()) out = std::string(fallback);
  return transient ? Status::Transient(std::move(out)) : Status::Error(std::move(out));
}

// A failure of a statement the driver ended at the query timeout (SQLSTATE
// HYT00), said as such: the setting and the seconds first, the driver's
// diagnostics after. It stays a failure of the moment.
Status WithQueryTimeout(const Status& s, int timeout_s) {
  const std::string& m = s.message();
  if (s.ok() || timeout_s <= 0 || (m.rfind("[HYT00]", 0) != 0 && m.find("\n[HYT00]") == std::string::npos)) return s;
  return Status::Transient(QueryTimeoutMessage(timeout_s, m));
}

// ---- statements ----------------------------------------------------------

class Statement {
 public:
  explicit Statement(SQLHDBC dbc) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h_))) h_ = SQL_NULL_HSTMT;
  }
  ~Statement() {
    if (h_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  SQLHSTMT get() const { return h_; }

 private:
  SQLHSTMT h_ = SQL_NULL_HSTMT;
};

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Replaces each ":Name" outside quoted literals, bracketed or double-quoted
// names and comments by '?', collecting the values in order of appearance.
// A NULL value is written as the literal NULL instead: a bound NULL carries
// the type it is bound with, and SQL Server converts no character type into
// varbinary (a picture without data), while the literal goes into any column.
Status ToPositional(std::string_view sql, const std::vector<Param>& params, std::string* out,
                    std::vector<const Value*>* values) {
  out->clear();
  values->clear();
  const size_t n = sql.size();
  size_t i = 0;
  while (i < n) {
    const char c = sql[i];
    size_t end = i + 1;
    if (c == '\'' || c == '"' || c == '[') {
      const char close = c == '[' ? ']' : c;
      while (end < n && !(sql[end] == close && !(end + 1 < n && sql[end + 1] == close))) {
        end += sql[end] == close ? 2 : 1;  // a doubled closer is part of the text
      }
      end = std::min(end + 1, n);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      end = std::min(sql.find('\n', i), n);
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const size_t close = sql.find("*/", i + 2);
      end = close == std::string_view::npos ? n : close + 2;
    } else if (c == ':' && i + 1 < n && IsNameStart(sql[i + 1]) && (i == 0 || sql[i - 1] != ':')) {
      while (end < n && IsNameChar(sql[end])) ++end;
      const std::string_view name = sql.substr(i + 1, end - i - 1);
      auto it = std::find_if(params.begin(), params.end(), [&](const Param& p) { return EqualsNoCase(p.name, name); });
      if (it == params.end()) return Status::Error("No value for parameter :" + std::string(name));
      if (it->value.IsNull()) {
        out->append("NULL");
      } else {
        values->push_back(&it->value);
        out->push_back('?');
      }
      i = end;
      continue;
    }
    out->append(sql.substr(i, end - i));
    i = end;
  }
  return Status::OK();
}

// Binds the values to the markers; `ind` must stay in place until execution.
SQLRETURN BindAll(SQLHSTMT st, const std::vector<const Value*>& values, std::vector<SQLLEN>* ind) {
  ind->assign(values.size(), 0);
  for (size_t k = 0; k < values.size(); ++k) {
    const Value& v = *values[k];
    const auto no = static_cast<SQLUSMALLINT>(k + 1);
    SQLLEN* len = &(*ind)[k];
    const auto size = static_cast<SQLULEN>(std::max<size_t>(v.s.size(), 1));
    auto* bytes = const_cast<char*>(v.s.data());
    SQLRETURN r = SQL_SUCCESS;
    switch (v.kind) {
      case Value::Kind::kNull:
        *len = SQL_NULL_DATA;
        r = SQLBindParameter(st, no, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, len);
        break;
      case Value::Kind::kInt:
        r = SQLBindParameter(st, no, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, const_cast<int64_t*>(&v.i), 0,
                             len);
        break;
      case Value::Kind::kFloat:
        r = SQLBindParameter(st, no, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, const_cast<double*>(&v.d), 0,
                             len);
        break;
      case Value::Kind::kText:
        *len = static_cast<SQLLEN>(v.s.size());
        r = SQLBindParameter(st, no, SQL_PARAM_INPUT, SQL_C_CHAR, v.s.size() > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR,
                             size, 0, bytes, *len, len);
        break;
      case Value::Kind::kBlob:
        *len = static_cast<SQLLEN>(v.s.size());
        r = SQLBindParameter(st, no, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, size, 0, bytes, *len, len);
        break;
    }
    if (!SQL_SUCCEEDED(r)) return r;
  }
  return SQL_SUCCESS;
}

ColumnKind KindOfSqlType(SQLSMALLINT t) {
  switch (t) {
    case SQL_BIT: case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT:
      return ColumnKind::kInteger;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_DECIMAL: case SQL_NUMERIC:
      return ColumnKind::kFloat;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
      return ColumnKind::kBlob;
    case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TYPE_TIMESTAMP: case SQL_DATE: case SQL_TIME: case SQL_TIMESTAMP:
    case -154:  // SQL Server's time(n)
    case -155:  // SQL Server's datetimeoffset
      return ColumnKind::kDateTime;
    default:
      return ColumnKind::kText;
  }
}

// Reads one column of the current row, long values piece by piece.
SQLRETURN GetValue(SQLHSTMT st, SQLUSMALLINT col, ColumnKind kind, Value* out) {
  SQLLEN ind = 0;
  SQLRETURN r;
  if (kind == ColumnKind::kInteger) {
    SQLBIGINT v = 0;
    r = SQLGetData(st, col, SQL_C_SBIGINT, &v, 0, &ind);
    *out = ind == SQL_NULL_DATA ? Value::Null() : Value::Int(v);
    return r;
  }
  if (kind == ColumnKind::kFloat) {
    double v = 0;
    r = SQLGetData(st, col, SQL_C_DOUBLE, &v, 0, &ind);
    *out = ind == SQL_NULL_DATA ? Value::Null() : Value::Float(v);
    return r;
  }
  const bool binary = kind == ColumnKind::kBlob;
  // A text piece ends with a terminating zero that is not part of the data.
  const SQLLEN room = binary ? 0 : 1;
  char buf[8192];
  std::string data;
  for (;;) {
    r = SQLGetData(st, col, binary ? SQL_C_BINARY : SQL_C_CHAR, buf, sizeof buf, &ind);
    if (r == SQL_NO_DATA) break;  // every piece has been read
    if (!SQL_SUCCEEDED(r)) return r;
    if (ind == SQL_NULL_DATA) {
      *out = Value::Null();
      return SQL_SUCCESS;
    }
    const SQLLEN full = static_cast<SQLLEN>(sizeof buf) - room;
    const bool truncated = ind == SQL_NO_TOTAL || ind > full;
    data.append(buf, static_cast<size_t>(truncated ? full : ind));
    if (!truncated) break;
  }
  *out = binary ? Value::Blob(std::move(data)) : Value::Text(std::move(data));
  return SQL_SUCCESS;
}

Status FetchAll(SQLHSTMT st, SQLSMALLINT ncol, bool sqlite_driver, RowSet* out) {
  out->clear();
  for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(ncol); ++c) {
    SQLCHAR name[256] = {};
    SQLSMALLINT name_len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(SQLDescribeCol(st, c, name, sizeof name, &name_len, &type, &size, &digits, &nullable))) {
      return Failure(SQL_HANDLE_STMT, st, sqlite_driver);
    }
    out->columns.emplace_back(reinterpret_cast<char*>(name));
    out->kinds.push_back(KindOfSqlType(type));
  }
  SQLRETURN r;
  while (SQL_SUCCEEDED(r = SQLFetch(st))) {
    std::vector<Value> row(static_cast<size_t>(ncol));
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(ncol); ++c) {
      if (!SQL_SUCCEEDED(GetValue(st, c, out->kinds[c - 1], &row[c - 1]))) {
        return Failure(SQL_HANDLE_STMT, st, sqlite_driver);
      }
    }
    out->rows.push_back(std::move(row));
  }
  if (r != SQL_NO_DATA) return Failure(SQL_HANDLE_STMT, st, sqlite_driver);
  return Status::OK();
}

}  // namespace

// ---- connection string ---------------------------------------------------

std::string BuildOdbcConnectionString(const DbSettings& s) {
  std::string driver = Trim(s.connector);
  if (driver.empty()) driver = "FreeTDS";
  if (ContainsNoCase(driver, "SQLite")) {
    // As the embedded engine: every commit on disk before it returns
    // (the driver's own default syncs less), never a new empty file for a
    // database that is not there,
    // and NOCASE as the embedded engine compares.
    const std::string& nocase = SqliteNoCaseExtension();
    return DriverAttr(driver) + Attr("Database", ResolvePath(s.base_dir, s.database)) +
           Attr("Timeout", std::to_string(s.lock_wait_ms)) + "SyncPragma=FULL;NoCreat=1;" +
           (nocase.empty() ? std::string() : Attr("LoadExt", nocase));
  }

  const bool freetds = ContainsNoCase(driver, "FreeTDS");
  // The host may carry its own port ("host,port") or name an instance
  // ("host\instance", port found by the server browser); else 1433.
  std::string host = Trim(s.host), port;
  if (const size_t comma = host.rfind(','); comma != std::string::npos) {
    port = Trim(host.substr(comma + 1));
    host = Trim(host.substr(0, comma));
  } else if (host.find('\\') == std::string::npos) {
    port = "1433";
  }

  std::string cs = DriverAttr(driver);
  if (freetds) {
    // FreeTDS takes the port as an attribute of its own.
    cs += Attr("Server", host);
    if (!port.empty()) cs += Attr("Port", port);
  } else {
    cs += Attr("Server", port.empty() ? host : host + "," + port);
  }
  cs += Attr("Database", s.database) + Attr("UID", s.user) + Attr("PWD", s.password);
  if (freetds) {
    cs += "TDS_Version=7.4;ClientCharset=UTF-8;";
    if (s.encrypt) cs += "Encryption=require;";
  } else {
    // Newer vendor drivers encrypt by default; say what the settings ask for.
    cs += s.encrypt ? "Encrypt=yes;TrustServerCertificate=no;" : "Encrypt=no;";
  }
  return cs;
}

// ---- connection ----------------------------------------------------------

struct OdbcConnection::Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;

  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    if (connected) SQLDisconnect(dbc);
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

OdbcConnection::OdbcConnection(DbSettings settings, const Clock& server_clock)
    : settings_(std::move(settings)), clock_(server_clock) {}

OdbcConnection::~OdbcConnection() { Close(); }

Status OdbcConnection::Open() {
  Close();
  auto h = std::make_unique<Handles>();
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h->env))) {
    h->env = SQL_NULL_HENV;
    return Status::Error("Cannot allocate an ODBC environment");
  }
  SQLSetEnvAttr(h->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h->env, &h->dbc))) {
    h->dbc = SQL_NULL_HDBC;
    return Failure(SQL_HANDLE_ENV, h->env, false, "Cannot allocate an ODBC connection");
  }
  SQLSetConnectAttr(h->dbc, SQL_ATTR_LOGIN_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(settings_.login_timeout_s)), 0);

  std::string cs = BuildOdbcConnectionString(settings_);
  const bool sqlite_driver = ContainsNoCase(settings_.connector, "SQLite");
  SQLCHAR completed[1024];
  SQLSMALLINT completed_len = 0;
  const SQLRETURN r = SQLDriverConnect(h->dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()),
                                       static_cast<SQLSMALLINT>(cs.size()), completed, sizeof completed,
                                       &completed_len, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(r)) {
    // A driver that is not there is named, with what installs it.
    return WithMissingDriverHint(Failure(SQL_HANDLE_DBC, h->dbc, sqlite_driver, "Cannot connect"), settings_.connector);
  }
  h->connected = true;

  SQLCHAR dbms[256] = {};
  SQLSMALLINT dbms_len = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(h->dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &dbms_len))) {
    return Failure(SQL_HANDLE_DBC, h->dbc, sqlite_driver);
  }
  translate_ = ContainsNoCase(reinterpret_cast<char*>(dbms), "SQLite");
  h_ = std::move(h);
  in_tx_ = false;
  return Status::OK();
}

void OdbcConnection::Close() {
  if (!h_) return;
  // Closing ends the transaction whether or not the rollback got through.
  if (in_tx_) static_cast<void>(EndTransaction(false));
  in_tx_ = false;
  h_.reset();
}

bool OdbcConnection::IsOpen() const { return h_ != nullptr; }

Status OdbcConnection::Run(std::string_view sql, const std::vector<Param>& params, RowSet* out) {
  if (translate_) return tsql::RunScript(sql, clock_.Now(), params, *this, out, &translations_);
  // SQL Server runs the whole text as one batch.
  return Send(sql, params, out);
}

Status OdbcConnection::Step(const std::string& sql, const std::vector<Param>& params,
                            const std::vector<std::string>& literals, RowSet* rows) {
  return literals.empty() ? Send(sql, params, rows) : Send(sql, WithLiterals(params, literals), rows);
}

Status OdbcConnection::Send(std::string_view sql, const std::vector<Param>& params, RowSet* out) {
  std::string text;
  std::vector<const Value*> values;
  if (Status s = ToPositional(sql, params, &text, &values); !s.ok()) return s;
  Recorded(sql, params);

  Statement st(h_->dbc);
  if (st.get() == SQL_NULL_HSTMT) return Failure(SQL_HANDLE_DBC, h_->dbc, translate_);
  // The driver ends a statement that runs longer (a driver that keeps no
  // such limit, as the SQLite driver, takes the setting and ignores it).
  if (settings_.query_timeout_s > 0) {
    SQLSetStmtAttr(st.get(), SQL_ATTR_QUERY_TIMEOUT,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(settings_.query_timeout_s)), 0);
  }
  std::vector<SQLLEN> ind;
  if (!SQL_SUCCEEDED(BindAll(st.get(), values, &ind))) return Failure(SQL_HANDLE_STMT, st.get(), translate_);

  SQLRETURN r = SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  last_changes_ = 0;
  if (SQL_SUCCEEDED(r)) {
    SQLLEN changed = 0;
    if (SQL_SUCCEEDED(SQLRowCount(st.get(), &changed)) && changed > 0) last_changes_ = changed;
  }
  // Each statement of the batch leaves one result; the first error ends it.
  const int timeout_s = settings_.query_timeout_s;
  for (;;) {
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO && r != SQL_NO_DATA) {
      return WithQueryTimeout(Failure(SQL_HANDLE_STMT, st.get(), translate_), timeout_s);
    }
    SQLSMALLINT ncol = 0;
    if (r != SQL_NO_DATA && !SQL_SUCCEEDED(SQLNumResultCols(st.get(), &ncol))) {
      return WithQueryTimeout(Failure(SQL_HANDLE_STMT, st.get(), translate_), timeout_s);
    }
    if (ncol > 0 && out != nullptr) {
      if (Status s = FetchAll(st.get(), ncol, translate_, out); !s.ok()) return WithQueryTimeout(s, timeout_s);
    }
    r = SQLMoreResults(st.get());
    if (r == SQL_NO_DATA) return Status::OK();
  }
}

// SQL Server's transactions are the server's own statements, sent with the
// connection in autocommit mode: no driver's habit (the vendor's driver
// turns autocommit off into SET IMPLICIT_TRANSACTIONS ON, in which a BEGIN
// TRANSACTION nests a second transaction) decides when one begins or ends.
// A commit reports the count of open transactions before and after it, so
// a transaction the server already ended (a severe error) or one left open
// is a failed commit, never a silent one.
namespace {
constexpr const char* kSqlServerBegin = "BEGIN TRANSACTION";
constexpr const char* kSqlServerCommit =
    "DECLARE @open int = @@TRANCOUNT; IF @open > 0 COMMIT TRANSACTION; SELECT @open AS [Before], @@TRANCOUNT AS [After]";
constexpr const char* kSqlServerRollback = "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION";
}  // namespace

std::vector<std::string> SqlServerTransactionStatements() {
  return {kSqlServerBegin, "SAVE TRANSACTION bs_sp1", "ROLLBACK TRANSACTION bs_sp1", kSqlServerCommit,
          kSqlServerRollback};
}

Status OdbcConnection::DoBegin() {
  if (in_tx_) return Status::Error("A transaction is already open");
  if (!translate_) {
    if (Status s = Send(kSqlServerBegin, {}, nullptr); !s.ok()) return s;
    in_tx_ = true;
    return Status::OK();
  }
  Recorded("BEGIN TRANSACTION", {});
  if (!SQL_SUCCEEDED(SQLSetConnectAttr(h_->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                       SQL_IS_UINTEGER))) {
    return Failure(SQL_HANDLE_DBC, h_->dbc, translate_);
  }
  in_tx_ = true;
  return Status::OK();
}

Status OdbcConnection::DoSavepoint(const std::string& name) {
  if (!in_tx_) return Status::Error("No transaction is open");
  return Send((translate_ ? "SAVEPOINT " : "SAVE TRANSACTION ") + name, {}, nullptr);
}

Status OdbcConnection::DoRollbackTo(const std::string& name) {
  if (!in_tx_) return Status::Error("No transaction is open");
  return Send((translate_ ? "ROLLBACK TO " : "ROLLBACK TRANSACTION ") + name, {}, nullptr);
}

Status OdbcConnection::DoCommit() {
  if (!in_tx_) return Status::Error("No transaction is open");
  return EndTransaction(true);
}

Status OdbcConnection::EndSqlServerTransaction(bool commit) {
  if (!commit) {
    in_tx_ = false;
    return Send(kSqlServerRollback, {}, nullptr);
  }
  RowSet counts;
  const Status s = Send(kSqlServerCommit, {}, &counts);
  if (!s.ok()) return s;  // the transaction stays for the caller to roll back
  in_tx_ = false;
  const int64_t before = counts.empty() ? -1 : counts.At(0, "Before").AsInt();
  const int64_t after = counts.empty() ? -1 : counts.At(0, "After").AsInt();
  if (before == 0) return Status::Error("The transaction had ended at the server before the commit: nothing was committed");
  if (after != 0) {
    // The connection starts clean again; the commit's failure is the news.
    static_cast<void>(Send(kSqlServerRollback, {}, nullptr));
    return Status::Error("The commit left " + std::to_string(after) +
                         " transaction(s) open at the server: rolled back, nothing was committed");
  }
  return Status::OK();
}

Status OdbcConnection::EndTransaction(bool commit) {
  if (!translate_) return EndSqlServerTransaction(commit);
  Recorded(commit ? "COMMIT" : "ROLLBACK", {});
  if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, h_->dbc, commit ? SQL_COMMIT : SQL_ROLLBACK))) {
    Status failed = Failure(SQL_HANDLE_DBC, h_->dbc, translate_);
    // A failed commit leaves the transaction for the caller to roll back.
    if (!commit) {
      in_tx_ = false;
      SQLSetConnectAttr(h_->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    }
    return failed;
  }
  in_tx_ = false;
  if (!SQL_SUCCEEDED(SQLSetConnectAttr(h_->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                                       SQL_IS_UINTEGER))) {
    return Failure(SQL_HANDLE_DBC, h_->dbc, translate_);
  }
  return Status::OK();
}

std::unique_ptr<Connection> MakeOdbcConnection(const DbSettings& s, const Clock& server_clock) {
  return std::make_unique<OdbcConnection>(s, server_clock);
}

}  // namespace bs
