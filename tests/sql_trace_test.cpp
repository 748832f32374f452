// The statement trace: what each connection sends, in order, under its
// name, on both engines; passwords kept out; the file's rights; the
// settings key.
#include "db/sql_trace.h"

#include <gtest/gtest.h>
#include "platform/platform.h"
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/local_settings.h"
#include "support/test_support.h"

namespace bs {
namespace {

std::string Sends(const std::string& connection, const std::string& text) {
  return "-- 2024-05-31 14:02:11 " + connection + " sends " + std::to_string(text.size()) + " bytes\n" + text + "\n";
}

class SqlTraceTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::EngineAvailable(GetParam()));
    f = std::make_unique<test::SuiteFixture>(GetParam());
    trace = f->dir.File("trace.sql");
  }
  std::unique_ptr<test::SuiteFixture> f;
  std::string trace;
};

TEST_P(SqlTraceTest, WritesEachCommandAndStepUnderItsConnectionInOrder) {
  TvData& data = f->ctx->data;
  ASSERT_TRUE(data.sql_trace.Open(trace).ok());
  f->OpenBranchAndHq();
  Connection& branch = *data.Corvane;
  // A text holding a line end and a line that looks like an entry's header:
  // a reader takes the body by its byte count.
  const std::string update =
      "UPDATE SVRTrig SET [Text1] = 'one\n-- 2024-05-31 14:02:11 Corvane sends 3 bytes\nx' WHERE [RecID] = -1";
  ASSERT_TRUE(branch.Begin().ok());
  ASSERT_TRUE(branch.Execute(update).ok());
  ASSERT_TRUE(branch.Commit().ok());
  ASSERT_TRUE(branch.Begin().ok());
  ASSERT_TRUE(branch.Rollback().ok());
  ASSERT_TRUE(branch.Rollback().ok());  // nothing open: nothing sent, nothing traced
  RowSet rs;
  ASSERT_TRUE(data.RemoteDB->Query("SELECT COUNT(*) FROM SVRTrig WHERE [Text1] = :T", {{"T", Value::Text("a")}}, &rs).ok());
  EXPECT_FALSE(branch.Execute("SELECT * FROM NoSuchTable").ok());
  data.CloseALLDatabases(*f->ctx, CloseDisplay::kSilent);
  EXPECT_FALSE(branch.Execute("SELECT 1").ok());  // closed: refused before anything is sent

  const std::string got = test::ReadFile(trace);
  const size_t first_send = got.find(Sends("Corvane", update));
  ASSERT_NE(first_send, std::string::npos) << got;
  EXPECT_EQ(got.substr(0, got.find('\n', got.find("RemoteDB connects")) + 1),
            "-- 2024-05-31 14:02:11 Corvane connects to [] branch.db\n"
            "-- 2024-05-31 14:02:11 RemoteDB connects to [] hq.db\n");
  const std::string tail = got.substr(got.rfind("-- 2024-05-31 14:02:11 Corvane begins a transaction\n", first_send));
  const std::string tail_start = tail.substr(0, tail.find("-- 2024-05-31 14:02:11 RemoteDB sends"));
  EXPECT_EQ(tail_start, "-- 2024-05-31 14:02:11 Corvane begins a transaction\n" + Sends("Corvane", update) +
                            "-- 2024-05-31 14:02:11 Corvane commits\n"
                            "-- 2024-05-31 14:02:11 Corvane begins a transaction\n"
                            "-- 2024-05-31 14:02:11 Corvane rolls back\n");
  const std::string rest = tail.substr(tail_start.size());
  EXPECT_EQ(rest.rfind(Sends("RemoteDB", "SELECT COUNT(*) FROM SVRTrig WHERE [Text1] = :T") +
                           Sends("Corvane", "SELECT * FROM NoSuchTable") +
                           "-- 2024-05-31 14:02:11 Corvane fails: ",
                       0),
            0u)
      << rest;
  // The failure is the last entry, on one line; the closed connection sent nothing.
  const std::string failure = rest.substr(rest.find("Corvane fails: "));
  EXPECT_NE(failure.find("no such table"), std::string::npos) << failure;
  EXPECT_EQ(failure.find('\n'), failure.size() - 1) << failure;
}

TEST_P(SqlTraceTest, KeepsPasswordsOut) {
  TvData& data = f->ctx->data;
  const std::string secret = "pw'1;x";
  data.branch_settings.password = secret;
  data.hq_settings.password = "hq-secret";
  ASSERT_TRUE(data.sql_trace.Open(trace).ok());
  f->OpenBranchAndHq();
  Connection& branch = *data.Corvane;
  // A literal that is a password is masked; one that only contains it is data.
  ASSERT_TRUE(branch.Execute("UPDATE SVRTrig SET [Text1] = 'pw''1;x', [Text2] = 'hq-secret' WHERE [Text3] = "
                             "'pw''1;xy' AND [Text3] <> '--pw''1;x'")
                  .ok());
  // An error message quoting the password is masked too.
  EXPECT_FALSE(branch.Execute("SELECT * FROM [pw'1;x]").ok());
  data.CloseALLDatabases(*f->ctx, CloseDisplay::kSilent);

  const std::string got = test::ReadFile(trace);
  EXPECT_NE(got.find("SET [Text1] = '*****', [Text2] = '*****' WHERE [Text3] = 'pw''1;xy' AND [Text3] <> '--pw''1;x'"),
            std::string::npos)
      << got;
  EXPECT_NE(got.find("SELECT * FROM [pw'1;x]"), std::string::npos) << "a name is not a literal";
  const size_t fails = got.find("Corvane fails: ");
  ASSERT_NE(fails, std::string::npos) << got;
  const std::string failure = got.substr(fails, got.find('\n', fails) - fails);
  EXPECT_EQ(failure.find(secret), std::string::npos) << failure;
  EXPECT_NE(failure.find("*****"), std::string::npos) << failure;
  for (const char* key : {"Password=", "PWD=", "Pswd", "hq-secret"}) EXPECT_EQ(got.find(key), std::string::npos) << key;
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlTraceTest, ::testing::ValuesIn(test::kBothEngines), test::EngineTestName);

TEST(SqlTraceFile, AppendsOwnerOnlyAndStopsQuietlyWhenItCannotWrite) {
  test::TempDir dir;
  ManualClock clock{LocalDateTime{2026, 1, 2, 3, 4, 5}};
  const std::string path = dir.File("trace.sql");
  for (const char* text : {"SELECT 1", "SELECT 2"}) {
    SqlTrace t(clock);
    ASSERT_TRUE(t.Open(path).ok());
    t.Command("Corvane", text);
  }
  EXPECT_EQ(test::ReadFile(path),
            "-- 2026-01-02 03:04:05 Corvane sends 8 bytes\nSELECT 1\n-- 2026-01-02 03:04:05 Corvane sends 8 bytes\nSELECT 2\n");
#ifndef _WIN32
  const auto perms = std::filesystem::status(path).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
  SqlTrace t(clock);
  const Status s = t.Open(dir.File("no/such/folder/trace.sql"));
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("no/such/folder/trace.sql"), std::string::npos);
  t.Command("Corvane", "SELECT 3");  // writes nothing, breaks nothing
  EXPECT_FALSE(t.IsOpen());
}

#ifndef _WIN32
// The names the program opens for the trace: anything but a plain file of
// this user's is refused at once, a FIFO included (it is never waited for),
// and so is another user's file, which could be read by others.
TEST(SqlTraceFile, RefusesAnythingButAPlainFileOfItsOwn) {
  test::TempDir dir;
  ManualClock clock{LocalDateTime{2026, 1, 2, 3, 4, 5}};
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder"));
  std::filesystem::create_symlink(dir.File("target"), dir.File("link"));
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(dir.File("others"), "x"));
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(dir.File("others").c_str(), 65534, 65534), 0);
    ::chmod(dir.File("others").c_str(), 0666);
  }
  const struct {
    std::string path;
    bool opens;
  } cases[] = {
      {dir.File("fifo"), false},   {dir.File("folder"), false}, {"/dev/null", false},
      {dir.File("link"), false},   {dir.File("new.trace"), true},
  };
  for (const auto& c : cases) {
    SqlTrace t(clock);
    EXPECT_EQ(t.Open(c.path).ok(), c.opens) << c.path;
  }
  if (root) {
    SqlTrace t(clock);
    EXPECT_FALSE(t.Open(dir.File("others")).ok()) << "another user's file";
    EXPECT_EQ(test::ReadFile(dir.File("others")), "x");
  }
}

// The settings file: a folder, a FIFO or a device is no settings file, nor
// is one far larger than any; each is refused before anything is read (a
// FIFO would block, /dev/zero never end).
TEST(SettingsFile, RefusesAnythingButAPlainFileOfASaneSize) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder.ini"));
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(dir.File("huge.ini"), "[Common]\nDBName=c.db\n" + std::string(2 << 20, ';')));
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(dir.File("good.ini"), "[Common]\nDBName=c.db\n"));
  const struct {
    std::string path;
    bool read;
  } cases[] = {{dir.File("fifo.ini"), false}, {dir.File("folder.ini"), false}, {"/dev/zero", false},
               {dir.File("huge.ini"), false}, {dir.File("good.ini"), true}};
  for (const auto& c : cases) {
    DbSettings common;
    LocalOptions options;
    EXPECT_EQ(ReadLocalSettings(c.path, &common, &options), c.read) << c.path;
  }
}
#endif

TEST(SqlTraceFile, SettingsKeyNamesTheFileBesideTheSettings) {
  test::TempDir dir;
  const std::string ini = dir.File("branchsvr.ini");
  {
    std::ofstream out(ini);
    out << "[Common]\nDBName = common.db\n[support]\n traceSQL = logs/trace one.sql \n";
  }
  DbSettings common;
  LocalOptions options;
  options.trace_sql = "stale";
  ASSERT_TRUE(ReadLocalSettings(ini, &common, &options));
  EXPECT_EQ(std::filesystem::path(options.trace_sql), std::filesystem::path(FolderOf(ini)) / "logs" / "trace one.sql");
  EXPECT_EQ(common.database, "common.db");
  {
    std::ofstream out(ini);
    out << "[Common]\nTraceSQL = not here\n";
  }
  ASSERT_TRUE(ReadLocalSettings(ini, &common, &options));
  EXPECT_EQ(options.trace_sql, "");
}

}  // namespace
}  // namespace bs
