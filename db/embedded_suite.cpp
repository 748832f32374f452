/*
 * Creates the five SQLite database files of a suite in one folder, each built from its named
 * schemas, and gives the settings that open them. CreateEmbeddedSuite makes the folder, then calls
 * CreateEmbeddedDatabase once per file, which refuses existing files and runs the schemas in one
 * transaction.
 */
#include "db/embedded_suite.h"

#include "db/sqlite_connection.h"
#include "platform/platform.h"

namespace bs {

std::string EmbeddedSuite::Path(const std::string& file) const { return ResolvePath(folder, file); }

// Only connector, file and folder are set; the connection resolves the file name against base_dir.
DbSettings EmbeddedSuite::Settings(const std::string& file, const std::string& connector) const {
  DbSettings d;
  d.connector = connector;
  d.database = file;
  d.base_dir = folder;
  return d;
}

Status CreateEmbeddedDatabase(const std::string& path, std::initializer_list<std::string_view> schemas,
                              const Clock& clock) {
  if (platform::FileExists(path)) return Status::Error("Database file already exists: " + path);
  for (std::string_view schema : schemas) {
    // Every schema name is checked before the file is created, so an unknown name leaves no file
    // behind.
    if (SchemaText(schema).empty()) return Status::Error("Unknown schema: " + std::string(schema));
  }
  if (Status s = CreateSqliteDatabase(path); !s.ok()) return s;
  auto conn = MakeSqliteConnection(path, clock);
  Status s = conn->Open();
  if (s.ok()) s = conn->Begin();
  // The loop stops at the first failing schema, and the commit is then skipped.
  for (auto it = schemas.begin(); s.ok() && it != schemas.end(); ++it) s = conn->Execute(SchemaText(*it));
  if (s.ok()) s = conn->Commit();
  return s;
}

Status CreateEmbeddedSuite(const std::string& folder, const Clock& clock, EmbeddedSuite* out) {
  EmbeddedSuite suite;
  suite.folder = folder;
  if (!platform::EnsureFolder(folder)) return Status::Error("Cannot create folder " + folder);
  struct Db {
    const std::string* file;
    std::initializer_list<std::string_view> schemas;
  };
  // The branch database also has the applied-trigger journal, HQ the
  // servers' heartbeat.
  const Db dbs[] = {{&suite.common, {"common"}},
                    {&suite.hq, {"suite", "heartbeat"}},
                    {&suite.branch, {"suite", "journal"}},
                    {&suite.hq_pin, {"pin"}},
                    {&suite.branch_pin, {"pin"}}};
  // The first failure ends the loop and is returned prefixed by its file name, for example "hq.db:
  // Unknown schema: x"; *out is written only when all five succeed.
  for (const Db& db : dbs) {
    const std::string path = suite.Path(*db.file);
    Status s = CreateEmbeddedDatabase(path, db.schemas, clock);
    if (!s.ok()) return Status::Error(*db.file + ": " + s.message());
  }
  *out = suite;
  return Status::OK();
}

}  // namespace bs
