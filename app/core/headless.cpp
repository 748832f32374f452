#include "app/core/headless.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "db/sysgen.h"
#include "db/text.h"
#include "platform/platform.h"

namespace bs {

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
bool StreamUi::StopRequested() const { return platform::StopSignalled(); }

AppendFileBuf::~AppendFileBuf() { std::fclose(file_); }

AppendFileBuf::int_type AppendFileBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize AppendFileBuf::xsputn(const char* s, std::streamsize n) {
  const std::string text = platform::NativeLineEnds(std::string_view(s, static_cast<size_t>(n)));
  return std::fwrite(text.data(), 1, text.size(), file_) == text.size() ? n : 0;
}

int AppendFileBuf::sync() { return std::fflush(file_) == 0 ? 0 : -1; }

int RunHeadless(TfrmVBIS000& form, Context& ctx, const HeadlessOptions& options) {
  form.FormShow(options.args);
  if (!form.StartupDone()) {
    form.FormClose();
    return form.AnotherServer() ? kExitAnotherServer : 1;
  }
  // No operator presses Start here.
  if (form.state() != TfrmVBIS000::State::kRunning) form.btnStartClick();
  int code = 0;
  if (options.once) {
    if (form.MainTimerTimer() == TfrmVBIS000::Tick::kFailed) code = 1;
    if (form.StatsTimer.enabled()) form.StatsTimerTimer();
  } else {
    while (!platform::StopSignalled()) {
      if (!form.MainTimer.enabled() && !form.StatsTimer.enabled()) {
        sg_WriteLog(ctx, "No timer is running: the server stops.");
        break;
      }
      const int64_t now = ctx.clock.TickMs();
      if (form.MainTimer.Due(now)) {
        form.MainTimerTimer();
      } else if (form.StatsTimer.Due(now)) {
        form.StatsTimerTimer();
      } else {
        // Until the next timer is due, looking for a stop at least every
        // 200 ms.
        int64_t wait = 200;
        for (const Timer* t : {&form.MainTimer, &form.StatsTimer}) {
          if (t->enabled()) wait = std::min(wait, t->due_ms() - now);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<int64_t>(wait, 1)));
      }
    }
  }
  if (platform::StopSignalled()) {
    form.RequestStop();
    sg_WriteLog(ctx, "Stop requested: the server stops.");
  }
  form.FormClose();
  platform::StoppedCleanly();
  return code;
}

}  // namespace bs
