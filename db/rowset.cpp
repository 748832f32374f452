#include "db/rowset.h"

#include <cmath>
#include <cstdlib>

#include "db/sql_literal.h"
#include "db/text.h"

namespace bs {

std::string FormatDouble(double v) {
  std::string text;
  if (FormatNumber(v, &text)) return text;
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
    case Kind::kFloat: return static_cast<int64_t>(std::llround(d));
    case Kind::kText:
    case Kind::kBlob: {
      const std::string t = Trim(s);
      if (t.empty()) return 0;
      char* end = nullptr;
      const long long v = std::strtoll(t.c_str(), &end, 10);
      if (end != nullptr && *end == '\0') return v;
      return static_cast<int64_t>(std::llround(std::strtod(t.c_str(), nullptr)));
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

int RowSet::Find(std::string_view name) const {
  for (size_t c = 0; c < columns.size(); ++c) {
    if (EqualsNoCase(columns[c], name)) return static_cast<int>(c);
  }
  return -1;
}

}  // namespace bs
