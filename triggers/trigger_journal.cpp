#include "triggers/trigger_journal.h"

#include <vector>

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {
namespace {

constexpr const char* kMissing =
    "WARNING: the branch database has no SVRTrigJournal table (schema/journal.sql adds it): a trigger row whose "
    "status write is cut off may be applied twice";

// The columns that tell one HQ row from another.
JournalEntry KeyOf(const TriggerRow& t) {
  JournalEntry k;
  k.RecID = t.RecID;
  k.CO = t.CO;
  k.Branch = t.Branch;
  k.TxTp = t.TxTp;
  k.CreateDate = t.CreateDate;
  k.CreateTime = t.CreateTime;
  return k;
}

bool SameRow(const JournalEntry& a, const JournalEntry& b) {
  return a.RecID == b.RecID && a.CO == b.CO && a.Branch == b.Branch && a.TxTp == b.TxTp &&
         a.CreateDate == b.CreateDate && a.CreateTime == b.CreateTime;
}

std::string Where(const JournalEntry& k) {
  return " WHERE [RecID] = " + QuotedStr(std::to_string(k.RecID)) + " AND [CO] = " + QuotedStr(k.CO) +
         " AND [Branch] = " + QuotedStr(k.Branch) + " AND [TxTp] = " + QuotedStr(k.TxTp) +
         " AND [CreateDate] = " + QuotedStr(k.CreateDate) + " AND [CreateTime] = " + QuotedStr(k.CreateTime);
}

std::string MarkSQL(const JournalEntry& k) { return "UPDATE SVRTrigJournal SET [Reported] = 'Y'" + Where(k); }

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

}  // namespace

Status jn_Check(Context& ctx) {
  if (ctx.journal != JournalState::kUnknown) return Status::OK();
  RowSet rs;
  const Status s = BranchQuery(ctx, "SELECT TOP(1) [RecID] FROM SVRTrigJournal WITH (NOLOCK)", &rs);
  if (s.ok()) {
    ctx.journal = JournalState::kPresent;
    return s;
  }
  if (s.transient()) return s;
  ctx.journal = JournalState::kAbsent;
  sg_WriteLog(ctx, kMissing);
  return Status::OK();
}

const JournalEntry* jn_Waiting(const std::vector<JournalEntry>& waiting, const TriggerRow& row) {
  const JournalEntry key = KeyOf(row);
  for (const JournalEntry& e : waiting) {
    if (SameRow(e, key)) return &e;
  }
  return nullptr;
}

std::string jn_RecordSQL(Context& ctx, const std::string& status, const std::string& message) {
  const JournalEntry k = KeyOf(ctx.trig);
  const LocalDateTime now = ctx.clock.Now();
  return "DELETE FROM SVRTrigJournal" + Where(k) +
         " ;\r\nINSERT INTO SVRTrigJournal ( [RecID], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], [Status], "
         "[ReturnMsg], [AppliedDate], [AppliedTime], [Reported] ) VALUES ( " +
         QuotedStr(std::to_string(k.RecID)) + "," + QuotedStr(k.CO) + "," + QuotedStr(k.Branch) + "," +
         QuotedStr(k.TxTp) + "," + QuotedStr(k.CreateDate) + "," + QuotedStr(k.CreateTime) + "," + QuotedStr(status) +
         "," + QuotedStr(Left(message, 200)) + "," + QuotedStr(now.DateText()) + "," + QuotedStr(now.TimeText()) +
         ",'N' ) ;";
}

std::string jn_MarkSQL(const TriggerRow& row) { return MarkSQL(KeyOf(row)); }

Status jn_Settle(Context& ctx, std::vector<JournalEntry>* waiting) {
  waiting->clear();
  RowSet open;
  Status s = BranchQuery(ctx,
                         "SELECT [RecID], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], [Status], [ReturnMsg] "
                         "FROM SVRTrigJournal WITH (NOLOCK) WHERE [Reported] = 'N'",
                         &open);
  for (size_t r = 0; s.ok() && r < open.rows.size(); ++r) {
    JournalEntry k;
    k.RecID = open.rows[r][static_cast<size_t>(open.Find("RecID"))].AsInt();
    k.CO = Text(open, r, "CO");
    k.Branch = Text(open, r, "Branch");
    k.TxTp = Text(open, r, "TxTp");
    k.CreateDate = Text(open, r, "CreateDate");
    k.CreateTime = Text(open, r, "CreateTime");
    k.Status = Text(open, r, "Status");
    k.ReturnMsg = Text(open, r, "ReturnMsg");
    if (ctx.data.RemoteDB == nullptr) return Status::Error("Connection is not open");
    RowSet hq;
    s = ctx.data.RemoteDB->Query(
        "SELECT [Status], [CO], [Branch], [TxTp], [CreateDate], [CreateTime] FROM SVRTrig WITH (NOLOCK) WHERE [RecID] = " +
            QuotedStr(std::to_string(k.RecID)),
        &hq);
    if (!s.ok()) break;
    // Still pending at HQ: the status never arrived, and the row's turn
    // writes it. Anything else (a final status, another row under the same
    // RecID, no row) needs nothing more from this entry.
    const bool same = !hq.rows.empty() && Text(hq, 0, "CO") == k.CO && Text(hq, 0, "Branch") == k.Branch &&
                      Text(hq, 0, "TxTp") == k.TxTp && Text(hq, 0, "CreateDate") == k.CreateDate &&
                      Text(hq, 0, "CreateTime") == k.CreateTime;
    if (same && Text(hq, 0, "Status") == "0") {
      waiting->push_back(std::move(k));
      continue;
    }
    s = BranchExecute(ctx, MarkSQL(k));
  }
  if (!s.ok()) return s;
  const std::string cutoff = ctx.clock.Now().AddDays(-ctx.JournalKeepDays).DateText();
  return BranchExecute(ctx, "DELETE FROM SVRTrigJournal WHERE [Reported] = 'Y' AND [AppliedDate] < " + QuotedStr(cutoff));
}

}  // namespace bs
