// A SQLite extension that gives a connection the embedded engine's NOCASE
// (bs::CompareCaseInsensitive: SQL Server's default case-insensitive comparison)
// and its row checksum functions (db/row_checksum.h).
// The SQLite ODBC driver loads it (LoadExt= in the connection string), so
// the ODBC engine compares and indexes the suite's text columns exactly as
// the embedded engine does.
#include <sqlite3ext.h>

#include <string_view>

#include "db/text.h"

SQLITE_EXTENSION_INIT1

#include "db/extension/checksum_functions.inc"

namespace {

int CollateNoCase(void*, int na, const void* a, int nb, const void* b) {
  return bs::CompareCaseInsensitive(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                           std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

}  // namespace

// The entry SQLite looks up by name when it loads the extension.
extern "C" int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines* api);

extern "C" int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
  (void)error;
  SQLITE_EXTENSION_INIT2(api);
  const int rc = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
  return rc != SQLITE_OK ? rc : RegisterChecksumFunctions(db);
}
