/*
 * Turns doubles into the program's decimal texts and parses texts as numbers, and LiteralWriter
 * uses both to render a Value as a SQL literal for a column kind. FixedDecimalText, built on
 * Digits, gives the fixed-point form that FormatNumber and NumberAsWritten rely on. NumberOfText
 * serves texts that arrive at number columns. A writer records only the first refusal and still
 * returns a placeholder literal, so a caller can build the whole statement and check ok() once.
 */
#include "db/sql_literal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "db/text.h"

namespace bs {

namespace {

// The significant digits (at most 15, no trailing zeros) and the decimal
// exponent of a finite, non-zero v: v = d.ddd × 10^exp.
void Digits(double v, std::string* digits, int* exp, bool* negative) {
  char buf[40];
  // The %.14e form carries 15 significant digits; 12.5, for example, prints as
  // 1.25000000000000e+01, which gives the digits "125" and exp 1.
  std::snprintf(buf, sizeof buf, "%.14e", v);  // [-]d.dddddddddddddde[+-]x
  std::string s = buf;
  *negative = s[0] == '-';
  if (*negative) s.erase(0, 1);
  const size_t e = s.find('e');
  *exp = std::atoi(s.c_str() + e + 1);
  *digits = s.substr(0, 1) + s.substr(2, e - 2);
  while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
}

// Whether a whole-number column can take v rounded (64-bit range).
bool FitsWholeNumber(double v) { return std::isfinite(v) && std::fabs(v) < 9.2e18; }

}  // namespace

std::optional<double> NumberOfText(std::string_view s) {
  const std::string t = Trim(s);
  if (t.empty()) return 0.0;
  const char* begin = t.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  // A trailing remainder such as "12abc" leaves end short of the text's end, so the result is
  // nothing.
  if (end != begin + t.size()) return std::nullopt;
  // strtod also reads hexadecimal, "inf" and "nan", which no server does.
  for (char c : t) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return std::nullopt;
    }
  }
  return v;
}

namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace

std::string FixedDecimalText(double v) {
  if (v == 0 || !std::isfinite(v)) return "0";
  std::string digits, out;
  int exp = 0;
  bool negative = false;
  Digits(v, &digits, &exp, &negative);
  if (exp >= 0) {
    const auto whole = static_cast<size_t>(exp) + 1;
    // With exp of zero or more, the first exp+1 digits form the whole part: digits "125" with exp
    // 1 give "12.5", and digits "1" with exp 15 are padded to a 1 followed by 15 zeros.
    out = digits.size() <= whole ? digits + std::string(whole - digits.size(), '0')
                                 : digits.substr(0, whole) + "." + digits.substr(whole);
  } else {
    // A negative exponent puts -exp-1 zeros after the point: 0.00001 has digits "1" and exp -5,
    // which gives "0.00001".
    out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  }
  return negative ? "-" + out : out;
}

bool FormatNumber(double v, std::string* out) {
  if (!std::isfinite(v)) return false;
  // Within what a decimal column can hold the text is fixed-point, which
  // every numeric column type reads; beyond it only a float column can hold
  // the value, and the exponent form keeps the text short.
  const double magnitude = std::fabs(v);
  if (v == 0 || (magnitude >= 1e-38 && magnitude < 1e38)) {
    *out = FixedDecimalText(v);
    return true;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  *out = buf;
  return true;
}

std::optional<double> NumberAsWritten(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= 1e15) return std::nullopt;
  const std::string text = FixedDecimalText(v);
  const size_t point = text.find('.');
  // More than four decimals gives nullopt: 0.12345 is turned down, while 12.5 comes back as 12.5.
  if (point != std::string::npos && text.size() - point - 1 > 4) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

std::string LiteralWriter::Of(const Value& v, ColKind kind, std::string_view column) {
  if (kind == ColKind::kBinary) return v.IsNull() ? "0x" : Hex(v.s);
  if (kind != ColKind::kText && v.kind == Value::Kind::kText) {
    const std::optional<double> n = NumberOfText(v.s);
    if (!n) {
      Refuse(column, "holds a text that is no number (\"" + Left(v.s, 40) + "\")");
      return "'0'";
    }
    // A text bound for a number column is passed in again as a number: "12" becomes Int 12, " 12.5
    // " becomes Float 12.5, and the recursive call then applies the column kind.
    return Of(std::floor(*n) == *n && FitsWholeNumber(*n) ? Value::Int(static_cast<int64_t>(*n)) : Value::Float(*n),
              kind, column);
  }
  // Non-finite floats go to Number, which refuses them with a message of their own.
  if (v.kind == Value::Kind::kFloat && !std::isfinite(v.d)) return Number(v.d, column);
  const bool whole = kind == ColKind::kInt || kind == ColKind::kBareFlag || kind == ColKind::kQuotedFlag;
  // An Int value always fits, so this range check covers floats and blobs bound for whole-number
  // or flag columns; 1e20, for example, is refused.
  if (whole && v.kind != Value::Kind::kInt && !v.IsNull() && !FitsWholeNumber(v.AsFloat())) {
    Refuse(column, "holds a number too large for a whole number (" + FormatDouble(v.AsFloat()) + ")");
    return "'0'";
  }
  switch (kind) {
    case ColKind::kText:
      return (v.kind == Value::Kind::kText || v.kind == Value::Kind::kBlob) ? Text(v.s, column)
                                                                             : Text(v.AsText(), column);
    case ColKind::kInt: return QuotedStr(std::to_string(v.AsInt()));
    case ColKind::kDouble: return Number(v.AsFloat(), column);
    // A bare flag writes any nonzero value, 2 included, as an unquoted -1.
    case ColKind::kBareFlag: return v.AsInt() != 0 ? "-1" : "0";
    case ColKind::kQuotedFlag: return v.AsInt() != 0 ? "'1'" : "'0'";
    case ColKind::kBinary: break;  // above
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
  // Only the first refusal is kept, so the message names the first column that could not be
  // written.
  if (error_.empty()) error_ = "Column [" + std::string(column) + "] " + what;
}

}  // namespace bs
