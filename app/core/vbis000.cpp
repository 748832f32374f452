#include "app/core/vbis000.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "app/core/backlog.h"
#include "app/core/local_settings.h"
#include "app/core/log_files.h"
#include "app/core/service_settings.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "platform/platform.h"
#include "handlers/pos/pos_daily_stats.h"
#include "handlers/registry.h"
#include "platform/platform.h"
#include "triggers/heartbeat.h"
#include "triggers/sys_control.h"
#include "triggers/trigger_journal.h"

namespace bs {
namespace {

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += platform::Separator();
  return folder;
}

// A whole number as the suite's StrToInt reads it: optional blanks around an
// optional sign and decimal digits, within the range of a 32-bit integer.
bool WholeNumber(const std::string& text, int64_t* out) {
  const std::string t = Trim(text);
  if (t.empty() || t.size() > 18) return false;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
  }
  const int64_t v = std::strtoll(t.c_str(), nullptr, 10);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  *out = v;
  return true;
}

}  // namespace

// ---- Timer -------------------------------------------------------------------

void Timer::Start(int64_t now_ms) {
  enabled_ = interval_ms_ > 0;
  due_ms_ = now_ms + interval_ms_;
  if (changed) changed(*this);
}

void Timer::Stop() {
  enabled_ = false;
  if (changed) changed(*this);
}

std::string ErrorLogName(const LocalDateTime& now, int attempt) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                now.second);
  std::string name = stamp;
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name + "BranchSvr.txt";
}

// ---- The window ----------------------------------------------------------------

TfrmVBIS000::TfrmVBIS000(Context& ctx, CycleConfig config) : ctx_(ctx), config_(std::move(config)) {}

std::string TfrmVBIS000::StatusPanel(int i) const {
  switch (i) {
    case 0: return "VBIS000";
    case 1: return panel1_;
    case 2: return panel2_;
    default: return {};
  }
}

void TfrmVBIS000::FormShow(const std::vector<std::string>& args) {
  busy_ = true;
  StartUp(args);
  busy_ = false;
  RunPendingTicks();
}

void TfrmVBIS000::StartUp(const std::vector<std::string>& args) {
  // 1-2. Formats are fixed in every text routine; the machine and program.
  const std::filesystem::path program(config_.machine.program_path);
  ctx_.ProgramFolder = WithSeparator(program.parent_path().string());
  ctx_.ProgramFileName = program.filename().string();
  ctx_.MacAddress = config_.machine.mac_address;
  ctx_.ComputerName = config_.machine.computer_name;
  ctx_.Suite = "CORVANE";
  ctx_.ProviderName = "SQLOLEDB.1";
  ctx_.ServerUser = "BRSVR";
  last_stkbdt_.reset();
  stkbdt_period_ = 0;
  sDefCO_.clear();
  sDefBranch_.clear();

  // 3-4. The company and branch codes, kept with their blanks.
  if (args.size() > 0 && !IsBlank(args[0])) sDefCO_ = args[0];
  if (args.size() > 1 && !IsBlank(args[1])) sDefBranch_ = args[1];
  if (IsBlank(sDefCO_) || IsBlank(sDefBranch_)) {
    ctx_.ui.ShowError(kMissingCodes);
    terminate_requested_ = true;
    return;
  }

  // 5. Batches and the error list.
  ctx_.batch1.clear();
  ctx_.batch2.clear();
  ctx_.ErrorList.clear();
  error_list_created_ = true;

  // 6. The common database.
  // A settings file that cannot be read is named in the log and the error
  // list; its values are then empty, and the connection fails with its own
  // text (the failed connection string goes to the error list).
  LocalOptions options;
  std::vector<SettingsFinding> findings;
  if (!ReadLocalSettings(config_.settings_path, &ctx_.data.common_settings, &options, &findings)) {
    const std::string problem = SettingsFileProblem(config_.settings_path);
    sg_WriteLog(ctx_, problem);
    ctx_.ErrorList.push_back(problem);
  }
  // A key the program does not know is a warning; a value it cannot use
  // stops start-up before anything connects.
  std::string refused;
  for (const SettingsFinding& f : findings) {
    if (f.StopsStartUp()) refused += f.text + "\n";
    else sg_WriteLog(ctx_, "WARNING: " + f.text);
  }
  if (!refused.empty()) {
    ctx_.ui.ShowError(refused + "The server does not start until the settings file is corrected.");
    return;
  }
  StartTrace(config_.trace_sql.empty() ? options.trace_sql : config_.trace_sql);
  ctx_.JournalKeepDays = options.journal_keep_days;
  catch_up_ = options.catch_up;
  ctx_.data.query_timeout_s = options.query_timeout_s;
  ctx_.WorkFolder = WithSeparator(config_.work_folder.empty() ? FolderOf(config_.settings_path) : config_.work_folder);
  RemoveOldErrorLists();
  Status s = ctx_.data.Connect_Common(ctx_);
  if (!s.ok()) {
    ctx_.ui.ShowError(s.message() + "\n" + CommonDatabaseHint(config_.settings_path));
    return;
  }

  // 7-8. Program version and the version check.
  ctx_.ProgramVersion = sg_GetProgramVersion();
  bool terminate = false;
  if (!sg_CheckVersion(ctx_, &terminate)) {
    terminate_requested_ = terminate;
    return;
  }

  // 9. The service row.
  if (!GetServiceSettings(ctx_, sDefCO_, sDefBranch_)) {
    close_requested_ = true;
    return;
  }

  // Only one server works a branch database: a second one stops here,
  // before it opens the branch.
  const LocalDateTime since = ctx_.clock.Now();
  const BranchLock::Result lock = !config_.lock_branch ? BranchLock::Result::kLocked : branch_lock_.Acquire(
      ctx_.data.branch_settings, ctx_.DefCO(), ctx_.DefBranch(),
      "process " + std::to_string(platform::ProcessId()) + " on " + ctx_.ComputerName + " since " + since.DateText() +
          " " + since.TimeText(),
      ctx_.clock);
  if (lock != BranchLock::Result::kLocked) {
    another_server_ = lock == BranchLock::Result::kHeld;
    ctx_.ui.ShowError(branch_lock_.message());
    terminate_requested_ = another_server_;
    return;
  }

  // 10-11. The branch database and its name.
  s = ctx_.data.Connect_Branch_Corvane(ctx_);
  if (!s.ok()) {
    ctx_.ui.ShowError(s.message());
    return;
  }
  sg_ReadSysBranch(ctx_);
  // Warns when the branch has no applied-trigger journal; a check that
  // fails now is made again by each tick before it applies a row.
  if (const Status j = jn_Check(ctx_); !j.ok()) {
    sg_WriteLog(ctx_, "The journal of applied rows cannot be checked now: " + j.message());
  }
  header_ = "[" + ctx_.DefCO() + "/" + ctx_.DefBranch() + "]   " + ctx_.BrName;
  // The window shows the queue from the start, not only after a tick. HQ
  // out of reach does not stop start-up: the line says so.
  if (config_.backlog_line) {
    const Status hq = ctx_.data.Connect_HQ_Corvane(ctx_);
    if (hq.ok()) ReadBacklogLine();
    else backlog_line_ = "Pending at HQ: not known (" + hq.message() + ")";
  }

  // 12-14.
  MainTimer.Stop();
  StatsTimer.Stop();
  panel1_ = "Version : " + ctx_.ProgramVersion;
  panel2_ = "Run Interval: " + std::to_string(ctx_.svc.RunInterval0) + " Secs";
  ctx_.data.CloseALLDatabases(ctx_, CloseDisplay::kSilent);
  sg_WriteLog(ctx_, "Press [START SERVER] to Begin...");
  state_ = State::kIdle;
  startup_done_ = true;

  // 15.
  if (ctx_.svc.AutoStart == "Y") {
    btnStartClick();
  } else {
    focus_start_ = true;
  }
}

void TfrmVBIS000::StartTrace(const std::string& path) {
  SqlTrace& trace = ctx_.data.sql_trace;
  if (path.empty() || trace.IsOpen()) return;
  const Status s = trace.Open(path);
  if (s.ok()) {
    sg_WriteLog(ctx_, "Tracing every statement to " + path);
  } else {
    sg_WriteLog(ctx_, s.message() + "; no statement trace is written");
    ctx_.ErrorList.push_back(s.message() + "; no statement trace is written");
  }
}

void TfrmVBIS000::btnStartClick() {
  if (!startup_done_ || state_ == State::kClosing) return;
  sg_WriteLog(ctx_, "Starting Server....");
  state_ = State::kRunning;
  MainTimer.Stop();
  StatsTimer.Stop();
  const int64_t now = ctx_.clock.TickMs();
  MainTimer.SetInterval(1000);
  StatsTimer.SetInterval(ctx_.svc.RunInterval1 * 1000);
  MainTimer.Start(now);
  StatsTimer.Start(now);
}

void TfrmVBIS000::btnStopClick() {
  ctx_.ui.ProcessMessages();
  MainTimer.Stop();
  StatsTimer.Stop();
  ctx_.ui.ProcessMessages();
  // Before start-up finished there is nothing Start could run.
  if (startup_done_ && state_ != State::kClosing) state_ = State::kIdle;
}

void TfrmVBIS000::btnCloseClick() {
  ctx_.ui.ProcessMessages();
  if (ctx_.data.Corvane) ctx_.data.Corvane->Close();
  if (ctx_.data.VPN) ctx_.data.VPN->Close();
  close_requested_ = true;
}

void TfrmVBIS000::RequestStop() {
  MainTimer.Stop();
  StatsTimer.Stop();
  main_pending_ = stats_pending_ = false;
  if (startup_done_ && state_ != State::kClosing) state_ = State::kIdle;
}

TfrmVBIS000::Tick TfrmVBIS000::MainTimerTimer() {
  if (busy_) {
    main_pending_ = true;
    return Tick::kDeferred;
  }
  const Tick t = MainTick();
  RunPendingTicks();
  return t;
}

TfrmVBIS000::Tick TfrmVBIS000::StatsTimerTimer() {
  if (busy_) {
    stats_pending_ = true;
    return Tick::kDeferred;
  }
  const Tick t = StatsTick();
  RunPendingTicks();
  return t;
}

void TfrmVBIS000::RunPendingTicks() {
  // A timer that fired while a tick ran gets its tick now, if it still runs.
  while (!busy_ && (main_pending_ || stats_pending_)) {
    if (main_pending_) {
      main_pending_ = false;
      if (MainTimer.enabled()) MainTick();
    } else {
      stats_pending_ = false;
      if (StatsTimer.enabled()) StatsTick();
    }
  }
}

void TfrmVBIS000::RestartIfRunning(Timer& t) {
  // A Stop pressed during the tick holds.
  if (state_ == State::kRunning) t.Start(ctx_.clock.TickMs());
}

TfrmVBIS000::Tick TfrmVBIS000::MainTick() {
  busy_ = true;
  // 1-2.
  MainTimer.Stop();
  ctx_.ui.ProcessMessages();
  MainTimer.SetInterval(ctx_.svc.RunInterval0 * 1000);
  RemoveOldErrorLists();  // once a day
  // 3-4. The pause window, by plain character order of "HH:mm:ss" texts.
  const std::string now = sg_LocalTime(ctx_);
  Tick result = Tick::kRan;
  if (now < ctx_.svc.StartTime || now > ctx_.svc.EndTime) {
    sg_WriteLog(ctx_, "Server Paused until : " + ctx_.svc.StartTime);
    result = Tick::kPaused;
    PausedHeartbeat();
  } else {
    connect_failed_ = false;
    const Status s = RunTickBody();
    if (!s.ok()) {
      busy_ = false;
      const bool unattended = config_.escaped_errors != EscapedErrors::kHalt;
      if (connect_failed_ && unattended && !ctx_.Outage.empty()) {
        // The branch or HQ is still away: said when it began, and said
        // again when it is over, not at every tick in between.
        ctx_.data.CloseALLDatabases(ctx_, CloseDisplay::kSilent);
        RestartIfRunning(MainTimer);
        return Tick::kFailed;
      }
      Escaped(MainTimer, s);
      if (connect_failed_ && unattended) {
        ctx_.Outage = s.message();
        ctx_.OutageSince = ctx_.clock.Now().SerialSeconds();
        sg_WriteLog(ctx_, "The pending rows wait for the next tick; this is logged again only when it is over.");
      }
      return Tick::kFailed;
    }
  }
  // 13. Catching up, a full poll is followed by the next one at once.
  if (catch_up_ && result == Tick::kRan && ctx_.LastPollRows >= kPollRows) {
    MainTimer.SetInterval(1);  // (an interval of 0 would stop the timer)
    sg_WriteLog(ctx_, "A full poll of " + std::to_string(kPollRows) + " rows: catching up, the next tick comes at once");
  }
  RestartIfRunning(MainTimer);
  busy_ = false;
  ctx_.ui.ProcessMessages();
  return result;
}

Status TfrmVBIS000::RunTickBody() {
  // The branch is still this server's (a SQL Server session holding the
  // lock may have been lost with its connection).
  if (config_.lock_branch && branch_lock_.Keep() != BranchLock::Result::kLocked) {
    return Status::Error(branch_lock_.message());
  }
  // 5.
  Status s = ctx_.data.Connect_Branch_Corvane(ctx_);
  if (s.ok()) s = ctx_.data.Connect_HQ_Corvane(ctx_);
  if (!s.ok()) {
    connect_failed_ = true;
    return s;
  }
  // 6-8. Today and the current period.
  sg_WriteLog(ctx_, " ");
  sg_SetTodayAndPeriod(ctx_);
  // 9. The STKBDT period, in minutes.
  const std::string minutes = GetModuleParameter(ctx_, ctx_.DefCO(), ctx_.DefBranch(), "SVR", "100");
  if (!IsBlank(minutes)) {
    int64_t n = 0;
    if (!WholeNumber(minutes, &n)) return Status::Error("'" + minutes + "' is not a valid integer value");
    stkbdt_period_ = n * 60;
  }
  // 10. Poll and dispatch; whatever goes wrong there is logged there. The
  // heartbeat follows (when it did not go with the poll's statuses).
  StartHeartbeatTick(ctx_);
  if (const Status polled = sc_ReadTriggers(ctx_, RuleTable()); !polled.ok()) ctx_.TickError = polled.message();
  WriteHeartbeat(ctx_);
  // What is left in the queue, for the window.
  if (config_.backlog_line) ReadBacklogLine();
  // 11. The periodic stock trigger, on full date-times so that a period
  // reaching past midnight still comes due.
  if (stkbdt_period_ != 0) {
    const LocalDateTime at = ctx_.clock.Now();
    if (!last_stkbdt_ || last_stkbdt_->SerialSeconds() + stkbdt_period_ < at.SerialSeconds()) {
      WriteSTKBDTTrigger();
      last_stkbdt_ = at;
    }
  }
  // 12.
  ctx_.data.CloseALLDatabases(ctx_, CloseDisplay::kLogged);
  return Status::OK();
}

void TfrmVBIS000::PausedHeartbeat() {
  // Paused, the server is still alive: its heartbeat goes to HQ every few
  // minutes, so that a run window does not look like a stopped server.
  if (ctx_.heartbeat == HeartbeatState::kAbsent) return;
  const int64_t now = ctx_.clock.TickMs();
  if (paused_heartbeat_ms_ != 0 && now - paused_heartbeat_ms_ < kPausedHeartbeatMs) return;
  paused_heartbeat_ms_ = now;
  StartHeartbeatTick(ctx_);
  if (ctx_.data.Connect_HQ_Corvane(ctx_).ok()) WriteHeartbeat(ctx_);
  ctx_.data.CloseALLDatabases(ctx_, CloseDisplay::kSilent);
}

void TfrmVBIS000::ReadBacklogLine() {
  Backlog summary;
  const Status b = ReadBacklogSummary(ctx_, &summary);
  backlog_line_ = b.ok() ? bs::BacklogLine(summary) : "Pending at HQ: not known (" + b.message() + ")";
}

void TfrmVBIS000::Escaped(Timer& t, const Status& s) {
  if (config_.escaped_errors == EscapedErrors::kHalt) {
    // The timer stays stopped until Stop and Start.
    if (&t == &MainTimer && state_ == State::kRunning) state_ = State::kHalted;
    ctx_.ui.ShowError(s.message());
    return;
  }
  sg_WriteLog(ctx_, s.message());
  ctx_.ErrorList.push_back(s.message());
  ctx_.data.CloseALLDatabases(ctx_, CloseDisplay::kSilent);
  RestartIfRunning(t);
}

TfrmVBIS000::Tick TfrmVBIS000::StatsTick() {
  busy_ = true;
  StatsTimer.Stop();
  ctx_.ui.ProcessMessages();
  const Status s = ctx_.data.ConnectToPosDailyStats(ctx_);
  if (!s.ok()) {
    busy_ = false;
    Escaped(StatsTimer, s);
    return Tick::kFailed;
  }
  posds_Run(ctx_);
  if (ctx_.data.PosDailyStats) ctx_.data.PosDailyStats->Close();
  RestartIfRunning(StatsTimer);
  busy_ = false;
  ctx_.ui.ProcessMessages();
  return Tick::kRan;
}

void TfrmVBIS000::WriteSTKBDTTrigger() {
  const std::string date = sg_ServerDate(ctx_);
  const std::string time = sg_LocalTime(ctx_);
  const char* columns[] = {"Status",     "CO",          "Branch",      "TxTp",        "StockCode",    "LinkCode",
                           "Description1", "PriceCode", "Account",     "SubAccount",  "DocNo",        "Text1",
                           "Text2",      "Text3",       "CreateDate",  "CreateTime",  "CreateUser",   "CreateMacID",
                           "ProcessDate", "ProcessTime", "ProcessUser", "ProcessMacID", "ReturnMsg",  "TillNo",
                           "RetryCnt"};
  const std::string values[] = {"0",  ctx_.DefCO(), ctx_.DefBranch(), "STKBDT", date, time, "", "", "", "", "", "",
                                "",   "",           date,             time,     ctx_.ServerUser, ctx_.ComputerName,
                                "",   "",           "",               "",       "",     "",   "0"};
  std::string names, list;
  for (size_t i = 0; i < std::size(columns); ++i) {
    if (i > 0) {
      names += ", ";
      list += ",";
    }
    names += std::string("[") + columns[i] + "]";
    list += QuotedStr(values[i]);
  }
  sg_AddSQL(ctx_, "INSERT INTO SvrTrig ( " + names + " ) VALUES ( " + list + ")", "NEW");
  sg_ExecSQL(ctx_, Batch::kLocal);
}

void TfrmVBIS000::FormClose() {
  if (closed_) return;
  closed_ = true;
  state_ = State::kClosing;
  MainTimer.Stop();
  StatsTimer.Stop();
  // A run without errors leaves no file, and a run that only reads (a
  // report such as --status, beside the server) never writes one.
  if (error_list_created_ && !ctx_.ErrorList.empty() && config_.lock_branch) {
    // LOGS is created when missing, for its owner only; an earlier file is
    // never replaced, and neither LOGS nor a file in it is reached through a
    // symbolic link. One entry a line (lines end as the platform's text files
    // end them); an entry's further lines indented.
    const std::string folder = LogsFolder();
    std::string text;
    for (const auto& line : ctx_.ErrorList) text += PrintableText(line) + "\n";
    text = platform::NativeLineEnds(text);
    std::string why;
    if (!platform::EnsurePrivateFolder(folder, &why)) {
      ctx_.ui.ShowError("Cannot use folder " + folder + " for the error list: " + why);
    } else {
      const LocalDateTime now = ctx_.clock.Now();
      for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = WithSeparator(folder) + ErrorLogName(now, attempt);
        const int r = platform::CreateNewFile(path, text);
        if (r == 1) continue;
        if (r == 0) error_log_path_ = path;
        else ctx_.ui.ShowError("Cannot write the error list to " + path);
        break;
      }
    }
  }
  error_list_created_ = false;
  ctx_.data.CloseALLDatabases(ctx_, CloseDisplay::kSilent);
}

std::string TfrmVBIS000::LogsFolder() const {
  return WithSeparator(ctx_.WorkFolder.empty() ? ctx_.ProgramFolder : ctx_.WorkFolder) + "LOGS";
}

void TfrmVBIS000::RemoveOldErrorLists() {
  // The server's own run keeps the folder, once a day; a report leaves it.
  const std::string today = ctx_.clock.Now().DateText();
  if (!config_.lock_branch || today == logs_kept_on_) return;
  logs_kept_on_ = today;
  const std::vector<std::string> removed = bs::RemoveOldErrorLists(LogsFolder(), ctx_.clock.Now(), ctx_.JournalKeepDays);
  if (!removed.empty()) {
    sg_WriteLog(ctx_, "Removed " + std::to_string(removed.size()) + " error list(s) older than " +
                          std::to_string(ctx_.JournalKeepDays) + " days from " + LogsFolder());
  }
}

}  // namespace bs
