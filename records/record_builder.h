// The record builder pattern: a builder holds one value per column of one
// table, checks the values and turns them into the text of one INSERT (or a
// few). It never runs SQL for writing; the caller adds ReturnSQL() to the
// local batch and runs it with its other statements.
//
// One description of the columns (a ColumnDef list, wrapped once in a
// ColumnTable) drives Prepare, property access, CopyFrom, the validation
// tests and the statement, so a new builder is a column list, a test list and
// a short GenerateSQL.
//
// Use, for every builder:
//   Prepare();                      // every field to its default
//   Set("StockCode", "ABC"); ...    // the values the caller has
//   std::string r = GenerateSQL(ctx);
//   if (r == "0") sg_AddSQL(ctx, ReturnSQL());   // else r is code + " - " + message
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/rowset.h"
#include "db/sql_literal.h"

namespace bs {

struct Context;

// One field of a builder.
//   column:        the name the statement writes; nullptr for a field the
//                  builder holds but never writes.
//   kind:          text, integer, double or flag (db/sql_literal.h).
//   default_value: what Prepare gives the field, as text (nullptr: empty / 0).
//   width:         texts longer than this are cut in the statement (0: whole).
//   property:      the name callers use; nullptr means the column's name, ""
//                  means no property (only the builder itself sets it).
struct ColumnDef {
  const char* column;
  ColKind kind;
  const char* default_value = nullptr;
  int width = 0;
  const char* property = nullptr;
};

// A builder's column list with its name lookups, built once per builder
// class (a function-local static) and never changed afterwards.
class ColumnTable {
 public:
  ColumnTable(std::string table, std::span<const ColumnDef> defs);
  ColumnTable(const ColumnTable&) = delete;
  ColumnTable& operator=(const ColumnTable&) = delete;

  const std::string& table() const { return table_; }
  std::span<const ColumnDef> defs() const { return defs_; }
  size_t size() const { return defs_.size(); }
  const ColumnDef& operator[](size_t i) const { return defs_[i]; }

  // Index of the field with this property name / written column name,
  // compared without regard to letter case; -1 when there is none.
  int FindProperty(std::string_view name) const;
  int FindColumn(std::string_view name) const;

  // "[a], [b], ..." over the written columns, in list order.
  const std::string& ColumnList() const { return column_list_; }
  size_t WrittenCount() const { return written_; }

 private:
  int Find(const std::vector<int>& sorted, std::string_view name, bool by_column) const;

  std::string table_;
  std::span<const ColumnDef> defs_;
  std::vector<int> by_property_;  // field indices sorted by property name (no case)
  std::vector<int> by_column_;    // written field indices sorted by column name
  std::string column_list_;
  size_t written_ = 0;
};

class RecordBuilder;

// One validation test: when fails(builder, property) is true the error code
// becomes `code` and the message `message`.
struct RecordTest {
  const char* code;
  const char* message;
  bool (*fails)(const RecordBuilder& r, const char* property);
  const char* property;
};

// Ready-made test predicates.
bool BlankText(const RecordBuilder& r, const char* property);   // trimmed value empty
bool ZeroNumber(const RecordBuilder& r, const char* property);  // value is 0

// The checks of an account record (the debtor and the creditor master):
// company, branch, account and name not blank, with the messages the suite's
// other programs know.
inline constexpr RecordTest kAccountRecordTests[] = {
    {"1", "Company Code is Blank", BlankText, "CO"},
    {"2", "Branch Code is Blank", BlankText, "Branch"},
    {"3", "Debtor Account Code is Blank", BlankText, "Account"},
    {"4", "Debtors Name is Blank", BlankText, "Name"},
};

// How a test list is run: all tests with the last failing one reported (the
// rule of most builders), or stopping at the first failure.
enum class TestRule { kLastFailureReported, kStopAtFirstFailure };

class RecordBuilder {
 public:
  RecordBuilder(const RecordBuilder&) = delete;
  RecordBuilder& operator=(const RecordBuilder&) = delete;
  virtual ~RecordBuilder() = default;

  // Every field to its default, ReturnSQL empty, FoundRecID 0. Called before
  // each new row, so one builder makes many rows.
  void Prepare();

  // Property access. Names are compared without regard to letter case; an
  // unknown name (or a field without a property) makes Set* return false and
  // Get* return "" / 0. Values are converted to the field's kind: a text
  // given to a number field is read as a number (0 when it holds none), a
  // number given to a text field is written in decimal.
  bool Set(std::string_view property, std::string_view text);
  bool SetInt(std::string_view property, int64_t v);
  bool SetDouble(std::string_view property, double v);
  std::string Get(std::string_view property) const;
  int64_t GetInt(std::string_view property) const;
  double GetDouble(std::string_view property) const;

  // Copies row `row` of a fetched result into every field whose written
  // column has the same name as a result column (no case), converted to the
  // field's kind. Columns named in `except` (and fields without a matching
  // column) are left as they are, i.e. at their defaults after Prepare. The
  // name map is built once per result column list and reused while the
  // same list comes back, so copying many rows costs one pass per row.
  void CopyFrom(const RowSet& rows, size_t row, std::initializer_list<std::string_view> except = {});

  // The statement(s) of the last successful GenerateSQL; empty after a
  // failed one.
  const std::string& ReturnSQL() const { return zReturnSQL; }
  // RecID of an existing row the builder found to update instead of
  // inserting; 0 otherwise.
  int64_t FoundRecID() const { return zFoundRecID; }
  const ColumnTable& columns() const { return table_; }

  // The row an INSERT of the fields writes (GenerateSQL's plain INSERT, no
  // value replaced), appended to `rows`, whose columns the first row sets:
  // each value as a read of the table gives it back. A text as written (cut
  // to its width), a whole number, and a number as the double nearest to
  // its written text, which every engine reads back where NumberAsWritten
  // says so. Flag and binary columns, whose stored values depend on the
  // column's type, are left out, as are the columns the database fills
  // itself (RecID).
  void AppendWrittenRow(RowSet* rows) const;

 protected:
  explicit RecordBuilder(const ColumnTable& table);

  // Step 1 of GenerateSQL: code "0", message and ReturnSQL empty.
  void BeginGenerate();
  // Runs the tests; true when none failed. Failures set zErrorCode/zErrorMessage.
  bool RunTests(std::span<const RecordTest> tests, TestRule rule);
  // "0", or the error code + " - " + the error message.
  std::string Result() const;
  // The last step of a document builder: the INSERT into `table`, or code
  // "4" with `invalid` when the family has no such table (null).
  std::string InsertIntoFamily(const char* table, const char* invalid) {
    if (table == nullptr) {
      SetError("4", invalid);
      return Result();
    }
    std::string sql;
    if (!InsertSQL(&sql, ")", {}, table)) return Result();
    zReturnSQL = std::move(sql);
    return "0";
  }
  // The common GenerateSQL of an INSERT builder: code "0", the tests with
  // the last failure reported, `defaults` (applied whatever the outcome),
  // then the statement closed by `closing`. A failure leaves ReturnSQL() as
  // the last successful call left it.
  template <class Defaults>
  std::string GenerateInsert(std::span<const RecordTest> tests, Defaults defaults, std::string_view closing) {
    zErrorCode = "0";
    zErrorMessage.clear();
    const bool ok = RunTests(tests, TestRule::kLastFailureReported);
    defaults();
    if (!ok) return Result();
    std::string sql;
    if (!InsertSQL(&sql, closing)) return Result();
    zReturnSQL = std::move(sql);
    return "0";
  }
  void SetError(std::string code, std::string message);

  // Fills the field with `value` when it is empty (or blank, when
  // `blank_is_empty`); the name is a property or a column name.
  void DefaultIfEmpty(std::string_view name, const std::string& value, bool blank_is_empty = false);
  // The usual stamp defaults after the tests: local date and time,
  // "vsHQInSvr" and "00-00-00-00" for the four named fields when empty.
  void DefaultStamps(Context& ctx, std::string_view date, std::string_view time, std::string_view user,
                     std::string_view mac);
  // The account records' stamp defaults (debtors, creditors): a blank
  // DTODate / DTOTime becomes the local date / time, a blank DTOUser /
  // DTOMacID `user` / `mac`.
  void DefaultAccountStamps(Context& ctx, std::string_view user, std::string_view mac);

  // A literal replacing a field's value in one statement.
  struct Override {
    std::string_view name;  // property or column name
    std::string_view text;  // the value, quoted like any text
  };
  // Appends "INSERT INTO <table> ( [c1], [c2] ) VALUES ( 'v1','v2'" +
  // closing to *sql. A value no statement can carry (a NUL character in a
  // text, a number that is not finite) sets the error kValueErrorCode with
  // a message naming the column, and returns false.
  // `table` names another table of the same layout (a document family).
  bool InsertSQL(std::string* sql, std::string_view closing = ")", std::initializer_list<Override> overrides = {},
                 std::string_view table = {});
  static constexpr const char* kValueErrorCode = "90";

  // Field index by property name, falling back to the column name (for the
  // builder's own fields that have no property); -1 when unknown.
  int FieldIndex(std::string_view name) const;
  // Direct access for the builder itself (any field, property or not).
  std::string FieldText(std::string_view name) const;
  void SetField(std::string_view name, std::string_view text);

  std::string zErrorCode = "0";
  std::string zErrorMessage;
  std::string zReturnSQL;
  int64_t zFoundRecID = 0;

 private:
  struct Cell {
    std::string text;
    int64_t i = 0;
    double d = 0;
  };
  void Assign(size_t f, std::string_view text);
  void AssignInt(size_t f, int64_t v);
  void AssignDouble(size_t f, double v);
  std::string TextOf(size_t f) const;
  std::string Literal(size_t f, LiteralWriter& w) const;

  const ColumnTable& table_;
  std::vector<Cell> cells_;
  // CopyFrom's map for the last result column list: pairs of (result
  // column, field index).
  std::vector<std::string> mapped_columns_;
  std::vector<std::pair<size_t, size_t>> column_map_;
  // The first value CopyFrom could not take (a text in a number column
  // that is no number); InsertSQL refuses the statement with it.
  std::string copy_error_;
};

// The first `width` characters of `s` (a UTF-8 text); all of it when `width` is 0.
std::string CutText(std::string_view s, size_t width);

}  // namespace bs
