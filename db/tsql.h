// The embedded engine's T-SQL layer. The program writes T-SQL for SQL Server;
// this layer turns each statement into one SQLite runs with the same effect:
//
//   WITH (NOLOCK)                 removed (any letter case, after a table or alias)
//   [dbo]. / dbo.                 removed
//   SELECT TOP(n) / TOP n         LIMIT n at the end of that SELECT
//   TRUNCATE TABLE x              DELETE FROM x
//   current_timestamp, GETDATE()  the server's local 'yyyy/mm/dd HH:mm:ss'
//   CONVERT(time, SYSDATETIME())  the server's local 'HH:mm:ss'
//   ISNULL(a, b)                  IFNULL(a, b)
//   N'text'                       'text'
//   IF [NOT] EXISTS (q) s1 [ELSE s2]   q is asked first, then one branch runs
//   CREATE TABLE column types     int/bit -> INTEGER, float/decimal -> REAL,
//                                 varchar(n) -> TEXT COLLATE NOCASE with a
//                                 length check, IDENTITY -> AUTOINCREMENT
//
// Quoted literals, bracketed names and comments are never rewritten, so a
// value such as  O'Brien; DROP TABLE x --  stays data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "platform/clock.h"

namespace bs::tsql {

// Splits a command text into statements at ';' outside quoted literals,
// bracketed or double-quoted names and comments. Blank statements are dropped.
std::vector<std::string> SplitStatements(std::string_view text);

// One statement in the form the embedded engine runs it.
struct Statement {
  // Plain: `sql` is the rewritten statement.
  // Conditional (IF EXISTS): `sql` is "SELECT EXISTS (<query>)"; then/else
  // hold at most one statement each.
  bool conditional = false;
  bool negate = false;  // IF NOT EXISTS
  std::string sql;
  std::vector<Statement> then_branch;
  std::vector<Statement> else_branch;
  // Plain statements run after `sql` succeeded, as part of it (TRUNCATE
  // TABLE also restarts the table's identity).
  std::vector<std::string> after;
};

// `server_now` is the database server's local date and time.
Statement Translate(std::string_view statement, const LocalDateTime& server_now);

// The primitive an engine offers: run one SQLite statement, fetching its rows
// into `rows` when it is not null.
class StepRunner {
 public:
  virtual ~StepRunner() = default;
  virtual Status Step(const std::string& sql, const std::vector<Param>& params, RowSet* rows) = 0;
};

// Runs a whole T-SQL command text through `runner`: statements in order, the
// first error stops. `last_rows`, when not null, receives the rows of the
// last statement that returned columns.
Status RunScript(std::string_view text, const LocalDateTime& server_now,
                 const std::vector<Param>& params, StepRunner& runner, RowSet* last_rows);

}  // namespace bs::tsql
