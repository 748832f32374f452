// Shared fixtures of the tests: a captured Ui, a temporary folder, and an
// embedded suite with a context whose clock stands still.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/context.h"
#include "db/embedded_suite.h"
#include "platform/clock.h"

namespace bs::test {

class CaptureUi : public Ui {
 public:
  void AppendLog(const std::string& line) override { log.push_back(line); all_log.push_back(line); }
  void ClearLog() override { log.clear(); ++clears; }
  void ShowError(const std::string& text) override { boxes.push_back(text); }
  void ShowWarning(const std::string& text) override { boxes.push_back(text); }
  // True when some log line ends with `text` (after the "[mm/dd-HH:mm:ss] " prefix).
  bool Logged(const std::string& text) const;
  std::vector<std::string> log, all_log, boxes;
  int clears = 0;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole content of a file (empty when it cannot be read).
std::string ReadFile(const std::string& path);

// The SQLite ODBC driver (libsqliteodbc) that the ODBC engine is tested with.
inline constexpr char kSqliteOdbcDriver[] = "SQLite3";

// True when the ODBC driver manager lists a driver of that name.
bool OdbcDriverRegistered(const std::string& name);

// The embedded engine and the ODBC engine, for a test run once on each:
// INSTANTIATE_TEST_SUITE_P(Engines, T, ::testing::ValuesIn(kBothEngines), EngineTestName).
inline const char* const kBothEngines[] = {"SQLite", kSqliteOdbcDriver};
std::string EngineTestName(const ::testing::TestParamInfo<const char*>& info);
// Success when `connector` can run here: the embedded engine always, an
// ODBC driver only when registered (the ODBC path must really run).
::testing::AssertionResult EngineAvailable(const std::string& connector);

// An embedded suite and a context for company "01", branch "001". The
// context's five databases go through `connector`: "SQLite" for the embedded
// engine, an ODBC driver name (kSqliteOdbcDriver) for the ODBC engine on the
// same files.
struct SuiteFixture {
  explicit SuiteFixture(const std::string& connector = "SQLite");
  ~SuiteFixture();
  TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  CaptureUi ui;
  EmbeddedSuite suite;
  std::unique_ptr<Context> ctx;

  // Runs T-SQL straight on a database of the suite ("common", "hq", "branch",
  // "hq_pin", "branch_pin") through the embedded engine, whatever the
  // context's connector; fails the test on error.
  void Exec(const std::string& db, const std::string& sql);
  RowSet Rows(const std::string& db, const std::string& sql);
  // Opens branch and HQ through the data module (the context's connector).
  void OpenBranchAndHq();
};

}  // namespace bs::test
