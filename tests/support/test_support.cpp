#include "support/test_support.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>  // the ODBC headers of Windows need its types first
#endif
#include <sql.h>
#include <sqlext.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "db/sqlite_connection.h"

namespace bs::test {

bool CaptureUi::Logged(const std::string& text) const {
  for (const auto& l : all_log) {
    const size_t p = l.find("] ");
    if (p != std::string::npos && l.substr(p + 2) == text) return true;
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string EngineTestName(const ::testing::TestParamInfo<const char*>& info) {
  return std::string(info.param) == "SQLite" ? "embedded" : "odbc";
}

::testing::AssertionResult EngineAvailable(const std::string& connector) {
  if (connector == "SQLite" || OdbcDriverRegistered(connector)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the " << connector << " ODBC driver is not registered";
}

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
  std::filesystem::remove_all(path_, ec);
}

bool OdbcDriverRegistered(const std::string& name) {
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  bool found = false;
  SQLCHAR driver[256], attrs[1024];
  SQLSMALLINT driver_len = 0, attrs_len = 0;
  SQLUSMALLINT dir = SQL_FETCH_FIRST;
  while (!found &&
         SQL_SUCCEEDED(SQLDrivers(env, dir, driver, sizeof driver, &driver_len, attrs, sizeof attrs, &attrs_len))) {
    found = name == reinterpret_cast<char*>(driver);
    dir = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return found;
}

SuiteFixture::SuiteFixture(const std::string& connector) {
  Status s = CreateEmbeddedSuite(dir.path() + "/suite", clock, &suite);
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
  if (ctx) ctx->data.CloseALLDatabases(*ctx, "N");
}

static std::string FileOf(const EmbeddedSuite& s, const std::string& db) {
  if (db == "common") return s.Path(s.common);
  if (db == "hq") return s.Path(s.hq);
  if (db == "branch") return s.Path(s.branch);
  if (db == "hq_pin") return s.Path(s.hq_pin);
  if (db == "branch_pin") return s.Path(s.branch_pin);
  ADD_FAILURE() << "unknown database " << db;
  return {};
}

void SuiteFixture::Exec(const std::string& db, const std::string& sql) {
  auto c = MakeSqliteConnection(FileOf(suite, db), clock);
  ASSERT_TRUE(c->Open().ok());
  Status s = c->Execute(sql);
  ASSERT_TRUE(s.ok()) << s.message() << "\n" << sql;
}

RowSet SuiteFixture::Rows(const std::string& db, const std::string& sql) {
  RowSet rs;
  auto c = MakeSqliteConnection(FileOf(suite, db), clock);
  EXPECT_TRUE(c->Open().ok());
  Status s = c->Query(sql, &rs);
  EXPECT_TRUE(s.ok()) << s.message() << "\n" << sql;
  return rs;
}

void SuiteFixture::OpenBranchAndHq() {
  Status s = ctx->data.Connect_Branch_Corvane(*ctx);
  ASSERT_TRUE(s.ok()) << s.message();
  s = ctx->data.Connect_HQ_Corvane(*ctx);
  ASSERT_TRUE(s.ok()) << s.message();
}

}  // namespace bs::test
