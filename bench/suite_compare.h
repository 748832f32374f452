// Compares two embedded database files table by table, for the benchmark's
// --check: every table of the first file against the table of the same name
// in the second, as rows in the order of all their columns, without the
// identity column (RecID, numbered by insertion). Numbers are equal within
// a relative 1e-9 (a value bound as a double against the same value written
// as a 15-digit literal); texts and blobs byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bs::bench {

struct CompareResult {
  int tables = 0;
  int64_t rows = 0;                      // rows compared (of the first file)
  std::vector<std::string> differences;  // one line per table that differs
  bool equal() const { return differences.empty(); }
};

// Throws std::runtime_error when a file cannot be read.
CompareResult CompareDatabases(const std::string& a, const std::string& b);

}  // namespace bs::bench
