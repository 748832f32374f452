#include "db/embedded_suite.h"

#include <sqlite3.h>

#include "db/sqlite_connection.h"
#include "platform/platform.h"

namespace bs {

std::string EmbeddedSuite::Path(const std::string& file) const { return ResolvePath(folder, file); }

Status CreateEmbeddedDatabase(const std::string& path, std::string_view schema, const Clock& clock) {
  if (platform::FileExists(path)) return Status::Error("Database file already exists: " + path);
  const std::string_view text = SchemaText(schema);
  if (text.empty()) return Status::Error("Unknown schema: " + std::string(schema));
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string msg = db != nullptr ? sqlite3_errmsg(db) : "cannot create";
    sqlite3_close(db);
    return Status::Error(msg);
  }
  // Write-ahead logging: readers never wait for the branch server's writes.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  auto conn = MakeSqliteConnection(path, clock);
  Status s = conn->Open();
  if (s.ok()) s = conn->Begin();
  if (s.ok()) s = conn->Execute(text);
  if (s.ok()) s = conn->Commit();
  return s;
}

Status CreateEmbeddedSuite(const std::string& folder, const Clock& clock, EmbeddedSuite* out) {
  EmbeddedSuite suite;
  suite.folder = folder;
  if (!platform::EnsureFolder(folder)) return Status::Error("Cannot create folder " + folder);
  const std::pair<const std::string*, const char*> dbs[] = {{&suite.common, "common"},
                                                             {&suite.hq, "suite"},
                                                             {&suite.branch, "suite"},
                                                             {&suite.hq_pin, "pin"},
                                                             {&suite.branch_pin, "pin"}};
  for (const auto& [file, schema] : dbs) {
    Status s = CreateEmbeddedDatabase(suite.Path(*file), schema, clock);
    if (!s.ok()) return Status::Error(*file + ": " + s.message());
  }
  *out = suite;
  return Status::OK();
}

}  // namespace bs
