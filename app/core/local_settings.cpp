#include "app/core/local_settings.h"

#include <ini.h>

#include <cstdio>
#include <filesystem>

#include "db/text.h"

namespace bs {
namespace {

int OnValue(void* user, const char* section, const char* name, const char* value) {
  auto* out = static_cast<DbSettings*>(user);
  if (!EqualsNoCase(section, "Common")) return 1;
  const std::string v = value != nullptr ? value : "";
  if (EqualsNoCase(name, "Host")) out->host = v;
  else if (EqualsNoCase(name, "DBName")) out->database = v;
  else if (EqualsNoCase(name, "User")) out->user = v;
  else if (EqualsNoCase(name, "Pswd")) out->password = v;
  else if (EqualsNoCase(name, "Connector")) out->connector = v;
  return 1;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  return p.parent_path().string();
}

bool ReadLocalSettings(const std::string& path, DbSettings* out) {
  *out = DbSettings{};
  out->base_dir = FolderOf(path);
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  // A line the parser cannot read is skipped; the keys it did read count.
  ini_parse_file(f, &OnValue, out);
  std::fclose(f);
  return true;
}

}  // namespace bs
