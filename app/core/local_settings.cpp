#include "app/core/local_settings.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "db/sqlite_connection.h"
#include "db/text.h"

namespace bs {
namespace {

// Blanks, tabs and line ends around a key or value.
std::string_view Strip(std::string_view s) {
  const char* blanks = " \t\r\n";
  const size_t b = s.find_first_not_of(blanks);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

void Take(DbSettings* out, std::string_view name, const std::string& v) {
  if (EqualsNoCase(name, "Host")) out->host = v;
  else if (EqualsNoCase(name, "DBName")) out->database = v;
  else if (EqualsNoCase(name, "User")) out->user = v;
  else if (EqualsNoCase(name, "Pswd")) out->password = v;
  else if (EqualsNoCase(name, "Connector")) out->connector = v;
}

// A whole number from `low` to `high` into `*out`; anything else keeps it.
void TakeWhole(const std::string& value, int low, int high, int* out) {
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec == std::errc() && end == value.data() + value.size() && n >= low && n <= high) *out = n;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  return p.parent_path().string();
}

bool IsSettingsFileShape(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  return !ec && size <= kMaxSettingsFileBytes;
}

bool ReadLocalSettings(const std::string& path, DbSettings* out, LocalOptions* options) {
  *out = DbSettings{};
  if (options != nullptr) *options = LocalOptions{};
  out->base_dir = FolderOf(path);
  // A plain file of a sane size only: a folder, a FIFO (which would block
  // the open) or a device is no settings file.
  if (!IsSettingsFileShape(path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Read as the Windows profile reader reads it: a value is everything after
  // the first "=" up to the line end, blanks around it removed, so a ";" or
  // "#" inside a password is part of it. Whole lines starting with ";" or
  // "#" are comments; a line of any other form is skipped.
  std::string line, section;
  bool first = true;
  while (std::getline(in, line)) {
    std::string_view l = line;
    if (first && l.substr(0, 3) == "\xEF\xBB\xBF") l.remove_prefix(3);  // a UTF-8 byte order mark
    first = false;
    l = Strip(l);
    if (l.empty() || l.front() == ';' || l.front() == '#') continue;
    if (l.front() == '[') {
      const size_t close = l.find(']');
      if (close != std::string_view::npos) section = std::string(Strip(l.substr(1, close - 1)));
      continue;
    }
    const size_t eq = l.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Strip(l.substr(0, eq));
    const std::string value(Strip(l.substr(eq + 1)));
    if (EqualsNoCase(section, "Common")) {
      Take(out, key, value);
    } else if (options == nullptr) {
      continue;
    } else if (EqualsNoCase(section, "Support") && EqualsNoCase(key, "TraceSQL")) {
      options->trace_sql = value.empty() ? value : ResolvePath(out->base_dir, value);
    } else if (EqualsNoCase(section, "Queue") && EqualsNoCase(key, "CatchUp")) {
      options->catch_up = EqualsNoCase(value, "Y");
    } else if (EqualsNoCase(section, "Journal") && EqualsNoCase(key, "KeepDays")) {
      TakeWhole(value, 1, 3650, &options->journal_keep_days);
    } else if (EqualsNoCase(section, "Database") && EqualsNoCase(key, "QueryTimeout")) {
      TakeWhole(value, 0, 86400, &options->query_timeout_s);
    } else if (EqualsNoCase(section, "Log") && EqualsNoCase(key, "MaxKB")) {
      TakeWhole(value, 64, 1 << 20, &options->log_max_kb);
    } else if (EqualsNoCase(section, "Log") && EqualsNoCase(key, "Files")) {
      TakeWhole(value, 1, 100, &options->log_files);
    }
  }
  return true;
}

}  // namespace bs
