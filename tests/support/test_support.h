// Shared fixtures of the tests: a captured Ui, a temporary folder, and an
// embedded suite with a context whose clock stands still.
#pragma once

#include <gtest/gtest.h>

#include <map>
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
  // True when some log line is `text` after the "[mm/dd-HH:mm:ss] " prefix,
  // where each "*" in `text` stands for any text (Matches).
  bool Logged(const std::string& text) const;
  std::vector<std::string> log, all_log, boxes;
  int clears = 0;
};

// Whether `text` matches `pattern`, where each "*" stands for any text.
bool Matches(std::string_view pattern, std::string_view text);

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

// Runs the command line `args` in-process as an operator runs a command that
// ends (app/core/commands.h), with `clock` and the test machine (computer
// TESTPC, the program in `folder`). Its standard output goes to `*out`, its
// standard error to `*err` (to `*out` after the output when `err` is null).
// Returns the exit code; -1, failing the test, when the line names no such
// command (a usage error, or a run mode).
int RunProgram(const std::vector<std::string>& args, const Clock& clock, const std::string& folder, std::string* out,
               std::string* err = nullptr);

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

// Creates the folder and the five databases of a fresh embedded suite in it,
// as CreateEmbeddedSuite does, by copying a suite prepared once per schema.
Status CreatePreparedSuite(const std::string& folder, const Clock& clock, EmbeddedSuite* out);
// Fills `folder` with the demo suite of "branch-server" at `clock`'s time, as
// CreateDemoSuite does, by copying one prepared per schema, time and version.
Status CreatePreparedDemoSuite(const std::string& folder, const Clock& clock);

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
  // context's connector; fails the test on error. Each database's connection
  // is opened on first use and kept (opening one reads the whole schema);
  // it holds no lock between calls.
  void Exec(const std::string& db, const std::string& sql);
  RowSet Rows(const std::string& db, const std::string& sql);
  // Closes the connections Exec and Rows keep, for a test that replaces or
  // removes a database file.
  void CloseKept();
  // Opens branch and HQ through the data module (the context's connector).
  void OpenBranchAndHq();

 private:
  Connection* Kept(const std::string& db);
  std::map<std::string, std::unique_ptr<Connection>> kept_;
};

#ifndef _WIN32
// A datagram socket of the test's own at `name` (a path, or "@..." in the
// abstract namespace), named in NOTIFY_SOCKET as systemd names its own, for
// the program's notifications; NOTIFY_SOCKET is unset again afterwards.
class NotifySocket {
 public:
  explicit NotifySocket(const std::string& name);
  ~NotifySocket();
  NotifySocket(const NotifySocket&) = delete;
  NotifySocket& operator=(const NotifySocket&) = delete;
  // The datagrams that have come, in order, waiting up to `wait_ms` for the
  // first when none has.
  std::vector<std::string> Received(int wait_ms = 0);

 private:
  std::string name_;
  int fd_ = -1;
};

// The environment variable `name` set to `value` (unset when null) for the
// object's life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};
#endif

}  // namespace bs::test
