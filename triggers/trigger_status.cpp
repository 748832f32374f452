/*
 * Sends status writes onto HQ SVRTrig rows, one at a time or grouped. MakeStatusWrite fixes the
 * values, TriggerStatusSQL builds the UPDATE, and WriteOnHq runs any statement in its own HQ
 * transaction. StatusGroup::Flush sends its entries as one batch and falls back to one write per
 * row when HQ refuses the batch for a reason that is not transient.
 */
#include "triggers/trigger_status.h"

#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"

namespace bs {

StatusWrite MakeStatusWrite(Context& ctx, const std::string& status, const std::string& message) {
  // The message is cut before and after WithoutNul, because a NUL grows to four characters. For
  // example, 199 characters plus a NUL become 203, which are then cut back to 200.
  return {status, Left(WithoutNul(Left(message, 200)), 200), sg_ServerDate(ctx), sg_LocalTime(ctx)};
}

std::string TriggerStatusSQL(Context& ctx, const StatusWrite& w, int64_t recid) {
  return "UPDATE SvrTrig SET  Status = " + QuotedStr(w.Status) + "," + " ReturnMsg = " + QuotedStr(w.ReturnMsg) + "," +
         " ProcessDate = " + QuotedStr(w.ProcessDate) + "," + " ProcessTime = " + QuotedStr(w.ProcessTime) + "," +
         " ProcessUser = " + QuotedStr("SYSTEM") + "," + " ProcessMacID = " + QuotedStr(ctx.MacAddress) +
         " WHERE RecID = " + QuotedStr(std::to_string(recid));
}

namespace {

Status WriteOnHq(Context& ctx, const std::string& sql) {
  // The commit happens only when opening the transaction and executing both succeeded.
  Transaction tx(ctx.data.RemoteDB);
  Status s = tx.status();
  if (s.ok()) s = tx.Execute(sql);
  if (s.ok()) s = tx.Commit();
  return s;
}

}  // namespace

Status WriteTriggerStatus(Context& ctx, const StatusWrite& w, int64_t recid) {
  const Status s = WriteOnHq(ctx, TriggerStatusSQL(ctx, w, recid));
  if (!s.ok()) sg_WriteLog(ctx, "SQL Error Writing to REMOTE SVRTRIG TABLE" + s.message());
  return s;
}

void StatusGroup::Add(Entry e, int64_t now_ms) {
  // The time is taken only when the group was empty, so since_ms_ dates the oldest waiting entry.
  if (entries_.empty()) since_ms_ = now_ms;
  entries_.push_back(std::move(e));
}

Status StatusGroup::Flush(Context& ctx, std::vector<TriggerRow>* reported) {
  std::vector<Entry> entries;
  // Entries and tail are swapped out first, so the group is empty and the tail is dropped whatever
  // the outcome.
  entries.swap(entries_);
  std::string tail;
  tail.swap(tail_);
  tail_sent_ = false;
  if (entries.empty()) return Status::OK();
  std::string batch;
  for (const Entry& e : entries) {
    for (const std::string& sql : {e.first_write, TriggerStatusSQL(ctx, e.write, e.row.RecID)}) {
      // Each first write precedes its own status. Empty statements are skipped.
      if (!sql.empty()) batch += (batch.empty() ? "" : " ;\r\n") + sql;
    }
  }
  if (!tail.empty()) batch += " ;\r\n" + tail;
  Status s = WriteOnHq(ctx, batch);
  if (s.ok()) {
    tail_sent_ = !tail.empty();
    for (const Entry& e : entries) {
      if (e.journaled) reported->push_back(e.row);
    }
    return s;
  }
  sg_WriteLog(ctx, "SQL Error Writing to REMOTE SVRTRIG TABLE" + s.message());
  // A failure of the moment gets no per-row retry, *reported stays untouched, and the journal
  // answers for the rows.
  if (s.transient()) return s;
  // Something a row holds: each row alone finds which.
  for (const Entry& e : entries) {
    if (!e.first_write.empty()) {
      const Status first = WriteOnHq(ctx, e.first_write);
      if (!first.ok()) sg_WriteLog(ctx, "Error Updating Table : SvrTrig\r" + first.message());
    }
    s = WriteTriggerStatus(ctx, e.write, e.row.RecID);
    // A row refused for its content is retried once, with its message replaced and its status
    // kept.
    if (!s.ok() && !s.transient()) {
      StatusWrite plain = e.write;
      plain.ReturnMsg = Left("The row's message could not be written: " + s.message(), 200);
      s = WriteTriggerStatus(ctx, plain, e.row.RecID);
    }
    // Writing stops at the first failure that remains, and rows written before it stay in
    // *reported.
    if (!s.ok()) return s;
    if (e.journaled) reported->push_back(e.row);
  }
  return Status::OK();
}

}  // namespace bs
