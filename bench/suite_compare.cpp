/*
 * Compares two SQLite files, opened read-only, table by table. It reads each file's table list and
 * reports any table found in only one file. For each shared table whose non-key columns match, it
 * runs the same SELECT on both files, ordered by all those columns, and steps the two result sets
 * together. A table stops at its first differing row or when one side runs out, adding at most one
 * line to the result. Each handle and statement is owned through a unique_ptr deleter, so a thrown
 * error still releases it.
 */
#include "bench/suite_compare.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

namespace bs::bench {
namespace {

using Db = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using St = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

Db OpenReadOnly(const std::string& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // The handle is wrapped before rc is checked, because SQLite can return a handle even when
  // opening fails, and the deleter closes it as the throw unwinds.
  Db db(raw, &sqlite3_close_v2);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  return db;
}

St Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
  }
  return St(raw, &sqlite3_finalize);
}

std::vector<std::string> Tables(sqlite3* db) {
  std::vector<std::string> out;
  // Names starting with sqlite_ are SQLite's internal tables and are left out of the comparison.
  St st = Prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
  while (sqlite3_step(st.get()) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
  return out;
}

// The table's columns but an integer primary key.
std::vector<std::string> Columns(sqlite3* db, const std::string& table) {
  std::vector<std::string> out;
  St st = Prepare(db, "PRAGMA table_info(\"" + table + "\")");
  while (sqlite3_step(st.get()) == SQLITE_ROW) {
    // Column 5 of table_info is the column's position in the primary key, so any nonzero value
    // skips it, including every column of a composite key.
    if (sqlite3_column_int(st.get(), 5) != 0) continue;
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
  }
  return out;
}

bool SameValue(sqlite3_stmt* a, sqlite3_stmt* b, int c) {
  const int ta = sqlite3_column_type(a, c), tb = sqlite3_column_type(b, c);
  const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT, nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
  if (na && nb) {
    // Two integers are compared exactly as int64, because doubles lose precision above 2^53.
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) return sqlite3_column_int64(a, c) == sqlite3_column_int64(b, c);
    const double x = sqlite3_column_double(a, c), y = sqlite3_column_double(b, c);
    // The tolerance is relative: 1.0 against 1.0000000005 differs by 5e-10, which is within 1e-9 ×
    // 1.0, so they count as equal. The x == y test also covers two zeros.
    return x == y || std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
  }
  // A number against text or a blob, or text against a blob, is never equal.
  if (ta != tb) return false;
  if (ta == SQLITE_NULL) return true;
  const int la = sqlite3_column_bytes(a, c), lb = sqlite3_column_bytes(b, c);
  if (la != lb) return false;
  const void* pa = ta == SQLITE_BLOB ? sqlite3_column_blob(a, c) : static_cast<const void*>(sqlite3_column_text(a, c));
  const void* pb = tb == SQLITE_BLOB ? sqlite3_column_blob(b, c) : static_cast<const void*>(sqlite3_column_text(b, c));
  // A zero length returns true without calling memcmp, since the pointers may then be null.
  return la == 0 || std::memcmp(pa, pb, static_cast<size_t>(la)) == 0;
}

std::string RowText(sqlite3_stmt* st, const std::vector<std::string>& columns) {
  std::string s;
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    if (!s.empty()) s += ", ";
    s += columns[static_cast<size_t>(c)] + "=";
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_NULL: s += "NULL"; break;
      case SQLITE_BLOB: s += fmt::format("<{} bytes>", sqlite3_column_bytes(st, c)); break;
      case SQLITE_INTEGER: s += std::to_string(sqlite3_column_int64(st, c)); break;
      case SQLITE_FLOAT: s += fmt::format("{}", sqlite3_column_double(st, c)); break;
      default: s += "'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))) + "'"; break;
    }
    // The text stops after the first column that takes it past 600 characters.
    if (s.size() > 600) {
      s += " ...";
      break;
    }
  }
  return s;
}

}  // namespace

CompareResult CompareDatabases(const std::string& a_path, const std::string& b_path) {
  CompareResult r;
  Db a = OpenReadOnly(a_path), b = OpenReadOnly(b_path);
  const std::vector<std::string> ta = Tables(a.get()), tb = Tables(b.get());
  // Tables found only in the second file are reported first, then those found only in the first,
  // each in name order.
  for (const std::string& t : tb) {
    if (std::find(ta.begin(), ta.end(), t) == ta.end()) r.differences.push_back(t + ": only in " + b_path);
  }
  for (const std::string& table : ta) {
    if (std::find(tb.begin(), tb.end(), table) == tb.end()) {
      r.differences.push_back(table + ": only in " + a_path);
      continue;
    }
    ++r.tables;
    const std::vector<std::string> columns = Columns(a.get(), table);
    // Both the column names and their order must match, or the table's rows are not read.
    if (columns != Columns(b.get(), table)) {
      r.differences.push_back(table + ": the columns differ");
      continue;
    }
    std::string list;
    for (const std::string& c : columns) list += (list.empty() ? "\"" : ", \"") + c + "\"";
    // Ordering by every column makes equal tables produce their rows in the same sequence on both
    // sides, so the row-by-row comparison needs no key.
    const std::string sql = "SELECT " + list + " FROM \"" + table + "\" ORDER BY " + list;
    St sa = Prepare(a.get(), sql), sb = Prepare(b.get(), sql);
    int64_t row = 0;
    for (;;) {
      const int ra = sqlite3_step(sa.get()), rb = sqlite3_step(sb.get());
      if (ra != SQLITE_ROW || rb != SQLITE_ROW) {
        // One side ran out first, so the remaining rows of both cursors are counted. For 5 rows
        // against 3, the loop stops at row = 3 with ra still on a row, so na = 3 + 2 = 5 and nb =
        // 3.
        if (ra == SQLITE_ROW || rb == SQLITE_ROW) {
          int64_t na = row, nb = row;
          for (int rc = ra; rc == SQLITE_ROW; rc = sqlite3_step(sa.get())) ++na;
          for (int rc = rb; rc == SQLITE_ROW; rc = sqlite3_step(sb.get())) ++nb;
          r.differences.push_back(fmt::format("{}: {} rows against {}", table, na, nb));
          r.rows += na;
        } else {
          r.rows += row;
        }
        break;
      }
      bool same = true;
      for (int c = 0; same && c < static_cast<int>(columns.size()); ++c) same = SameValue(sa.get(), sb.get(), c);
      if (!same) {
        // row + 1 is the 1-based position. Only the first differing row is reported, and the table
        // ends there.
        r.differences.push_back(fmt::format("{}: row {} in order differs:\n      {}\n      {}", table, row + 1,
                                            RowText(sa.get(), columns), RowText(sb.get(), columns)));
        // The first file's remaining rows are still counted, so rows stays that file's total.
        int64_t na = row + 1;
        while (sqlite3_step(sa.get()) == SQLITE_ROW) ++na;
        r.rows += na;
        break;
      }
      ++row;
    }
  }
  return r;
}

}  // namespace bs::bench
