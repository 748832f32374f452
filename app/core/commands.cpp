#include "app/core/commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/core/demo_suite.h"
#include "app/core/local_settings.h"
#include "app/core/service_settings.h"
#include "app/core/status_command.h"
#include "app/core/vbis000.h"
#include "platform/platform.h"

namespace bs {
namespace {

int CreateDemo(const std::string& dir, const Clock& clock, const MachineIdentity& m, std::ostream& out,
               std::ostream& err) {
  const std::string file = m.program_path.empty() ? std::string("branch-server")
                                                  : std::filesystem::path(m.program_path).filename().string();
  const Status s = CreateDemoSuite(dir, clock, ProgramName(file), sg_GetProgramVersion());
  if (!s.ok()) {
    err << "Cannot create the demo suite in " << dir << ": " << s.message() << "\n";
    return 1;
  }
  const std::string settings = dir + platform::Separator() + kDemoSettingsFile;
  const std::string program = m.program_path.empty() ? std::string("branch-server") : m.program_path;
  out << "Demo suite created in " << dir << " (company " << kDemoCompany << ", branch " << kDemoBranch << ").\n"
      << "One tick, no window:\n  " << program << " --headless --once --settings " << settings << " " << kDemoCompany
      << " " << kDemoBranch << "\n"
      << "Unattended, until Ctrl+C:\n  " << program << " --headless --settings " << settings << " " << kDemoCompany
      << " " << kDemoBranch << "\n"
      << "With the window (needs a display):\n  " << program << " --settings " << settings << " " << kDemoCompany
      << " " << kDemoBranch << "\n";
  return 0;
}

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
int InstallService(const MachineIdentity& m, const std::string& name, const std::string& settings,
                   const std::vector<std::string>& codes, std::ostream& out, std::ostream& err) {
  if (codes.size() < 2) {
    err << "Name the company and branch codes the service serves.\n";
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
      err << "A double quote cannot be part of a service's command line: " << part << "\n";
      return 2;
    }
    command += (command.empty() ? "" : " ") + argument;
  }
  std::string why;
  if (!platform::InstallService(name, "CORVANE Branch Server " + codes[0] + " " + codes[1], command, &why)) {
    err << "Cannot install the service " << name << ": " << why << "\n";
    return 1;
  }
  out << "Service " << name << " installed; it starts at boot, or now with: sc start " << name << "\n"
      << "Its log: " << FolderOf(full_settings) << platform::Separator() << kServiceLogFile << "\n";
  return 0;
}

}  // namespace

std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine* cl, std::ostream& out,
                                    std::ostream& err) {
  *cl = CommandLine{};
  CLI::App app{"CORVANE Branch Server: replicates head-office changes into this branch's database."};
  app.name("branch-server");
  app.add_option("codes", cl->codes, "Company code and branch code (further arguments are ignored)");
  app.add_flag("--headless", cl->headless, "Run without a window: log to standard output, errors to standard error");
  app.add_flag("--once", cl->once, "Start up, run one tick of each timer and end (implies --headless)");
  app.add_option("--settings", cl->settings,
                 "Local settings file (default: branch-server.ini in the program's folder)");
  app.add_option("--trace-sql", cl->trace_sql,
                 "Append every statement sent to the databases to this file (overrides the settings file's "
                 "Support/TraceSQL)");
  app.add_option("--create-demo", cl->demo_dir, "Create an embedded demo suite in this folder and end");
  app.add_flag("--status", cl->status,
               "Print the branch's trigger queue (pending rows by type, the last day's outcomes, the last failures) "
               "and end");
  app.add_flag("--json", cl->json, "With --status: print it as one JSON object");
  app.add_flag("--service", cl->service,
               "Run as a Windows service (started by the service manager): headless, the log appended to " +
                   std::string(kServiceLogFile) + " beside the settings file");
  app.add_flag("--install-service", cl->install_service,
               "Register a Windows service that runs this program for the codes and settings file given, then end");
  app.add_flag("--remove-service", cl->remove_service, "Stop and remove the Windows service, then end");
  app.add_option("--service-name", cl->service_name, "Name of the Windows service (default BranchServer)");
  // An option the program does not know is refused with the usage text (a
  // mistyped --once must not start an endless run); arguments after the two
  // codes are taken by `codes` and ignored.
  app.failure_message(CLI::FailureMessage::help);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // Help asked for ends with 0; a usage error with 2 (3, UNKNOWN, for a
    // monitoring system's health check).
    if (app.exit(e, out, err) == 0) return 0;
    return std::find(args.begin(), args.end(), "--check") != args.end() ? 3 : 2;
  }
  if (cl->once) cl->headless = true;
  return std::nullopt;
}

std::string SettingsPath(const CommandLine& cl, const MachineIdentity& machine) {
  if (!cl.settings.empty()) return cl.settings;
  const std::string folder = machine.program_path.empty() ? std::string(".") : FolderOf(machine.program_path);
  return folder + platform::Separator() + kDemoSettingsFile;
}

std::optional<int> RunCommand(const CommandLine& cl, const Clock& clock, const MachineIdentity& machine,
                              std::ostream& out, std::ostream& err) {
  if (!cl.demo_dir.empty()) return CreateDemo(cl.demo_dir, clock, machine, out, err);
  if (cl.remove_service) {
    std::string why;
    if (!platform::RemoveService(cl.service_name, &why)) {
      err << "Cannot remove the service " << cl.service_name << ": " << why << "\n";
      return 1;
    }
    out << "Service " << cl.service_name << " removed.\n";
    return 0;
  }
  CycleConfig config;
  config.machine = machine;
  config.settings_path = SettingsPath(cl, machine);
  config.trace_sql = cl.trace_sql;
  if (cl.install_service) return InstallService(machine, cl.service_name, config.settings_path, cl.codes, out, err);
  if (cl.status) return RunStatus(clock, config, cl.codes, cl.json, out, err);
  return std::nullopt;
}

}  // namespace bs
