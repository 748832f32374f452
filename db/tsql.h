// The embedded engine's T-SQL layer. The program writes T-SQL for SQL Server;
// this layer turns each statement into plain SQLite SQL with the same effect
// (plain: the SQLite ODBC driver runs it too, so no function of our own but
// the row checksums, which the driver gets through the NOCASE extension).
// The dialect is closed: what is not listed here is refused with
// "Unsupported T-SQL: <what>" before anything of the command text runs, never
// handed to SQLite to mean something else.
//
// Statements
//   SELECT, INSERT INTO, UPDATE, DELETE FROM, WITH [RECURSIVE] cte AS (...)
//   IF [NOT] EXISTS (q) s1 [ELSE s2]   q is asked first, then one branch runs;
//                                 a branch is one statement or BEGIN ... END
//   BEGIN s1; s2; ... END         the statements in order
//   TRUNCATE TABLE x              DELETE FROM x, and x's identity restarts
//   CREATE TABLE                  int/bigint/smallint/tinyint/bit -> INTEGER,
//                                 float/real/decimal/numeric/money -> REAL,
//                                 varchar/nvarchar/char/nchar(n) -> TEXT COLLATE
//                                 NOCASE with a length check (no check for max),
//                                 text/ntext/datetime/date/time -> TEXT COLLATE
//                                 NOCASE, varbinary/binary/image -> BLOB,
//                                 IDENTITY(1,1) ... PRIMARY KEY -> AUTOINCREMENT;
//                                 columns take NULL, NOT NULL, PRIMARY KEY,
//                                 UNIQUE, DEFAULT <literal>, CONSTRAINT <name>
//   CREATE [UNIQUE] INDEX n ON t (columns [ASC|DESC])
//   DROP TABLE [IF EXISTS] t, and ALTER TABLE t RENAME TO u (test set-ups)
//
// Within statements
//   WITH (NOLOCK) / (NOLOCK)      removed (also READUNCOMMITTED)
//   [dbo]. / dbo.                 removed
//   N'text'                       'text'
//   SELECT TOP(n) / TOP n         LIMIT n at the end of that SELECT; inside a
//                                 UNION/EXCEPT/INTERSECT that one SELECT becomes
//                                 SELECT * FROM (... LIMIT n); n a whole number
//                                 or a :parameter
//   a + b                         T-SQL's +: NULL if a side is NULL, a || b when
//                                 both sides are texts, else a number sum (a
//                                 quoted number such as '-150' counts as a number)
//   current_timestamp, GETDATE(), SYSDATETIME()
//                                 the server's local 'yyyy/mm/dd HH:mm:ss'
//   CONVERT(time, SYSDATETIME())  the server's local 'HH:mm:ss'
//   ISNULL(a, b)                  IFNULL(a, b)
//   ROUND(x, n)                   half away from zero, n a whole-number literal
//                                 (negative n rounds left of the point);
//                                 ROUND(x, n, f) with f not 0 cuts toward zero
//   CAST(x AS t)                  varchar/nvarchar(n): the text cut to n
//                                 characters (30 without n, uncut for max), a
//                                 float written as T-SQL does (6 significant
//                                 digits: 15 -> '15'); int types -> INTEGER,
//                                 float/real -> REAL, decimal/numeric(p, s) and
//                                 money rounded to s / 4 places
//   functions kept as they are:   COUNT SUM MIN MAX AVG COALESCE NULLIF ABS UPPER
//                                 LOWER LTRIM RTRIM CHAR, NCHAR (as char), and
//                                 the engine's own TYPEOF HEX LENGTH SUBSTR and
//                                 CAST(x AS BLOB) (tests read stored values)
//   BINARY_CHECKSUM(a, ...), CHECKSUM_AGG(x)
//                                 the program's row checksum and its sum over a
//                                 group (db/row_checksum.h): the drift check's
//                                 chunk figures, not SQL Server's own values
//   0x1F                          X'1F' (X'..' itself is kept)
//   also kept: CASE, joins (JOIN, INNER/LEFT [OUTER]/CROSS JOIN ... ON), GROUP
//   BY, HAVING, ORDER BY, UNION [ALL]/EXCEPT/INTERSECT, IN, EXISTS, LIKE,
//   BETWEEN, IS [NOT] NULL, || , :named parameters
//
// Refused, among others: any other function; @variables, #temporary tables;
// DECLARE, SET as a statement, EXEC, MERGE, OUTPUT, CROSS/OUTER APPLY, PIVOT,
// WHILE, GOTO, TRY/CATCH, transactions in the text (BEGIN TRAN, COMMIT,
// ROLLBACK), OVER, OFFSET/FETCH, OPTION, FOR, COLLATE; SELECT ... INTO, UPDATE
// ... FROM, DELETE with a second FROM, INSERT without INTO, TOP outside SELECT,
// TOP PERCENT / WITH TIES, "SELECT alias = expr", RIGHT/FULL JOIN, a LIKE pattern
// with [ ], arithmetic on the server's date; SQLite-only syntax that T-SQL
// reads differently (LIMIT, GLOB, REGEXP, NATURAL, ...); operators & | ^ ~ !<
// !> ==; other table hints, CAST types, column types, CREATE TABLE or CREATE
// INDEX options; unterminated quotes, names and comments.
//
// Quoted literals, bracketed names and comments are never rewritten, so a
// value such as  O'Brien; DROP TABLE x --  stays data.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "platform/clock.h"

namespace bs::tsql {

// Splits a command text into statements at ';' outside quoted literals,
// bracketed or double-quoted names, comments and BEGIN ... END blocks; a ';'
// before an IF's ELSE does not split, and a block's END ends its statement.
// Blank statements are dropped.
std::vector<std::string> SplitStatements(std::string_view text);

// One statement in the form the embedded engine runs it.
struct Statement {
  enum class Kind {
    kPlain,     // `sql` is the rewritten statement
    kIfExists,  // `sql` is "SELECT EXISTS (<query>)", then/else the branches
    kBlock,     // BEGIN ... END: `body` runs in order
    // An IF EXISTS whose one UPDATE (then_branch) and one INSERT
    // (else_branch) may run as update-then-insert-if-nothing-changed: when
    // the literals of each pair in `same_literals` (probe, update) are
    // equal; otherwise it runs as kIfExists.
    kUpdateElseInsert,
  };
  Kind kind = Kind::kPlain;
  bool negate = false;  // IF NOT EXISTS
  std::string sql;
  std::vector<Statement> then_branch;
  std::vector<Statement> else_branch;
  std::vector<Statement> body;
  // Plain statements run after `sql` succeeded, as part of it (TRUNCATE
  // TABLE also restarts the table's identity).
  std::vector<std::string> after;
  // When not empty, the statement's quoted literals are not written into
  // its texts: a text refers to literal k as the parameter :_bsk and these
  // are their values, bound as text (see TranslationCache). Set on the
  // outermost statement only; its branches and body share it.
  std::vector<std::string> literals;
  std::vector<std::pair<size_t, size_t>> same_literals;  // kUpdateElseInsert
  // When set, the statement is this shape (the bound form a TranslationCache
  // keeps, shared by every statement of the shape) run with `literals`; the
  // other members are then empty.
  std::shared_ptr<const Statement> shape;
};

// Translates one statement as SplitStatements cuts them. `server_now` is the
// database server's local date and time. A construct outside the dialect
// above gives "Unsupported T-SQL: ..." and leaves `out` empty.
Status Translate(std::string_view statement, const LocalDateTime& server_now, Statement* out);

// The primitive an engine offers: run one SQLite statement, fetching its rows
// into `rows` when it is not null. `literals` are the values of the
// statement's :_bs0, :_bs1, ... parameters (see Statement::literals); a
// statement that has them is one of a shape the connection runs again and
// again, worth keeping prepared.
class StepRunner {
 public:
  virtual ~StepRunner() = default;
  virtual Status Step(const std::string& sql, const std::vector<Param>& params,
                      const std::vector<std::string>& literals, RowSet* rows) = 0;
  // Rows the last statement run by Step inserted, changed or deleted.
  virtual int64_t Changes() = 0;
};

// The translations of statement shapes a connection has seen. The program
// builds its statements from a few dozen shapes that differ only in their
// quoted literals, and a literal is data the translation never reads (its
// type is text whatever it holds), so a shape is translated once and each
// statement of that shape is its translation with the statement's own
// literals in place. A shape is kept only when putting back the first
// statement's literals gives exactly that statement's own translation;
// statements that read the server's clock or match a LIKE pattern (whose
// text the translation checks) are always translated whole.
//
// A kept shape whose texts are plain SELECT, INSERT, UPDATE or DELETE
// statements does not even put the literals back: they are bound as
// parameters (Statement::literals), so its texts are the same for every
// statement of the shape and the engine prepares them once. A bound text
// literal compares, converts and is stored exactly as the written one.
//
// An IF EXISTS (SELECT ... FROM t WHERE c) UPDATE t SET ... WHERE c ELSE
// INSERT INTO t ... of a kept shape runs as the update, followed by the
// insert only when the update changed no row: the same outcome without the
// separate existence query.
//
// Owned by one connection; at most kMaxShapes shapes are kept.
class TranslationCache {
 public:
  static constexpr size_t kMaxShapes = 1024;
  struct Impl;  // the shapes and their translations (db/tsql.cpp)
  TranslationCache();
  ~TranslationCache();
  TranslationCache(const TranslationCache&) = delete;
  TranslationCache& operator=(const TranslationCache&) = delete;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Runs a whole T-SQL command text through `runner`: every statement is
// translated first (a refused one stops the text before anything runs), then
// they run in order and the first error stops. `last_rows`, when not null,
// receives the rows of the last statement that returned columns. With a
// cache, statements of shapes seen before are not translated again.
Status RunScript(std::string_view text, const LocalDateTime& server_now,
                 const std::vector<Param>& params, StepRunner& runner, RowSet* last_rows,
                 TranslationCache* cache = nullptr);

}  // namespace bs::tsql
