#include "db/rowset.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/text.h"

namespace bs {

std::string FormatDouble(double v) {
  if (v == 0) return "0";  // also folds -0
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  // %g may choose an exponent for very large or small magnitudes; write those
  // out in fixed form so that every engine reads them back alike.
  if (std::strchr(buf, 'e') != nullptr) {
    std::snprintf(buf, sizeof buf, "%.15f", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
  }
  return buf;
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
