/*
 * Sets failed SVRTrig rows of one branch back to pending at HQ. RunRequeue checks the arguments
 * first, then starts the server's window logic without taking the branch, connects to HQ and,
 * inside one transaction, reads the rows, refuses any named RecID that is missing, another
 * branch's or not failed, and sets the rest to status 0 in slices. A count after each slice must
 * add up to the rows read, or the transaction rolls back. Reports go to out or err only after the
 * databases are closed, and a committed change adds a line to the service's log.
 */
#include "app/core/requeue.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <sstream>

#include "app/core/commands.h"
#include "app/core/headless.h"
#include "app/core/local_settings.h"
#include "app/core/log_files.h"
#include "app/core/report_text.h"
#include "db/rowset.h"
#include "db/text.h"
#include "db/transaction.h"
#include "handlers/common/handler_steps.h"
#include "platform/platform.h"

namespace bs {
namespace {

// The statuses that count as failed, as an SQL list; IsFailedStatus names the same four.
constexpr const char* kFailedStatuses = "('1', '2', '3', '5')";
// RecIDs per statement: a long list of failed rows is set back in slices,
// all in the one transaction.
constexpr size_t kSlice = 500;
// RecIDs named in the log line; the rows' own ReturnMsg names the rest.
constexpr size_t kLoggedIds = 100;

struct Row {
  int64_t rec_id = 0;
  std::string co, branch, txtp, status, message;
};

// Callers pass a trimmed status, since " 1" would not match.
bool IsFailedStatus(const std::string& status) {
  return status == "1" || status == "2" || status == "3" || status == "5";
}

// A RecID as the operator typed it: a whole number above 0 that fits an int.
bool ParseRecId(const std::string& text, int64_t* out) {
  // Ten digits at most keeps n within int64 before the range check: 9999999999 still fits and is
  // then refused.
  if (text.empty() || text.size() > 10) return false;
  int64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // Zero, also typed as "000", is refused, as is anything above 2147483647.
  if (n <= 0 || n > 2147483647) return false;
  *out = n;
  return true;
}

// Joins ids[from, to) with ", " for an SQL IN list or the log line; from equal to to gives an
// empty text.
std::string IdList(const std::vector<int64_t>& ids, size_t from, size_t to) {
  std::string list;
  for (size_t i = from; i < to; ++i) list += (i > from ? ", " : "") + std::to_string(ids[i]);
  return list;
}

// Reason for a row of this branch that IsFailedStatus rejected.
std::string Why(const Row& row) {
  const std::string status = Trim(row.status);
  if (status == "0") return "not failed (status 0, pending)";
  if (status == "9") return "not failed (status 9, processed)";
  return "not failed (status " + Shown(status) + ")";
}

// Columns of fixed width: RecID padded to 10 bytes, TxTp to 10 and Status to 6, then the message;
// RecID 42 becomes "42" and eight blanks.
std::string RowsText(const std::vector<Row>& rows) {
  std::string t = "  RecID       TxTp        Status  Message\n";
  for (const Row& r : rows) {
    std::string id = std::to_string(r.rec_id);
    // Pads to 10 but never cuts a longer number.
    id.resize(std::max<size_t>(id.size(), 10), ' ');
    std::string line = "  " + id + "  " + Padded(r.txtp, 10) + "  " + Padded(Trim(r.status), 6) + "  " + Shown(r.message);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    t += line + "\n";
  }
  return t;
}

}  // namespace

bool ParseDay(const std::string& text, std::string* out) {
  // The shape is checked by hand before ParseDateTime reads it: four digits, a separator, two
  // digits, the same separator, two digits.
  if (text.size() != 10 || (text[4] != '/' && text[4] != '-') || text[7] != text[4]) return false;
  for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  LocalDateTime day;
  if (!ParseDateTime(text, &day)) return false;
  // The day is kept only when converting it to serial seconds and back yields the same year, month
  // and day.
  const LocalDateTime back = LocalDateTime::FromSerialSeconds(day.SerialSeconds());
  if (back.year != day.year || back.month != day.month || back.day != day.day) return false;  // 2024/02/30
  *out = day.DateText();
  return true;
}

int RunRequeue(const Clock& clock, CycleConfig config, const std::vector<std::string>& words,
               const RequeueRequest& request, std::ostream& out, std::ostream& err) {
  // The arguments first: nothing starts up for a command that does not fit.
  std::vector<std::string> codes;
  std::vector<int64_t> ids;
  if (request.failed) {
    if (words.size() >= 2) codes = {words[0], words[1]};
  } else if (words.size() >= 3) {
    codes = {words[words.size() - 2], words[words.size() - 1]};
    for (size_t i = 0; i + 2 < words.size(); ++i) {
      int64_t id = 0;
      if (!ParseRecId(words[i], &id)) {
        err << "Not a RecID: " << Shown(words[i]) << "\n";
        return 2;
      }
      // Duplicates are dropped, keeping typed order: 7 7 9 gives 7, 9.
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  if (codes.size() != 2 || IsBlank(codes[0]) || IsBlank(codes[1])) {
    err << (request.failed ? "Name the company and branch: --requeue-failed [--type TXTP] [--since yyyy/mm/dd] CO BRANCH\n"
                           : "Name the RecIDs, then the company and branch: --requeue RECID... CO BRANCH\n");
    return 2;
  }
  std::string since;
  if (!request.failed && (!request.since.empty() || !request.type.empty())) {
    err << "--type and --since go with --requeue-failed; --requeue names its rows.\n";
    return 2;
  }
  if (!request.since.empty() && !ParseDay(request.since, &since)) {
    err << "--since takes a date as yyyy/mm/dd: " << Shown(request.since) << "\n";
    return 2;
  }
  // Empty means no type was given; a type of only blanks is refused.
  if (request.failed && IsBlank(request.type) && !request.type.empty()) {
    err << "--type names a trigger type (TxTp)\n";
    return 2;
  }

  // Start-up as the server does, without taking the branch (a server may be
  // working it), then HQ.
  std::ostringstream log;
  // Start-up messages are collected here and shown on err only when start-up or HQ fails.
  StreamUi ui(log, log);
  Context ctx(clock, ui);
  config.escaped_errors = EscapedErrors::kLogAndContinue;
  config.lock_branch = false;
  TfrmVBIS000 form(ctx, config);
  form.FormShow(codes);
  form.RequestStop();  // no tick runs here
  if (!form.StartupDone()) {
    err << log.str() << "Start-up failed: nothing was re-queued.\n";
    form.FormClose();
    return 1;
  }
  // The codes as start-up settled them are used for the SQL, the refusals and the report, not the
  // typed words.
  const std::string co = ctx.DefCO(), branch = ctx.DefBranch();
  const std::string where_branch = " WHERE [CO] = " + QuotedStr(co) + " AND [Branch] = " + QuotedStr(branch);
  const LocalDateTime now = clock.Now();
  const std::string user = platform::UserName().empty() ? std::string("(unknown user)") : platform::UserName();
  // This text goes into each row's ReturnMsg and is also how the count below recognises the rows
  // this run set back.
  const std::string who = "Requeued by " + user + " on " + ctx.ComputerName + " at " + now.DateText() + " " +
                          now.TimeText();

  // The rows are read and set back in one transaction; a row that changed
  // in between is not set back (the update's own guard), and the count
  // tells.
  std::vector<Row> rows;
  std::vector<std::string> refused;
  std::string failure;
  bool changed = false;
  // Each later step runs only while s is ok; the first failure stays in s and is reported after
  // the databases are closed.
  Status s = ctx.data.Connect_HQ_Corvane(ctx);
  if (s.ok()) {
    Transaction tx(ctx.data.RemoteDB);
    s = tx.status();
    RowSet read;
    if (s.ok()) {
      const std::string columns = "SELECT [RecID], [CO], [Branch], [TxTp], [Status], [ReturnMsg] FROM SVRTrig";
      if (request.failed) {
        std::string sql = columns + where_branch + " AND [Status] IN " + kFailedStatuses;
        if (!request.type.empty()) sql += " AND [TxTp] = " + QuotedStr(request.type);
        if (!since.empty()) sql += " AND [ProcessDate] >= " + QuotedStr(since);
        s = ReadRows(ctx.data.RemoteDB, sql + " ORDER BY [RecID]", &read);
      } else {
        // Named RecIDs are read without the branch filter, so one of another branch is found and
        // refused with its owner's codes instead of as not found.
        s = ReadRows(ctx.data.RemoteDB, columns + " WHERE [RecID] IN (" + IdList(ids, 0, ids.size()) + ")", &read);
      }
    }
    std::vector<Row> found;
    for (size_t r = 0; s.ok() && r < read.size(); ++r) {
      found.push_back({read.At(r, "RecID").AsInt(), read.At(r, "CO").AsText(), read.At(r, "Branch").AsText(),
                       read.At(r, "TxTp").AsText(), read.At(r, "Status").AsText(), read.At(r, "ReturnMsg").AsText()});
    }
    // Failed-mode rows already match through the query; each named RecID is checked in typed
    // order, one refusal per RecID that does not fit.
    if (s.ok() && request.failed) {
      rows = std::move(found);
    } else if (s.ok()) {
      for (const int64_t id : ids) {
        const auto it = std::find_if(found.begin(), found.end(), [&](const Row& r) { return r.rec_id == id; });
        const std::string name = "RecID " + std::to_string(id) + " refused: ";
        if (it == found.end()) {
          refused.push_back(name + "not found at HQ");
        } else if (!EqualsNoCase(Trim(it->co), Trim(co)) || !EqualsNoCase(Trim(it->branch), Trim(branch))) {
          refused.push_back(name + "it belongs to company " + Shown(Trim(it->co)) + ", branch " +
                            Shown(Trim(it->branch)));
        } else if (!IsFailedStatus(Trim(it->status))) {
          refused.push_back(name + Why(*it));
        } else {
          rows.push_back(*it);
        }
      }
    }
    // Listed and set back in RecID order.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.rec_id < b.rec_id; });
    // ids is rebuilt from the accepted rows, now sorted, so the slices and the log line name only
    // those.
    ids.clear();
    for (const Row& r : rows) ids.push_back(r.rec_id);
    // A refusal, no rows or a dry run skips every write.
    if (s.ok() && refused.empty() && !rows.empty() && !request.dry_run) {
      int64_t set_back = 0;
      // Slices of kSlice RecIDs: 1200 rows give updates of 500, 500 and 200, all in the one
      // transaction.
      for (size_t from = 0; s.ok() && from < ids.size(); from += kSlice) {
        const std::string in = " AND [RecID] IN (" + IdList(ids, from, std::min(ids.size(), from + kSlice)) + ")";
        s = tx.Execute("UPDATE SVRTrig SET [Status] = '0', [ReturnMsg] = " + QuotedStr(who) + where_branch +
                       " AND [Status] IN " + kFailedStatuses + in);
        RowSet count;
        if (s.ok()) {
          // Counts the rows of this slice now at status 0 with this run's ReturnMsg.
          s = ReadRows(ctx.data.RemoteDB,
                       "SELECT COUNT(*) AS [Rows] FROM SVRTrig" + where_branch + " AND [Status] = '0' AND [ReturnMsg] = " +
                           QuotedStr(who) + in,
                       &count);
        }
        // An empty count result counts as 0.
        if (s.ok()) set_back += count.empty() ? 0 : count.At(0, "Rows").AsInt();
      }
      // Any shortfall, say 498 of 500 rows because two were processed in between, rolls back every
      // slice.
      if (s.ok() && set_back != static_cast<int64_t>(rows.size())) {
        tx.Rollback();
        failure = "HQ changed meanwhile: " + std::to_string(set_back) + " of the " + std::to_string(rows.size()) +
                  " rows read could be set back; nothing was re-queued. Run it again.";
      } else if (s.ok()) {
        s = tx.Commit();
        // Only a successful commit sets changed, which alone leads to the re-queue report and the
        // log line.
        changed = s.ok();
      }
    }
    // Anything else (a dry run, a refusal, a failure) rolls back here.
  }
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
  form.FormClose();

  const std::string of = " of company " + Shown(co) + ", branch " + Shown(branch);
  // Outcomes in order: an HQ error, HQ changed meanwhile, refusals, then nothing found, dry run
  // and success.
  if (!s.ok()) {
    err << log.str() << "Cannot re-queue at HQ: " << s.message() << "\nNothing was re-queued.\n";
    return 1;
  }
  if (!failure.empty()) {
    err << failure << "\n";
    return 1;
  }
  if (!refused.empty()) {
    for (const std::string& r : refused) err << r << "\n";
    err << "Nothing was re-queued.\n";
    return 1;
  }
  if (rows.empty()) {
    out << "No failed rows" << of;
    if (!request.type.empty()) out << " of type " << Shown(request.type);
    if (!since.empty()) out << " processed on or after " << since;
    out << ": nothing to re-queue.\n";
    return 0;
  }
  const std::string count = std::to_string(rows.size()) + (rows.size() == 1 ? " row" : " rows");
  if (request.dry_run) {
    out << "Dry run: " << count << of << " would be re-queued at HQ:\n" << RowsText(rows) << "Nothing was changed.\n";
    return 0;
  }
  if (changed) {
    out << "Re-queued " << count << of << " at HQ:\n" << RowsText(rows) << Shown(who) << "\n";
    std::string message = "Requeue at HQ by " + user + " on " + ctx.ComputerName + ": company " + co + ", branch " +
                          branch + ", " + count + " set back to pending: " +
                          IdList(ids, 0, std::min(ids.size(), kLoggedIds));
    if (ids.size() > kLoggedIds) message += " and " + std::to_string(ids.size() - kLoggedIds) + " more";
    const std::string path = FolderOf(config.settings_path) + platform::Separator() + kServiceLogFile;
    if (AppendServiceLogLine(path, now, message)) {
      out << "Logged in " << path << "\n";
    } else {
      // An unwritable log only warns; the re-queue stays committed and 0 is returned.
      err << "WARNING: the log " << path << " cannot be written: " << Shown(message) << "\n";
    }
  }
  return 0;
}

}  // namespace bs
