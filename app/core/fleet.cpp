/*
 * Builds the fleet report of one company: the health of each branch that has rows in HQ's trigger
 * queue (SVRTrig) or a row in SVRHeartbeat. RunFleet opens HQ through the common database's
 * service row (OpenCompanyHq). ReadFleet then gathers figures with up to four grouped reads into a
 * map keyed by the trimmed branch code, judges each branch with Judge and sorts them. The report
 * is rendered as text, JSON or HTML, and the worst verdict becomes the exit code.
 */
#include "app/core/fleet.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>

#include "app/core/headless.h"
#include "app/core/local_settings.h"
#include "app/core/report_text.h"
#include "app/core/service_settings.h"
#include "db/rowset.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/handler_steps.h"
#include "platform/platform.h"

namespace bs {
namespace {

// The failed statuses, used inside the SQL; IsFailedStatus tests the same four values on the rows
// read, so the two must list the same statuses. Status "0" counts as pending.
constexpr const char* kFailedStatuses = "('1', '2', '3', '5')";

bool IsFailedStatus(const std::string& status) {
  return status == "1" || status == "2" || status == "3" || status == "5";
}

// Seconds from the stamp "yyyy/mm/dd HH:mm:ss" to `now` (never below 0);
// empty when the text is not a date and time.
std::optional<int64_t> AgeOf(const std::string& stamp, const LocalDateTime& now) {
  LocalDateTime t;
  // Only the 19-character form is parsed, so a stamp with a shorter or longer time gives no age. A
  // stamp later than now gives 0 rather than a negative age.
  if (stamp.size() != 19 || !ParseDateTime(stamp, &t)) return std::nullopt;
  return std::max<int64_t>(0, now.SerialSeconds() - t.SerialSeconds());
}

// The report order (see Fleet::branches).
bool ReportsBefore(const FleetBranch& a, const FleetBranch& b) {
  // Stopped branches come first. Among stopped branches, those without a readable tick come first,
  // then the longest silent. After that, the higher (worse) verdict comes first, then the branch
  // code.
  if (a.stopped != b.stopped) return a.stopped;
  if (a.stopped) {
    if (a.tick_age_s.has_value() != b.tick_age_s.has_value()) return !a.tick_age_s.has_value();
    if (a.tick_age_s && *a.tick_age_s != *b.tick_age_s) return *a.tick_age_s > *b.tick_age_s;
  }
  if (a.verdict != b.verdict) return a.verdict > b.verdict;
  return a.branch < b.branch;
}

std::string RightAligned(const std::string& s, size_t width) {
  // A text longer than the width is returned whole, not cut, and pushes the later columns to the
  // right.
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

std::string HeartbeatText(const FleetBranch& b) {
  // Without a heartbeat row this gives "none"; a tick that does not parse is shown as it stands,
  // marked as not a time.
  if (!b.heartbeat) return "none";
  if (!b.tick_age_s) return Shown(b.last_tick) + " (not a time)";
  return Shown(b.last_tick) + " (" + AgeText(*b.tick_age_s) + ")";
}

std::string Plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Opens the HQ database of company `co` as its branch servers reach it: the
// settings file names the common database, whose service rows of the
// company (any branch's) name HQ.
Status OpenCompanyHq(Context& ctx, const CycleConfig& config, const std::string& co) {
  // Fills the machine fields and work folder, then reads the settings file; a trace file named in
  // the config overrides the one in the settings, and a trace that cannot be opened is only
  // logged. It takes the lowest DefBranch among the company's service rows for this suite and
  // server, reads that branch's service settings, and connects to the HQ they name.
  ctx.ComputerName = config.machine.computer_name;
  ctx.MacAddress = config.machine.mac_address;
  ctx.WorkFolder = FolderOf(config.settings_path) + platform::Separator();
  LocalOptions options;
  if (!ReadLocalSettings(config.settings_path, &ctx.data.common_settings, &options)) {
    return Status::Error("The settings file cannot be read: " + config.settings_path);
  }
  const std::string trace = config.trace_sql.empty() ? options.trace_sql : config.trace_sql;
  if (!trace.empty()) {
    const Status t = ctx.data.sql_trace.Open(trace);
    if (!t.ok()) sg_WriteLog(ctx, t.message() + "; no statement trace is written");
  }
  Status s = ctx.data.Connect_Common(ctx);
  if (!s.ok()) return s;
  RowSet rows;
  s = ReadRows(ctx.data.CorvaneCommon,
               "SELECT TOP(1) [DefBranch] FROM vcServices WITH (NOLOCK) WHERE [Suite] = " + QuotedStr(ctx.Suite) +
                   " AND [SvrName] = " + QuotedStr(ctx.ServerUser) + " AND [DefCO] = " + QuotedStr(co) +
                   " ORDER BY [DefBranch]",
               &rows);
  if (!s.ok()) return Status::Error("SQL Error on Table: vcServices :- " + s.message());
  if (rows.empty()) {
    return Status::Error("no service row of company " + co + " on vcServices names HQ's database");
  }
  if (!GetServiceSettings(ctx, co, rows.At(0, "DefBranch").AsText())) {
    return Status::Error("the service settings of company " + co + " cannot be read");
  }
  return ctx.data.Connect_HQ_Corvane(ctx);
}

}  // namespace

Status ReadFleet(Context& ctx, const std::string& co, const LocalDateTime& now, const HealthThresholds& limits,
                 Fleet* out) {
  *out = Fleet{};
  out->co = co;
  out->at = now.DateText() + " " + now.TimeText();
  auto& hq = ctx.data.RemoteDB;
  const std::string company = " WHERE [CO] = " + QuotedStr(co);
  std::map<std::string, FleetBranch> by_code;
  // The code is trimmed, so "A01 " and "A01" share one entry. The entry is created the first time
  // a code appears in any of the reads.
  const auto branch = [&](const Value& code) -> FleetBranch& {
    const std::string key = Trim(code.AsText());
    FleetBranch& b = by_code[key];
    b.branch = key;
    return b;
  };

  // Every branch of the queue, its rows by status (one pass over the
  // company's part of the queue index), the first pending row of each.
  RowSet rows;
  // Every branch with any queue row gets an entry here, even with nothing pending. The any_pending
  // and any_failed flags let the next two reads be skipped when no row would match.
  Status s = ReadRows(hq,
                      "SELECT [Branch], [Status], COUNT(*) AS [Rows] FROM SVRTrig WITH (NOLOCK)" + company +
                          " GROUP BY [Branch], [Status]",
                      &rows);
  if (!s.ok()) return s;
  bool any_pending = false, any_failed = false;
  for (size_t r = 0; r < rows.size(); ++r) {
    FleetBranch& b = branch(rows.At(r, "Branch"));
    const std::string status = Trim(rows.At(r, "Status").AsText());
    if (status == "0") {
      b.pending += rows.At(r, "Rows").AsInt();
      any_pending = true;
    }
    any_failed = any_failed || IsFailedStatus(status);
  }

  // The creation stamp of each branch's oldest pending row.
  if (any_pending) {
    // The lowest RecID of each branch's pending rows is taken as its oldest. A stamp that does not
    // parse gives an age of 0.
    s = ReadRows(hq,
                 "SELECT [Branch], [CreateDate], [CreateTime] FROM SVRTrig WITH (NOLOCK) WHERE [RecID] IN (SELECT "
                 "MIN([RecID]) FROM SVRTrig WITH (NOLOCK)" + company + " AND [Status] = '0' GROUP BY [Branch])",
                 &rows);
    if (!s.ok()) return s;
    for (size_t r = 0; r < rows.size(); ++r) {
      FleetBranch& b = branch(rows.At(r, "Branch"));
      b.oldest = Trim(rows.At(r, "CreateDate").AsText() + " " + rows.At(r, "CreateTime").AsText());
      b.oldest_age_s = AgeOf(b.oldest, now).value_or(0);
    }
  }

  // Failures over the last 24 hours, by message.
  if (any_failed) {
    // Selects rows processed at or after `since`: a later ProcessDate, or the same date with a
    // ProcessTime that is not earlier, both compared as text.
    const LocalDateTime since = now.AddSeconds(-limits.since_hours * 3600);
    const std::string day = QuotedStr(since.DateText()), time = QuotedStr(since.TimeText());
    s = ReadRows(hq,
                 "SELECT [Branch], [ReturnMsg], COUNT(*) AS [Rows] FROM SVRTrig WITH (NOLOCK)" + company +
                     " AND [Status] IN " + kFailedStatuses + " AND ([ProcessDate] > " + day +
                     " OR ([ProcessDate] = " + day + " AND [ProcessTime] >= " + time +
                     ")) GROUP BY [Branch], [ReturnMsg]",
                 &rows);
    if (!s.ok()) return s;
    for (size_t r = 0; r < rows.size(); ++r) {
      FleetBranch& b = branch(rows.At(r, "Branch"));
      const int64_t n = rows.At(r, "Rows").AsInt();
      const std::string message = rows.At(r, "ReturnMsg").AsText();
      b.failures += n;
      // The most frequent message wins. On a tie, the smaller text wins, so the choice does not
      // depend on the order of the rows.
      if (n > b.top_message_rows || (n == b.top_message_rows && message < b.top_message)) {
        b.top_message = message;
        b.top_message_rows = n;
      }
    }
  }

  // The heartbeats. A site that has not created the table yet still gets
  // its report, without the last ticks.
  s = ReadRows(hq,
               "SELECT [Branch], [LastTick], [Host], [Version], [LastError] FROM SVRHeartbeat WITH (NOLOCK)" +
                   company,
               &rows);
  // A transient error fails the whole report; any other error, such as a missing table, only marks
  // the heartbeats as absent. The loop's s.ok() guard matters, because `rows` still holds the
  // failure counts from the previous read.
  if (!s.ok()) {
    if (s.transient()) return s;
    out->heartbeat_table = false;
    out->heartbeat_problem = s.message();
  }
  for (size_t r = 0; s.ok() && r < rows.size(); ++r) {
    FleetBranch& b = branch(rows.At(r, "Branch"));
    b.heartbeat = true;
    b.last_tick = Trim(rows.At(r, "LastTick").AsText());
    b.host = rows.At(r, "Host").AsText();
    b.version = rows.At(r, "Version").AsText();
    b.last_error = rows.At(r, "LastError").AsText();
    b.tick_age_s = AgeOf(b.last_tick, now);
  }

  // A branch counts as stopped only when the heartbeat table exists and its tick is missing,
  // unreadable or at least warn_age_min minutes old: with 10, 600 seconds or more. Entries are
  // moved out, so by_code must not be read afterwards.
  for (auto& [code, b] : by_code) {
    HealthFigures figures;
    figures.pending = b.pending;
    figures.oldest_age_s = b.oldest_age_s;
    figures.failures = b.failures;
    figures.tick_age_s = b.tick_age_s;
    figures.heartbeat_table = out->heartbeat_table;
    b.verdict = Judge(figures, limits, &b.why);
    b.stopped = out->heartbeat_table && (!b.tick_age_s || *b.tick_age_s >= limits.warn_age_min * 60);
    out->worst = std::max(out->worst, b.verdict);
    out->branches.push_back(std::move(b));
  }
  // The sort is stable, so equal keys keep the map's order, which is by branch code.
  std::stable_sort(out->branches.begin(), out->branches.end(), ReportsBefore);
  return Status::OK();
}

std::string FleetText(const Fleet& f) {
  // The first column is at least 6 wide, the width of the "Branch" heading. Verdicts above 2 are
  // counted with CRITICAL.
  size_t width = 6;
  for (const FleetBranch& b : f.branches) width = std::max(width, Shown(b.branch).size());
  int64_t counts[3] = {0, 0, 0};
  for (const FleetBranch& b : f.branches) ++counts[std::min(static_cast<int>(b.verdict), 2)];
  std::string t = "Fleet of company " + Shown(f.co) + " at " + Shown(f.at) + ": " +
                  Plural(static_cast<int64_t>(f.branches.size()), "branch", "branches");
  if (!f.branches.empty()) {
    t += " (CRITICAL " + std::to_string(counts[2]) + ", WARNING " + std::to_string(counts[1]) + ", OK " +
         std::to_string(counts[0]) + ")";
  }
  t += "\n";
  if (!f.heartbeat_table) {
    t += "HQ has no heartbeat table (SVRHeartbeat): last ticks are not judged (" + Shown(f.heartbeat_problem) + ")\n";
  }
  if (f.branches.empty()) return t + "\nNo branch of the company in HQ's trigger queue or heartbeat table.\n";
  // Lays out the fixed-width columns and strips trailing blanks, so a row with an empty reason
  // ends cleanly.
  const auto row = [&](const std::string& branch, const std::string& verdict, const std::string& pending,
                       const std::string& oldest, const std::string& failed, const std::string& heartbeat,
                       const std::string& why) {
    std::string line = Padded(branch, width) + "  " + Padded(verdict, 8) + " " + RightAligned(pending, 8) + "  " +
                       Padded(oldest, 10) + " " + RightAligned(failed, 7) + "  " + Padded(heartbeat, 30) + "  " + why;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
  };
  t += "\n" + row("Branch", "Verdict", "Pending", "Oldest", "Failed", "Last heartbeat", "Why");
  for (const FleetBranch& b : f.branches) {
    // The oldest age is shown only when something is pending, and as "-" otherwise.
    t += row(b.branch, VerdictName(b.verdict), std::to_string(b.pending), b.pending > 0 ? AgeText(b.oldest_age_s) : "-",
             std::to_string(b.failures), HeartbeatText(b), b.why);
    if (b.failures > 0) {
      // The indent of width plus 2 puts this line under the Verdict column.
      t += std::string(width + 2, ' ') + "most frequent failure (" + std::to_string(b.top_message_rows) +
           "): " + Shown(b.top_message) + "\n";
    }
  }
  return t;
}

std::string FleetJson(const Fleet& f) {
  // heartbeat_problem is null when the table exists. In each branch, top_failure is null without
  // failures, heartbeat is null without a heartbeat row, and age_seconds is null for an unreadable
  // tick.
  std::string j = "{\"co\":" + Json(f.co) + ",\"at\":" + Json(f.at) + ",\"verdict\":" + Json(VerdictName(f.worst)) +
                  ",\"heartbeat_table\":" + (f.heartbeat_table ? "true" : "false") + ",\"heartbeat_problem\":" +
                  (f.heartbeat_table ? std::string("null") : Json(f.heartbeat_problem)) + ",\"branches\":[";
  for (size_t i = 0; i < f.branches.size(); ++i) {
    const FleetBranch& b = f.branches[i];
    j += std::string(i ? "," : "") + "{\"branch\":" + Json(b.branch) + ",\"verdict\":" + Json(VerdictName(b.verdict)) +
         ",\"why\":" + Json(b.why) + ",\"stopped\":" + (b.stopped ? "true" : "false") +
         ",\"pending\":" + std::to_string(b.pending) + ",\"oldest\":" + Json(b.oldest) +
         ",\"oldest_age_seconds\":" + std::to_string(b.oldest_age_s) +
         ",\"failures_last_24h\":" + std::to_string(b.failures) + ",\"top_failure\":";
    j += b.failures > 0 ? "{\"message\":" + Json(b.top_message) + ",\"rows\":" + std::to_string(b.top_message_rows) + "}"
                        : std::string("null");
    j += ",\"heartbeat\":";
    if (!b.heartbeat) {
      j += "null";
    } else {
      j += "{\"last_tick\":" + Json(b.last_tick) + ",\"age_seconds\":" +
           (b.tick_age_s ? std::to_string(*b.tick_age_s) : std::string("null")) + ",\"host\":" + Json(b.host) +
           ",\"version\":" + Json(b.version) + ",\"last_error\":" + Json(b.last_error) + "}";
    }
    j += "}";
  }
  return j + "]}";
}

int RunFleet(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes, bool json,
             const std::string& html_file, const HealthThresholds& limits, std::ostream& out, std::ostream& err) {
  // Only the first code is used. Bad arguments, an unreadable HQ and an unwritable HTML file all
  // return kUnknown's value.
  if (codes.empty() || IsBlank(codes[0])) {
    err << "Name the company whose branches the report shows: --fleet CO\n";
    return static_cast<int>(Verdict::kUnknown);
  }
  const std::string co = codes[0];
  std::ostringstream log;
  // Messages go into a string buffer that is printed only when the report fails.
  StreamUi ui(log, log);
  Context ctx(clock, ui);
  Status s = OpenCompanyHq(ctx, config, co);
  Fleet fleet;
  if (s.ok()) s = ReadFleet(ctx, co, clock.Now(), limits, &fleet);
  // The databases are closed before the status is checked, so they are closed on both the failing
  // and the succeeding path.
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
  if (!s.ok()) {
    err << log.str() << "HQ cannot be read: " << s.message() << "\n";
    return static_cast<int>(Verdict::kUnknown);
  }
  // An HTML file takes precedence over --json: then only a one-line summary is printed.
  if (!html_file.empty()) {
    if (!WritePrivateFile(html_file, FleetHtml(fleet))) {
      err << "Cannot write the fleet report to " << html_file << "\n";
      return static_cast<int>(Verdict::kUnknown);
    }
    out << "Fleet of company " << Shown(co) << " written to " << html_file << ": "
        << Plural(static_cast<int64_t>(fleet.branches.size()), "branch", "branches") << ", worst verdict "
        << VerdictName(fleet.worst) << "\n";
  } else {
    out << (json ? FleetJson(fleet) + "\n" : FleetText(fleet));
  }
  return static_cast<int>(fleet.worst);
}

}  // namespace bs
