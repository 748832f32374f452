// The row checksum behind the drift check's chunk figures on the embedded
// engine: BINARY_CHECKSUM(a, b, ...) of one row and CHECKSUM_AGG(x) of a
// group, as the T-SQL layer names them (db/tsql.h). SQL Server computes
// both itself; here they are functions the program registers on its SQLite
// handles (and the NOCASE extension on the SQLite ODBC driver's), so that
// both ways to the embedded database agree to the bit.
//
// The row checksum is 64 bits over each value's kind and content; a whole
// number held as a float (12.0) counts as that whole number, so a column's
// storage class does not matter, only its value. The group's checksum adds
// the row checksums (wrapping), so neither the order of the rows nor two
// equal rows cancelling each other can hide a difference.
#pragma once

#include <cstdint>
#include <string_view>

namespace bs {

class RowChecksum {
 public:
  void Null();
  void Integer(int64_t v);
  void Real(double v);
  void Text(std::string_view s);
  void Blob(std::string_view bytes);
  int64_t Result() const;

 private:
  void Mix(uint64_t tag, uint64_t v);
  void Bytes(uint64_t tag, std::string_view bytes);
  uint64_t h_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace bs
