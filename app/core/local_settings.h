// The local settings file: an INI file on the branch machine naming the
// suite's common database (section Common, keys Host, DBName, User, Pswd and
// Connector), what a site's support may switch on (section Support) and how
// long the applied-trigger journal keeps its entries (section Journal) and
// how a backlog is drained (section Queue). Read once at start-up, before the
// common database is opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace bs {

// The settings of the sections other than Common.
struct LocalOptions {
  // Support/TraceSQL: the file the statement trace goes to (empty: no
  // trace), made absolute against the settings file's folder.
  std::string trace_sql;
  // Journal/KeepDays: days an applied-trigger journal entry is kept after its
  // status reached HQ (a whole number from 1 to 3650).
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

// One key the settings file knows: its section, name and kind, the range a
// whole number must fall in, and the member it sets.
struct SettingKey {
  enum class Kind {
    kText,   // taken as it is (section Common)
    kPath,   // a file name, made absolute against the settings file's folder
    kWhole,  // a whole number from `low` to `high`
    kYesNo,  // Y or N, in either letter case
  };
  const char* section;
  const char* key;
  Kind kind;
  int low = 0, high = 0;
  const char* unit = "";  // kWhole: what is counted ("days", "seconds")
  std::string DbSettings::*text = nullptr;
  std::string LocalOptions::*path = nullptr;
  int LocalOptions::*whole = nullptr;
  bool LocalOptions::*flag = nullptr;
};
// Every key of the settings file, one row each.
const std::vector<SettingKey>& SettingKeys();
// What a key accepts, as a message says it: "Y or N", "a whole number of
// days from 1 to 3650"; empty for text.
std::string AcceptedValues(const SettingKey& key);

// What the reading found wrong with a line of the file. A key or section
// the program does not know, and a line of no known form, are ignored (a
// warning; an unknown name comes with the nearest known one when one is
// close); a value that cannot be used keeps the key's default and stops
// start-up.
struct SettingsFinding {
  enum class Kind { kUnknownKey, kUnknownSection, kStrayLine, kBadValue, kRepeatedKey };
  Kind kind = Kind::kUnknownKey;
  int line = 0;  // 1 for the file's first line
  std::string section, key, value;
  // kBadValue: what the key accepts.
  std::string accepted;
  // kUnknownKey: the nearest known key ("Connector"; "TraceSQL in [Support]"
  // when it is in another section); kUnknownSection: the nearest known
  // section ("[Common]"). Empty when none is close.
  std::string nearest;
  // The finding as one line naming the file, the line, the section and the
  // key, e.g. "Settings file /etc/bs.ini, line 5: [Queue] CatchUp=yes cannot
  // be used; accepted: Y or N".
  std::string text;

  bool StopsStartUp() const { return kind == Kind::kBadValue; }
};

// The largest settings file read (a few hundred bytes is usual).
inline constexpr uintmax_t kMaxSettingsFileBytes = 1 << 20;
// Whether `path` is a plain file of at most kMaxSettingsFileBytes.
bool IsSettingsFileShape(const std::string& path);

// Fills `out` from `path`. A missing file or key gives the empty text; keys
// and the section name are matched without regard to letter case. An absent
// Connector means SQL Server; "SQLite" the embedded engine, DBName then
// naming the file relative to the settings file's folder (out->base_dir).
// Read as the Windows profile reader reads it: a value is everything after
// the first "=" up to the line end, blanks around it removed; whole lines
// starting with ";" or "#" are comments. Returns false when the file cannot
// be read.
//
// `options`, when given, receives the settings of the other sections (their
// defaults for what the file does not set, or sets to a value that cannot be
// used). `findings`, when given, receives what is wrong with the file's
// lines, in file order.
bool ReadLocalSettings(const std::string& path, DbSettings* out, LocalOptions* options = nullptr,
                       std::vector<SettingsFinding>* findings = nullptr);

// The same reading of a settings file's `text`; `path` names the file in the
// findings and its folder is where relative names are resolved.
void ParseLocalSettings(std::string_view text, const std::string& path, DbSettings* out, LocalOptions* options,
                        std::vector<SettingsFinding>* findings);

// The folder of `path` (made absolute), without a trailing separator.
std::string FolderOf(const std::string& path);
// `path` made absolute and normal, as messages name the settings file.
std::string SettingsFileName(const std::string& path);
// Why the settings file at `path` gave no settings, naming it in full
// ("Settings file not found: /full/path").
std::string SettingsFileProblem(const std::string& path);
// What to correct when the common database cannot be opened: the settings
// file and its keys of section Common.
std::string CommonDatabaseHint(const std::string& path);

}  // namespace bs
