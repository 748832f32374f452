/*
 * Runs the branch server's logic headlessly on a benchmark suite and reports what it did. RunQueue
 * first writes the demo's common rows and settings file, then optionally the service row and the
 * caller's prepare hook. It then starts the form and steps its main timer by moving a ManualClock
 * to each due time instead of waiting. BenchUi counts the log lines and spots the empty-queue
 * message that ends the loop. Afterwards the HQ trigger table is read for the status counts that
 * Outcome prints.
 */
#include "bench/bench_run.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "bench/bench_suite.h"
#include "app/core/vbis000.h"
#include "db/context.h"
#include "platform/process_stats.h"

namespace bs::bench {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// The unattended runner's view of the activity log: nothing is kept in
// memory; the lines go to a file when asked and to the caller's hook. It
// notices the poll that found the queue empty.
class BenchUi final : public Ui {
 public:
  // The hook is held by reference, so the function it refers to must outlive this object; RunQueue
  // passes the RunSetup's member, which does.
  BenchUi(std::FILE* log, const std::function<void(std::string_view)>& hook) : log_(log), hook_(hook) {}
  void AppendLog(const std::string& line) override {
    ++lines;
    if (log_ != nullptr) { std::fputs(line.c_str(), log_); std::fputc('\n', log_); }
    if (hook_) hook_(line);
    static const std::string kEmpty = "NO RECORDS TO PROCESS..";
    // A line ending with the empty-queue text marks the poll as having found nothing; RunQueue
    // clears the flag before every tick, so it reflects that tick alone.
    if (line.size() >= kEmpty.size() && line.compare(line.size() - kEmpty.size(), kEmpty.size(), kEmpty) == 0) empty = true;
  }
  void ClearLog() override {}
  // A box is only logged and flagged, never shown, so an unattended run never blocks; RunQueue
  // treats any box during start-up as a failed start.
  void ShowError(const std::string& text) override { AppendLog("ERROR BOX: " + text); boxes = true; }
  int64_t lines = 0;
  bool empty = false, boxes = false;

 private:
  std::FILE* log_;
  const std::function<void(std::string_view)>& hook_;
};

}  // namespace

void WriteCommonAndSettings(const EmbeddedSuite& suite, const Clock& clock) {
  Status st = FillDemoDatabase(suite, "common", clock, "branch-server", sg_GetProgramVersion());
  // The settings file is written only when the database fill succeeded; either failure is thrown
  // with its status message.
  if (st.ok()) st = WriteDemoSettingsFile(suite);
  if (!st.ok()) throw std::runtime_error("service settings: " + st.message());
}

void SetServiceRow(const EmbeddedSuite& suite, const std::string& co, const std::string& branch,
                   int main_interval_seconds, bool store_link) {
  const std::string service = fmt::format(
      "UPDATE vcServices SET [StartTime] = '00:00:00', [EndTime] = '23:59:59', [RunInterval0] = {}{} "
      "WHERE [DefCO] = '{}' AND [DefBranch] = '{}'",
      main_interval_seconds, store_link ? ", [AppType] = 'WC', [AppActive] = 'Y', [AppID] = 1" : "", co, branch);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(suite.Path(suite.common).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, service.c_str(), nullptr, nullptr, nullptr);
  // Exactly one row must change, so a missing service row for the company and branch fails as an
  // SQL error does. With interval 10 and store_link, the SET list ends with the interval followed
  // by the store application's type, active flag and id.
  const bool changed = rc == SQLITE_OK && sqlite3_changes(db) == 1;
  const std::string error = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
  sqlite3_close(db);
  if (!changed) throw std::runtime_error("the service row of " + suite.common + ": " + error);
}

void ExecOn(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* err = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // SQLite's own error text for the statement is preferred; otherwise the connection's message, or
  // a fixed text when no connection exists.
  const std::string msg = err != nullptr ? err : (db != nullptr ? sqlite3_errmsg(db) : "cannot open");
  sqlite3_free(err);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(msg + " (" + path + ")");
}

void CopySuite(const EmbeddedSuite& suite, const std::string& to) {
  fs::create_directories(to);
  for (const std::string* f : {&suite.common, &suite.hq, &suite.branch, &suite.hq_pin, &suite.branch_pin}) {
    fs::copy_file(suite.Path(*f), fs::path(to) / *f, fs::copy_options::overwrite_existing);
  }
}

RunResult RunQueue(const EmbeddedSuite& suite, const RunSetup& setup) {
  ManualClock clock(BenchNow());
  WriteCommonAndSettings(suite, clock);
  // The service row gets a ten-second main interval before prepare runs, so prepare can still
  // change it.
  if (setup.store_link) SetServiceRow(suite, setup.co, setup.branch, 10, true);
  if (setup.prepare) setup.prepare(suite);
  BenchUi ui(setup.log, setup.on_log);
  Context ctx(clock, ui);
  CycleConfig config;
  config.machine = {suite.Path("branch-server"), kMacAddress, kComputerName};
  config.settings_path = suite.Path(kDemoSettingsFile);
  config.escaped_errors = EscapedErrors::kLogAndContinue;
  TfrmVBIS000 form(ctx, config);
  form.FormShow({setup.co, setup.branch});
  if (!form.StartupDone() || ui.boxes) throw std::runtime_error("the branch server did not start up on the suite");
  form.btnStartClick();
  // The recorder is attached only after Start, so start-up's statements are not recorded, and it
  // is detached before Stop.
  ctx.data.SetRecorder(setup.recorder);

  RunResult r;
  const auto t0 = SteadyClock::now();
  const double cpu0 = platform::ProcessCpuSeconds();
  // The loop ends after max_polls ticks, when the logic has disabled its main timer, or after the
  // first tick that logged the empty-queue line, which sets drained.
  while (r.polls < setup.max_polls && form.MainTimer.enabled()) {
    ui.empty = false;
    ++r.polls;
    const int64_t due = form.MainTimer.due_ms();
    if (r.polls == 1) r.first_due_ms = due;
    r.last_due_ms = due;
    // Moving the clock straight to the due time runs the tick at once with the time it would have
    // had; first_due_ms and last_due_ms span the simulated run.
    clock.SetMs(due);
    r.tick_times.push_back(clock.Now());
    if (setup.before_tick) setup.before_tick();
    if (form.MainTimerTimer() != TfrmVBIS000::Tick::kRan) std::fprintf(stderr, "bench: a tick did not run\n");
    if (setup.after_tick) setup.after_tick();
    if (ui.empty) { r.drained = true; break; }
  }
  // Wall and CPU time cover the tick loop only, hooks included, not start-up, stop or the reads
  // below.
  r.seconds = std::chrono::duration<double>(SteadyClock::now() - t0).count();
  r.cpu_seconds = platform::ProcessCpuSeconds() - cpu0;
  r.log_lines = ui.lines;
  ctx.data.SetRecorder(nullptr);
  form.btnStopClick();
  form.FormClose();

  // The outcome on the HQ rows.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(suite.Path(suite.hq).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    // A failed open or prepare leaves statuses empty; sqlite3_finalize and sqlite3_close accept
    // null handles.
    if (sqlite3_prepare_v2(db, "SELECT Status, COUNT(*) FROM SVRTrig GROUP BY Status", -1, &q, nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW) {
        r.statuses[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = sqlite3_column_int64(q, 1);
      }
    }
    sqlite3_finalize(q);
    // The failure sample is the row with the lowest RecID whose Status is neither 0 nor 9, given
    // as its TxTp and ReturnMsg.
    if (sqlite3_prepare_v2(db, "SELECT TxTp, ReturnMsg FROM SVRTrig WHERE Status NOT IN ('0','9') ORDER BY RecID LIMIT 1",
                           -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
      r.sample_failure = std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + ": " +
                         reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return r;
}

std::string Outcome(const RunResult& r) {
  std::string s;
  // std::map keeps the statuses in key order: with 5 rows at 0 and 95 at 9 the text reads "0" x 5,
  // "9" x 95.
  for (const auto& [status, n] : r.statuses) s += fmt::format("{}\"{}\" x {}", s.empty() ? "" : ", ", status, n);
  if (!r.sample_failure.empty()) {
    std::string msg = r.sample_failure;
    // Line breaks in the message become spaces so the outcome stays on one line.
    for (char& c : msg) if (c == '\r' || c == '\n') c = ' ';
    s += "; first failure: " + msg;
  }
  return s;
}

}  // namespace bs::bench
