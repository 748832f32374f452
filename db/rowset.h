// A fully fetched query result. Every read of this program fetches all rows
// at open, so a result is a plain value that outlives its statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

// The declared kind of a result column, as far as the engine tells it.
// A result column's type as the database reports it: texts of every kind
// (char, varchar, nchar, nvarchar, text, ntext), whole numbers, other
// numbers, dates and times (read as text), large binary objects.
enum class ColumnKind { kUnknown, kText, kInteger, kFloat, kDateTime, kBlob };

struct Value {
  enum class Kind { kNull, kInt, kFloat, kText, kBlob };
  Kind kind = Kind::kNull;
  int64_t i = 0;
  double d = 0;
  std::string s;  // text, or the bytes of a large object

  static Value Null() { return {}; }
  static Value Int(int64_t v) { Value x; x.kind = Kind::kInt; x.i = v; return x; }
  static Value Float(double v) { Value x; x.kind = Kind::kFloat; x.d = v; return x; }
  static Value Text(std::string v) { Value x; x.kind = Kind::kText; x.s = std::move(v); return x; }
  static Value Blob(std::string v) { Value x; x.kind = Kind::kBlob; x.s = std::move(v); return x; }

  bool IsNull() const { return kind == Kind::kNull; }
  // NULL reads as "" ; numbers as their decimal text (doubles with up to 15
  // significant digits, "12" for 12.0, FormatDouble).
  std::string AsText() const;
  // NULL reads as 0; a text is converted when it holds a number, else 0.
  int64_t AsInt() const;
  double AsFloat() const;
};

class RowSet {
 public:
  std::vector<std::string> columns;
  std::vector<ColumnKind> kinds;
  std::vector<std::vector<Value>> rows;

  // Index of a column by name, without regard to letter case; -1 if absent.
  int Find(std::string_view name) const;
  // The value of a column in a row; NULL when the column is absent. For many
  // lookups in one result, Find the column once instead.
  const Value& At(size_t row, std::string_view column) const;
  size_t size() const { return rows.size(); }
  bool empty() const { return rows.empty(); }
  void clear() { columns.clear(); kinds.clear(); rows.clear(); }
};

// A double as text: the program's number text (FormatNumber in
// db/sql_literal.h: "0", "12.5", "1e+70"), or "Inf", "-Inf", "NaN" for the
// values no statement may carry.
std::string FormatDouble(double v);

}  // namespace bs
