/*
 * Reads a branch's health at HQ and prints it as one monitoring line whose exit code is the
 * verdict. RunCheck passes ReadFigures as the callback to WithHqQueue, which fills a CheckFigures
 * shared by reference. The figures are read in order: the backlog, then the failure count within
 * the window, then the heartbeat stamp. RunCheck reads them only after that call returned OK,
 * hands them to Judge, and writes a readable summary followed by perf data after " | ". Any
 * failing status gives UNKNOWN, with the collected log written to `err`.
 */
#include "app/core/health_check.h"

#include <ostream>

#include "app/core/backlog.h"
#include "app/core/report_text.h"
#include "app/core/status_command.h"
#include "db/rowset.h"
#include "db/text.h"
#include "handlers/common/handler_steps.h"

namespace bs {
namespace {

struct CheckFigures {
  HealthFigures figures;
  std::string last_tick;  // as the heartbeat holds it
};

// Returns at the first failing query, leaving the later figures at their defaults. A heartbeat
// query error other than a transient one is not a failure: it marks the table as absent.
Status ReadFigures(Context& ctx, const LocalDateTime& now, const HealthThresholds& t, CheckFigures* out) {
  Backlog backlog;
  Status s = ReadBacklog(ctx, now, &backlog, 0);
  if (!s.ok()) return s;
  out->figures.pending = backlog.pending_rows;
  out->figures.oldest_age_s = backlog.oldest_age_s;

  const std::string branch =
      " WHERE [CO] = " + QuotedStr(ctx.DefCO()) + " AND [Branch] = " + QuotedStr(ctx.DefBranch());
  // The window starts since_hours before now. With since_hours 24 that is 86400 serial seconds
  // back, and the query splits it over the date and time columns: a later date, or the same date
  // at or after the start time.
  const LocalDateTime since = LocalDateTime::FromSerialSeconds(now.SerialSeconds() - t.since_hours * 3600);
  const std::string day = QuotedStr(since.DateText()), time = QuotedStr(since.TimeText());
  RowSet rows;
  s = ReadRows(ctx.data.RemoteDB,
               "SELECT COUNT(*) AS [Rows] FROM SVRTrig WITH (NOLOCK)" + branch +
                   " AND [Status] IN ('1', '2', '3', '5') AND ([ProcessDate] > " + day + " OR ([ProcessDate] = " +
                   day + " AND [ProcessTime] >= " + time + "))",
               &rows);
  if (!s.ok()) return s;
  // With no row returned, the count is 0.
  out->figures.failures = rows.empty() ? 0 : rows.At(0, "Rows").AsInt();

  // A site without the heartbeat table is judged on the queue alone.
  s = ReadRows(ctx.data.RemoteDB, "SELECT [LastTick] FROM SVRHeartbeat WITH (NOLOCK)" + branch, &rows);
  if (!s.ok()) {
    // A transient error goes back to RunCheck and becomes UNKNOWN. Any other error is taken to
    // mean the site has no heartbeat table, so only the queue is judged.
    if (s.transient()) return s;
    out->figures.heartbeat_table = false;
    return Status::OK();
  }
  // With no heartbeat row for the branch, tick_age_s stays empty and last_tick stays empty;
  // RunCheck prints these as "none at HQ".
  if (rows.empty()) return Status::OK();
  out->last_tick = Trim(rows.At(0, "LastTick").AsText());
  LocalDateTime tick;
  // A stamp that is no date and time counts as no heartbeat.
  if (ParseDateTime(out->last_tick, &tick)) out->figures.tick_age_s = now.SerialSeconds() - tick.SerialSeconds();
  return Status::OK();
}

// A figure with its thresholds, as graphing tools read it after the "|".
std::string Perf(const std::string& name, int64_t value, const char* unit, int64_t warn, int64_t crit) {
  // Yields e.g. Perf("failures", 3, "", 1, 10) = "failures=3;1;10;0"; the last field is the
  // minimum, 0.
  return name + "=" + std::to_string(value) + unit + ";" + std::to_string(warn) + ";" + std::to_string(crit) + ";0";
}

}  // namespace

int RunCheck(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes,
             const HealthThresholds& t, std::ostream& out, std::ostream& err) {
  const LocalDateTime now = clock.Now();
  CheckFigures figures;
  std::string log;
  // open_branch is false, so only HQ is read. The lambda writes into `figures`, which outlives the
  // call.
  const Status s = WithHqQueue(clock, std::move(config), codes, /*open_branch=*/false, &log, [&](Context& ctx) {
    return ReadFigures(ctx, now, t, &figures);
  });
  // "CO/BRANCH" from the first two codes, or "?" when fewer were given.
  const std::string who = Shown(codes.size() >= 2 ? codes[0] + "/" + codes[1] : std::string("?"));
  if (!s.ok()) {
    out << "UNKNOWN - " << who << ": " << Shown(s.message()) << "\n";
    err << log;
    return static_cast<int>(Verdict::kUnknown);
  }
  const HealthFigures& f = figures.figures;
  std::string why;
  const Verdict v = Judge(f, t, &why);
  std::string line = std::string(VerdictName(v)) + " - " + who + ": " + std::to_string(f.pending) + " pending";
  // The oldest row's age is shown only when something is pending, since it is 0 otherwise.
  if (f.pending > 0) line += ", oldest " + AgeText(f.oldest_age_s);
  line += ", " + std::to_string(f.failures) + (f.failures == 1 ? " failure" : " failures") + " in " +
          std::to_string(t.since_hours) + "h, last tick ";
  if (!f.heartbeat_table) {
    line += "unknown (no SVRHeartbeat table at HQ)";
  } else if (!f.tick_age_s) {
    line += figures.last_tick.empty() ? "none at HQ" : "unreadable (" + Shown(figures.last_tick) + ")";
  } else {
    line += Shown(figures.last_tick) + " (" + AgeText(*f.tick_age_s) + " ago)";
  }
  line += " | pending=" + std::to_string(f.pending) + " " +
          Perf("oldest_age", f.oldest_age_s, "s", t.warn_age_min * 60, t.crit_age_min * 60) + " " +
          Perf("failures", f.failures, "", t.warn_failures, t.crit_failures);
  // Present only when a stamp parsed. It uses the same age thresholds as the oldest pending row.
  if (f.tick_age_s) line += " " + Perf("tick_age", *f.tick_age_s, "s", t.warn_age_min * 60, t.crit_age_min * 60);
  out << line << "\n";
  return static_cast<int>(v);
}

}  // namespace bs
