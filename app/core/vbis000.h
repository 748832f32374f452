// TfrmVBIS000: the branch server's main window as logic and state, free of
// any toolkit. Start-up, the three buttons, the main timer with its pause
// window and the periodic STKBDT trigger, the statistics timer, and the error
// list written on close. The Qt window and the headless runner both drive one
// of these; tests drive it with a manual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/branch_lock.h"
#include "app/core/machine.h"
#include "db/context.h"
#include "db/status.h"
#include "platform/clock.h"

namespace bs {

// A window timer as state: whether it runs, its interval, and when it fires
// next on the context's clock. A toolkit mirrors it through `changed`.
class Timer {
 public:
  bool enabled() const { return enabled_; }
  int interval_ms() const { return interval_ms_; }
  // The next firing on the clock's timer count (Clock::TickMs).
  int64_t due_ms() const { return due_ms_; }
  // Due at `now_ms` (or overdue).
  bool Due(int64_t now_ms) const { return enabled_ && now_ms >= due_ms_; }

  void SetInterval(int ms) { interval_ms_ = ms; }
  // Runs the timer: it fires one interval after `now_ms`. A timer whose
  // interval is 0 or less never fires (it stays off).
  void Start(int64_t now_ms);
  void Stop();

  std::function<void(const Timer&)> changed;

 private:
  bool enabled_ = false;
  int interval_ms_ = 1000;
  int64_t due_ms_ = 0;
};

// Milliseconds since 1970-01-01 of a local calendar value.
inline int64_t SerialMs(const LocalDateTime& t) { return t.SerialSeconds() * 1000; }

// How an error that escapes a tick is handled. The window halts (a box, the
// timer stays stopped until Stop and Start); the unattended runner logs it,
// adds it to the error list, closes all connections and carries on.
enum class EscapedErrors { kHalt, kLogAndContinue };

struct CycleConfig {
  MachineIdentity machine;
  // The local settings file naming the common database.
  std::string settings_path;
  // Where SQLError.TXT, SQL.TXT and the LOGS folder go (with or without a
  // trailing separator); empty: the settings file's folder.
  std::string work_folder;
  // The statement trace's file; empty: the settings file's Support/TraceSQL
  // key decides (no key: no trace).
  std::string trace_sql;
  EscapedErrors escaped_errors = EscapedErrors::kHalt;
  // A window shows the queue's backlog line: it is read after every tick
  // (two small reads at HQ); headless runs skip them.
  bool backlog_line = false;
  // Start-up takes the branch's lock (one server per branch), and the run
  // keeps the LOGS folder: its error list is written there on close (when it
  // holds an entry) and error lists older than the journal's days are
  // removed at start-up and once a day. A run that only reads, such as
  // --status, does neither: no lock, no file written or removed.
  bool lock_branch = true;
};

class TfrmVBIS000 {
 public:
  enum class State { kStarting, kIdle, kRunning, kHalted, kClosing };
  // What one timer event did: ran the cycle, found the pause window closed,
  // ended on an escaped error, or was put off because a tick was running.
  enum class Tick { kRan, kPaused, kFailed, kDeferred };

  static constexpr const char* kCaption = "CORVANE : Branch Server";
  static constexpr const char* kApplicationTitle = "CORVANE Branch Server";
  // The box when the command line names no company and branch codes: on
  // Windows the suite's own text (its services start from a batch file), on
  // Linux what to pass.
#ifdef _WIN32
  static constexpr const char* kMissingCodes = "Default Company/Branch Parameters missing for Branch Service BAT File";
#else
  static constexpr const char* kMissingCodes = "Name the company and branch codes: branch-server [options] CO BRANCH";
#endif

  TfrmVBIS000(Context& ctx, CycleConfig config);
  TfrmVBIS000(const TfrmVBIS000&) = delete;
  TfrmVBIS000& operator=(const TfrmVBIS000&) = delete;

  // ---- Window events ----------------------------------------------------
  // `args` are the command-line arguments after the program name.
  void FormShow(const std::vector<std::string>& args);
  void btnStartClick();
  void btnStopClick();
  void btnCloseClick();
  Tick MainTimerTimer();
  Tick StatsTimerTimer();
  // Saves the error list under LOGS (no file when it is empty, or for a run
  // that only reads: CycleConfig::lock_branch) and closes every connection.
  // Runs once.
  void FormClose();

  // Adds one STKBDT insert to the local batch and runs it on the branch.
  void WriteSTKBDTTrigger();

  // Stops both timers so no further tick comes (the unattended runner's
  // answer to SIGINT/SIGTERM; the dispatch in hand ends after its trigger
  // through Ui::StopRequested).
  void RequestStop();

  Timer MainTimer, StatsTimer;

  // ---- What the window shows -----------------------------------------------
  State state() const { return state_; }
  const std::string& lblBranch() const { return header_; }
  // Status bar panels 0 to 2.
  std::string StatusPanel(int i) const;
  // The queue at start-up and after each tick: pending rows at HQ and the
  // last failure (always empty without config.backlog_line).
  const std::string& BacklogLine() const { return backlog_line_; }
  bool StartEnabled() const { return state_ == State::kIdle; }
  bool StopEnabled() const { return true; }
  bool CloseVisible() const { return state_ != State::kRunning && state_ != State::kHalted; }
  // Start-up finished (Idle or Running); false when it stopped on an error.
  bool StartupDone() const { return startup_done_; }
  // The window should close (settings not found, Close pressed).
  bool CloseRequested() const { return close_requested_; }
  // The application should end (missing codes, version mismatch).
  bool TerminateRequested() const { return terminate_requested_; }
  // Start-up stopped because another server works this branch database.
  bool AnotherServer() const { return another_server_; }
  // Start-up ended waiting for Start: the Start button takes the focus.
  bool FocusStart() const { return focus_start_; }
  // A tick is running (a toolkit defers a window close until it ends).
  bool Busy() const { return busy_; }
  // The file the last FormClose wrote, empty when none.
  const std::string& ErrorLogPath() const { return error_log_path_; }
  // The recorded time of the last STKBDT trigger of this run.
  const std::optional<LocalDateTime>& LastSTKBDT() const { return last_stkbdt_; }
  int64_t STKBDTPeriodSeconds() const { return stkbdt_period_; }
  const std::string& sDefCO() const { return sDefCO_; }
  const std::string& sDefBranch() const { return sDefBranch_; }
  const std::string& sSvrAuto() const { return ctx_.svc.AutoStart; }

 private:
  void StartUp(const std::vector<std::string>& args);
  // Starts the statement trace to `path` (nothing when empty or already
  // tracing); a file that cannot be written is logged and the run goes on.
  void StartTrace(const std::string& path);
  Tick MainTick();
  Tick StatsTick();
  // Steps 5 to 12 of a main tick; a failure is an error escaping the tick.
  Status RunTickBody();
  // The window's queue line from the open HQ connection (two small reads).
  void ReadBacklogLine();
  // A paused tick's heartbeat, at most every kPausedHeartbeatMs.
  void PausedHeartbeat();
  static constexpr int64_t kPausedHeartbeatMs = 10 * 60 * 1000;
  // An error escaped a tick of `t`.
  void Escaped(Timer& t, const Status& s);
  void RunPendingTicks();
  void RestartIfRunning(Timer& t);
  // LOGS, where the error lists go.
  std::string LogsFolder() const;
  // Removes the error lists older than Journal/KeepDays days from LOGS,
  // once a day.
  void RemoveOldErrorLists();

  Context& ctx_;
  CycleConfig config_;
  State state_ = State::kStarting;
  std::string header_ = "Processing Branch";
  std::string panel1_ = "Version : 99.99.99";
  std::string panel2_ = "Run Interval : 999 seconds";
  std::string sDefCO_, sDefBranch_;
  bool startup_done_ = false;
  bool close_requested_ = false;
  bool terminate_requested_ = false;
  bool another_server_ = false;
  bool connect_failed_ = false;  // the tick could not open the branch or HQ
  BranchLock branch_lock_;  // held from start-up to the end of the run
  bool focus_start_ = false;
  bool error_list_created_ = false;
  bool closed_ = false;
  bool busy_ = false;
  bool main_pending_ = false, stats_pending_ = false;
  std::optional<LocalDateTime> last_stkbdt_;
  bool catch_up_ = false;  // Queue/CatchUp of the settings file
  std::string backlog_line_;
  int64_t paused_heartbeat_ms_ = 0;  // when a paused tick last wrote the heartbeat
  int64_t stkbdt_period_ = 0;
  std::string error_log_path_;
  std::string logs_kept_on_;  // the date old error lists were last removed
};

// The error-list file of a close at `now` in `logs_folder`: a name ending in
// "BranchSvr.txt" that no file in the folder has yet.
std::string ErrorLogName(const LocalDateTime& now, int attempt);

}  // namespace bs
