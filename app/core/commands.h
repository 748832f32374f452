// The program's command line, and the commands that print a report or change
// something once and end (--create-demo, --status, --install-service, ...).
// The run modes (headless, the service, the window) stay with the program's
// main, which runs them when RunCommand leaves the command line to it. Tests
// run the commands in-process with a clock and a machine of their own.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/core/machine.h"
#include "platform/clock.h"

namespace bs {

// Everything the command line can say.
struct CommandLine {
  std::vector<std::string> codes;  // company and branch (further arguments are ignored)
  std::string settings;            // empty: branch-server.ini in the program's folder
  std::string trace_sql;
  bool headless = false, once = false;
  std::string demo_dir;
  bool status = false, json = false;
  // --check [--max-age W[,C]] [--max-failures W[,C]] [--since HOURS] CO
  // BRANCH (app/core/health_check.h); --since is shared with
  // --requeue-failed, where it is a day.
  bool check = false;
  std::string max_age, max_failures;
  // --fleet [--json | --html FILE] CO (app/core/fleet.h).
  bool fleet = false;
  std::string html;
  // --requeue RECID... CO BRANCH and --requeue-failed [--type TXTP] [--since
  // yyyy/mm/dd] CO BRANCH, with or without --dry-run (app/core/requeue.h).
  bool requeue = false, requeue_failed = false, dry_run = false;
  std::string requeue_type;
  std::string since;  // --since: hours with --check, a day with --requeue-failed
  bool service = false, install_service = false, remove_service = false;
  std::string service_name = "BranchServer";
  bool version = false;       // --version: the program's name and version
  bool check_config = false;  // --check-config: the settings and databases checked
  // --compare [TABLE...] [--json] CO BRANCH, --repair (alone or with
  // --compare), with or without --dry-run (app/core/drift_command.h).
  bool compare = false, repair = false;
};

// The name of the service's log file, beside the settings file.
inline constexpr const char* kServiceLogFile = "branch-server.log";

// Parses `args` (the arguments after the program's name). Returns the exit
// code when the program should end at once (help asked for: 0; an option it
// does not know, or a value that does not fit: 2, with the usage text on
// `err`; 3 for the health check, as a monitoring system reads it); empty when `*out` holds the command line.
std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine* out, std::ostream& out_stream,
                                    std::ostream& err);

// The settings file the command line names, or the default one beside the
// program.
std::string SettingsPath(const CommandLine& cl, const MachineIdentity& machine);

// Runs the command the command line names, with its report on `out` and its
// errors on `err`, and returns its exit code; empty when the command line asks
// for a run (headless, as a service, or the window), which main runs.
std::optional<int> RunCommand(const CommandLine& cl, const Clock& clock, const MachineIdentity& machine,
                              std::ostream& out, std::ostream& err);

}  // namespace bs
