/*
 * Reads the trigger queue of the context's company and branch from SVRTrig at HQ and, when a
 * branch connection is open, from SVRTrigJournal, into a Backlog. It also renders a Backlog as
 * text, as JSON or as one line. Every query starts from the WHERE clause that Queue builds and
 * appends one more condition. ReadBacklog fills every field, while ReadBacklogSummary fills only
 * the codes, the pending count and the newest failure. The renderers only read the Backlog and run
 * no query.
 */
#include "app/core/backlog.h"

#include "app/core/health.h"
#include "app/core/report_text.h"
#include "db/rowset.h"
#include "db/text.h"
#include "handlers/common/handler_steps.h"

namespace bs {
namespace {

// These are the statuses counted in Backlog::finished, in this order, and each gets an entry even
// when no row has it. '9' is counted here but is not among the statuses ReadLastFailures reads.
constexpr const char* kFinalStatuses[] = {"1", "2", "3", "5", "9"};

// Builds the shared " WHERE [CO] = ... AND [Branch] = ..." clause with both codes passed through
// QuotedStr; callers add their own conditions with " AND".
std::string Queue(const Context& ctx) {
  return " WHERE [CO] = " + QuotedStr(ctx.DefCO()) + " AND [Branch] = " + QuotedStr(ctx.DefBranch());
}

// Appends up to n rows with status 1, 2, 3 or 5 to out->failures, highest RecID first, so front()
// is the newest; n == 0 runs no query. Date and time are joined by a space and trimmed, so an
// empty ProcessTime leaves just the date.
Status ReadLastFailures(Context& ctx, size_t n, Backlog* out) {
  if (n == 0) return Status::OK();
  RowSet rows;
  const Status s = ReadRows(ctx.data.RemoteDB,
                            "SELECT TOP(" + std::to_string(n) +
                                ") [RecID], [TxTp], [Status], [ReturnMsg], [ProcessDate], [ProcessTime] FROM SVRTrig "
                                "WITH (NOLOCK)" + Queue(ctx) +
                                " AND [Status] IN ('1', '2', '3', '5') ORDER BY [RecID] DESC",
                            &rows);
  if (!s.ok()) return s;
  for (size_t r = 0; r < rows.size(); ++r) {
    out->failures.push_back({rows.At(r, "RecID").AsInt(), rows.At(r, "TxTp").AsText(), rows.At(r, "Status").AsText(),
                             rows.At(r, "ReturnMsg").AsText(),
                             Trim(rows.At(r, "ProcessDate").AsText() + " " + rows.At(r, "ProcessTime").AsText())});
  }
  return Status::OK();
}

}  // namespace

// Does not clear *out. The codes are set, pending_rows is overwritten (0 when the count comes back
// empty), and the one failure is appended to whatever out->failures already holds.
Status ReadBacklogSummary(Context& ctx, Backlog* out) {
  out->co = ctx.DefCO();
  out->branch = ctx.DefBranch();
  RowSet rows;
  Status s = ReadRows(ctx.data.RemoteDB,
                      "SELECT COUNT(*) AS [Rows] FROM SVRTrig WITH (NOLOCK)" + Queue(ctx) + " AND [Status] = '0'", &rows);
  if (!s.ok()) return s;
  out->pending_rows = rows.empty() ? 0 : rows.At(0, "Rows").AsInt();
  return ReadLastFailures(ctx, 1, out);
}

// *out is cleared first because ReadLastFailures appends. A failed HQ read returns its status and
// leaves out partly filled; a failed branch read does not.
Status ReadBacklog(Context& ctx, const LocalDateTime& now, Backlog* out, size_t failures) {
  *out = Backlog{};
  out->co = ctx.DefCO();
  out->branch = ctx.DefBranch();
  out->at = now.DateText() + " " + now.TimeText();
  const std::string queue = Queue(ctx);
  auto& hq = ctx.data.RemoteDB;

  // Pending, by type, with each type's oldest row (read together).
  const std::string pending = queue + " AND [Status] = '0'";
  RowSet rows, first;
  Status s = ReadRows(hq,
                      "SELECT [TxTp], COUNT(*) AS [Rows], MIN([RecID]) AS [FirstRecID] FROM SVRTrig WITH (NOLOCK)" +
                          pending + " GROUP BY [TxTp] ORDER BY [TxTp]",
                      &rows);
  // The oldest rows' stamps are read only when some type is pending. A failure of either read is
  // returned by the check that follows.
  if (s.ok() && !rows.empty()) {
    s = ReadRows(hq,
                 "SELECT [RecID], [CreateDate], [CreateTime] FROM SVRTrig WITH (NOLOCK) WHERE [RecID] IN (SELECT "
                 "MIN([RecID]) FROM SVRTrig WITH (NOLOCK)" + pending + " GROUP BY [TxTp])",
                 &first);
  }
  if (!s.ok()) return s;
  // Each type's MIN(RecID) is matched against the RecIDs of the second read to find its CreateDate
  // and CreateTime. A type with no match keeps an empty oldest and an age of 0.
  for (size_t r = 0; r < rows.size(); ++r) {
    Backlog::Pending p;
    p.txtp = rows.At(r, "TxTp").AsText();
    p.rows = rows.At(r, "Rows").AsInt();
    const int64_t first_id = rows.At(r, "FirstRecID").AsInt();
    for (size_t f = 0; f < first.size(); ++f) {
      if (first.At(f, "RecID").AsInt() != first_id) continue;
      p.oldest = Trim(first.At(f, "CreateDate").AsText() + " " + first.At(f, "CreateTime").AsText());
      LocalDateTime created;
      // An unparseable stamp leaves the age at 0, and so does a creation time after now. For
      // example, now at 100 and created at 130 serial seconds gives max(0, -30) = 0.
      if (ParseDateTime(p.oldest, &created)) {
        p.oldest_age_s = std::max<int64_t>(0, now.SerialSeconds() - created.SerialSeconds());
      }
    }
    out->pending_rows += p.rows;
    // The backlog's age is the largest age of any pending type.
    out->oldest_age_s = std::max(out->oldest_age_s, p.oldest_age_s);
    out->pending.push_back(std::move(p));
  }

  // Finished over the last 24 hours, by final status.
  const LocalDateTime since = now.AddDays(-1);
  // Date and time are compared as text. A row counts when it was processed on a later day than
  // since, or on since's day at or after since's time.
  const std::string day = QuotedStr(since.DateText()), time = QuotedStr(since.TimeText());
  s = ReadRows(hq,
               "SELECT [Status], COUNT(*) AS [Rows] FROM SVRTrig WITH (NOLOCK)" + queue +
                   " AND [Status] <> '0' AND ([ProcessDate] > " + day + " OR ([ProcessDate] = " + day +
                   " AND [ProcessTime] >= " + time + ")) GROUP BY [Status]",
               &rows);
  if (!s.ok()) return s;
  // The status text is trimmed before matching, and counts for statuses outside kFinalStatuses are
  // dropped.
  for (const char* status : kFinalStatuses) {
    int64_t n = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      if (Trim(rows.At(r, "Status").AsText()) == status) n += rows.At(r, "Rows").AsInt();
    }
    out->finished.emplace_back(status, n);
  }

  s = ReadLastFailures(ctx, failures, out);
  if (!s.ok()) return s;

  // Applied at the branch, status not at HQ yet (a branch without the
  // journal cannot tell).
  auto& branch = ctx.data.Corvane;
  // If there is no open branch connection, or the journal query fails, unreported keeps -1, and
  // the renderers leave it out or write null.
  if (branch != nullptr && branch->IsOpen()) {
    s = ReadRows(branch,
                 "SELECT COUNT(*) AS [Rows] FROM SVRTrigJournal WITH (NOLOCK)" + queue + " AND [Reported] = 'N'",
                 &rows);
    if (s.ok()) out->unreported = rows.empty() ? 0 : rows.At(0, "Rows").AsInt();
  }
  return Status::OK();
}

std::string BacklogText(const Backlog& b) {
  std::string t = "Trigger queue of company " + Shown(b.co) + ", branch " + Shown(b.branch) + " at " + Shown(b.at) +
                  "\n\n";
  t += "Pending at HQ: " + std::to_string(b.pending_rows);
  // The oldest row's age is shown only when something is pending.
  if (b.pending_rows > 0) t += " (the oldest waiting " + AgeText(b.oldest_age_s) + ")";
  t += "\n";
  for (const Backlog::Pending& p : b.pending) {
    std::string rows = std::to_string(p.rows);
    // Counts are right-aligned to 8 columns, so 42 becomes six spaces followed by 42; longer
    // numbers are left as they are.
    if (rows.size() < 8) rows.insert(0, 8 - rows.size(), ' ');
    t += "  " + Padded(p.txtp, 10) + " " + rows + "   oldest " + Shown(p.oldest) + " (" + AgeText(p.oldest_age_s) + ")\n";
  }
  t += "\nFinished over the last 24 hours:";
  for (const auto& [status, n] : b.finished) t += "  " + Shown(status) + ": " + std::to_string(n);
  t += "\n";
  // A negative unreported, meaning the branch journal is unknown, leaves this line out.
  if (b.unreported >= 0) {
    t += "Applied at the branch, status not yet at HQ: " + std::to_string(b.unreported) + "\n";
  }
  t += "\nLast failures:";
  if (b.failures.empty()) t += " none";
  t += "\n";
  for (const Backlog::Failure& f : b.failures) {
    t += "  " + std::to_string(f.rec_id) + "  " + Shown(f.processed) + "  [" + Shown(f.txtp) + "] " + Shown(f.status) +
         "  " + Shown(f.message) + "\n";
  }
  return t;
}

std::string BacklogJson(const Backlog& b) {
  std::string j = "{\"co\":" + Json(b.co) + ",\"branch\":" + Json(b.branch) + ",\"at\":" + Json(b.at) +
                  ",\"pending\":{\"rows\":" + std::to_string(b.pending_rows) +
                  ",\"oldest_age_seconds\":" + std::to_string(b.oldest_age_s) + ",\"by_type\":[";
  for (size_t i = 0; i < b.pending.size(); ++i) {
    const Backlog::Pending& p = b.pending[i];
    // A comma goes before every entry except the first.
    j += std::string(i ? "," : "") + "{\"txtp\":" + Json(p.txtp) + ",\"rows\":" + std::to_string(p.rows) +
         ",\"oldest\":" + Json(p.oldest) + ",\"oldest_age_seconds\":" + std::to_string(p.oldest_age_s) + "}";
  }
  j += "]},\"finished_last_24h\":{";
  for (size_t i = 0; i < b.finished.size(); ++i) {
    j += std::string(i ? "," : "") + Json(b.finished[i].first) + ":" + std::to_string(b.finished[i].second);
  }
  // A negative unreported is written as null rather than -1.
  j += "},\"unreported\":" + (b.unreported < 0 ? std::string("null") : std::to_string(b.unreported)) +
       ",\"last_failures\":[";
  for (size_t i = 0; i < b.failures.size(); ++i) {
    const Backlog::Failure& f = b.failures[i];
    j += std::string(i ? "," : "") + "{\"recid\":" + std::to_string(f.rec_id) + ",\"txtp\":" + Json(f.txtp) +
         ",\"status\":" + Json(f.status) + ",\"message\":" + Json(f.message) + ",\"processed\":" + Json(f.processed) +
         "}";
  }
  return j + "]}";
}

std::string BacklogLine(const Backlog& b) {
  std::string line = "Pending at HQ: " + std::to_string(b.pending_rows) + "    Last failure: ";
  if (b.failures.empty()) return line + "none";
  // front() is the newest failure, because ReadLastFailures reads the highest RecID first.
  const Backlog::Failure& f = b.failures.front();
  return line + Shown(f.processed) + " [" + Shown(f.txtp) + "] " + Shown(f.message);
}

}  // namespace bs
