// The program: parses the command line, runs a command that ends at once
// (app/core/commands.h), or the server itself: headless, as a Windows
// service, or with its window (a module loaded only then).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>

#include "app/core/commands.h"
#include "app/core/headless.h"
#include "app/core/local_settings.h"
#include "app/core/log_files.h"
#include "app/core/machine.h"
#include "app/core/service_link.h"
#include "app/core/vbis000.h"
#include "platform/platform.h"

#ifdef BS_WITH_QT
#include "app/window/window_main.h"  // the window module's entry; no Qt in it
#endif

namespace {

// The headless run of the service: log lines, boxes and error-list entries
// are appended to the log file beside the settings file, which is renamed
// once it passes Log/MaxKB (Log/Files older ones kept).
int RunService(bs::CycleConfig config, const std::vector<std::string>& codes, const std::string& name) {
  const std::string log_path = bs::FolderOf(config.settings_path) + bs::platform::Separator() + bs::kServiceLogFile;
  const std::function<int()> body = [&]() {
    // Only the log's own keys are needed before the log is open; the run
    // reads the whole file again and reports what is wrong in it.
    bs::DbSettings common;
    bs::LocalOptions local;
    bs::ReadLocalSettings(config.settings_path, &common, &local);
    bs::RotatingLogBuf buffer(log_path, int64_t{local.log_max_kb} * 1024, local.log_files,
                              bs::platform::OpenOwnerOnlyForAppend);
    if (!buffer.is_open()) return 3;
    std::ostream log(&buffer);
    bs::SystemClock clock;
    bs::StreamUi ui(log, log);
    bs::Context ctx(clock, ui);
    config.escaped_errors = bs::EscapedErrors::kLogAndContinue;
    bs::TfrmVBIS000 form(ctx, config);
    bs::HeadlessOptions options;
    options.args = codes;
    return bs::RunHeadless(form, ctx, options);
  };
  int code = 0;
  std::string why;
  if (!bs::platform::RunAsService(name, body, &code, &why)) {
    std::cerr << "--service is for the service manager, which did not start this program (" << why
              << "); use --headless to run it here.\n";
    return 2;
  }
  return code;
}

#ifdef BS_WITH_QT
// Loads the window module beside the program and runs the window; the
// program itself never links Qt, so a headless run does not load it.
int RunWindowModule(int argc, char** argv, const bs::CycleConfig& config, const std::vector<std::string>& codes) {
  const std::string folder = config.machine.program_path.empty() ? std::string(".")
                                                                 : bs::FolderOf(config.machine.program_path);
  const std::string path =
      folder + bs::platform::Separator() + bs::platform::ModuleFileName(bs::kWindowModuleName);
  std::string why;
  const auto entry =
      reinterpret_cast<bs::WindowModuleEntry>(bs::platform::LoadModuleSymbol(path, bs::kWindowModuleEntry, &why));
  if (entry == nullptr) {
    std::cerr << "The window module cannot be loaded (" << path << ": " << why << "); use --headless.\n";
    return 2;
  }
  std::vector<const char*> args;
  for (const std::string& code : codes) args.push_back(code.c_str());
  return entry(argc, argv, config.settings_path.c_str(), config.trace_sql.c_str(), static_cast<int>(args.size()),
               args.data());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  bs::CommandLine cl;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const std::optional<int> code = bs::ParseCommandLine(args, &cl, std::cout, std::cerr)) return *code;
  const bs::MachineIdentity machine = bs::ThisMachine();
  {
    bs::SystemClock clock;
    if (const std::optional<int> code = bs::RunCommand(cl, clock, machine, std::cout, std::cerr)) return *code;
  }

  bs::CycleConfig config;
  config.machine = machine;
  config.settings_path = bs::SettingsPath(cl, machine);
  config.trace_sql = cl.trace_sql;
  if (cl.service) return RunService(config, cl.codes, cl.service_name);

  if (cl.headless) {
    bs::platform::WatchStopSignals();
    bs::SystemClock clock;
    // Under systemd the journal takes each line's level from its start.
    bs::StreamUi ui(std::cout, std::cerr, std::getenv("JOURNAL_STREAM") != nullptr);
    // A unit of Type=notify hears of start-up, the watchdog and the stop.
    bs::ServiceLink link(clock);
    ui.SetServiceLink(&link);
    bs::Context ctx(clock, ui);
    config.escaped_errors = bs::EscapedErrors::kLogAndContinue;
    bs::TfrmVBIS000 form(ctx, config);
    bs::HeadlessOptions options;
    options.args = cl.codes;
    options.once = cl.once;
    options.link = &link;
    return bs::RunHeadless(form, ctx, options);
  }
#ifdef BS_WITH_QT
  if (!bs::platform::DisplayAvailable()) {
    std::cerr << "No display to show the window on; use --headless.\n";
    return 2;
  }
  return RunWindowModule(argc, argv, config, cl.codes);
#else
  std::cerr << "This build has no window; use --headless.\n";
  return 2;
#endif
}
