/*
 * Parses the command line with CLI11 and runs the one-shot commands, each of which prints a report
 * or changes something and returns its exit code. RunCommand checks the flags in a fixed order and
 * runs the first one set, so when several command flags are given only the earliest runs. The
 * version, the demo suite and service removal are handled before the settings path is worked out.
 * When no command is named, options that belong to a command are refused, and an empty result
 * hands the run to main.
 */
#include "app/core/commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/core/config_check.h"
#include "app/core/demo_suite.h"
#include "app/core/health.h"
#include "app/core/health_check.h"
#include "app/core/fleet.h"
#include "app/core/local_settings.h"
#include "app/core/drift_command.h"
#include "app/core/requeue.h"
#include "app/core/service_settings.h"
#include "app/core/status_command.h"
#include "app/core/vbis000.h"
#include "platform/platform.h"

namespace bs {
namespace {

// Falls back to "branch-server" when the program path is unknown, both for the suite's program
// name and for the printed command lines; returns 1 when the suite cannot be created.
int CreateDemo(const std::string& dir, const Clock& clock, const MachineIdentity& m, std::ostream& out,
               std::ostream& err) {
  const std::string file = m.program_path.empty() ? std::string("branch-server")
                                                  : std::filesystem::path(m.program_path).filename().string();
  const Status s = CreateDemoSuite(dir, clock, ProgramName(file), sg_GetProgramVersion());
  if (!s.ok()) {
    err << "Cannot create the demo suite in " << dir << ": " << s.message() << "\n";
    return 1;
  }
  // All three printed command lines point at the demo settings file inside dir, with the demo
  // company and branch codes.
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
  // Both codes are needed, and any codes beyond the first two are not put on the service's command
  // line.
  if (codes.size() < 2) {
    err << "Name the company and branch codes the service serves.\n";
    return 2;
  }
  // The service starts in the system's folder: every path is made absolute.
  std::error_code ec;
  const std::string full_settings = std::filesystem::absolute(settings, ec).lexically_normal().string();
  std::string command;
  // Every part is quoted, the flags included. A part containing a double quote stops the install
  // with 2 before anything is registered.
  for (const std::string& part : {m.program_path, std::string("--service"), std::string("--service-name"), name,
                                  std::string("--settings"), full_settings, codes[0], codes[1]}) {
    const std::string argument = CommandArgument(part);
    if (argument.empty()) {
      err << "A double quote cannot be part of a service's command line: " << part << "\n";
      return 2;
    }
    command += (command.empty() ? "" : " ") + argument;
  }
  std::string why, warning;
  if (!platform::InstallService(name, "CORVANE Branch Server " + codes[0] + " " + codes[1], command, &why, &warning)) {
    err << "Cannot install the service " << name << ": " << why << "\n";
    return 1;
  }
  out << "Service " << name << " installed; it starts at boot, or now with: sc start " << name << "\n";
  // The boot and restart sentence is printed only when there is no warning; otherwise the sc
  // commands that set the same by hand go to err.
  if (warning.empty()) {
    out << "At boot it starts after the other automatic services; after a failure it is restarted in 30 seconds.\n";
  }
  // The log sits in the folder of the absolute settings file, under the name kServiceLogFile.
  out << "Its log: " << FolderOf(full_settings) << platform::Separator() << kServiceLogFile << "\n";
  if (!warning.empty()) {
    err << "WARNING: " << warning << "; the same by hand: sc failure " << name
        << " reset= 86400 actions= restart/30000/restart/30000/restart/30000, sc failureflag " << name
        << " 1, sc config " << name << " start= delayed-auto\n";
  }
  return 0;
}

// The health check's thresholds from --max-age, --max-failures and --since;
// false, with the reason on `err`, when one does not parse.
bool ThresholdsOf(const CommandLine& cl, HealthThresholds* t, std::ostream& err) {
  // Only options that were given are parsed; the others keep HealthThresholds' defaults.
  if (!cl.max_age.empty() && !ParseThreshold(cl.max_age, &t->warn_age_min, &t->crit_age_min)) {
    err << "--max-age takes minutes: WARNING or WARNING,CRITICAL (for example 30,120), not " << cl.max_age << "\n";
    return false;
  }
  if (!cl.max_failures.empty() && !ParseThreshold(cl.max_failures, &t->warn_failures, &t->crit_failures)) {
    err << "--max-failures takes rows: WARNING or WARNING,CRITICAL (for example 1,10), not " << cl.max_failures
        << "\n";
    return false;
  }
  if (!cl.since.empty()) {
    int64_t hours = 0, unused = 0;
    // --since reuses ParseThreshold but must be a single whole number of at least 1. "24" sets
    // since_hours to 24, while "24,48" and "0" are refused.
    if (!ParseThreshold(cl.since, &hours, &unused) || cl.since.find(',') != std::string::npos || hours < 1) {
      err << "--since takes a whole number of hours with --check, not " << cl.since << "\n";
      return false;
    }
    t->since_hours = hours;
  }
  return true;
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
  app.add_flag("--json", cl->json, "With --status, --fleet or --compare: print it as one JSON object");
  app.add_flag("--check", cl->check,
               "Print the branch's health as one line for a monitoring system (pending rows, the oldest one's age, "
               "failures, the last tick) and end with its verdict: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN");
  app.add_option("--max-age", cl->max_age,
                 "With --check or --fleet: minutes the oldest pending row or the last tick may reach before a "
                 "WARNING[,CRITICAL] (default 30,120)");
  app.add_option("--max-failures", cl->max_failures,
                 "With --check or --fleet: failed rows within the window that make a WARNING[,CRITICAL] (default "
                 "1,10)");
  // The fleet report and the re-queueing of failed rows at HQ.
  CLI::Option* fleet = app.add_flag(
      "--fleet", cl->fleet,
      "Print every branch server of the company (CO) as HQ sees it: backlog, failures, last heartbeat and verdict, "
      "and end; the exit code is the worst verdict (0 OK, 1 WARNING, 2 CRITICAL; 3 when HQ cannot be read)");
  // --html needs --fleet and excludes --json, so CLI11 refuses the other combinations while
  // parsing.
  app.add_option("--html", cl->html, "With --fleet: write the report as one HTML page to this file")
      ->needs(fleet)
      ->excludes(app.get_option("--json"));
  CLI::Option* requeue = app.add_flag(
      "--requeue", cl->requeue, "Set failed rows of the branch back to pending at HQ: --requeue RECID... CO BRANCH");
  CLI::Option* requeue_failed =
      app.add_flag("--requeue-failed", cl->requeue_failed,
                   "Set every failed row of the branch (CO BRANCH) back to pending at HQ")
          ->excludes(requeue);
  app.add_option("--type", cl->requeue_type, "With --requeue-failed: only the rows of this trigger type (TxTp)")
      ->needs(requeue_failed);
  app.add_option("--since", cl->since,
                 "With --requeue-failed: only the rows processed on or after this day (yyyy/mm/dd); with --check: "
                 "the failures of this many hours (default 24)");
  app.add_flag("--compare", cl->compare,
               "Compare the branch's replicated tables with HQ's: --compare [TABLE...] CO BRANCH (every compared "
               "table when none is named); exit 0 when nothing differs, 1 when something does, 2 when it could not "
               "compare");
  app.add_flag("--repair", cl->repair,
               "Compare as --compare does and copy HQ's rows for what differs (refused beside a running server)");
  app.add_flag("--dry-run", cl->dry_run,
               "With --requeue or --requeue-failed: list the rows that would be re-queued and change nothing; with "
               "--repair: print what it would mend and change nothing");
  app.add_flag("--service", cl->service,
               "Run as a Windows service (started by the service manager): headless, the log appended to " +
                   std::string(kServiceLogFile) + " beside the settings file");
  app.add_flag("--install-service", cl->install_service,
               "Register a Windows service that runs this program for the codes and settings file given, then end");
  app.add_flag("--remove-service", cl->remove_service, "Stop and remove the Windows service, then end");
  app.add_option("--service-name", cl->service_name, "Name of the Windows service (default BranchServer)");
  app.add_flag("--version", cl->version, "Print the program's name and version and end");
  app.add_flag("--check-config", cl->check_config,
               "Check the settings file, the service row of the codes and every database it names (exit 0 when all "
               "is well, 1 otherwise) and end; nothing is written");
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
    // The raw args are searched because cl may be only partly filled after a parse error.
    const auto named = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    return named("--check") || named("--fleet") ? 3 : 2;
  }
  // --once turns on headless whether or not --headless was given.
  if (cl->once) cl->headless = true;
  return std::nullopt;
}

std::string SettingsPath(const CommandLine& cl, const MachineIdentity& machine) {
  if (!cl.settings.empty()) return cl.settings;
  // Without a program path, the default settings file is looked for in the current folder ".".
  const std::string folder = machine.program_path.empty() ? std::string(".") : FolderOf(machine.program_path);
  return folder + platform::Separator() + kDemoSettingsFile;
}

std::optional<int> RunCommand(const CommandLine& cl, const Clock& clock, const MachineIdentity& machine,
                              std::ostream& out, std::ostream& err) {
  // The version, the demo suite and service removal come first and need no settings path.
  if (cl.version) {
    out << "branch-server " << sg_GetProgramVersion() << "\n";
    return 0;
  }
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
  // Every later command reads the same CycleConfig: the machine, the settings path and
  // --trace-sql.
  config.settings_path = SettingsPath(cl, machine);
  config.trace_sql = cl.trace_sql;
  if (cl.install_service) return InstallService(machine, cl.service_name, config.settings_path, cl.codes, out, err);
  // When several command flags are given, the first one in this chain wins, for example --status
  // before --check before --fleet.
  if (cl.status) return RunStatus(clock, config, cl.codes, cl.json, out, err);
  if (cl.check) {
    HealthThresholds t;
    // A bad threshold ends --check with UNKNOWN (3) rather than 2, as a monitoring system reads
    // it.
    if (!ThresholdsOf(cl, &t, err)) return static_cast<int>(Verdict::kUnknown);
    return RunCheck(clock, config, cl.codes, t, out, err);
  }
  if (cl.fleet) {
    // The failures are those of the last 24 hours; the thresholds may change.
    HealthThresholds t;
    // --since is refused for the fleet report, which always counts the last 24 hours; this is
    // checked before the thresholds are parsed.
    if (!cl.since.empty()) {
      err << "--since goes with --check or --requeue-failed; the fleet report counts the last 24 hours.\n";
      return static_cast<int>(Verdict::kUnknown);
    }
    if (!ThresholdsOf(cl, &t, err)) return static_cast<int>(Verdict::kUnknown);
    return RunFleet(clock, config, cl.codes, cl.json, cl.html, t, out, err);
  }
  if (cl.requeue || cl.requeue_failed) {
    // RequeueRequest carries whether every failed row is meant, the --type and --since filters and
    // --dry-run; the RECIDs and the codes travel in cl.codes.
    return RunRequeue(clock, config, cl.codes,
                      RequeueRequest{cl.requeue_failed, cl.requeue_type, cl.since, cl.dry_run}, out, err);
  }
  if (cl.compare || cl.repair) {
    CompareRequest request;
    request.json = cl.json;
    request.repair = cl.repair;
    request.dry_run = cl.dry_run;
    // --dry-run without --repair is refused with 2.
    if (cl.dry_run && !cl.repair) {
      err << "--dry-run goes with --repair: --compare alone changes nothing.\n";
      return 2;
    }
    return RunCompare(clock, config, cl.codes, request, out, err);
  }
  if (cl.check_config) return RunConfigCheck(clock, config, cl.codes, out, err);
  // Reached only when no command ran. Options that mean something only to a command are refused
  // with 2 rather than being ignored by a run.
  if (!cl.since.empty() || !cl.max_age.empty() || !cl.max_failures.empty()) {
    err << "--since goes with --check or --requeue-failed; --max-age and --max-failures with --check.\n";
    return 2;
  }
  if (cl.dry_run) {
    err << "--dry-run goes with --requeue, --requeue-failed or --repair.\n";
    return 2;
  }
  // Flags that affect only a run, such as --headless, --once, --service, and --json given alone,
  // reach this point unchecked.
  return std::nullopt;
}

}  // namespace bs
