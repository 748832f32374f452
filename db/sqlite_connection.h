// The embedded engine: a SQLite database file that stands in for a SQL Server
// database. Statements pass through the T-SQL layer (db/tsql.h) first.
#pragma once

#include <memory>
#include <string>

#include "db/connection.h"

namespace bs {

// `lock_wait_ms`: how long a statement waits for another program's lock;
// `query_timeout_s`: how long a statement may run before it is interrupted
// (0: no limit), as DbSettings::query_timeout_s.
std::unique_ptr<Connection> MakeSqliteConnection(const std::string& path, const Clock& server_clock,
                                                 int lock_wait_ms = 15000, int query_timeout_s = 0);

// Creates an empty database file (or opens an existing one) in write-ahead
// logging mode. Connections never create files; the suite's tools do.
Status CreateSqliteDatabase(const std::string& path);

// Whether a SQLite result code (primary or extended) is a failure of the
// moment: busy, locked, read-only, full, I/O, memory, a damaged or missing
// file. See Status::Transient.
bool IsTransientSqliteCode(int rc);

// Resolves a database file name against a folder when it is relative.
std::string ResolvePath(const std::string& base_dir, const std::string& name);

}  // namespace bs
