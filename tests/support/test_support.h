// Shared fixtures of the tests: a captured Ui, a temporary folder, and an
// embedded suite with a context whose clock stands still.
#pragma once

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

// An embedded suite and a context for company "01", branch "001", with the
// branch and HQ connections open (or the common one when asked).
struct SuiteFixture {
  SuiteFixture();
  ~SuiteFixture();
  TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  CaptureUi ui;
  EmbeddedSuite suite;
  std::unique_ptr<Context> ctx;

  // Runs T-SQL straight on a database of the suite ("common", "hq", "branch",
  // "hq_pin", "branch_pin"); fails the test on error.
  void Exec(const std::string& db, const std::string& sql);
  RowSet Rows(const std::string& db, const std::string& sql);
  // Opens branch and HQ through the data module.
  void OpenBranchAndHq();
};

}  // namespace bs::test
