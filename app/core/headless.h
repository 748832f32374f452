// The unattended runner: the window's cycle with no window. Log lines go to
// one stream; what would be a box, and every error-list entry, to another;
// SIGINT/SIGTERM end the run after the trigger in hand.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

#include "app/core/service_link.h"
#include "app/core/vbis000.h"
#include "db/ui.h"

namespace bs {

// Log lines to `log`; boxes and every text added to the error list to
// `boxes`, after "ERROR: " or "WARNING: ". Every text is written as
// PrintableText shows it. Asks to stop once the platform saw SIGINT or
// SIGTERM.
class StreamUi : public Ui {
 public:
  // `levels`: each line starts with its syslog level as systemd's journal
  // reads it from a service's output ("<6>" the log, "<4>" warnings, "<3>"
  // errors).
  StreamUi(std::ostream& log, std::ostream& boxes, bool levels = false) : log_(log), boxes_(boxes), levels_(levels) {}
  void AppendLog(const std::string& line) override;
  void ClearLog() override {}
  void ShowError(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  void ErrorListed(const std::string& text) override;
  // Polled between trigger rows as well as by the runner: it also tells
  // the service manager's watchdog that the run is alive (SetServiceLink).
  bool StopRequested() const override;
  void SetServiceLink(ServiceLink* link) { link_ = link; }

 private:
  std::ostream& log_;
  std::ostream& boxes_;
  bool levels_;
  ServiceLink* link_ = nullptr;
};

// The stream buffer of a log file the program appends to (the service's,
// which has no console): every line ends as the platform's text files end
// a line, and each flush reaches the file. Owns and closes `file`.
class AppendFileBuf : public std::streambuf {
 public:
  explicit AppendFileBuf(std::FILE* file) : file_(file) {}
  ~AppendFileBuf() override;
  AppendFileBuf(const AppendFileBuf&) = delete;
  AppendFileBuf& operator=(const AppendFileBuf&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  std::FILE* file_;
};

struct HeadlessOptions {
  std::vector<std::string> args;  // the company and branch codes (and whatever follows)
  bool once = false;              // start-up, one main tick and one statistics tick, then end
  // Told of the run: ready after start-up, alive at every turn, the last
  // tick's outcome, stopping at the end. Null: nobody is told.
  ServiceLink* link = nullptr;
};

// The exit code of a run that found another server working its branch.
inline constexpr int kExitAnotherServer = 4;

// Runs start-up, presses Start and runs the timers until a stop is asked for
// (or, with `once`, for one main tick and then one statistics tick), then
// closes the window. Returns the exit code: 0 when start-up succeeded and the
// run ended on a stop asked for (with `once`: the main tick did not end on an
// error), kExitAnotherServer when another server works the branch, 1
// otherwise: start-up failed, or the run stopped by itself (no timer left
// running), which a service manager takes as a failure and restarts.
int RunHeadless(TfrmVBIS000& form, Context& ctx, const HeadlessOptions& options);

}  // namespace bs
