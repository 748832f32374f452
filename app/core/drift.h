// The drift check of one table: compares the branch's rows within its scope
// (served company, branch or shared branch) with HQ's by key, and mends what
// differs when asked.
//
// Both databases sum up the rows themselves: each gives a count and a
// checksum (BINARY_CHECKSUM of the compared values, CHECKSUM_AGG over the
// chunk) per chunk of keys, a chunk being the keys whose checksum falls in
// one of N buckets, N chosen so that a chunk holds a few thousand rows.
// Only chunks whose figures differ are looked at again, split 64 ways at a
// time until their parts are small, and only those parts' rows are fetched
// and compared value by value. A table in step costs two grouped reads per
// side and fetches no row.
//
// Values are compared as the copy writes them (db/sql_literal.h): NULL as 0,
// false or the empty text, numbers in the program's number text, texts cut
// to the column's width, so a row freshly copied never shows as different.
// Keys match as SQL Server's default collation matches them (letter case
// and blanks at the end do not count). In the chunk figures numbers count to
// six decimals; a difference the figures cannot see is not reported.
//
// Columns the branch owns are left out: those the sync never rewrites
// (insert-only and kept columns), the server's own stamps and columns the
// plan writes with a value of its own, and any column only one side has.
//
// Mending (repair) copies HQ's row for each missing or different key
// through the table's copy plan (an existing row takes HQ's values in the
// compared columns, plus the server's stamp where the plan stamps), one
// transaction per chunk, and removes a branch row HQ lacks only where a
// trigger type removes such rows (DriftTable::Removal). It never writes a row
// outside the scope: every statement is bound to the scope's values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/drift_tables.h"
#include "db/context.h"

namespace bs {

struct DriftOptions {
  bool repair = false;
  bool dry_run = false;        // with repair: say what it would do, write nothing
  int64_t chunk_rows = 4000;   // rows per chunk, and per fetch and repair transaction
  int64_t leaf_rows = 64;      // chunks are split until their parts hold about this many rows
};

// One row's key: the identity columns' values, as the side that has the row
// holds them.
using DriftKey = std::vector<std::string>;

struct DriftDifferent {
  DriftKey key;
  std::vector<std::string> columns;  // the compared columns that differ
};

// A column the comparison leaves out, and why.
struct LeftOut {
  std::string column;
  std::string why;  // "the server's stamp", "the branch's own", ...
};

struct TableDrift {
  std::string table;
  std::vector<std::string> identity;  // the key's column names
  std::vector<LeftOut> left_out;      // columns not compared
  std::string error;                  // set: the table could not be compared (the rest is incomplete)
  int64_t hq_rows = 0, branch_rows = 0;
  std::vector<DriftKey> missing, extra;  // sorted by key
  std::vector<DriftDifferent> different;

  // Repair (or what a dry run would do).
  int64_t written = 0;        // rows copied from HQ (missing and different)
  int64_t removed = 0;        // extra rows removed
  std::vector<DriftKey> kept;  // extra rows left: no trigger type removes them, or the remover kept them
  std::vector<std::string> log;  // one line per mended key, for the activity log
  std::string repair_error;     // set: a repair transaction failed (it left nothing behind)

  // What the comparison cost.
  int64_t chunks = 0, chunks_differing = 0;
  int64_t statements = 0;     // reads sent, both sides
  int64_t figure_rows = 0;    // chunk figures fetched, both sides
  int64_t rows_fetched = 0;   // table rows fetched, both sides
  int64_t bytes_read = 0;     // bytes of the values fetched, figures included

  bool differs() const { return !missing.empty() || !extra.empty() || !different.empty(); }
};

// Compares (and with options.repair mends) one table. `ctx` has HQ
// (RemoteDB) and the branch (Corvane) open and the share settings read.
TableDrift CompareTable(Context& ctx, const DriftTable& table, const DriftOptions& options);

// "A001 / 1": a key as the report shows it ('' for an empty value).
std::string KeyText(const DriftKey& key);

}  // namespace bs
