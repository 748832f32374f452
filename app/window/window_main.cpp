#include "app/window/window_main.h"

#include <QApplication>
#include <QTimer>

#include <clocale>

#include "app/window/main_window.h"
#include "platform/clock.h"

namespace bs {

int RunWindow(int argc, char** argv, const CycleConfig& config, const std::vector<std::string>& args) {
  QApplication app(argc, argv);
  // QApplication takes the user's locale on Unix; every number this program
  // writes into SQL or reads back must keep "." as its decimal separator.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(TfrmVBIS000::kApplicationTitle);
  SystemClock clock;
  MainWindow window(clock, config);
  window.show();
  // Start-up runs once the window is on screen.
  QTimer::singleShot(0, &window, [&] { window.Start(args); });
  QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
  const int code = app.exec();
  return window.Terminated() ? 1 : code;
}

}  // namespace bs
