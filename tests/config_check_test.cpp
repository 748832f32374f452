// --check-config beyond what the scenario file shows: a password in a
// settings file other users may read, that the check writes nothing, and the
// line that names a missing ODBC driver with what installs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "app/core/commands.h"
#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "db/odbc_driver_hint.h"
#include "db/sqlite_connection.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace bs {
namespace {

// Every file and folder under `dir`.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  // The walk reaches every depth and the set sorts the paths, so two listings are equal only when
  // the same files and folders exist, whatever order the file system gives them in.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) names.insert(e.path().string());
  return names;
}

class ConfigCheck : public ::testing::Test {
 protected:
  ConfigCheck() {
    // Each test starts from a freshly prepared demo suite in its own temporary folder; a failure
    // here is recorded but the test still runs.
    const Status s = test::CreatePreparedDemoSuite(dir.path(), clock);
    EXPECT_TRUE(s.ok()) << s.message();
  }
  // Runs the command line; the exit code, and standard output then error.
  int Run(std::vector<std::string> args, std::string* output) {
    std::ostringstream out, err;
    CommandLine cl;
    // A code from parsing ends the run there; only when parsing gives none is the command itself
    // run.
    std::optional<int> code = ParseCommandLine(args, &cl, out, err);
    // The program path inside the temporary folder and the fixed values after it keep every run's
    // output the same.
    if (!code) code = RunCommand(cl, clock, {dir.File("branch-server"), "00-1A-2B-3C-4D-5E", "TESTPC"}, out, err);
    *output = out.str() + err.str();
    return code.value_or(-1);
  }
  std::string Settings() const { return dir.File(kDemoSettingsFile); }

  test::TempDir dir;
  // The manual clock never moves, so anything the check derives from the time is the same on every
  // run.
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
};

TEST_F(ConfigCheck, APasswordOthersMayReadIsAProblem) {
  const std::string ini = Settings();
  const std::string without = test::ReadFile(ini);
  // The demo settings hold an empty password line; its six characters, "Pswd=\n", are swapped
  // whole for one with a password.
  const size_t at = without.find("Pswd=\n");
  ASSERT_NE(at, std::string::npos) << without;
  // Written readable by its owner only, so the first run must find nothing and exit 0.
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(ini, std::string(without).replace(at, 6, "Pswd=s3cret\n")));
  const std::string said = "Settings file " + ini + " holds a password (Pswd) and other users may read it";
  std::string out;
  EXPECT_EQ(Run({"--check-config", "--settings", ini, "01", "001"}, &out), 0) << out;
  EXPECT_EQ(out.find(said), std::string::npos) << out;
  EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
#ifndef _WIN32
  // Adding group and others' read rights is what turns the password into a problem; POSIX rights
  // only, so this part is left out on Windows.
  std::filesystem::permissions(ini, std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(Run({"--check-config", "--settings", ini, "01", "001"}, &out), 1) << out;
  // The finding names the file and the chmod that cures it, and the password's value never shows.
  EXPECT_NE(out.find(said + ": make it readable by its owner only (chmod 600 " + ini + ")\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n1 problem found.\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
  // Without a password the file's rights do not matter.
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(ini, without));
  std::filesystem::permissions(ini, std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(Run({"--check-config", "--settings", ini, "01", "001"}, &out), 0) << out;
#endif
}

TEST_F(ConfigCheck, WritesNothingWhateverItFinds) {
  // A database that cannot be opened, a service row that is not there and a
  // settings file with findings: no error list, no LOGS, no SQLError.TXT.
  const std::string ini = Settings();
  // An extra [Queue] section gives the settings file findings, and the owner-only write keeps the
  // permission finding out of it.
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(ini, test::ReadFile(ini) + "[Queue]\nCatchUp=yes\nConector=x\n"));
  // Taken after the test's own write, so only files the check writes would differ.
  const std::set<std::string> before = Listing(dir.path());
  std::string out;
  // A database that cannot be opened, branch 999 without a service row, and a settings file that
  // does not exist; each must exit 1.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check-config", "--settings", ini, "01", "001"},
        std::vector<std::string>{"--check-config", "--settings", ini, "01", "999"},
        std::vector<std::string>{"--check-config", "--settings", dir.File("missing.ini"), "01", "001"}}) {
    EXPECT_EQ(Run(args, &out), 1) << out;
  }
  // `out` holds the last run only, so this looks at the missing settings file.
  EXPECT_NE(out.find("Settings file not found: "), std::string::npos) << out;
  EXPECT_EQ(Listing(dir.path()), before);
}

TEST_F(ConfigCheck, VersionReadsNothing) {
  std::string out;
  // Exit 0 with a settings file that does not exist shows that --version reads no settings.
  EXPECT_EQ(Run({"--version", "--settings", dir.File("missing.ini")}, &out), 0);
  EXPECT_EQ(out, "branch-server " + sg_GetProgramVersion() + "\n");
  EXPECT_EQ(Run({"--version"}, &out), 0);
  EXPECT_EQ(out, "branch-server " + sg_GetProgramVersion() + "\n");
}

TEST(ConfigCheckHints, AMissingOdbcDriverIsNamedWithWhatInstallsIt) {
  // What unixODBC and Windows' driver manager say of a driver that is not
  // there, and messages that say something else.
  const struct {
    const char* message;
    bool missing;
  } messages[] = {
      {"[IM002] [unixODBC][Driver Manager]Data source name not found and no default driver specified", true},
      {"[01000] [unixODBC][Driver Manager]Can't open lib 'libtdsodbc.so' : file not found", true},
      {"[IM002] [Microsoft][ODBC Driver Manager] Data source name not found and no default driver specified", true},
      {"[08001] [FreeTDS][SQL Server]Unable to connect to data source", false},
      {"[28000] [Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Login failed for user 'brsvr'.", false},
  };
  for (const auto& m : messages) {
    EXPECT_EQ(IsMissingOdbcDriver(m.message), m.missing) << m.message;
    const Status s = WithMissingDriverHint(Status::Error(m.message), "FreeTDS");
    // The original message stays the start of the result; any hint is only added after it.
    EXPECT_EQ(s.message().rfind(m.message, 0), 0u);
    EXPECT_EQ(s.message().find("\nThe ODBC driver \"FreeTDS\" that the connector names is not installed") !=
                  std::string::npos,
              m.missing)
        << s.message();
  }
  // An OK status stays OK, and a transient error keeps that kind even when its text looks like a
  // missing driver.
  EXPECT_TRUE(WithMissingDriverHint(Status::OK(), "FreeTDS").ok());
  EXPECT_TRUE(WithMissingDriverHint(Status::Transient("[IM002] x"), "FreeTDS").transient());

  const struct {
    const char* connector;
    const char* names;
  } drivers[] = {
#ifdef _WIN32
      {"", "\"FreeTDS\""}, {"ODBC Driver 18 for SQL Server", "ODBC Data Source Administrator"},
#else
      {"", "\"FreeTDS\" that the connector names is not installed or cannot be loaded: install Debian's package tdsodbc"},
      {" FreeTDS ", "install Debian's package tdsodbc (apt-get install tdsodbc)"},
      {"SQLite3", "\"SQLite3\" that the connector names is not installed or cannot be loaded: install Debian's package "
                  "libsqliteodbc (apt-get install libsqliteodbc)"},
      {"ODBC Driver 17 for SQL Server", "install Microsoft's package msodbcsql17"},
      {"ODBC Driver 18 for SQL Server", "install Microsoft's package msodbcsql18"},
      {"Acme SQL", "\"Acme SQL\" that the connector names is not installed or cannot be loaded: install it and "
                   "register it in odbcinst.ini"},
#endif
  };
  for (const auto& d : drivers) {
    // An empty connector is hinted as FreeTDS, and a name with spaces around it gets the same
    // package as the bare one.
    EXPECT_NE(MissingOdbcDriverHint(d.connector).find(d.names), std::string::npos) << MissingOdbcDriverHint(d.connector);
  }
}

#ifndef _WIN32
TEST_F(ConfigCheck, AMissingDriverIsNamedWithItsPackage) {
  // The service row names a driver unixODBC does not have; the password
  // given never shows.
  auto common = MakeSqliteConnection(dir.File("common.db"), clock);
  ASSERT_TRUE(common->Open().ok());
  // No WHERE, so every service row, branch 01/001's included, now names the SQL Server driver that
  // unixODBC lacks.
  ASSERT_TRUE(common
                  ->Execute("UPDATE vcServices SET [LocDBConnector] = 'ODBC Driver 18 for SQL Server', "
                            "[LocDBHost] = 'sql01', [LocDBUser] = 'brsvr', [LocDBPswd] = 's3cret'")
                  .ok());
  common->Close();
  std::string out;
  // The branch database line says the database does not work and is followed by the indented
  // driver hint.
  EXPECT_EQ(Run({"--check-config", "--settings", Settings(), "01", "001"}, &out), 1) << out;
  EXPECT_NE(out.find("\nBranch database [sql01] branch.db as brsvr (ODBC Driver 18 for SQL Server): does not work: "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\n  The ODBC driver \"ODBC Driver 18 for SQL Server\" that the connector names is not installed "
                     "or cannot be loaded: install Microsoft's package msodbcsql18"),
            std::string::npos)
      << out;
  // The check goes on to the HQ database after the branch one fails.
  EXPECT_NE(out.find("\nHQ database "), std::string::npos) << out;
  EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
}
#endif

}  // namespace
}  // namespace bs
