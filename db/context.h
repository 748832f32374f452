// The process-wide values of one branch server run, in one object passed by
// reference to every routine: connections, batches, the last error text, the
// error list, the current trigger row, share settings, today and the period.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/data_module.h"
#include "db/ui.h"
#include "platform/clock.h"

namespace bs {

// The service row of this server and the database registry rows behind it.
struct ServiceSettings {
  std::string StartTime, EndTime;
  int RunInterval0 = 0, RunInterval1 = 0;
  std::string AppType, AppActive;
  int AppID = 0;
  std::string DefCO, DefBranch;
  std::string AutoStart;
};

// The SVRTrig row being dispatched; handlers read it.
struct TriggerRow {
  int64_t RecID = 0;
  std::string Status, CO, Branch, TxTp, StockCode, LinkCode, Description1, PriceCode, Account, SubAccount, DocNo,
      Text1, Text2, Text3, CreateDate, CreateTime, CreateUser, CreateMacID;
};

// The branch's SYSBrShare row.
struct ShareSettings {
  std::string ShareCO, ShareBranch, SHSTK, SHCRD, SHDEB, SHGLG, SHPUR, SHVIP;
};

// Period work values set by the period lookups that find a row.
struct PeriodWork {
  int AP = 0;
  std::string FromDate, ToDate, Range;
};

// Audit work values from which the audit writer fills each audit row.
struct AuditValues {
  std::string MODCode, FormCode, Account, StockCode, LinkCode, Description1, FieldName, FieldDesc, OldText, NewText;
  double OldValue = 0, NewValue = 0;
  std::string DTODate, DTOTime, DTOUser, DTOMACID;
};

// Values handed to the offline-till fan-out.
struct FanOutValues {
  std::string Company, Branch, AllBranches = "N", TxTp = "OTLSVR";
  std::string StockCode, LinkCode, Description1, PriceCode, Account, SubAccount, DocNo, Text1, Text2;
  int RetryCnt = 0;
  std::string ErrorText;
};

// Outcome of the last kit costing and combo calculation, for their callers.
struct CostingResults {
  std::string KitErrorCode = "0", KitErrorText;
  std::string ComboErrorText;
};

struct Context {
  Context(const Clock& c, Ui& u) : clock(c), ui(u), data(c) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const Clock& clock;
  Ui& ui;

  // Machine and program identity (set at start-up).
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

  ServiceSettings svc;
  TvData data;

  // The two batches and the error reporting.
  std::vector<std::string> batch1, batch2;
  std::string LastError;
  std::vector<std::string> ErrorList;
  size_t log_lines = 0;

  // Dispatch state.
  TriggerRow trig;
  ShareSettings share;
  std::string GRVMessage;

  // Today (server date) and the current accounting period.
  std::string Today;
  int CurrentPeriod = 0;
  std::string CurrentPeriodFrom, CurrentPeriodTo;
  PeriodWork period;
  std::array<int64_t, 5> work_ints{};
  std::array<double, 10> work_decimals{};

  // The branch's own SysBranch values.
  std::string BrName, Online;

  AuditValues audit;
  FanOutValues otl;
  CostingResults costing;

  const std::string& DefCO() const { return svc.DefCO; }
  const std::string& DefBranch() const { return svc.DefBranch; }
};

}  // namespace bs
