// What the program shows a person: the activity log, message boxes, and the
// hook that lets pending window messages run. The window and the headless
// runner each provide one; tests capture one.
#pragma once

#include <string>

namespace bs {

class Ui {
 public:
  virtual ~Ui() = default;
  virtual void AppendLog(const std::string& line) = 0;
  virtual void ClearLog() = 0;
  // Lets pending window messages run (button clicks during a long tick).
  virtual void ProcessMessages() {}
  // The run was asked to end (SIGINT/SIGTERM in the unattended runner): the
  // dispatch in hand stops after the trigger it is on.
  virtual bool StopRequested() const { return false; }
  // Modal boxes with one OK button; they return when the operator closed them.
  virtual void ShowError(const std::string& text) = 0;
  virtual void ShowWarning(const std::string& text) { ShowError(text); }
  // A text was added to the run's error list (the log or a box shows it
  // too). The unattended runner repeats it on its error stream.
  virtual void ErrorListed(const std::string& text) { (void)text; }
};

}  // namespace bs
