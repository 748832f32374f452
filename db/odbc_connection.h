// SQL Server through ODBC. A site names its driver (FreeTDS by default, or the
// vendor's driver); the SQLite ODBC driver is accepted too, in which case the
// command texts pass through the T-SQL layer (db/tsql.h) statement by
// statement, exactly as on the embedded engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/tsql.h"

namespace bs {

// The SQLDriverConnect string for the settings. Values that could end an
// attribute early (';', braces) are wrapped in braces, so that no value can
// add attributes of its own.
std::string BuildOdbcConnectionString(const DbSettings& s);

class OdbcConnection final : public Connection, private tsql::StepRunner {
 public:
  OdbcConnection(DbSettings settings, const Clock& server_clock);
  ~OdbcConnection() override;

  Status Open() override;
  void Close() override;
  bool IsOpen() const override;

  bool InTransaction() const override { return in_tx_; }

  // True while open on a SQLite driver: texts are translated from T-SQL.
  bool Translates() const { return translate_; }

 protected:
  Status DoQuery(std::string_view sql, const std::vector<Param>& params, RowSet* out) override {
    return Run(sql, params, out);
  }
  Status DoExecute(std::string_view sql, const std::vector<Param>& params) override { return Run(sql, params, nullptr); }
  Status DoBegin() override;
  Status DoCommit() override;
  Status DoRollback() override { return EndTransaction(false); }
  Status DoSavepoint(const std::string& name) override;
  Status DoRollbackTo(const std::string& name) override;

 private:
  struct Handles;  // the ODBC environment and connection handles

  Status Run(std::string_view sql, const std::vector<Param>& params, RowSet* out);
  // Sends one text as one exchange; `out` receives the last result with columns.
  Status Send(std::string_view sql, const std::vector<Param>& params, RowSet* out);
  Status Step(const std::string& sql, const std::vector<Param>& params, const std::vector<std::string>& literals,
              RowSet* rows) override;
  int64_t Changes() override { return last_changes_; }
  Status EndTransaction(bool commit);
  Status EndSqlServerTransaction(bool commit);

  DbSettings settings_;
  const Clock& clock_;
  std::unique_ptr<Handles> h_;
  bool translate_ = false;
  bool in_tx_ = false;
  int64_t last_changes_ = 0;  // rows the last statement sent changed
  tsql::TranslationCache translations_;  // when the driver is the embedded engine's
};

std::unique_ptr<Connection> MakeOdbcConnection(const DbSettings& s, const Clock& server_clock);

// The statements that begin, mark, commit and roll back a transaction on
// SQL Server (a savepoint named bs_sp1), for the T-SQL check.
std::vector<std::string> SqlServerTransactionStatements();

// The SQLite extension that gives the SQLite ODBC driver the embedded
// engine's NOCASE (bs_nocase.so, beside the program or in the folder above
// it); empty when there is none, as on Windows.
const std::string& SqliteNoCaseExtension();

}  // namespace bs
