// SysCRDMaster: one creditor (supplier account) of the served company and
// shared creditor branch kept equal to HQ's ("CRDMS" family). A new creditor
// is inserted whole, its texts cut to the record's widths; an existing one is
// rewritten uncut (except the columns only an insert sets), with audit rows
// for a new name or bank account number. "CRDMSD" deletes the creditor, or
// marks it deleted ('D') when it has ledger rows; a creditor HQ has removed
// already is removed by the branch's own key. Everything of one trigger runs
// in one transaction.
#pragma once

#include <cstdint>

#include "db/context.h"
#include "db/rowset.h"

namespace bs {

// Working state of one trigger; made afresh by crdms_Process.
struct CrdmsWork {
  RowSet source;        // HQ's row (none when HQ has removed the creditor)
  RowSet target;        // the branch row as it was
  int64_t rec_id = 0;   // its RecID, 0 when the branch lacks the creditor
  bool has_txans = false;
};

bool crdms_Process(Context& ctx);

// HQ's row; none is a failure ("Source Data NOT FOUND") unless `may_lack`.
bool crdms_GetSourceData(Context& ctx, CrdmsWork& w, bool may_lack);
bool crdms_FindTargetData(Context& ctx, CrdmsWork& w);
bool crdms_InsertCreditor(Context& ctx, CrdmsWork& w);
bool crdms_UpdateCreditor(Context& ctx, CrdmsWork& w);
bool crdms_AuditChanges(Context& ctx, CrdmsWork& w);
bool crdms_DeleteCreditor(Context& ctx, CrdmsWork& w);
bool crdms_FindTxans(Context& ctx, CrdmsWork& w);

}  // namespace bs
