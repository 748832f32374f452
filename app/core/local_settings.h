// The local settings file: an INI file on the branch machine naming the
// suite's common database (section Common, keys Host, DBName, User, Pswd and
// Connector), what a site's support may switch on (section Support) and how
// long the applied-trigger journal keeps its entries (section Journal) and
// how a backlog is drained (section Queue). Read once at start-up, before the
// common database is opened.
#pragma once

#include <cstdint>
#include <string>

#include "db/connection.h"

namespace bs {

// Fills `out` from `path`. A missing file or key gives the empty text; keys
// and the section name are matched without regard to letter case. An absent
// Connector means SQL Server; "SQLite" the embedded engine, DBName then
// naming the file relative to the settings file's folder (out->base_dir).
// Returns false when the file cannot be read.
//
// `options`, when given, receives the settings of the other sections (their
// defaults for what the file does not set).
struct LocalOptions {
  // Support/TraceSQL: the file the statement trace goes to (empty: no
  // trace), made absolute against the settings file's folder.
  std::string trace_sql;
  // Journal/KeepDays: days an applied-trigger journal entry is kept after its
  // status reached HQ (a whole number from 1 to 3650; anything else keeps
  // the default).
  int journal_keep_days = 30;
  // Queue/CatchUp: "Y" starts the next main tick at once after a tick that
  // read a full poll of 200 rows, so a backlog drains at the speed of the
  // work; the run interval applies again once the queue is short. Off by
  // default.
  bool catch_up = false;
  // Database/QueryTimeout: seconds a statement may run before the driver
  // ends it (an ODBC statement timeout); 0 lets a statement run for ever.
  int query_timeout_s = 300;
  // Log/MaxKB and Log/Files: the service's log file is renamed once it
  // passes MaxKB kilobytes, and Files older log files are kept beside it.
  int log_max_kb = 10240;
  int log_files = 5;
};
// The largest settings file read (a few hundred bytes is usual).
inline constexpr uintmax_t kMaxSettingsFileBytes = 1 << 20;
// Whether `path` is a plain file of at most kMaxSettingsFileBytes.
bool IsSettingsFileShape(const std::string& path);

bool ReadLocalSettings(const std::string& path, DbSettings* out, LocalOptions* options = nullptr);

// The folder of `path` (made absolute), without a trailing separator.
std::string FolderOf(const std::string& path);

}  // namespace bs
