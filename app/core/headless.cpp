/*
 * Runs the window's cycle with no window. StreamUi sends log lines to one stream and errors and
 * warnings to another, each line flushed. AppendFileBuf is the stream buffer that writes those
 * lines to an open file. RunHeadless runs start-up, presses Start, then drives the main and
 * statistics timers until a stop is signalled or no timer runs. Along the way it tells an optional
 * ServiceLink that the run is ready, alive, what each tick did, and that it is stopping.
 */
#include "app/core/headless.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "db/sysgen.h"
#include "db/text.h"
#include "platform/platform.h"

namespace bs {

// std::endl flushes after every line, so over AppendFileBuf each line reaches the file at once.
void StreamUi::AppendLog(const std::string& line) { log_ << (levels_ ? "<6>" : "") << PrintableText(line) << std::endl; }
void StreamUi::ShowError(const std::string& text) {
  boxes_ << (levels_ ? "<3>" : "") << "ERROR: " << PrintableText(text) << std::endl;
}
void StreamUi::ShowWarning(const std::string& text) {
  boxes_ << (levels_ ? "<4>" : "") << "WARNING: " << PrintableText(text) << std::endl;
}
void StreamUi::ErrorListed(const std::string& text) {
  boxes_ << (levels_ ? "<3>" : "") << "ERROR: " << PrintableText(text) << std::endl;
}
// Every poll, including those between trigger rows, also counts to the watchdog as a sign of life.
bool StreamUi::StopRequested() const {
  if (link_ != nullptr) link_->Alive();
  return platform::StopSignalled();
}

AppendFileBuf::~AppendFileBuf() { std::fclose(file_); }

AppendFileBuf::int_type AppendFileBuf::overflow(int_type c) {
  // An end-of-file call writes nothing and reports success; a single character goes through
  // xsputn, so its line end is converted too.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize AppendFileBuf::xsputn(const char* s, std::streamsize n) {
  // The caller's count n is returned, not the converted size, because the stream compares the
  // result with n; any short write returns 0, which marks the stream bad.
  const std::string text = platform::NativeLineEnds(std::string_view(s, static_cast<size_t>(n)));
  return std::fwrite(text.data(), 1, text.size(), file_) == text.size() ? n : 0;
}

int AppendFileBuf::sync() { return std::fflush(file_) == 0 ? 0 : -1; }

namespace {

// The service manager's line for the run after a main tick of `outcome`.
std::string TickStatus(const Context& ctx, TfrmVBIS000::Tick outcome) {
  const std::string at = ctx.clock.Now().TimeText();
  switch (outcome) {
    case TfrmVBIS000::Tick::kRan:
      return "Last tick " + at + ": " + std::to_string(ctx.LastPollRows) + " trigger row(s) read at HQ";
    case TfrmVBIS000::Tick::kPaused:
      return "Paused until " + ctx.svc.StartTime;
    case TfrmVBIS000::Tick::kFailed:
      // An outage is reported before the error list.
      if (!ctx.Outage.empty()) return "Waiting for the branch or HQ: " + ctx.Outage;
      return "Last tick " + at + " ended on an error" + (ctx.ErrorList.empty() ? "" : ": " + ctx.ErrorList.back());
    case TfrmVBIS000::Tick::kDeferred:
      break;
  }
  return {};
}

}  // namespace

int RunHeadless(TfrmVBIS000& form, Context& ctx, const HeadlessOptions& options) {
  ServiceLink* link = options.link;
  form.FormShow(options.args);
  // On a failed start-up the window is still closed before returning 4 or 1.
  if (!form.StartupDone()) {
    if (link != nullptr) link->Status("Start-up failed" + (ctx.ErrorList.empty() ? "" : ": " + ctx.ErrorList.back()));
    form.FormClose();
    return form.AnotherServer() ? kExitAnotherServer : 1;
  }
  if (link != nullptr) {
    link->Ready();
    link->Status("Started: company " + ctx.DefCO() + ", branch " + ctx.DefBranch());
  }
  // Deferred ticks leave the last status line as it was.
  auto main_tick = [&] {
    const TfrmVBIS000::Tick t = form.MainTimerTimer();
    if (link != nullptr && t != TfrmVBIS000::Tick::kDeferred) link->Status(TickStatus(ctx, t));
    return t;
  };
  // No operator presses Start here.
  if (form.state() != TfrmVBIS000::State::kRunning) form.btnStartClick();
  int code = 0;
  if (options.once) {
    // The statistics tick runs only when its timer is enabled, and only a failed main tick makes
    // the exit code 1.
    if (main_tick() == TfrmVBIS000::Tick::kFailed) code = 1;
    if (form.StatsTimer.enabled()) form.StatsTimerTimer();
  } else {
    while (!platform::StopSignalled()) {
      if (link != nullptr) link->Alive();
      if (!form.MainTimer.enabled() && !form.StatsTimer.enabled()) {
        // Not asked to stop: a failure, for the service manager to restart.
        sg_WriteLog(ctx, "No timer is running: the server stops.");
        code = 1;
        break;
      }
      const int64_t now = ctx.clock.TickMs();
      // The main timer is tested first, so when both are due the statistics tick runs on the next
      // turn.
      if (form.MainTimer.Due(now)) {
        main_tick();
      } else if (form.StatsTimer.Due(now)) {
        form.StatsTimerTimer();
      } else {
        // Until the next timer is due, looking for a stop at least every
        // 200 ms.
        int64_t wait = 200;
        for (const Timer* t : {&form.MainTimer, &form.StatsTimer}) {
          if (t->enabled()) wait = std::min(wait, t->due_ms() - now);
        }
        // The sleep is the smaller of 200 ms and the time until the next enabled timer, at least 1
        // ms: main due in 50 ms and statistics in 900 ms sleep 50 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<int64_t>(wait, 1)));
      }
    }
  }
  if (link != nullptr) link->Stopping();
  // RequestStop is called only after a signal; a run that ends with no timer left only closes.
  if (platform::StopSignalled()) {
    form.RequestStop();
    sg_WriteLog(ctx, "Stop requested: the server stops.");
  }
  form.FormClose();
  platform::StoppedCleanly();
  return code;
}

}  // namespace bs
