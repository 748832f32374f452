/*
 * Runs the --check-config report. A Report prints each finding, counts the problems, and its End
 * gives the last line and the exit code. RunConfigCheck reads the settings file and tries the
 * common database with a throwaway connection before Connect_Common. It then reads the service
 * row, with a ReportUi collecting the error boxes that step shows, and compares versions. Finally
 * it closes every database and tries each database the row names with its own throwaway
 * connection. Each early step that fails ends the report at once through End, and driver messages
 * have the password masked.
 */
#include "app/core/config_check.h"

#include <filesystem>
#include <ostream>

#include "app/core/local_settings.h"
#include "app/core/service_settings.h"
#include "db/sqlite_connection.h"
#include "db/text.h"
#include "platform/platform.h"

namespace bs {
namespace {

// The boxes start-up would show become lines of the report; the activity
// log is not shown.
class ReportUi : public Ui {
 public:
  void AppendLog(const std::string&) override {}
  void ClearLog() override {}
  void ShowError(const std::string& text) override { boxes.push_back(text); }
  // GetServiceSettings fills this, and the caller reads it once that returns; each text becomes a
  // counted problem.
  std::vector<std::string> boxes;
};

class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}
  // Every line, counted problem or not, passes through PrintableText before it reaches the stream.
  void Line(const std::string& text) { out_ << PrintableText(text) << "\n"; }
  void Problem(const std::string& text) {
    ++problems_;
    Line(text);
  }
  // The last line and the exit code.
  int End() {
    if (problems_ == 0) {
      Line("All is well.");
      return 0;
    }
    // The count picks the noun: 1 gives "1 problem found." and 3 gives "3 problems found."; either
    // way the exit code is 1.
    Line(std::to_string(problems_) + (problems_ == 1 ? " problem" : " problems") + " found.");
    return 1;
  }

 private:
  std::ostream& out_;
  int problems_ = 0;
};

// A database as the report names it: a file by its path, a server's
// database as "[host] database as user"; then the connector.
std::string Where(const DbSettings& s) {
  // A blank connector is named FreeTDS only in this text; the settings themselves are left as they
  // are.
  const std::string connector = IsBlank(s.connector) ? std::string("FreeTDS") : Trim(s.connector);
  const bool file = IsEmbeddedConnector(s.connector) || ContainsNoCase(s.connector, "SQLite");
  // For host srv1, database Main, user sa and a blank connector this builds "[srv1] Main as sa
  // (FreeTDS)". A SQLite or embedded file gives its resolved path instead and never a user.
  std::string where = file ? ResolvePath(s.base_dir, s.database) : "[" + s.host + "] " + s.database;
  if (!file && !IsBlank(s.user)) where += " as " + s.user;
  return where + " (" + connector + ")";
}

// `text` with the password written *****, as everywhere in the program.
std::string Masked(std::string text, const std::string& password) {
  if (password.empty()) return text;
  // The search resumes five characters past each match, just after the inserted *****, so the mask
  // itself is never searched. For example, password pw in "pw and pw" becomes "***** and *****".
  for (size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + 5)) {
    text.replace(at, password.size(), "*****");
  }
  return text;
}

// Opens the database and closes it again.
Status TryOpen(const Context& ctx, DbSettings s) {
  // The settings are taken by copy, so this encryption choice affects only the trial connection.
  // It is on when CloudHostMarker is set and appears in the host.
  s.encrypt = !ctx.CloudHostMarker.empty() && s.host.find(ctx.CloudHostMarker) != std::string::npos;
  std::unique_ptr<Connection> c = MakeConnection(s, ctx.clock);
  const Status opened = c->Open();
  // The connection is closed whether or not Open worked; only the open result is returned.
  c->Close();
  return opened;
}

// One line for the database: works, or the driver's reason.
bool CheckDatabase(const Context& ctx, const std::string& label, const DbSettings& s, Report* report) {
  const Status opened = TryOpen(ctx, s);
  if (opened.ok()) {
    report->Line(label + " " + Where(s) + ": works");
    return true;
  }
  // The driver's reason is printed with this database's own password masked.
  report->Problem(label + " " + Where(s) + ": does not work: " + Masked(opened.message(), s.password));
  return false;
}

// The settings file: its findings and who may read its password. False when
// it cannot be read at all.
bool CheckSettingsFile(const std::string& path, DbSettings* common, Report* report) {
  report->Line("Settings file: " + SettingsFileName(path));
  std::vector<SettingsFinding> findings;
  LocalOptions options;
  // An unreadable file counts as one problem and stops the check. The caller then ends the report
  // with exit 1.
  if (!ReadLocalSettings(path, common, &options, &findings)) {
    report->Problem(SettingsFileProblem(path));
    return false;
  }
  for (const SettingsFinding& f : findings) report->Problem(f.text);
  // A file's read rights are judged only when it actually holds a password.
  if (!common->password.empty() && platform::ReadableByOthers(path)) {
    report->Problem("Settings file " + SettingsFileName(path) +
                    " holds a password (Pswd) and other users may read it: make it readable by its owner only "
                    "(chmod 600 " + SettingsFileName(path) + ")");
  }
  return true;
}

// The version registry as start-up compares it, without recording anything.
void CheckVersion(Context& ctx, Report* report) {
  const std::string name = ProgramName(ctx.ProgramFileName);
  Query& q = ctx.data.cmnQuery1;
  const Status s = q.Open("SELECT * FROM vcVersions WITH (NOLOCK)\r\n WHERE PgmName = " + QuotedStr(name));
  if (!s.ok()) {
    report->Problem("Version registry (vcVersions) cannot be read: " + s.message());
    return;
  }
  // With no row for this program, the registry is read as "0.0.0" instead of failing.
  const std::string registry = q.Eof() ? std::string("0.0.0") : q.Str("Version");
  // The shared cmnQuery1 is closed before the comparison, so it is left free.
  q.Close();
  int64_t program = 0, lowest = 0;
  if (!VersionNumber(registry, &lowest)) {
    report->Problem("Version registry (vcVersions, PgmName = " + QuotedStr(name) + ") holds " + QuotedStr(registry) +
                    ", which is not a dotted version: start-up stops on it");
  } else if (VersionNumber(ctx.ProgramVersion, &program) && program < lowest) {
    report->Problem("Program version " + ctx.ProgramVersion + " is older than the lowest the version registry allows (" +
                    registry + " in vcVersions, PgmName = " + QuotedStr(name) + "): start-up refuses to run");
  } else {
    report->Line("Program version " + ctx.ProgramVersion + ": may run (vcVersions: " + registry + ")");
  }
}

}  // namespace

int RunConfigCheck(const Clock& clock, const CycleConfig& config, const std::vector<std::string>& codes,
                   std::ostream& out, std::ostream& err) {
  // Both codes must be present and non-blank; any codes after the second are ignored.
  if (codes.size() < 2 || IsBlank(codes[0]) || IsBlank(codes[1])) {
    err << "Name the company and branch codes: branch-server --check-config [--settings FILE] CO BRANCH\n";
    return 2;
  }
  const std::string& co = codes[0];
  const std::string& branch = codes[1];
  Report report(out);
  DbSettings common;
  // End gives 1 here, because CheckSettingsFile counted the unreadable file.
  if (!CheckSettingsFile(config.settings_path, &common, &report)) return report.End();

  ReportUi ui;
  Context ctx(clock, ui);
  // Only the file name of the program path is kept; ProgramName derives the vcVersions key from
  // it.
  ctx.ProgramFileName = std::filesystem::path(config.machine.program_path).filename().string();
  ctx.ComputerName = config.machine.computer_name;
  ctx.ProgramVersion = sg_GetProgramVersion();
  ctx.data.common_settings = common;
  // A trace file that cannot be opened is a plain line, so it leaves the exit code alone.
  if (!config.trace_sql.empty()) {
    if (const Status t = ctx.data.sql_trace.Open(config.trace_sql); !t.ok()) {
      report.Line(t.message() + "; no statement trace is written");
    }
  }

  // The common database.
  if (!CheckDatabase(ctx, "Common database", common, &report)) {
    report.Line(CommonDatabaseHint(config.settings_path));
    return report.End();
  }
  // Connect_Common runs only after the trial open worked. Its failure message is masked like any
  // driver message.
  if (const Status s = ctx.data.Connect_Common(ctx); !s.ok()) {
    report.Problem(Masked(s.message(), common.password));
    return report.End();
  }

  // The service row and the registry rows behind it.
  const bool found = GetServiceSettings(ctx, co, branch);
  // Boxes count as problems even when the row was found, so any box shown while reading gives exit
  // 1.
  for (const std::string& box : ui.boxes) report.Problem(box);
  if (!found) {
    ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
    return report.End();
  }
  report.Line("Service row of company " + co + ", branch " + branch + ": found (vcServices)");
  CheckVersion(ctx, &report);
  // Everything is closed before the trials below, which open their own connections from the
  // settings left in ctx.data.
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);

  // Each database the row names.
  CheckDatabase(ctx, "Branch database", ctx.data.branch_settings, &report);
  CheckDatabase(ctx, "HQ database", ctx.data.hq_settings, &report);
  // The fields are references, not copies, so the address test below can tell the HQ entry apart.
  const struct {
    const char* label;
    const DbSettings& settings;
  } pins[] = {{"Branch PIN database", ctx.data.branch_vpn_settings}, {"HQ PIN database", ctx.data.hq_vpn_settings}};
  for (const auto& pin : pins) {
    // A blank database name is reported as a plain line, not a problem.
    if (IsBlank(pin.settings.database)) {
      report.Line(std::string(pin.label) + ": none named (vcSubDatabases)");
    } else if (&pin.settings == &ctx.data.hq_vpn_settings && IsBlank(pin.settings.host) &&
               !IsEmbeddedConnector(pin.settings.connector)) {
      // As the server: an HQ PIN database without a server is not used.
      report.Line(std::string(pin.label) + " " + pin.settings.database + ": not used (no host named)");
    } else {
      CheckDatabase(ctx, pin.label, pin.settings, &report);
    }
  }
  return report.End();
}

}  // namespace bs
