/*
 * Puts TfrmVBIS000 on screen. The constructor builds the widgets, then the Context with this
 * window as its Ui, then the form on that context, so every log line and box the logic raises
 * comes back through AppendLog, ShowError and ShowWarning. Each button click and QTimer timeout
 * calls the matching form handler and then Sync. Sync copies the form's state back to the controls
 * and closes the window when the logic asks. The form's two Timer objects drive the QTimers
 * through their changed callbacks.
 */
#include "app/window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "db/text.h"

namespace bs {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Box texts use "\r" for a line break.
QString BoxText(const std::string& s) {
  QString t = Q(s);
  // CR LF pairs are replaced before lone CRs, so each CR LF pair becomes one line break rather
  // than two.
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

void Mirror(QTimer& qt, const Timer& t) {
  // A single-shot QTimer restarted with the logic's interval fires once more; a disabled Timer
  // stops any pending timeout.
  if (t.enabled()) qt.start(t.interval_ms());
  else qt.stop();
}

}  // namespace

MainWindow::MainWindow(const Clock& clock, CycleConfig config, std::function<void(const std::string&)> boxes)
    : boxes_(std::move(boxes)) {
  // The context must exist before the form, which is built on it; the context reports to this
  // window as its Ui.
  ctx_ = std::make_unique<Context>(clock, *this);
  config.backlog_line = true;  // shown under the log
  form_ = std::make_unique<TfrmVBIS000>(*ctx_, std::move(config));

  setWindowTitle(TfrmVBIS000::kCaption);
  resize(760, 520);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  // pnlHeader with lblBranch.
  lblBranch = new QLabel(Q(form_->lblBranch()), central);
  lblBranch->setObjectName("lblBranch");
  QFont bold = lblBranch->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  lblBranch->setFont(bold);
  lblBranch->setAlignment(Qt::AlignCenter);
  layout->addWidget(lblBranch);

  // memNotes: the activity log.
  memNotes = new QPlainTextEdit(central);
  memNotes->setObjectName("memNotes");
  memNotes->setReadOnly(true);
  memNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
  memNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(memNotes, 1);
  // lblBacklog: the queue after the last tick.
  lblBacklog = new QLabel(central);
  lblBacklog->setObjectName("lblBacklog");
  lblBacklog->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(lblBacklog);

  // AdvPanel1 with the three buttons.
  auto* buttons = new QHBoxLayout();
  btnStart = new QPushButton(" &Start", central);
  btnStop = new QPushButton(" &Stop", central);
  btnClose = new QPushButton("  &Close ", central);
  btnStart->setObjectName("btnStart");
  btnStop->setObjectName("btnStop");
  btnClose->setObjectName("btnClose");
  buttons->addStretch(1);
  for (QPushButton* b : {btnStart, btnStop, btnClose}) buttons->addWidget(b);
  layout->addLayout(buttons);
  setCentralWidget(central);

  // StatusBar1 with three panels.
  for (int i = 0; i < 3; ++i) {
    panels[i] = new QLabel(Q(form_->StatusPanel(i)), this);
    statusBar()->addWidget(panels[i], i == 2 ? 1 : 0);
  }

  // The timers follow the logic's timers; they fire once per start.
  MainTimer.setSingleShot(true);
  StatsTimer.setSingleShot(true);
  // Each change the logic makes to a Timer restarts or stops the matching QTimer. Being single
  // shot, each timeout runs one tick, and another timeout needs the logic's Timer to report a
  // change again.
  form_->MainTimer.changed = [this](const Timer& t) { Mirror(MainTimer, t); };
  form_->StatsTimer.changed = [this](const Timer& t) { Mirror(StatsTimer, t); };
  connect(&MainTimer, &QTimer::timeout, this, &MainWindow::OnMainTimer);
  connect(&StatsTimer, &QTimer::timeout, this, &MainWindow::OnStatsTimer);
  connect(btnStart, &QPushButton::clicked, this, [this] {
    form_->btnStartClick();
    Sync();
  });
  connect(btnStop, &QPushButton::clicked, this, [this] {
    form_->btnStopClick();
    Sync();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] {
    form_->btnCloseClick();
    Sync();
  });
  // Shows the initial state before any event arrives; start-up itself waits for Start.
  Sync();
}

MainWindow::~MainWindow() {
  // The logic's timer callbacks are cut before FormClose, so nothing it does to its timers reaches
  // the QTimers while the window is being destroyed.
  form_->MainTimer.changed = nullptr;
  form_->StatsTimer.changed = nullptr;
  form_->FormClose();
}

void MainWindow::OnMainTimer() {
  form_->MainTimerTimer();
  Sync();
}

void MainWindow::OnStatsTimer() {
  form_->StatsTimerTimer();
  Sync();
}

void MainWindow::Start(const std::vector<std::string>& args) {
  form_->FormShow(args);
  Sync();
  if (form_->FocusStart()) btnStart->setFocus();
}

void MainWindow::Sync() {
  btnStart->setEnabled(form_->StartEnabled());
  btnStop->setEnabled(form_->StopEnabled());
  btnClose->setVisible(form_->CloseVisible());
  lblBranch->setText(Q(form_->lblBranch()));
  for (int i = 0; i < 3; ++i) panels[i]->setText(Q(form_->StatusPanel(i)));
  lblBacklog->setText(Q(form_->BacklogLine()));
  // No close starts while the logic is mid-tick or the window is already closing. ProcessMessages
  // can reach this from inside a tick, and a close asked for during a tick is taken up by the Sync
  // after it.
  if (form_->Busy() || closing_) return;
  if (form_->TerminateRequested()) {
    // Remembered so that RunWindow returns 1 instead of the event loop's code.
    terminated_ = true;
    close();
  } else if (form_->CloseRequested() || close_after_tick_) {
    close();
  }
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (form_->Busy()) {
    // The tick in hand ends first; the window closes after it.
    close_after_tick_ = true;
    // Ignoring the event keeps the window open; close_after_tick_ makes the Sync after the tick
    // call close() again.
    e->ignore();
    return;
  }
  // Set before FormClose so that a Sync reached from here does not start another close.
  closing_ = true;
  form_->FormClose();
  e->accept();
}

void MainWindow::AppendLog(const std::string& line) { memNotes->appendPlainText(Q(PrintableText(line))); }
void MainWindow::ClearLog() { memNotes->clear(); }
// Lets the toolkit handle pending events, clicks and repaints included, while the logic works.
void MainWindow::ProcessMessages() { QCoreApplication::processEvents(); }
void MainWindow::ShowError(const std::string& text) { Box(text, false); }
void MainWindow::ShowWarning(const std::string& text) { Box(text, true); }

void MainWindow::Box(const std::string& text, bool warning) {
  // With a test hook the text goes to it and no modal box is shown, warning or error alike.
  if (boxes_) {
    boxes_(text);
    return;
  }
  if (warning) QMessageBox::warning(this, TfrmVBIS000::kApplicationTitle, BoxText(text));
  else QMessageBox::critical(this, TfrmVBIS000::kApplicationTitle, BoxText(text));
}

}  // namespace bs
