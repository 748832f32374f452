/*
 * Reads the INI settings file into DbSettings (section Common) and LocalOptions (the other
 * sections), driven by the SettingKeys table. Each row of that table carries a pointer-to-member
 * that Take writes through. ParseLocalSettings resets both outputs to their defaults, then sorts
 * each line into blank or comment, section header, key=value or stray. Problems are collected as
 * SettingsFinding entries whose text FindingText builds. Unknown names get a suggestion from an
 * edit-distance search over the same table. ReadLocalSettings checks the file's kind and size,
 * reads it whole and hands the text to ParseLocalSettings.
 */
#include "app/core/local_settings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "db/sqlite_connection.h"
#include "db/text.h"
#include "platform/platform.h"

namespace bs {
namespace {

// Blanks, tabs and line ends around a key or value.
std::string_view Strip(std::string_view s) {
  const char* blanks = " \t\r\n";
  const size_t b = s.find_first_not_of(blanks);
  // An all-blank line gives the empty view.
  if (b == std::string_view::npos) return {};
  // Length from the first to the last non-blank: "  Host = x\r" gives "Host = x".
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

using Kind = SettingKey::Kind;

// Each maker sets only the member pointer of its own kind; the other pointers stay null, and Take
// reads only the one matching `kind`. Text keys always belong to section Common.
SettingKey Text(const char* key, std::string DbSettings::*member) {
  SettingKey k{"Common", key, Kind::kText};
  k.text = member;
  return k;
}
SettingKey Path(const char* section, const char* key, std::string LocalOptions::*member) {
  SettingKey k{section, key, Kind::kPath};
  k.path = member;
  return k;
}
SettingKey Whole(const char* section, const char* key, int low, int high, const char* unit,
                 int LocalOptions::*member) {
  SettingKey k{section, key, Kind::kWhole, low, high, unit};
  k.whole = member;
  return k;
}
SettingKey YesNo(const char* section, const char* key, bool LocalOptions::*member) {
  SettingKey k{section, key, Kind::kYesNo};
  k.flag = member;
  return k;
}

// The number of single-letter insertions, deletions and replacements that
// make `a` into `b`, letters compared without regard to case (Levenshtein).
size_t EditDistance(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // A single row of the usual table: row[j] is the distance from the first i letters of `a` to the
  // first j of `b`. `diagonal` carries the previous row's row[j-1]. Example: "DBNme" against
  // "DBName" gives 1, one insertion.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const size_t replace = diagonal + (fold(a[i - 1]) == fold(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Whether a name `distance` edits from a known one is close enough to be
// taken for a slip of the keyboard: one edit in a third of the longer name,
// at least one, and never the whole of the shorter.
bool Close(size_t distance, std::string_view a, std::string_view b) {
  const size_t longer = std::max(a.size(), b.size()), shorter = std::min(a.size(), b.size());
  // The limit is max(1, longer/3), and the distance must also stay below the shorter length.
  // "Conector" against "Connector" is 1, within the limit of 3, so it is close. "X" against "Y" is
  // 1, which is not below the shorter length 1, so it is not close.
  return distance <= std::max<size_t>(1, longer / 3) && distance < shorter;
}

// The known key nearest to `key` met in `section`: the key alone when it is
// of that section, else with its section; empty when none is close.
std::string NearestKey(std::string_view section, std::string_view key) {
  const SettingKey* best = nullptr;
  size_t best_distance = std::numeric_limits<size_t>::max();
  // Every section's keys are searched, so a key put under the wrong section can still be
  // suggested. Among equal distances that do not trigger the tie rule, the earliest row in the
  // table stays.
  for (const SettingKey& k : SettingKeys()) {
    const size_t d = EditDistance(key, k.key);
    // On a tie the key of the same section wins.
    const bool better = d < best_distance ||
                        (d == best_distance && best != nullptr && !EqualsNoCase(best->section, section) &&
                         EqualsNoCase(k.section, section));
    if (Close(d, key, k.key) && better) {
      best = &k;
      best_distance = d;
    }
  }
  if (best == nullptr) return {};
  if (EqualsNoCase(best->section, section)) return best->key;
  // An empty `section` (a key before any header) never matches, so the suggestion always names its
  // section.
  return std::string(best->key) + " in [" + best->section + "]";
}

std::string NearestSection(std::string_view section) {
  std::string best;
  size_t best_distance = std::numeric_limits<size_t>::max();
  for (const SettingKey& k : SettingKeys()) {
    // Sections repeat across rows. The strict "<" keeps the first of equal candidates, so a
    // section is suggested once, in brackets.
    const size_t d = EditDistance(section, k.section);
    if (Close(d, section, k.section) && d < best_distance) {
      best = std::string("[") + k.section + "]";
      best_distance = d;
    }
  }
  return best;
}

bool KnownSection(std::string_view section) {
  return std::any_of(SettingKeys().begin(), SettingKeys().end(),
                     [&](const SettingKey& k) { return EqualsNoCase(k.section, section); });
}

// `value` as a whole number from `low` to `high`.
bool WholeNumber(std::string_view value, int low, int high, int* out) {
  int n = 0;
  // from_chars takes no leading blank or "+". A value out of int range sets an error code and
  // fails.
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole value must be digits: "30d" stops before "d" and is refused. The range is inclusive.
  // `*out` is written only on success, so a refused value leaves the member as it was.
  if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) return false;
  *out = n;
  return true;
}

// Sets the key's member from `value`; false when the value cannot be used
// (the member keeps what it held). An empty value leaves the default.
bool Take(const SettingKey& k, const std::string& value, const std::string& base_dir, DbSettings* out,
          LocalOptions* options) {
  switch (k.kind) {
    case Kind::kText:
      out->*k.text = value;
      return true;
    case Kind::kPath:
      // An empty path stays empty, meaning no trace, rather than becoming the settings folder.
      options->*k.path = value.empty() ? value : ResolvePath(base_dir, value);
      return true;
    case Kind::kWhole:
      // An empty value returns true without touching the member, so its default holds.
      return value.empty() || WholeNumber(value, k.low, k.high, &(options->*k.whole));
    case Kind::kYesNo:
      if (value.empty()) return true;
      // Only a single letter counts: "yes" is refused.
      if (!EqualsNoCase(value, "Y") && !EqualsNoCase(value, "N")) return false;
      options->*k.flag = EqualsNoCase(value, "Y");
      return true;
  }
  return false;
}

SettingsFinding Finding(SettingsFinding::Kind kind, int line, std::string section = {}, std::string key = {},
                        std::string value = {}) {
  SettingsFinding f;
  f.kind = kind;
  f.line = line;
  f.section = std::move(section);
  f.key = std::move(key);
  f.value = std::move(value);
  return f;
}

// The finding's one line.
std::string FindingText(const SettingsFinding& f, const std::string& file) {
  std::string t = "Settings file " + file + ", line " + std::to_string(f.line) + ": ";
  const std::string where = f.section.empty() ? std::string() : "[" + f.section + "] ";
  switch (f.kind) {
    case SettingsFinding::Kind::kBadValue:
      return t + where + f.key + "=" + f.value + " cannot be used; accepted: " + f.accepted;
    case SettingsFinding::Kind::kUnknownKey:
      // An empty section means the key came before any header, where no key can match.
      t += f.section.empty() ? f.key + " comes before any section and is ignored"
                             : where + f.key + " is not a known key and is ignored";
      return f.nearest.empty() ? t : t + "; did you mean " + f.nearest + "?";
    case SettingsFinding::Kind::kUnknownSection:
      t += "section [" + f.section + "] is not known and is ignored with its keys";
      return f.nearest.empty() ? t : t + "; did you mean " + f.nearest + "?";
    case SettingsFinding::Kind::kStrayLine:
      return t + "neither a [section], a key=value line nor a comment; it is ignored";
    case SettingsFinding::Kind::kRepeatedKey:
      return t + where + f.key + " was given before; this one is ignored";
  }
  return t;
}

}  // namespace

const std::vector<SettingKey>& SettingKeys() {
  // Built once on first use and never changed afterwards. ParseLocalSettings keeps pointers to its
  // rows, and they stay valid for the whole run. MaxKB's upper bound 1 << 20 is 1048576 kilobytes.
  static const std::vector<SettingKey> keys = {
      Text("Connector", &DbSettings::connector),
      Text("Host", &DbSettings::host),
      Text("DBName", &DbSettings::database),
      Text("User", &DbSettings::user),
      Text("Pswd", &DbSettings::password),
      Path("Support", "TraceSQL", &LocalOptions::trace_sql),
      Whole("Journal", "KeepDays", 1, 3650, "days", &LocalOptions::journal_keep_days),
      YesNo("Queue", "CatchUp", &LocalOptions::catch_up),
      Whole("Database", "QueryTimeout", 0, 86400, "seconds", &LocalOptions::query_timeout_s),
      Whole("Log", "MaxKB", 64, 1 << 20, "kilobytes", &LocalOptions::log_max_kb),
      Whole("Log", "Files", 1, 100, "files", &LocalOptions::log_files),
  };
  return keys;
}

std::string AcceptedValues(const SettingKey& key) {
  switch (key.kind) {
    case Kind::kWhole:
      return std::string("a whole number of ") + key.unit + " from " + std::to_string(key.low) + " to " +
             std::to_string(key.high);
    case Kind::kYesNo:
      return "Y or N";
    // Text and path keys accept anything, so they give the empty text.
    default:
      return {};
  }
}

std::string FolderOf(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  // If the path cannot be made absolute, it is used as given.
  if (ec) p = path;
  return p.parent_path().string();
}

std::string SettingsFileName(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  return full.lexically_normal().string();
}

std::string SettingsFileProblem(const std::string& path) {
  const std::string name = SettingsFileName(path);
  // The causes are checked in this order: missing, not a plain file, too large. If none applies,
  // the message falls back to "cannot be read".
  if (!platform::FileExists(path)) return "Settings file not found: " + name;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!ec && !std::filesystem::is_regular_file(status)) return "Settings file is not a plain file: " + name;
  if (!IsSettingsFileShape(path)) {
    return "Settings file is larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes: " + name;
  }
  return "Settings file cannot be read: " + name;
}

std::string CommonDatabaseHint(const std::string& path) {
  return "The common database is named in section [Common] of the settings file " + SettingsFileName(path) +
         ": keys Connector (SQLite for a database file, else the ODBC driver; empty: FreeTDS), Host, DBName, User "
         "and Pswd.";
}

bool IsSettingsFileShape(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // status follows a symbolic link, so a link to a plain file passes.
  if (ec || !std::filesystem::is_regular_file(status)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  return !ec && size <= kMaxSettingsFileBytes;
}

void ParseLocalSettings(std::string_view text, const std::string& path, DbSettings* out, LocalOptions* options,
                        std::vector<SettingsFinding>* findings) {
  *out = DbSettings{};
  // A local LocalOptions stands in when the caller passes none, so Take always has a target.
  LocalOptions own;
  if (options == nullptr) options = &own;
  *options = LocalOptions{};
  out->base_dir = FolderOf(path);
  const std::string file = SettingsFileName(path);
  // The text is built only when findings are wanted; without a list, findings are dropped.
  const auto found = [&](SettingsFinding f) {
    if (findings == nullptr) return;
    f.text = FindingText(f, file);
    findings->push_back(std::move(f));
  };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
  // A value is everything after the first "=" up to the line end, so a ";"
  // or "#" inside a password is part of it.
  std::string section;
  // Starts true so that a key before any section still reaches the lookup and is reported as
  // coming before any section.
  bool section_known = true;  // keys before any section are still named
  // As the Windows profile reader reads it, a key's first value counts.
  std::vector<const SettingKey*> taken;
  // Counts every line, blanks and comments included, so finding numbers match the file's lines.
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Splitting on '\n' and stripping removes a trailing '\r' too, so CRLF files read the same.
    std::string_view l = Strip(text.substr(0, end));
    // A last line without '\n' consumes the rest. A final '\n' leaves nothing, so no extra empty
    // line is counted.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (l.empty() || l.front() == ';' || l.front() == '#') continue;
    if (l.front() == '[') {
      const size_t close = l.find(']');
      if (close == std::string_view::npos) {
        // A '[' line without ']' is stray and carries no section. The current section stays in
        // force.
        found(Finding(SettingsFinding::Kind::kStrayLine, number));
        continue;
      }
      // Text after ']' on the same line is ignored.
      section = std::string(Strip(l.substr(1, close - 1)));
      section_known = KnownSection(section);
      if (!section_known) {
        SettingsFinding f = Finding(SettingsFinding::Kind::kUnknownSection, number, section);
        f.nearest = NearestSection(section);
        found(std::move(f));
      }
      continue;
    }
    const size_t eq = l.find('=');
    if (eq == std::string_view::npos) {
      found(Finding(SettingsFinding::Kind::kStrayLine, number, section));
      continue;
    }
    const std::string key(Strip(l.substr(0, eq)));
    const std::string value(Strip(l.substr(eq + 1)));
    // Keys of an unknown section were covered by that section's finding, so each of them is
    // skipped without one of its own.
    if (!section_known) continue;  // said once, with its section
    const auto k = std::find_if(SettingKeys().begin(), SettingKeys().end(), [&](const SettingKey& k) {
      return EqualsNoCase(k.section, section) && EqualsNoCase(k.key, key);
    });
    if (k == SettingKeys().end()) {
      SettingsFinding f = Finding(SettingsFinding::Kind::kUnknownKey, number, section, key);
      f.nearest = NearestKey(section, key);
      found(std::move(f));
      continue;
    }
    // Keys are compared as rows of the table, so "host" and "HOST" in [Common] count as the same
    // key. The first is marked taken before its value is checked, so a refused first value is not
    // rescued by a later valid repeat.
    if (std::find(taken.begin(), taken.end(), &*k) != taken.end()) {
      found(Finding(SettingsFinding::Kind::kRepeatedKey, number, k->section, k->key, value));
      continue;
    }
    taken.push_back(&*k);
    if (!Take(*k, value, out->base_dir, out, options)) {
      SettingsFinding f = Finding(SettingsFinding::Kind::kBadValue, number, k->section, k->key, value);
      f.accepted = AcceptedValues(*k);
      found(std::move(f));
    }
  }
}

bool ReadLocalSettings(const std::string& path, DbSettings* out, LocalOptions* options,
                       std::vector<SettingsFinding>* findings) {
  *out = DbSettings{};
  // Reset before any check, so on a false return the outputs hold defaults, with base_dir already
  // set.
  if (options != nullptr) *options = LocalOptions{};
  out->base_dir = FolderOf(path);
  // A plain file of a sane size only: a folder, a FIFO (which would block
  // the open) or a device is no settings file.
  if (!IsSettingsFileShape(path)) return false;
  // Binary mode keeps '\r' bytes, which Strip removes per line. A read error ends in false rather
  // than a partial parse.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  ParseLocalSettings(text, path, out, options, findings);
  return true;
}

}  // namespace bs
