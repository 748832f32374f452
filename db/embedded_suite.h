// Embedded (SQLite) databases of a whole suite in one folder: common, HQ,
// branch and the two PIN databases, created from the suite's schema. Used by
// the demo, the tests and the benchmark; the program proper never creates
// tables.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "db/connection.h"
#include "db/status.h"

namespace bs {

class Clock;

// Text of one schema file: "common", "suite" (HQ and branch), "journal"
// (branch only), "heartbeat" (HQ only) or "pin".
std::string_view SchemaText(std::string_view name);

// Creates a new database file at `path` and runs the named schemas in it,
// in order, in one transaction. An existing file is an error (nothing is
// overwritten).
Status CreateEmbeddedDatabase(const std::string& path, std::initializer_list<std::string_view> schemas,
                              const Clock& clock);

struct EmbeddedSuite {
  std::string folder;
  // File names inside the folder.
  std::string common = "common.db", hq = "hq.db", branch = "branch.db", hq_pin = "hq_pin.db",
              branch_pin = "branch_pin.db";
  std::string Path(const std::string& file) const;
  // Settings that open one of the files through the named connector: the
  // embedded engine ("SQLite") or an ODBC driver for SQLite files ("SQLite3").
  DbSettings Settings(const std::string& file, const std::string& connector = "SQLite") const;
};

// Creates the folder (if needed) and the five databases in it.
Status CreateEmbeddedSuite(const std::string& folder, const Clock& clock, EmbeddedSuite* out);

}  // namespace bs
