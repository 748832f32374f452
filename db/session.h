// The database layer's part of the run's context: who and where this server
// is, its service settings, the six connections with their batches, the
// error reporting, and the values each tick reads once (today, the current
// accounting period, the branch's own row).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/data_module.h"

namespace bs {

// Machine and program identity, set at start-up.
struct Identity {
  std::string ProgramFolder;    // with a trailing separator
  std::string ProgramFileName;  // e.g. "branch-server"
  std::string WorkFolder;       // where SQLError.TXT and SQL.TXT go; with a trailing separator or empty
  std::string MacAddress;
  std::string ComputerName;
  std::string Suite = "CORVANE";
  std::string ProviderName = "SQLOLEDB.1";
  std::string ServerUser = "BRSVR";
  // A fragment of the host name of the hosted SQL service that requires encryption.
  std::string CloudHostMarker = ".database.windows.net";
  std::string ProgramVersion = "0.0.0";
};

// The service row of this server and the database registry rows behind it.
struct ServiceSettings {
  std::string StartTime, EndTime;
  int RunInterval0 = 0, RunInterval1 = 0;
  std::string AppType, AppActive;
  int AppID = 0;
  std::string DefCO, DefBranch;
  std::string AutoStart;
};

// The run's error list, saved under LOGS on close. Texts are added with
// push_back only, so that `on_add` sees each one as it comes (the unattended
// runner repeats it on its error stream); otherwise it reads as a vector.
class ErrorEntries {
 public:
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  void push_back(std::string text) {
    lines_.push_back(std::move(text));
    if (on_add) on_add(lines_.back());
  }
  void clear() { lines_.clear(); }
  // Replaces the whole list; `on_add` hears nothing of it.
  ErrorEntries& operator=(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    return *this;
  }
  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const std::string& operator[](size_t i) const { return lines_[i]; }
  const std::string& back() const { return lines_.back(); }
  const_iterator begin() const { return lines_.begin(); }
  const_iterator end() const { return lines_.end(); }
  const std::vector<std::string>& lines() const { return lines_; }
  friend bool operator==(const ErrorEntries& a, const std::vector<std::string>& b) { return a.lines_ == b; }

  std::function<void(const std::string&)> on_add;

 private:
  std::vector<std::string> lines_;
};

// Which of the two batches of statements a routine works on.
enum class Batch { kLocal, kSecond };

// The connections, the two batches and the error reporting.
struct DbSession {
  explicit DbSession(const Clock& server_clock) : data(server_clock) {}

  TvData data;
  std::vector<std::string> batch1, batch2;  // the local batch and the second batch
  std::string LastError;                    // at most 200 characters
  ErrorEntries ErrorList;                   // saved on close
  size_t log_lines = 0;                     // activity-log lines since it was last emptied
};

// Period work values set by the period lookups that find a row.
struct PeriodWork {
  int AP = 0;
  std::string FromDate, ToDate, Range;
};

// What each tick reads once: today (server date), the current accounting
// period, the branch's own SysBranch values, and the lookups' work values.
struct TickValues {
  std::string Today;
  int CurrentPeriod = 0;
  std::string CurrentPeriodFrom, CurrentPeriodTo;
  PeriodWork period;
  std::string BrName, Online;

  // Values read at most once per tick and kept until the tick's connections
  // close (CloseALLDatabases): the server's date, module parameters and tax
  // rates. A change made at the branch meanwhile takes effect at the next
  // tick.
  std::string ServerDateRead;
  std::unordered_map<std::string, std::string> ModuleParameters;
  std::unordered_map<std::string, double> TaxRates;
  void ForgetTickReads() {
    ServerDateRead.clear();
    ModuleParameters.clear();
    TaxRates.clear();
  }
};

}  // namespace bs
