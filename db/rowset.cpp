/*
 * Converts fetched Value cells between text, whole numbers and floating numbers, with NULL reading
 * as empty or zero, and finds result columns by name without regard to letter case.
 */
#include "db/rowset.h"

#include <cmath>
#include <limits>
#include <cstdlib>

#include "db/sql_literal.h"
#include "db/text.h"

namespace bs {

namespace {

// v rounded to a whole number; NaN gives 0 and magnitudes beyond 64 bits the
// nearest end of the range (a statement writer refuses those first).
int64_t RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int64_t>(std::llround(v));
}

}  // namespace

std::string FormatDouble(double v) {
  std::string text;
  if (FormatNumber(v, &text)) return text;
  // FormatNumber fails only for non-finite values, so this line only has to choose among NaN and
  // the two infinities.
  return std::isnan(v) ? "NaN" : (v > 0 ? "Inf" : "-Inf");
}

std::string Value::AsText() const {
  switch (kind) {
    case Kind::kNull: return {};
    case Kind::kInt: return std::to_string(i);
    case Kind::kFloat: return FormatDouble(d);
    case Kind::kText:
    case Kind::kBlob: return s;
  }
  return {};
}

int64_t Value::AsInt() const {
  switch (kind) {
    case Kind::kNull: return 0;
    case Kind::kInt: return i;
    case Kind::kFloat: return RoundToInt(d);
    case Kind::kText:
    case Kind::kBlob: {
      const std::string t = Trim(s);
      if (t.empty()) return 0;
      char* end = nullptr;
      const long long v = std::strtoll(t.c_str(), &end, 10);
      // Only a text that is wholly an integer takes this exit; "12.7" stops strtoll at the point,
      // so it is read again as a double and rounds to 13.
      if (end != nullptr && *end == '\0') return v;
      return RoundToInt(std::strtod(t.c_str(), nullptr));
    }
  }
  return 0;
}

double Value::AsFloat() const {
  switch (kind) {
    case Kind::kNull: return 0;
    case Kind::kInt: return static_cast<double>(i);
    case Kind::kFloat: return d;
    case Kind::kText:
    case Kind::kBlob: {
      const std::string t = Trim(s);
      return t.empty() ? 0 : std::strtod(t.c_str(), nullptr);
    }
  }
  return 0;
}

const Value& RowSet::At(size_t row, std::string_view column) const {
  // A static NULL lets an absent column, or a row past the end, be returned by reference.
  static const Value kNull;
  const int c = Find(column);
  return c < 0 || row >= rows.size() ? kNull : rows[row][static_cast<size_t>(c)];
}

int RowSet::Find(std::string_view name) const {
  for (size_t c = 0; c < columns.size(); ++c) {
    // When a result has two columns whose names differ only in case, the first one wins.
    if (EqualsNoCase(columns[c], name)) return static_cast<int>(c);
  }
  return -1;
}

}  // namespace bs
