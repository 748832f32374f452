// branch-server CO BRANCH [--headless [--once]] [--settings FILE] [--trace-sql FILE]
// branch-server --create-demo DIR
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app/core/demo_suite.h"
#include "app/core/headless.h"
#include "app/core/local_settings.h"
#include "app/core/machine.h"
#include "app/core/service_settings.h"
#include "app/core/vbis000.h"
#include "platform/platform.h"

#ifdef BS_WITH_QT
#include "app/window/window_main.h"
#endif

namespace {

std::string DefaultSettings(const bs::MachineIdentity& m) {
  const std::string folder = m.program_path.empty() ? std::string(".") : bs::FolderOf(m.program_path);
  return folder + bs::platform::Separator() + bs::kDemoSettingsFile;
}

int CreateDemo(const std::string& dir, const bs::MachineIdentity& m) {
  bs::SystemClock clock;
  const std::string file = m.program_path.empty() ? std::string("branch-server")
                                                  : std::filesystem::path(m.program_path).filename().string();
  const bs::Status s = bs::CreateDemoSuite(dir, clock, bs::ProgramName(file), bs::sg_GetProgramVersion());
  if (!s.ok()) {
    std::cerr << "Cannot create the demo suite in " << dir << ": " << s.message() << "\n";
    return 1;
  }
  const std::string settings = dir + bs::platform::Separator() + bs::kDemoSettingsFile;
  const std::string program = m.program_path.empty() ? std::string("branch-server") : m.program_path;
  std::cout << "Demo suite created in " << dir << " (company " << bs::kDemoCompany << ", branch " << bs::kDemoBranch
            << ").\n"
            << "One tick, no window:\n  " << program << " --headless --once --settings " << settings << " "
            << bs::kDemoCompany << " " << bs::kDemoBranch << "\n"
            << "Unattended, until Ctrl+C:\n  " << program << " --headless --settings " << settings << " "
            << bs::kDemoCompany << " " << bs::kDemoBranch << "\n"
            << "With the window (needs a display):\n  " << program << " --settings " << settings << " "
            << bs::kDemoCompany << " " << bs::kDemoBranch << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"CORVANE Branch Server: replicates head-office changes into this branch's database."};
  std::vector<std::string> codes;
  bool headless = false, once = false;
  std::string settings, demo_dir, trace_sql;
  app.add_option("codes", codes, "Company code and branch code (further arguments are ignored)");
  app.add_flag("--headless", headless, "Run without a window: log to standard output, errors to standard error");
  app.add_flag("--once", once, "Start up, run one tick and end (implies --headless)");
  app.add_option("--settings", settings, "Local settings file (default: branch-server.ini in the program's folder)");
  app.add_option("--trace-sql", trace_sql,
                 "Append every statement sent to the databases to this file (overrides the settings file's "
                 "Support/TraceSQL)");
  app.add_option("--create-demo", demo_dir, "Create an embedded demo suite in this folder and end");
  // An option the program does not know is refused with the usage text (a
  // mistyped --once must not start an endless run); arguments after the two
  // codes are taken by `codes` and ignored.
  app.failure_message(CLI::FailureMessage::help);
  CLI11_PARSE(app, argc, argv);

  const bs::MachineIdentity machine = bs::ThisMachine();
  if (!demo_dir.empty()) return CreateDemo(demo_dir, machine);

  bs::CycleConfig config;
  config.machine = machine;
  config.settings_path = settings.empty() ? DefaultSettings(machine) : settings;
  config.trace_sql = trace_sql;
  if (once) headless = true;

  if (headless) {
    bs::platform::WatchStopSignals();
    bs::SystemClock clock;
    bs::StreamUi ui(std::cout, std::cerr);
    bs::Context ctx(clock, ui);
    config.escaped_errors = bs::EscapedErrors::kLogAndContinue;
    bs::TfrmVBIS000 form(ctx, config);
    bs::HeadlessOptions options;
    options.args = codes;
    options.once = once;
    return bs::RunHeadless(form, ctx, options);
  }
#ifdef BS_WITH_QT
  if (!bs::platform::DisplayAvailable()) {
    std::cerr << "No display to show the window on; use --headless.\n";
    return 2;
  }
  return bs::RunWindow(argc, argv, config, codes);
#else
  std::cerr << "This build has no window; use --headless.\n";
  return 2;
#endif
}
