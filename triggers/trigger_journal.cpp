#include "triggers/trigger_journal.h"

#include <cstdio>
#include <vector>

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {
namespace {

constexpr const char* kMissing =
    "WARNING: the branch database has no SVRTrigJournal table (schema/journal.sql adds it): a trigger row whose "
    "status write is cut off may be applied twice";
constexpr const char* kOldShape =
    "WARNING: the branch database's SVRTrigJournal table is of an earlier shape (schema/journal_upgrade.sql brings "
    "it up to date): it is not used, and a trigger row whose status write is cut off may be applied twice";

// A recorded text: at most `width` characters, a NUL shown as "\x00".
std::string Recorded(const std::string& text, size_t width) { return Left(WithoutNul(text), width); }

// FNV-1a over the identity columns, each ended by a unit separator: the
// same on every platform and build.
std::string Fingerprint(const std::string& co, const std::string& branch, const std::string& txtp,
                        const std::string& date, const std::string& time) {
  uint64_t h = 14695981039346656037ull;
  for (const std::string* part : {&co, &branch, &txtp, &date, &time}) {
    for (unsigned char c : *part) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0x1Fu) * 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string Where(int64_t recid, const std::string& row_key) {
  return " WHERE [RecID] = " + QuotedStr(std::to_string(recid)) + " AND [RowKey] = " + QuotedStr(row_key);
}

Status BranchQuery(Context& ctx, const std::string& sql, RowSet* rs) {
  if (ctx.data.Corvane == nullptr) return Status::Error("Connection is not open");
  return ctx.data.Corvane->Query(sql, rs);
}

Status BranchExecute(Context& ctx, const std::string& sql) {
  if (ctx.data.Corvane == nullptr) return Status::Error("Connection is not open");
  return ctx.data.Corvane->Execute(sql);
}

std::string Text(const RowSet& rs, size_t r, const char* column) {
  const int c = rs.Find(column);
  return c < 0 ? std::string() : rs.rows[r][static_cast<size_t>(c)].AsText();
}

// Whether the entry is the row with these identity columns.
bool IsRow(const JournalEntry& e, const std::string& co, const std::string& branch, const std::string& txtp,
           const std::string& date, const std::string& time) {
  if (!e.RowKey.empty()) return e.RowKey == Fingerprint(co, branch, txtp, date, time);
  // An entry of the earlier shape: its identity columns as recorded.
  return e.CO == co && e.Branch == branch && e.TxTp == txtp && e.CreateDate == date && e.CreateTime == time;
}

// Whether HQ's row (row 0 of `hq`) is the entry's row.
bool SameRow(const JournalEntry& e, const RowSet& hq) {
  return !hq.rows.empty() && IsRow(e, Text(hq, 0, "CO"), Text(hq, 0, "Branch"), Text(hq, 0, "TxTp"),
                                   Text(hq, 0, "CreateDate"), Text(hq, 0, "CreateTime"));
}

}  // namespace

std::string jn_RowKey(const TriggerRow& t) {
  return Fingerprint(t.CO, t.Branch, t.TxTp, t.CreateDate, t.CreateTime);
}

Status jn_Check(Context& ctx) {
  if (ctx.journal != JournalState::kUnknown) return Status::OK();
  RowSet rs;
  Status s = BranchQuery(ctx, "SELECT TOP(1) [RecID] FROM SVRTrigJournal WITH (NOLOCK)", &rs);
  if (s.ok()) s = BranchQuery(ctx, "SELECT TOP(1) [RowKey], [ProcessDate], [ProcessTime] FROM SVRTrigJournal WITH (NOLOCK)", &rs);
  if (s.ok()) {
    ctx.journal = JournalState::kPresent;
    return s;
  }
  if (s.transient()) return s;
  RowSet any;
  const bool table = BranchQuery(ctx, "SELECT TOP(1) [RecID] FROM SVRTrigJournal WITH (NOLOCK)", &any).ok();
  ctx.journal = JournalState::kAbsent;
  sg_WriteLog(ctx, table ? kOldShape : kMissing);
  return Status::OK();
}

const JournalEntry* jn_Waiting(const std::vector<JournalEntry>& waiting, const TriggerRow& row) {
  for (const JournalEntry& e : waiting) {
    if (e.RecID == row.RecID && IsRow(e, row.CO, row.Branch, row.TxTp, row.CreateDate, row.CreateTime)) return &e;
  }
  return nullptr;
}

std::string jn_RecordSQL(Context& ctx, const StatusWrite& w) {
  const TriggerRow& t = ctx.trig;
  const std::string key = jn_RowKey(t);
  const LocalDateTime now = ctx.clock.Now();
  const std::string values[] = {std::to_string(t.RecID),   key,
                                Recorded(t.CO, 10),        Recorded(t.Branch, 10),
                                Recorded(t.TxTp, 10),      Recorded(t.CreateDate, 10),
                                Recorded(t.CreateTime, 8), Recorded(w.Status, 5),
                                Recorded(w.ReturnMsg, 200), Recorded(w.ProcessDate, 10),
                                Recorded(w.ProcessTime, 8), now.DateText(),
                                now.TimeText(),            "N"};
  std::string list;
  for (const std::string& v : values) list += (list.empty() ? "" : ",") + QuotedStr(v);
  return "DELETE FROM SVRTrigJournal" + Where(t.RecID, key) +
         " ;\r\nINSERT INTO SVRTrigJournal ( [RecID], [RowKey], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], "
         "[Status], [ReturnMsg], [ProcessDate], [ProcessTime], [AppliedDate], [AppliedTime], [Reported] ) VALUES ( " +
         list + " ) ;";
}

std::string jn_MarkSQL(const std::vector<TriggerRow>& rows) {
  if (rows.size() == 1) return "UPDATE SVRTrigJournal SET [Reported] = 'Y'" + Where(rows[0].RecID, jn_RowKey(rows[0]));
  // Settling leaves at most one unreported entry per RecID of the poll (the
  // row HQ holds under it now); the row keys make sure of it.
  std::string recids, keys;
  for (const TriggerRow& row : rows) {
    recids += (recids.empty() ? "" : ",") + QuotedStr(std::to_string(row.RecID));
    keys += (keys.empty() ? "" : ",") + QuotedStr(jn_RowKey(row));
  }
  return "UPDATE SVRTrigJournal SET [Reported] = 'Y' WHERE [Reported] = 'N' AND [RecID] IN ( " + recids +
         " ) AND [RowKey] IN ( " + keys + " )";
}

Status jn_Settle(Context& ctx, std::vector<JournalEntry>* waiting) {
  waiting->clear();
  RowSet open;
  Status s = BranchQuery(ctx,
                         "SELECT [RecID], [RowKey], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], [Status], "
                         "[ReturnMsg], [ProcessDate], [ProcessTime] FROM SVRTrigJournal WITH (NOLOCK) WHERE [Reported] = 'N'",
                         &open);
  for (size_t r = 0; s.ok() && r < open.rows.size(); ++r) {
    JournalEntry e;
    e.RecID = open.rows[r][static_cast<size_t>(open.Find("RecID"))].AsInt();
    e.RowKey = Text(open, r, "RowKey");
    e.CO = Text(open, r, "CO");
    e.Branch = Text(open, r, "Branch");
    e.TxTp = Text(open, r, "TxTp");
    e.CreateDate = Text(open, r, "CreateDate");
    e.CreateTime = Text(open, r, "CreateTime");
    e.owed = {Text(open, r, "Status"), Text(open, r, "ReturnMsg"), Text(open, r, "ProcessDate"),
              Text(open, r, "ProcessTime")};
    if (ctx.data.RemoteDB == nullptr) return Status::Error("Connection is not open");
    RowSet hq;
    s = ctx.data.RemoteDB->Query(
        "SELECT [Status], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], [ReturnMsg], [ProcessDate], "
        "[ProcessTime], [ProcessUser] FROM SVRTrig WITH (NOLOCK) WHERE [RecID] = " +
            QuotedStr(std::to_string(e.RecID)),
        &hq);
    if (!s.ok()) break;
    const std::string mark = "UPDATE SVRTrigJournal SET [Reported] = 'Y'" + Where(e.RecID, e.RowKey);
    if (!SameRow(e, hq)) {
      s = BranchExecute(ctx, mark);  // gone, or another row: nothing is owed
      continue;
    }
    const std::string status = Text(hq, 0, "Status");
    // What went with the status: the message, the process date and time,
    // and this program's user.
    const bool rest_arrived = !e.owed.ProcessDate.empty() && Text(hq, 0, "ReturnMsg") == e.owed.ReturnMsg &&
                              Text(hq, 0, "ProcessDate") == e.owed.ProcessDate &&
                              Text(hq, 0, "ProcessTime") == e.owed.ProcessTime && Text(hq, 0, "ProcessUser") == "SYSTEM";
    if (status == "0") {
      if (rest_arrived) {
        s = BranchExecute(ctx, mark);  // received, then sent again on purpose: it runs again
      } else {
        waiting->push_back(std::move(e));  // never received: its turn writes it
      }
      continue;
    }
    if (status == e.owed.Status && !rest_arrived && !e.owed.ProcessDate.empty()) {
      // The status arrived without the rest (the first of a goods-received
      // voucher's two writes): the write is completed now. One HQ refuses
      // for what it holds is left as it stands.
      s = WriteTriggerStatus(ctx, e.owed, e.RecID);
      if (!s.ok() && s.transient()) break;
    }
    s = BranchExecute(ctx, mark);
  }
  if (!s.ok()) return s;
  const std::string cutoff = ctx.clock.Now().AddDays(-ctx.JournalKeepDays).DateText();
  return BranchExecute(ctx, "DELETE FROM SVRTrigJournal WHERE [Reported] = 'Y' AND [AppliedDate] < " + QuotedStr(cutoff));
}

}  // namespace bs
