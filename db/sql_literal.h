// Literals of the statements the program builds. Every value is written as a
// quoted literal (single quotes, inner quotes doubled), numbers included,
// except the bare flags some tables take. A value that no statement can carry
// faithfully (a text holding a NUL character, a number that is infinite or
// not a number) is refused with an error that names its column, never
// written as something else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/rowset.h"

namespace bs {

// How a column's value is read and written.
enum class ColKind {
  kText,        // quoted text
  kInt,         // quoted decimal integer
  kDouble,      // quoted number text (FormatNumber)
  kBareFlag,    // -1 for true, 0 for false, not quoted
  kQuotedFlag,  // '1' for true, '0' for false
  kBinary,      // 0x and the bytes in hexadecimal (0x alone: empty); a binary column takes no text
};

// The program's number text: up to 15 significant digits with "." as
// separator, fixed-point for every magnitude a decimal column can hold
// (1e-38 up to 1e38: "12.5", "0", "-3", "0.00001", "1000000000000000"),
// an exponent beyond it, where only a float column can hold the value
// ("1e+70", "-2.5e-300"). SQL Server and the embedded engine both read it
// back as the same number. False for infinity and NaN, which no column
// holds.
bool FormatNumber(double v, std::string* out);
// The number a column holds once `v` is written through FormatNumber, as a
// read gives it back: the double nearest to that text. Given only where
// every engine is known to read the text as that double: finite, below 1e15
// and with at most 4 decimals (the embedded engine's conversion can land one
// unit in the last place away from the nearest double for texts with more
// decimals, 0.875222 for one); nullopt otherwise.
std::optional<double> NumberAsWritten(double v);
// The fixed-point text with up to 15 significant digits of any finite v
// (1e-20 is "0.00000000000000000001"); "0" for zero and non-finite values.
std::string FixedDecimalText(double v);

// The number a text holds, as SQL Server converts a text into a number
// column: blanks around it allowed, the empty text 0; nothing when it holds
// anything else ("abc", "12abc", "9,50").
std::optional<double> NumberOfText(std::string_view s);

// Builds the literals of one statement and keeps the first value it could
// not write. Use: build the statement with Text/Number/Of, then check ok()
// before the statement goes anywhere.
class LiteralWriter {
 public:
  // The literal of `v` as a value of a column of kind `kind`.
  std::string Of(const Value& v, ColKind kind, std::string_view column);
  std::string Text(std::string_view s, std::string_view column);
  std::string Number(double v, std::string_view column);

  bool ok() const { return error_.empty(); }
  // "Column [X] holds a NUL character", "Column [X] holds a number that
  // is not finite (inf)" or "Column [X] holds a text that is no number
  // ("12abc")"; empty while ok(). A text into a number column is read as a
  // number only when it is one (blanks around it allowed; the empty text
  // is 0), as SQL Server converts it.
  const std::string& error() const { return error_; }

 private:
  void Refuse(std::string_view column, const std::string& what);
  std::string error_;
};

}  // namespace bs
