// The database layer's part of the run's context: who and where this server
// is, its service settings, the six connections with their batches, the
// error reporting, and the values each tick reads once (today, the current
// accounting period, the branch's own row).
#pragma once

#include <array>
#include <cstdint>
#include <string>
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

// The connections, the two batches and the error reporting.
struct DbSession {
  explicit DbSession(const Clock& server_clock) : data(server_clock) {}

  TvData data;
  std::vector<std::string> batch1, batch2;  // the local batch and the second batch
  std::string LastError;                    // at most 200 characters
  std::vector<std::string> ErrorList;       // saved on close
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
  std::array<int64_t, 5> work_ints{};
  std::array<double, 10> work_decimals{};
  std::string BrName, Online;
};

}  // namespace bs
