// The local settings file as the program reads it: every known key with its
// values, what each kind of key refuses, keys and sections it does not know
// (with the nearest known name), the Windows profile reader's way with
// values, and what start-up makes of each finding.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/demo_suite.h"
#include "app/core/local_settings.h"
#include "app/core/service_settings.h"
#include "app/core/vbis000.h"
#include "db/sqlite_connection.h"
#include "db/text.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace bs {
namespace {

using FindingKind = SettingsFinding::Kind;

// The settings file's folder and name in the findings.
const std::string kFile = SettingsFileName("/etc/bs/branch-server.ini");

struct Parsed {
  DbSettings common;
  LocalOptions options;
  std::vector<SettingsFinding> findings;
};

Parsed Parse(std::string_view text) {
  Parsed p;
  ParseLocalSettings(text, kFile, &p.common, &p.options, &p.findings);
  return p;
}

std::string Texts(const std::vector<SettingsFinding>& findings) {
  std::string all;
  for (const auto& f : findings) all += f.text + "\n";
  return all;
}

TEST(SettingsParsing, EveryKnownKeyTakesItsValues) {
  const Parsed p = Parse(
      "[Common]\nConnector=ODBC Driver 18 for SQL Server\nHost=sql01,1433\nDBName=CORVANECOMMON\nUser=brsvr\n"
      "Pswd=secret\n[Support]\nTraceSQL=trace.sql\n[Journal]\nKeepDays=3650\n[Queue]\nCatchUp=y\n"
      "[Database]\nQueryTimeout=0\n[Log]\nMaxKB=1048576\nFiles=1\n");
  EXPECT_EQ(Texts(p.findings), "");
  EXPECT_EQ(p.common.connector, "ODBC Driver 18 for SQL Server");
  EXPECT_EQ(p.common.host, "sql01,1433");
  EXPECT_EQ(p.common.database, "CORVANECOMMON");
  EXPECT_EQ(p.common.user, "brsvr");
  EXPECT_EQ(p.common.password, "secret");
  EXPECT_EQ(p.common.base_dir, FolderOf(kFile));
  EXPECT_EQ(p.options.trace_sql, ResolvePath(FolderOf(kFile), "trace.sql"));
  EXPECT_EQ(p.options.journal_keep_days, 3650);
  EXPECT_TRUE(p.options.catch_up);
  EXPECT_EQ(p.options.query_timeout_s, 0);
  EXPECT_EQ(p.options.log_max_kb, 1048576);
  EXPECT_EQ(p.options.log_files, 1);

  // The other ends of each range; N switches catching up off; an empty
  // value keeps the default.
  const Parsed q = Parse("[journal]\nkeepdays = 1\n[QUEUE]\ncatchup = N\n[Database]\nQueryTimeout=86400\n"
                         "[Log]\nMaxKB=64\nFiles=100\n[Support]\nTraceSQL=\n");
  EXPECT_EQ(Texts(q.findings), "");
  EXPECT_EQ(q.options.journal_keep_days, 1);
  EXPECT_FALSE(q.options.catch_up);
  EXPECT_EQ(q.options.query_timeout_s, 86400);
  EXPECT_EQ(q.options.log_max_kb, 64);
  EXPECT_EQ(q.options.log_files, 100);
  EXPECT_EQ(q.options.trace_sql, "");
  const Parsed d = Parse("[Journal]\nKeepDays=\n[Queue]\nCatchUp=\n");
  EXPECT_EQ(Texts(d.findings), "");
  EXPECT_EQ(d.options.journal_keep_days, LocalOptions{}.journal_keep_days);
}

TEST(SettingsParsing, EveryKeyOfTheTableIsReadAndEachKeyOnce) {
  // A file that names every key of the table finds nothing to say.
  std::string text;
  for (const SettingKey& k : SettingKeys()) {
    const std::string value = k.kind == SettingKey::Kind::kWhole ? std::to_string(k.low)
                              : k.kind == SettingKey::Kind::kYesNo ? "Y" : "x";
    text += std::string("[") + k.section + "]\n" + k.key + "=" + value + "\n";
    for (const SettingKey& other : SettingKeys()) {
      if (&other != &k) {
        EXPECT_FALSE(EqualsNoCase(other.section, k.section) && EqualsNoCase(other.key, k.key)) << k.key;
      }
    }
  }
  EXPECT_EQ(Texts(Parse(text).findings), "");
}

TEST(SettingsParsing, ValuesThatCannotBeUsedStopStartUpAndKeepTheDefault) {
  const struct {
    const char* text;
    const char* key;
    const char* value;
    const char* accepted;
  } cases[] = {
      {"[Queue]\nCatchUp=yes", "CatchUp", "yes", "Y or N"},
      {"[Queue]\nCatchUp=1", "CatchUp", "1", "Y or N"},
      {"[Journal]\nKeepDays=thirty", "KeepDays", "thirty", "a whole number of days from 1 to 3650"},
      {"[Journal]\nKeepDays=0", "KeepDays", "0", "a whole number of days from 1 to 3650"},
      {"[Journal]\nKeepDays=3651", "KeepDays", "3651", "a whole number of days from 1 to 3650"},
      {"[Journal]\nKeepDays=7 days", "KeepDays", "7 days", "a whole number of days from 1 to 3650"},
      {"[Journal]\nKeepDays=7.5", "KeepDays", "7.5", "a whole number of days from 1 to 3650"},
      {"[Database]\nQueryTimeout=-1", "QueryTimeout", "-1", "a whole number of seconds from 0 to 86400"},
      {"[Database]\nQueryTimeout=86401", "QueryTimeout", "86401", "a whole number of seconds from 0 to 86400"},
      {"[Database]\nQueryTimeout=99999999999", "QueryTimeout", "99999999999",
       "a whole number of seconds from 0 to 86400"},
      {"[Log]\nMaxKB=63", "MaxKB", "63", "a whole number of kilobytes from 64 to 1048576"},
      {"[Log]\nMaxKB=1048577", "MaxKB", "1048577", "a whole number of kilobytes from 64 to 1048576"},
      {"[Log]\nFiles=0", "Files", "0", "a whole number of files from 1 to 100"},
      {"[Log]\nFiles=101", "Files", "101", "a whole number of files from 1 to 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = Parse(c.text);
    ASSERT_EQ(p.findings.size(), 1u) << Texts(p.findings);
    const SettingsFinding& f = p.findings[0];
    EXPECT_EQ(f.kind, FindingKind::kBadValue);
    EXPECT_TRUE(f.StopsStartUp());
    EXPECT_EQ(f.line, 2);
    EXPECT_EQ(f.key, c.key);
    EXPECT_EQ(f.value, c.value);
    EXPECT_EQ(f.accepted, c.accepted);
    // The line names the file, the line, the section, the key, the value
    // and what is accepted.
    EXPECT_EQ(f.text, "Settings file " + kFile + ", line 2: [" + f.section + "] " + c.key + "=" + c.value +
                          " cannot be used; accepted: " + c.accepted);
    // What the file could not set keeps its default.
    const LocalOptions defaults;
    EXPECT_EQ(p.options.catch_up, defaults.catch_up);
    EXPECT_EQ(p.options.journal_keep_days, defaults.journal_keep_days);
    EXPECT_EQ(p.options.query_timeout_s, defaults.query_timeout_s);
    EXPECT_EQ(p.options.log_max_kb, defaults.log_max_kb);
    EXPECT_EQ(p.options.log_files, defaults.log_files);
  }
}

TEST(SettingsParsing, UnknownNamesAreIgnoredWithTheNearestKnownOne) {
  const struct {
    const char* text;
    FindingKind kind;
    const char* nearest;  // empty: none is close
    const char* says;     // the finding's text after "line N: "
  } cases[] = {
      {"[Common]\nConector=SQLite", FindingKind::kUnknownKey, "Connector",
       "[Common] Conector is not a known key and is ignored; did you mean Connector?"},
      {"[Common]\nDBNmae=c.db", FindingKind::kUnknownKey, "DBName",
       "[Common] DBNmae is not a known key and is ignored; did you mean DBName?"},
      {"[Journal]\nkeepday=7", FindingKind::kUnknownKey, "KeepDays",
       "[Journal] keepday is not a known key and is ignored; did you mean KeepDays?"},
      {"[Database]\nQueryTimout=5", FindingKind::kUnknownKey, "QueryTimeout",
       "[Database] QueryTimout is not a known key and is ignored; did you mean QueryTimeout?"},
      {"[Common]\nTraceSQL=t.sql", FindingKind::kUnknownKey, "TraceSQL in [Support]",
       "[Common] TraceSQL is not a known key and is ignored; did you mean TraceSQL in [Support]?"},
      {"[Log]\nFile=3", FindingKind::kUnknownKey, "Files",
       "[Log] File is not a known key and is ignored; did you mean Files?"},
      {"[Common]\nPassword=x", FindingKind::kUnknownKey, "",
       "[Common] Password is not a known key and is ignored"},
      {"[Common]\nX=1", FindingKind::kUnknownKey, "", "[Common] X is not a known key and is ignored"},
      {"Connector=SQLite", FindingKind::kUnknownKey, "Connector in [Common]",
       "Connector comes before any section and is ignored; did you mean Connector in [Common]?"},
      {"[Comon]\nConnector=SQLite", FindingKind::kUnknownSection, "[Common]",
       "section [Comon] is not known and is ignored with its keys; did you mean [Common]?"},
      {"[Jounral]\nKeepDays=7", FindingKind::kUnknownSection, "[Journal]",
       "section [Jounral] is not known and is ignored with its keys; did you mean [Journal]?"},
      {"[Other]\nPswd=no", FindingKind::kUnknownSection, "",
       "section [Other] is not known and is ignored with its keys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = Parse(c.text);
    ASSERT_EQ(p.findings.size(), 1u) << Texts(p.findings);
    const SettingsFinding& f = p.findings[0];
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_FALSE(f.StopsStartUp());
    EXPECT_EQ(f.nearest, c.nearest);
    const int line = c.kind == FindingKind::kUnknownSection || std::string(c.text).front() != '[' ? 1 : 2;
    EXPECT_EQ(f.text, "Settings file " + kFile + ", line " + std::to_string(line) + ": " + c.says);
    // Nothing of it was taken.
    EXPECT_EQ(p.common.connector + p.common.database + p.common.password, "");
    EXPECT_EQ(p.options.journal_keep_days, LocalOptions{}.journal_keep_days);
    EXPECT_EQ(p.options.trace_sql, "");
  }
}

TEST(SettingsParsing, ReadsAsTheWindowsProfileReaderReads) {
  // A byte order mark, CR LF line ends, comments of both kinds, blanks around
  // names and values, names in any letter case, and values that run to the
  // line end with ";", "#" and "=" in them.
  const Parsed p = Parse(
      "\xEF\xBB\xBF[ Common ]\r\n; a comment\r\n  # another = comment\r\n  Pswd =  s3 ;cr#et = x \r\n"
      "user=a;b\r\nCONNECTOR = SQLite\r\n\r\n[Journal]\r\nKeepDays = 7 \r\n");
  EXPECT_EQ(Texts(p.findings), "");
  EXPECT_EQ(p.common.password, "s3 ;cr#et = x");
  EXPECT_EQ(p.common.user, "a;b");
  EXPECT_EQ(p.common.connector, "SQLite");
  EXPECT_EQ(p.options.journal_keep_days, 7);

  // A line of no known form is ignored and said; its line counted as the
  // file's lines are (CR LF lines included).
  const Parsed stray = Parse("[Common]\r\nDBName=c.db\r\nbroken line\r\n[Journal\r\nKeepDays=bad\r\n");
  ASSERT_EQ(stray.findings.size(), 3u) << Texts(stray.findings);
  EXPECT_EQ(stray.findings[0].kind, FindingKind::kStrayLine);
  EXPECT_EQ(stray.findings[0].text, "Settings file " + kFile +
                                        ", line 3: neither a [section], a key=value line nor a comment; it is ignored");
  EXPECT_FALSE(stray.findings[0].StopsStartUp());
  EXPECT_EQ(stray.findings[1].line, 4);
  // "[Journal" opened no section: KeepDays is still read in [Common].
  EXPECT_EQ(stray.findings[2].kind, FindingKind::kUnknownKey);
  EXPECT_EQ(stray.findings[2].line, 5);
  EXPECT_EQ(stray.common.database, "c.db");

  // A key's first value counts, as the Windows profile reader takes it (a
  // section given twice included); a later one is ignored and said.
  const Parsed twice = Parse("[Common]\nDBName=a.db\n[Journal]\nKeepDays=7\n[common]\ndbname=b.db\n");
  EXPECT_EQ(twice.common.database, "a.db");
  EXPECT_EQ(Texts(twice.findings),
            "Settings file " + kFile + ", line 6: [Common] DBName was given before; this one is ignored\n");
}

TEST(SettingsParsing, ReadingAFileGivesItsFindings) {
  test::TempDir dir;
  const std::string ini = dir.File("branch-server.ini");
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(ini, "[Common]\nConector=SQLite\n[Queue]\nCatchUp=yes\n"));
  DbSettings common;
  std::vector<SettingsFinding> findings;
  ASSERT_TRUE(ReadLocalSettings(ini, &common, nullptr, &findings));
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].text.rfind("Settings file " + SettingsFileName(ini) + ", line 2: [Common] Conector", 0), 0u)
      << findings[0].text;
  EXPECT_TRUE(findings[1].StopsStartUp());
  findings.clear();
  EXPECT_FALSE(ReadLocalSettings(dir.File("missing.ini"), &common, nullptr, &findings));
  EXPECT_TRUE(findings.empty());
  EXPECT_EQ(SettingsFileProblem(dir.File("missing.ini")), "Settings file not found: " + SettingsFileName(dir.File("missing.ini")));
}

// Start-up on a demo suite with findings in its settings file: a value the
// program cannot use stops it before anything connects, with a box naming
// the file, the line, the key, the value and what is accepted; an unknown
// key is a warning in the log and start-up goes on.
TEST(SettingsAtStartUp, BadValuesStopStartUpUnknownKeysAreWarnings) {
  const struct {
    const char* added;
    bool starts;
    int line;
    const char* says;  // after "Settings file <file>, line <line>: ", in the box when it stops, else in the log
  } cases[] = {
      {"[Queue]\nCatchUp=yes\n", false, 9, "[Queue] CatchUp=yes cannot be used; accepted: Y or N"},
      {"[Journal]\nKeepDays=thirty\n", false, 9,
       "[Journal] KeepDays=thirty cannot be used; accepted: a whole number of days from 1 to 3650"},
      {"[Common]\nConector=SQLite\n", true, 9,
       "[Common] Conector is not a known key and is ignored; did you mean Connector?"},
      {"[Suport]\nTraceSQL=x\n", true, 8,
       "section [Suport] is not known and is ignored with its keys; did you mean [Support]?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.added);
    test::TempDir dir;
    ManualClock clock(LocalDateTime{2024, 5, 31, 14, 2, 11});
    ASSERT_TRUE(test::CreatePreparedDemoSuite(dir.path(), clock).ok());
    const std::string ini = dir.File(kDemoSettingsFile);
    ASSERT_TRUE(platform::WriteOwnerOnlyFile(ini, test::ReadFile(ini) + c.added));
    test::CaptureUi ui;
    Context ctx(clock, ui);
    CycleConfig config;
    config.machine = {dir.File("branch-server"), "00-1A-2B-3C-4D-5E", "TESTPC"};
    config.settings_path = ini;
    TfrmVBIS000 form(ctx, config);
    form.FormShow({"01", "001"});
    EXPECT_EQ(form.StartupDone(), c.starts);
    std::string log;
    for (const std::string& l : ui.all_log) log += l + "\n";
    const std::string finding =
        "Settings file " + SettingsFileName(ini) + ", line " + std::to_string(c.line) + ": " + c.says;
    if (c.starts) {
      EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0];
      EXPECT_NE(log.find("] WARNING: " + finding + "\n"), std::string::npos) << log;
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0], finding + "\nThe server does not start until the settings file is corrected.");
      EXPECT_EQ(log.find("Connecting to"), std::string::npos) << log;
      EXPECT_EQ(ctx.data.CorvaneCommon, nullptr);
    }
    form.FormClose();
  }
}

}  // namespace
}  // namespace bs
