// The local settings file: an INI file on the branch machine naming the
// suite's common database (section Common, keys Host, DBName, User, Pswd and
// Connector) and what a site's support may switch on (section Support). Read once at start-up, before the common database is opened.
#pragma once

#include <string>

#include "db/connection.h"

namespace bs {

// Fills `out` from `path`. A missing file or key gives the empty text; keys
// and the section name are matched without regard to letter case. An absent
// Connector means SQL Server; "SQLite" the embedded engine, DBName then
// naming the file relative to the settings file's folder (out->base_dir).
// Returns false when the file cannot be read.
//
// `trace_sql`, when given, receives key TraceSQL of section Support: the
// file the statement trace goes to (empty: no trace), made absolute against
// the settings file's folder.
bool ReadLocalSettings(const std::string& path, DbSettings* out, std::string* trace_sql = nullptr);

// The folder of `path` (made absolute), without a trailing separator.
std::string FolderOf(const std::string& path);

}  // namespace bs
