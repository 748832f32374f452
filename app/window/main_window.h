// TfrmVBIS000 on screen: the caption, the header with the branch label, the
// read-only activity log with the queue's backlog line under it, the three
// buttons, the three-panel status bar and the two timers, each event handed
// to the toolkit-free window logic.
#pragma once

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/vbis000.h"
#include "db/context.h"
#include "db/ui.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace bs {

class MainWindow : public QMainWindow, public Ui {
  Q_OBJECT

 public:
  // `boxes` receives what would be a modal box (tests); empty: modal boxes.
  MainWindow(const Clock& clock, CycleConfig config, std::function<void(const std::string&)> boxes = {});
  ~MainWindow() override;

  // Runs start-up with the command-line codes (FormShow).
  void Start(const std::vector<std::string>& args);

  TfrmVBIS000& form() { return *form_; }

  // The timers' events (what their timeouts run).
  void OnMainTimer();
  void OnStatsTimer();
  Context& context() { return *ctx_; }

  // ---- Ui ----
  void AppendLog(const std::string& line) override;
  void ClearLog() override;
  void ProcessMessages() override;
  void ShowError(const std::string& text) override;
  void ShowWarning(const std::string& text) override;

  // The controls, for tests.
  QLabel* lblBranch = nullptr;
  QPlainTextEdit* memNotes = nullptr;
  QPushButton *btnStart = nullptr, *btnStop = nullptr, *btnClose = nullptr;
  QLabel* panels[3] = {nullptr, nullptr, nullptr};
  QLabel* lblBacklog = nullptr;  // pending rows at HQ and the last failure, after each tick
  QTimer MainTimer, StatsTimer;

  // The application should end with a failure code (missing codes, version mismatch).
  bool Terminated() const { return terminated_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // Shows the logic's state: buttons, header, status bar; closes the window
  // when the logic asks for it.
  void Sync();
  void Box(const std::string& text, bool warning);

  std::function<void(const std::string&)> boxes_;
  std::unique_ptr<Context> ctx_;
  std::unique_ptr<TfrmVBIS000> form_;
  bool close_after_tick_ = false;
  bool terminated_ = false;
  bool closing_ = false;
};

}  // namespace bs
