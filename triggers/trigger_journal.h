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

#include <optional>
#include <string>

#include "db/context.h"
#include "db/status.h"

namespace bs {

struct JournalEntry {
  std::string Status, ReturnMsg;
  bool reported = false;
};

// Learns whether the branch database has the journal (ctx.journal); when it
// has not, logs one warning and the server works without it. A failure of
// the moment leaves the question open and is returned.
Status jn_Check(Context& ctx);

// The entry of the current trigger row (ctx.trig), when there is one.
Status jn_Find(Context& ctx, std::optional<JournalEntry>* out);

// Records the current row's outcome (replacing an earlier entry of the same
// row); runs on the branch connection inside the row's transaction.
Status jn_Record(Context& ctx, const std::string& status, const std::string& message);

// Marks the current row's entry: its status reached HQ.
Status jn_MarkReported(Context& ctx);

// Once per poll, before the rows: marks the entries whose HQ row shows a
// final status (or is gone) as reported, which settles a stop between the
// status write and its mark; removes reported entries older than
// ctx.JournalKeepDays.
Status jn_Settle(Context& ctx);

}  // namespace bs
