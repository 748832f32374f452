// branch-server CO BRANCH [--headless [--once]] [--status [--json]] [--settings FILE] [--trace-sql FILE]
// branch-server --create-demo DIR
// branch-server CO BRANCH --install-service [--service-name NAME] [--settings FILE]   (Windows)
// branch-server --remove-service [--service-name NAME]                                 (Windows)
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>

#include "app/core/demo_suite.h"
#include "app/core/headless.h"
#include "app/core/local_settings.h"
#include "app/core/machine.h"
#include "app/core/status_command.h"
#include "app/core/service_settings.h"
#include "app/core/vbis000.h"
#include "platform/platform.h"

#ifdef BS_WITH_QT
#include "app/window/window_main.h"  // the window module's entry; no Qt in it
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

constexpr const char* kDefaultServiceName = "BranchServer";
constexpr const char* kServiceLogFile = "branch-server.log";

// `value` as one argument of a Windows command line; empty when it cannot
// be one (a double quote in it).
std::string CommandArgument(const std::string& value) {
  if (value.find('"') != std::string::npos) return {};
  // Back slashes before the closing quote would escape it: they are doubled.
  const size_t trailing = value.size() - (value.find_last_not_of('\\') + 1);
  return "\"" + value + std::string(trailing, '\\') + "\"";
}

// Registers the service that runs this program for `codes` with the
// settings file at `settings`.
int InstallService(const bs::MachineIdentity& m, const std::string& name, const std::string& settings,
                   const std::vector<std::string>& codes) {
  if (codes.size() < 2) {
    std::cerr << "Name the company and branch codes the service serves.\n";
    return 2;
  }
  // The service starts in the system's folder: every path is made absolute.
  std::error_code ec;
  const std::string full_settings = std::filesystem::absolute(settings, ec).lexically_normal().string();
  std::string command;
  for (const std::string& part : {m.program_path, std::string("--service"), std::string("--service-name"), name,
                                  std::string("--settings"), full_settings, codes[0], codes[1]}) {
    const std::string argument = CommandArgument(part);
    if (argument.empty()) {
      std::cerr << "A double quote cannot be part of a service's command line: " << part << "\n";
      return 2;
    }
    command += (command.empty() ? "" : " ") + argument;
  }
  std::string why;
  if (!bs::platform::InstallService(name, "CORVANE Branch Server " + codes[0] + " " + codes[1], command, &why)) {
    std::cerr << "Cannot install the service " << name << ": " << why << "\n";
    return 1;
  }
  std::cout << "Service " << name << " installed; it starts at boot, or now with: sc start " << name << "\n"
            << "Its log: " << bs::FolderOf(full_settings) << bs::platform::Separator() << kServiceLogFile << "\n";
  return 0;
}

// The headless run of the service: log lines, boxes and error-list entries
// are appended to the log file beside the settings file.
int RunService(bs::CycleConfig config, const std::vector<std::string>& codes, const std::string& name) {
  const std::string log_path = bs::FolderOf(config.settings_path) + bs::platform::Separator() + kServiceLogFile;
  const std::function<int()> body = [&]() {
    std::FILE* file = bs::platform::OpenOwnerOnlyForAppend(log_path);
    if (file == nullptr) return 3;
    bs::AppendFileBuf buffer(file);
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
  CLI::App app{"CORVANE Branch Server: replicates head-office changes into this branch's database."};
  std::vector<std::string> codes;
  bool headless = false, once = false;
  std::string settings, demo_dir, trace_sql;
  app.add_option("codes", codes, "Company code and branch code (further arguments are ignored)");
  app.add_flag("--headless", headless, "Run without a window: log to standard output, errors to standard error");
  app.add_flag("--once", once, "Start up, run one tick of each timer and end (implies --headless)");
  app.add_option("--settings", settings, "Local settings file (default: branch-server.ini in the program's folder)");
  app.add_option("--trace-sql", trace_sql,
                 "Append every statement sent to the databases to this file (overrides the settings file's "
                 "Support/TraceSQL)");
  app.add_option("--create-demo", demo_dir, "Create an embedded demo suite in this folder and end");
  bool status = false, json = false;
  app.add_flag("--status", status,
               "Print the branch's trigger queue (pending rows by type, the last day's outcomes, the last failures) "
               "and end");
  app.add_flag("--json", json, "With --status: print it as one JSON object");
  bool service = false, install_service = false, remove_service = false;
  std::string service_name = kDefaultServiceName;
  app.add_flag("--service", service,
               "Run as a Windows service (started by the service manager): headless, the log appended to " +
                   std::string(kServiceLogFile) + " beside the settings file");
  app.add_flag("--install-service", install_service,
               "Register a Windows service that runs this program for the codes and settings file given, then end");
  app.add_flag("--remove-service", remove_service, "Stop and remove the Windows service, then end");
  app.add_option("--service-name", service_name, "Name of the Windows service (default " +
                                                      std::string(kDefaultServiceName) + ")");
  // An option the program does not know is refused with the usage text (a
  // mistyped --once must not start an endless run); arguments after the two
  // codes are taken by `codes` and ignored.
  app.failure_message(CLI::FailureMessage::help);
  CLI11_PARSE(app, argc, argv);

  const bs::MachineIdentity machine = bs::ThisMachine();
  if (!demo_dir.empty()) return CreateDemo(demo_dir, machine);
  if (remove_service) {
    std::string why;
    if (!bs::platform::RemoveService(service_name, &why)) {
      std::cerr << "Cannot remove the service " << service_name << ": " << why << "\n";
      return 1;
    }
    std::cout << "Service " << service_name << " removed.\n";
    return 0;
  }

  bs::CycleConfig config;
  config.machine = machine;
  config.settings_path = settings.empty() ? DefaultSettings(machine) : settings;
  config.trace_sql = trace_sql;
  if (once) headless = true;
  if (install_service) return InstallService(machine, service_name, config.settings_path, codes);
  if (status) {
    bs::SystemClock clock;
    return bs::RunStatus(clock, config, codes, json, std::cout, std::cerr);
  }
  if (service) return RunService(config, codes, service_name);

  if (headless) {
    bs::platform::WatchStopSignals();
    bs::SystemClock clock;
    // Under systemd the journal takes each line's level from its start.
    bs::StreamUi ui(std::cout, std::cerr, std::getenv("JOURNAL_STREAM") != nullptr);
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
  return RunWindowModule(argc, argv, config, codes);
#else
  std::cerr << "This build has no window; use --headless.\n";
  return 2;
#endif
}
