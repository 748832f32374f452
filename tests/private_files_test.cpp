// Files the program writes (the work files beside the settings, the
// statement trace, the demo suite): never through a symbolic link or into
// whatever else is planted at their names, and readable by their owner only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "db/sql_trace.h"
#include "db/sqlite_connection.h"
#include "db/sysgen.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "triggers/upd_class.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace bs {
namespace {

namespace fs = std::filesystem;

// The rights of a file as the octal text ls and chmod use ("600").
std::string Rights(const std::string& path) {
  char text[8];
  std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(fs::status(path).permissions() & fs::perms::all));
  return text;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

#ifndef _WIN32

class WorkFilesTest : public ::testing::Test, public test::SuiteFixture {
 public:
  Context& c() { return *ctx; }
};

TEST_F(WorkFilesTest, NothingIsWrittenThroughWhatIsPlantedAtTheirNames) {
  struct Writer {
    const char* file;
    std::function<void(WorkFilesTest&)> act;  // writes the file; checks the work itself is unaffected
    const char* text;                         // what the file holds afterwards when nothing was planted
  } writers[] = {
      {"SQLError.TXT",
       [](WorkFilesTest& t) {
         sg_AddSQL(t.c(), "INSERT INTO NoSuchTable ([A]) VALUES (1)", "NEW");
         EXPECT_FALSE(sg_ExecSQL(t.c(), Batch::kLocal));
         EXPECT_EQ(t.c().LastError.rfind("[SysGen.sg_ExecSQL] Error Executing SQL. Check SQLError.TXT : ", 0), 0u);
       },
       "INSERT INTO NoSuchTable ([A]) VALUES (1) ;"},
      {"SQL.TXT",
       [](WorkFilesTest& t) {
         TUpdater u(t.c(), &t.c().data.Corvane);
         EXPECT_TRUE(u.upd_ExecuteSQL("INSERT INTO SYSTAX ([TaxCode]) VALUES ('L')"));
         EXPECT_EQ(t.Rows("branch", "SELECT * FROM SYSTAX WHERE TaxCode = 'L'").size(), 1u);
         t.Exec("branch", "DELETE FROM SYSTAX");
       },
       "INSERT INTO SYSTAX ([TaxCode]) VALUES ('L')"},
  };
  enum class Planted { kNothing, kLinkToAFile, kDanglingLink, kPipe };
  const std::string target = dir.File("someone-elses.txt");
  OpenBranchAndHq();
  for (const auto& w : writers) {
    for (Planted planted : {Planted::kNothing, Planted::kLinkToAFile, Planted::kDanglingLink, Planted::kPipe}) {
      SCOPED_TRACE(std::string(w.file) + ", planted " + std::to_string(static_cast<int>(planted)));
      const std::string name = dir.File(w.file);
      fs::remove(name);
      fs::remove(target);
      if (planted == Planted::kLinkToAFile) WriteText(target, "kept as it was");
      if (planted == Planted::kLinkToAFile || planted == Planted::kDanglingLink) fs::create_symlink(target, name);
      if (planted == Planted::kPipe) {
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
      }

      ui.all_log.clear();
      w.act(*this);  // a pipe must not make it wait for a reader
      // The operator is sent to the file: the log says when it holds nothing.
      EXPECT_EQ(ui.Logged("Cannot write " + name), planted != Planted::kNothing);

      switch (planted) {
        case Planted::kNothing:
          EXPECT_EQ(test::ReadFile(name), w.text);
          EXPECT_EQ(Rights(name), "600");
          break;
        case Planted::kLinkToAFile:
          EXPECT_TRUE(fs::is_symlink(name));
          EXPECT_EQ(test::ReadFile(target), "kept as it was");
          break;
        case Planted::kDanglingLink:
          EXPECT_TRUE(fs::is_symlink(name));
          EXPECT_FALSE(fs::exists(target));
          break;
        case Planted::kPipe:
          EXPECT_TRUE(fs::is_fifo(name));
          break;
      }
    }
    fs::remove(dir.File(w.file));
  }
}

TEST(StatementTraceFile, IsNotOpenedThroughALink) {
  test::TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  const std::string target = dir.File("someone-elses.txt"), link = dir.File("trace.sql");
  WriteText(target, "kept as it was");
  fs::create_symlink(target, link);
  SqlTrace trace(clock);
  const Status s = trace.Open(link);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.message(), "Cannot open the statement trace " + link);
  EXPECT_FALSE(trace.IsOpen());
  EXPECT_EQ(test::ReadFile(target), "kept as it was");
}

#endif  // _WIN32

TEST(DemoSuiteFiles, SettingsAndDatabasesAreTheOwnersOnly) {
  test::TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  const Status s = CreateDemoSuite(dir.path(), clock, "branch-server", sg_GetProgramVersion());
  ASSERT_TRUE(s.ok()) << s.message();
  for (const char* file : {kDemoSettingsFile, "common.db", "hq.db", "branch.db", "hq_pin.db", "branch_pin.db"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Rights(dir.File(file)), "600");
  }
  // The files SQLite keeps beside a database while it is open take its rights.
  auto common = MakeSqliteConnection(dir.File("common.db"), clock);
  ASSERT_TRUE(common->Open().ok());
  ASSERT_TRUE(common->Execute("UPDATE vcServices SET [AutoStart] = 'N'").ok());
  for (const char* side : {"common.db-wal", "common.db-shm"}) {
    SCOPED_TRACE(side);
    ASSERT_TRUE(fs::exists(dir.File(side)));
    EXPECT_EQ(Rights(dir.File(side)), "600");
  }
}

// A suite is made whole or not at all: with any of its files in the folder
// already, nothing is created; a folder made for it is its owner's only,
// whatever the umask.
TEST(DemoSuiteFiles, MadeWholeOrNotAtAllInAPrivateFolder) {
  test::TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  for (const char* taken : {"branch.db", "branch_pin.db", kDemoSettingsFile}) {
    SCOPED_TRACE(taken);
    const std::string folder = dir.File(std::string("taken-") + taken);
    fs::create_directory(folder);
    ASSERT_TRUE(platform::WriteOwnerOnlyFile(folder + "/" + taken, "mine"));
    const Status s = CreateDemoSuite(folder, clock, "branch-server", sg_GetProgramVersion());
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("already exists: nothing was created"), std::string::npos) << s.message();
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(folder)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(test::ReadFile(folder + "/" + taken), "mine");
  }
#ifndef _WIN32
  const mode_t old = ::umask(0);
  const Status s = CreateDemoSuite(dir.File("new"), clock, "branch-server", sg_GetProgramVersion());
  ::umask(old);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(Rights(dir.File("new")), "700");
#endif
}

}  // namespace
}  // namespace bs
