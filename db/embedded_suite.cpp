#include "db/embedded_suite.h"

#include "db/sqlite_connection.h"
#include "platform/platform.h"

namespace bs {

std::string EmbeddedSuite::Path(const std::string& file) const { return ResolvePath(folder, file); }

DbSettings EmbeddedSuite::Settings(const std::string& file, const std::string& connector) const {
  DbSettings d;
  d.connector = connector;
  d.database = file;
  d.base_dir = folder;
  return d;
}

Status CreateEmbeddedDatabase(const std::string& path, std::string_view schema, const Clock& clock) {
  if (platform::FileExists(path)) return Status::Error("Database file already exists: " + path);
  const std::string_view text = SchemaText(schema);
  if (text.empty()) return Status::Error("Unknown schema: " + std::string(schema));
  if (Status s = CreateSqliteDatabase(path); !s.ok()) return s;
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
