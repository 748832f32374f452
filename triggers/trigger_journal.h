// The applied-trigger journal: table SVRTrigJournal of the branch database
// (schema/journal.sql). A trigger row's entry is written in the same
// transaction as the row's branch work, so after any stop the branch knows
// whether it holds a row's work and what it owes HQ for it: the status, the
// message and the process date and time to write onto the HQ row.
//
// Before each poll every entry not yet known to be at HQ is settled against
// HQ's row:
//   - HQ's row holds what this branch wrote: reported. When HQ has set its
//     status back to "0" since, HQ is sending the row again on purpose, and
//     it runs again as a new row.
//   - HQ's row is still pending and never received the status: the row's
//     turn in the poll writes only the recorded status; no handler runs.
//   - HQ's row has the status but not all that went with it (a stop between
//     a goods-received voucher's two status writes): the rest is written.
//   - HQ's row is gone, is another row under the same RecID, or holds a
//     status HQ set itself: nothing is owed.
//
// A row is known by its HQ RecID with a fingerprint of its CO, Branch, TxTp,
// CreateDate and CreateTime as HQ holds them, whatever their length or
// bytes, so a RecID that HQ re-uses (after emptying its table) is a new row
// and no HQ row is too long or too odd to be journaled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/context.h"
#include "db/status.h"
#include "triggers/trigger_status.h"

namespace bs {

// An entry whose status has not reached HQ yet.
struct JournalEntry {
  int64_t RecID = 0;
  std::string RowKey;  // empty for an entry of the journal's earlier shape
  std::string CO, Branch, TxTp, CreateDate, CreateTime;  // the row's identity, as recorded
  StatusWrite owed;                                       // its recorded outcome
};

// The fingerprint of a row's identity (16 hexadecimal digits).
std::string jn_RowKey(const TriggerRow& row);

// Learns whether the branch database has the journal in its present shape
// (ctx.journal); when it has not, logs one warning and the server works
// without it. A failure of the moment leaves the question open and is
// returned.
Status jn_Check(Context& ctx);

// Once per poll, before the rows: settles every unreported entry against
// HQ's row as said above, and removes reported entries older than
// ctx.JournalKeepDays. `*waiting` receives the entries whose HQ row is
// still pending without their status.
Status jn_Settle(Context& ctx, std::vector<JournalEntry>* waiting);

// The entry of `waiting` that is the current trigger row (ctx.trig), if any.
const JournalEntry* jn_Waiting(const std::vector<JournalEntry>& waiting, const TriggerRow& row);

// The statements that record the current row's outcome (replacing an
// earlier entry of the same row), to run on the branch connection inside the
// row's transaction.
std::string jn_RecordSQL(Context& ctx, const StatusWrite& write);

// The statement that marks the entries of `rows` as reported (their
// statuses reached HQ).
std::string jn_MarkSQL(const std::vector<TriggerRow>& rows);

}  // namespace bs
