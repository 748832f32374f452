// The statement log of a benchmark run: every statement the engine hands to
// SQLite (with its parameters, BEGIN and COMMIT included) is written to a
// file as it runs, and can be replayed later straight through SQLite on a
// copy of the starting databases, with no program logic in between.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace bs::bench {

// Writes each recorded statement to a binary file (buffered, so the run's
// memory does not grow with the log).
class StatementLog final : public StatementRecorder {
 public:
  StatementLog() = default;
  ~StatementLog() override;
  StatementLog(const StatementLog&) = delete;
  StatementLog& operator=(const StatementLog&) = delete;

  bool Open(const std::string& path);
  void Close();
  void Record(std::string_view tag, std::string_view sql, const std::vector<Param>& params) override;
  // Marks the end of a tick: the run closed every connection here.
  void MarkTickEnd();
  // The statements from here on belong to `section` (a share of the work the
  // caller names, e.g. a trigger family); the replay times each apart.
  void MarkSection(uint8_t section);

  int64_t statements() const { return statements_; }
  int64_t bytes() const { return bytes_; }
  bool failed() const { return failed_; }

 private:
  void Put(const void* p, size_t n);
  std::FILE* out_ = nullptr;
  std::vector<char> buffer_;
  std::map<std::string, uint8_t, std::less<>> tags_;
  int64_t statements_ = 0, bytes_ = 0;
  bool failed_ = false;
};

// Only counts (runs that need no floor).
class StatementCounter final : public StatementRecorder {
 public:
  void Record(std::string_view, std::string_view, const std::vector<Param>&) override { ++statements_; }
  bool WantsValues() const override { return false; }
  int64_t statements() const { return statements_; }

 private:
  int64_t statements_ = 0;
};

struct ReplayResult {
  int64_t statements = 0;
  int64_t errors = 0;  // statements SQLite refused (the run met the same refusals)
  double seconds = 0;      // wall time inside SQLite
  double cpu_seconds = 0;  // processor time of the whole replay (decoding the log included)
  std::string first_error;
  std::string failure;  // the replay itself could not run
  // Wall time inside SQLite per section of the log (StatementLog::MarkSection;
  // section 0 before the first mark).
  std::vector<double> section_seconds;
  std::vector<int64_t> section_statements;
};

// Replays the log at `path`. A tag (the database file the run used) is
// mapped to the file of the same name in `folder`. Connections stay open for
// the whole replay, unless `reopen_each_tick`: then they are closed where the
// run's ticks ended and reopened by the next statement, as the run did.
ReplayResult ReplayStatementLog(const std::string& path, const std::string& folder, bool reopen_each_tick);

}  // namespace bs::bench
