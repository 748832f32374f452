#include "db/sql_literal.h"

#include <cmath>
#include <cstdio>

#include "db/text.h"

namespace bs {

bool FormatNumber(double v, std::string* out) {
  if (!std::isfinite(v)) return false;
  if (v == 0) {  // also folds -0
    *out = "0";
    return true;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  *out = buf;
  return true;
}

std::string LiteralWriter::Of(const Value& v, ColKind kind, std::string_view column) {
  switch (kind) {
    case ColKind::kText:
      return (v.kind == Value::Kind::kText || v.kind == Value::Kind::kBlob) ? Text(v.s, column)
                                                                             : Text(v.AsText(), column);
    case ColKind::kInt: return QuotedStr(std::to_string(v.AsInt()));
    case ColKind::kDouble: return Number(v.AsFloat(), column);
    case ColKind::kBareFlag: return v.AsInt() != 0 ? "-1" : "0";
    case ColKind::kQuotedFlag: return v.AsInt() != 0 ? "'1'" : "'0'";
  }
  return "''";
}

std::string LiteralWriter::Text(std::string_view s, std::string_view column) {
  if (s.find('\0') != std::string_view::npos) {
    Refuse(column, "holds a NUL character");
    return "''";
  }
  return QuotedStr(s);
}

std::string LiteralWriter::Number(double v, std::string_view column) {
  std::string text;
  if (!FormatNumber(v, &text)) {
    Refuse(column, "holds a number that is not finite (" + FormatDouble(v) + ")");
    return "'0'";
  }
  return QuotedStr(text);
}

void LiteralWriter::Refuse(std::string_view column, const std::string& what) {
  if (error_.empty()) error_ = "Column [" + std::string(column) + "] " + what;
}

}  // namespace bs
