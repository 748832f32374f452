/*
 * Shared helpers for the tests: wildcard matching of captured log lines, running a command line
 * in-process, finding which database engines can run here, and temporary folders. SuiteFixture
 * builds a fresh embedded suite and a Context pointing at its five databases for a chosen
 * connector. The suite's files are copied from a folder prepared once per schema text, under the
 * build's test output folder, so only the first test process pays for creating databases. Exec and
 * Rows use their own kept SQLite connections to the same files. Outside Windows, NotifySocket and
 * ScopedEnv set environment variables for their lifetime and undo them when destroyed.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>  // the ODBC headers of Windows need its types first
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "app/core/commands.h"
#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "db/sqlite_connection.h"

namespace bs::test {

// Recursive: the text before the first star must match exactly, then the rest of the pattern is
// tried against every suffix of the text. For "a*c" against "abbc", the prefix "a" matches, and
// "c" is tried on "bbc", "bc" and "c", succeeding on the last.
bool Matches(std::string_view pattern, std::string_view text) {
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == text;
  if (text.substr(0, star) != pattern.substr(0, star)) return false;
  const std::string_view rest = pattern.substr(star + 1);
  // `at` runs up to text.size() inclusive, so a star may also match nothing at the end of the
  // text.
  for (size_t at = star; at <= text.size(); ++at) {
    if (Matches(rest, text.substr(at))) return true;
  }
  return false;
}

// Everything up to and including the first "] " is dropped before matching, and a line without "]
// " never matches. Searching all_log rather than log means lines logged before a ClearLog still
// count.
bool CaptureUi::Logged(const std::string& text) const {
  for (const auto& l : all_log) {
    const size_t p = l.find("] ");
    if (p != std::string::npos && Matches(text, std::string_view(l).substr(p + 2))) return true;
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int RunProgram(const std::vector<std::string>& args, const Clock& clock, const std::string& folder, std::string* out,
               std::string* err) {
  // The fixed MAC address and computer name are the same ones SuiteFixture puts in its context.
  const MachineIdentity machine{folder + "/branch-server", "00-1A-2B-3C-4D-5E", "TESTPC"};
  CommandLine cl;
  std::ostringstream out_stream, err_stream;
  std::optional<int> code = ParseCommandLine(args, &cl, out_stream, err_stream);
  // A code from parsing means the line ended there (a usage error, for instance), so the test
  // fails and shows the error text.
  EXPECT_FALSE(code.has_value()) << err_stream.str();
  // RunCommand gives no code for a run mode, which the next check reports.
  if (!code) code = RunCommand(cl, clock, machine, out_stream, err_stream);
  EXPECT_TRUE(code.has_value()) << "not a command that ends: a run mode";
  *out = out_stream.str();
  if (err != nullptr) {
    *err = err_stream.str();
  } else {
    *out += err_stream.str();
  }
  return code.value_or(-1);
}

std::string EngineTestName(const ::testing::TestParamInfo<const char*>& info) {
  // Instantiations are named by engine, "embedded" or "odbc", rather than by the connector string.
  return std::string(info.param) == "SQLite" ? "embedded" : "odbc";
}

::testing::AssertionResult EngineAvailable(const std::string& connector) {
  if (connector == "SQLite" || OdbcDriverRegistered(connector)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the " << connector << " ODBC driver is not registered";
}

// create_directory returns false when the name already exists, so the loop draws a new random
// suffix until it creates a new folder.
TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    auto p = std::filesystem::temp_directory_path() / ("bs-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(p)) {
      path_ = p.string();
      break;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing; anything left behind is ignored.
  std::filesystem::remove_all(path_, ec);
}

bool OdbcDriverRegistered(const std::string& name) {
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
  // The driver manager expects an ODBC version on the environment before the environment is used.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  bool found = false;
  SQLCHAR driver[256], attrs[1024];
  SQLSMALLINT driver_len = 0, attrs_len = 0;
  SQLUSMALLINT dir = SQL_FETCH_FIRST;
  // SQL_FETCH_FIRST starts the enumeration and SQL_FETCH_NEXT continues it, until a name matches
  // or SQLDrivers reports no more drivers.
  while (!found &&
         SQL_SUCCEEDED(SQLDrivers(env, dir, driver, sizeof driver, &driver_len, attrs, sizeof attrs, &attrs_len))) {
    // The comparison is exact and case-sensitive against the name the driver manager reports.
    found = name == reinterpret_cast<char*>(driver);
    dir = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return found;
}

// The five schemas' text, the key of what is prepared from them.
static std::string SchemasText() {
  std::string schemas;
  for (const char* name : {"common", "suite", "heartbeat", "journal", "pin"}) {
    // Each text is prefixed with its schema's name, so a change to any one schema changes the key
    // and leads to a fresh preparation.
    schemas += std::string(name) + ":" + std::string(SchemaText(name)) + "\n";
  }
  return schemas;
}

// Copies into `folder` (made if missing) every file of a folder prepared
// once: `make` fills a fresh folder, and what it made is kept in the build's
// test folder under `key`'s hash, so a changed key prepares anew. Whichever
// test process comes first makes it and moves it into place whole; the
// others copy it. Copies keep the prepared files' rights.
static Status CopyPrepared(const std::string& folder, const std::string& kind, const std::string& key,
                           const std::function<Status(const std::string&)>& make) {
  namespace fs = std::filesystem;
  const fs::path prepared = fs::path(BS_TEST_OUTPUT_DIR) / (kind + "-" + std::to_string(std::hash<std::string>{}(key)));
  std::error_code ec;
  if (!fs::is_directory(prepared, ec)) {
    std::random_device rd;
    // The folder is built under a unique sibling name, so a half-made folder is never seen under
    // the final name.
    const fs::path making = prepared.string() + ".making-" + std::to_string(rd());
    if (Status s = make(making.string()); !s.ok()) {
      fs::remove_all(making, ec);
      return s;
    }
    // When another process renamed its copy into place first, this rename fails with the error
    // ignored, the process's own copy is removed, and the other copy is used.
    fs::rename(making, prepared, ec);  // another process may have been first
    fs::remove_all(making, ec);
  }
  // create_directories returns false without an error when the folder already exists, which is
  // accepted.
  if (!fs::create_directories(folder, ec) && ec) return Status::Error("Cannot create folder " + folder);
  for (const fs::directory_entry& e : fs::directory_iterator(prepared, ec)) {
    // copy_file with default options fails when the target exists, so `folder` must not already
    // hold files of the same names.
    fs::copy_file(e.path(), fs::path(folder) / e.path().filename(), ec);
    if (ec) return Status::Error("Cannot copy the prepared " + e.path().string() + ": " + ec.message());
  }
  // The iterator reports its own failure through `ec` after the loop, for instance when the
  // prepared folder cannot be read.
  if (ec) return Status::Error("Cannot read " + prepared.string() + ": " + ec.message());
  return Status::OK();
}

// A fresh suite in `folder`, copied from a prepared one: creating the five
// databases from the schema costs a test process more than its test.
Status CreatePreparedSuite(const std::string& folder, const Clock& clock, EmbeddedSuite* out) {
  Status s = CopyPrepared(folder, "prepared-suite", SchemasText(), [&](const std::string& making) {
    // Only the files written into `making` matter; the suite object filled here is discarded.
    EmbeddedSuite made;
    return CreateEmbeddedSuite(making, clock, &made);
  });
  if (!s.ok()) return s;
  EmbeddedSuite suite;
  // The returned suite carries only the folder; its other members keep their default values.
  suite.folder = folder;
  *out = suite;
  return Status::OK();
}

Status CreatePreparedDemoSuite(const std::string& folder, const Clock& clock) {
  // Demo data depends on the clock's date and time and on the program version, so all of them join
  // the key.
  const std::string key = SchemasText() + "at " + clock.Now().DateText() + " " + clock.Now().TimeText() + " of " +
                          sg_GetProgramVersion();
  return CopyPrepared(folder, "prepared-demo", key, [&](const std::string& making) {
    return CreateDemoSuite(making, clock, "branch-server", sg_GetProgramVersion());
  });
}

SuiteFixture::SuiteFixture(const std::string& connector) {
  // Members such as dir, clock, ui and suite are built before this body runs, so dir.path() and
  // clock are ready. A failure only marks the test failed, and construction goes on.
  Status s = CreatePreparedSuite(dir.path() + "/suite", clock, &suite);
  EXPECT_TRUE(s.ok()) << s.message();
  ctx = std::make_unique<Context>(clock, ui);
  ctx->WorkFolder = dir.path() + "/";
  ctx->ProgramFolder = dir.path() + "/";
  ctx->ComputerName = "TESTPC";
  ctx->MacAddress = "00-1A-2B-3C-4D-5E";
  ctx->svc.DefCO = "01";
  ctx->svc.DefBranch = "001";
  ctx->data.common_settings = suite.Settings(suite.common, connector);
  ctx->data.branch_settings = suite.Settings(suite.branch, connector);
  ctx->data.hq_settings = suite.Settings(suite.hq, connector);
  ctx->data.branch_vpn_settings = suite.Settings(suite.branch_pin, connector);
  ctx->data.hq_vpn_settings = suite.Settings(suite.hq_pin, connector);
  // A blank HQ PIN server means "none configured"; the SQLite ODBC driver
  // names no server, so the fixture gives it one it ignores.
  if (!IsEmbeddedConnector(connector)) ctx->data.hq_vpn_settings.host = "(local)";
}

SuiteFixture::~SuiteFixture() {
  // All databases are closed before the members are destroyed. kept_ is destroyed first and dir
  // last, so the folder is removed after every connection is gone.
  if (ctx) ctx->data.CloseALLDatabases(*ctx, CloseDisplay::kSilent);
}

static std::string FileOf(const EmbeddedSuite& s, const std::string& db) {
  if (db == "common") return s.Path(s.common);
  if (db == "hq") return s.Path(s.hq);
  if (db == "branch") return s.Path(s.branch);
  if (db == "hq_pin") return s.Path(s.hq_pin);
  if (db == "branch_pin") return s.Path(s.branch_pin);
  // An unknown name fails the test and yields an empty path.
  ADD_FAILURE() << "unknown database " << db;
  return {};
}

Connection* SuiteFixture::Kept(const std::string& db) {
  // operator[] inserts an empty entry on the first lookup of a name, which is then filled with a
  // new connection and opened once.
  std::unique_ptr<Connection>& c = kept_[db];
  if (c == nullptr) {
    c = MakeSqliteConnection(FileOf(suite, db), clock);
    const Status s = c->Open();
    // A connection whose Open failed is still kept and returned.
    EXPECT_TRUE(s.ok()) << db << ": " << s.message();
  }
  return c.get();
}

// Every kept connection is dropped, so the next Exec or Rows opens a new one.
void SuiteFixture::CloseKept() { kept_.clear(); }

void SuiteFixture::Exec(const std::string& db, const std::string& sql) {
  Status s = Kept(db)->Execute(sql);
  // ASSERT in a helper returns only from Exec; the calling test goes on, already marked failed.
  ASSERT_TRUE(s.ok()) << s.message() << "\n" << sql;
}

RowSet SuiteFixture::Rows(const std::string& db, const std::string& sql) {
  RowSet rs;
  Status s = Kept(db)->Query(sql, &rs);
  EXPECT_TRUE(s.ok()) << s.message() << "\n" << sql;
  return rs;
}

void SuiteFixture::OpenBranchAndHq() {
  // Branch is opened first; because ASSERT returns from this helper, HQ is not tried when branch
  // fails.
  Status s = ctx->data.Connect_Branch_Corvane(*ctx);
  ASSERT_TRUE(s.ok()) << s.message();
  s = ctx->data.Connect_HQ_Corvane(*ctx);
  ASSERT_TRUE(s.ok()) << s.message();
}

#ifndef _WIN32
NotifySocket::NotifySocket(const std::string& name) : name_(name) {
  fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most sizeof sun_path - 1 bytes are copied; the zeroed address supplies the terminator for
  // path names.
  std::memcpy(address.sun_path, name.data(), std::min(name.size(), sizeof address.sun_path - 1));
  const bool abstract = name[0] == '@';
  // A leading '@' becomes a NUL byte, which places the name in the abstract namespace.
  if (abstract) address.sun_path[0] = '\0';
  // Abstract names are counted by length without a terminator, and path names include their NUL.
  // For "@x", the length is the offset of sun_path plus 2.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + (abstract ? 0 : 1));
  EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0) << std::strerror(errno);
  ::setenv("NOTIFY_SOCKET", name.c_str(), 1);
}

NotifySocket::~NotifySocket() {
  ::unsetenv("NOTIFY_SOCKET");
  ::close(fd_);
  // Only a path name leaves a file to unlink; an abstract name has none.
  if (name_[0] == '/') ::unlink(name_.c_str());
}

std::vector<std::string> NotifySocket::Received(int wait_ms) {
  std::vector<std::string> got;
  pollfd ready{fd_, POLLIN, 0};
  // poll waits only for the first datagram; the loop after it never blocks.
  if (wait_ms > 0) ::poll(&ready, 1, wait_ms);
  char buffer[4096];
  // MSG_DONTWAIT makes recv return -1 once the queue is empty, ending the loop. A datagram longer
  // than the 4096-byte buffer is cut short, and an empty datagram is kept as an empty string.
  for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) >= 0;) {
    got.emplace_back(buffer, static_cast<size_t>(n));
  }
  return got;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Any old value is saved before it is changed, so the destructor can restore it.
  if (const char* old = std::getenv(name)) {
    old_ = old;
    had_ = true;
  }
  if (value != nullptr) ::setenv(name, value, 1);
  else ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  // A variable that was unset before is unset again rather than left with the test's value.
  if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
  else ::unsetenv(name_.c_str());
}
#endif

}  // namespace bs::test
