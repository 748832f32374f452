// The applied-trigger journal: table SVRTrigJournal of the branch database
// (schema/journal.sql). A trigger row's entry is written in the same
// transaction as the row's branch work, so after any stop the branch knows
// whether it holds a row's work: a row whose entry is there but whose status
// never reached HQ gets only its recorded status written, and no handler
// runs for it again. An entry is marked reported once the status is known
// to be at HQ; HQ setting such a row back to "0" (sending it again on
// purpose) makes it run as new.
//
// A row is known by its HQ RecID together with CO, Branch, TxTp, CreateDate
// and CreateTime, so a RecID that HQ re-uses (after emptying its table) is a
// new row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/context.h"
#include "db/status.h"

namespace bs {

// An entry whose status has not reached HQ yet.
struct JournalEntry {
  int64_t RecID = 0;
  std::string CO, Branch, TxTp, CreateDate, CreateTime;  // the row's identity
  std::string Status, ReturnMsg;                          // its recorded outcome
};

// Learns whether the branch database has the journal (ctx.journal); when it
// has not, logs one warning and the server works without it. A failure of
// the moment leaves the question open and is returned.
Status jn_Check(Context& ctx);

// Once per poll, before the rows: marks the entries whose HQ row shows a
// final status (or is gone) as reported, which settles a stop between the
// status write and its mark; removes reported entries older than
// ctx.JournalKeepDays. `*waiting` receives the entries whose HQ row is still
// pending: those rows' work is at the branch, only their status is missing.
Status jn_Settle(Context& ctx, std::vector<JournalEntry>* waiting);

// The entry of `waiting` that is the current trigger row (ctx.trig), if any.
const JournalEntry* jn_Waiting(const std::vector<JournalEntry>& waiting, const TriggerRow& row);

// The statements that record the current row's outcome (replacing an
// earlier entry of the same row), to run on the branch connection inside the
// row's transaction.
std::string jn_RecordSQL(Context& ctx, const std::string& status, const std::string& message);

// The statement that marks `row`'s entry as reported (its status reached HQ).
std::string jn_MarkSQL(const TriggerRow& row);

}  // namespace bs
