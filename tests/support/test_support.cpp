#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "db/sqlite_connection.h"

namespace bs::test {

bool CaptureUi::Logged(const std::string& text) const {
  for (const auto& l : all_log) {
    const size_t p = l.find("] ");
    if (p != std::string::npos && l.substr(p + 2) == text) return true;
  }
  return false;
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

SuiteFixture::SuiteFixture() {
  Status s = CreateEmbeddedSuite(dir.path() + "/suite", clock, &suite);
  EXPECT_TRUE(s.ok()) << s.message();
  ctx = std::make_unique<Context>(clock, ui);
  ctx->WorkFolder = dir.path() + "/";
  ctx->ProgramFolder = dir.path() + "/";
  ctx->ComputerName = "TESTPC";
  ctx->MacAddress = "00-1A-2B-3C-4D-5E";
  ctx->svc.DefCO = "01";
  ctx->svc.DefBranch = "001";
  auto settings = [&](const std::string& file) {
    DbSettings d;
    d.connector = "SQLite";
    d.database = file;
    d.base_dir = suite.folder;
    return d;
  };
  ctx->data.common_settings = settings(suite.common);
  ctx->data.branch_settings = settings(suite.branch);
  ctx->data.hq_settings = settings(suite.hq);
  ctx->data.branch_vpn_settings = settings(suite.branch_pin);
  ctx->data.hq_vpn_settings = settings(suite.hq_pin);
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
