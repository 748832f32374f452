// SysSTKMaster: the stock master sync. For a trigger of the "STKMS" family it
// keeps one stock item of the branch equal to the same item at HQ: the item
// row, its kit components and size rows, its balance row and pictures, the
// audit trail, the online-store data and the offline-till fan-out. "STKMSD"
// removes the item (or marks it 'D' when it still has stock or
// transactions).
//
// Everything a trigger changes in the item's own tables (the item row, kit
// components, size rows, audit rows, online-store data and notifications)
// is written by one batch in one transaction, built only after every HQ read
// it needs has succeeded: a failed read or a failed batch leaves the branch
// as it was. The balance row, the pictures and the fan-out follow, each in
// its own transaction; a failure there is reported on the trigger row.
#pragma once

#include <string>

#include "db/context.h"
#include "db/rowset.h"

namespace bs {

// Working state of one trigger; reset by stkms_Process at its start.
struct StkmsWork {
  bool found = false;           // the branch has the item
  int64_t rec_id = 0;           // the branch row's RecID
  double br_avg = 0, br_last = 0, br_buy = 0;
  double hq_avg = 0, hq_last = 0, hq_buy = 0;
  std::string avg_changed, last_changed;  // "Y" when the update copied the cost
  bool has_txans = false;
  double onhand = 0;
  std::string stock_type, size_item;
  RowSet branch_row, hq_row;  // the item as the branch and HQ hold it
};

// The handler; true when the trigger was processed, false with the reason
// in ctx.LastError.
bool stkms_Process(Context& ctx);

// Its steps, in the order the handler runs them. Each returns true on
// success, or false with the reason in ctx.LastError (logged).
bool stkms_FindTargetData(Context& ctx, StkmsWork& w);
bool stkms_GetSourceData(Context& ctx, StkmsWork& w);
bool stkms_InsertItem(Context& ctx, StkmsWork& w);
bool stkms_UpdateItem(Context& ctx, StkmsWork& w);
bool stkms_AuditChanges(Context& ctx, StkmsWork& w);
// Read HQ's components / sizes and add the delete and the new rows to the
// local batch; a failed read adds nothing.
bool stkms_RangeKitItems(Context& ctx, StkmsWork& w);
bool stkms_RangeSizeItems(Context& ctx, StkmsWork& w);
bool stkms_EnsureBalance(Context& ctx, StkmsWork& w);
bool stkms_UploadImage(Context& ctx, StkmsWork& w);
bool stkms_RecalcMargins(Context& ctx, StkmsWork& w);
bool stkms_Read_STKPrice(Context& ctx, StkmsWork& w, RowSet* prices);
bool stkms_DeleteItem(Context& ctx, StkmsWork& w);
bool stkms_FindTxans(Context& ctx, StkmsWork& w);
bool stkms_GetOnhand(Context& ctx, StkmsWork& w);
// Adds the online-store notification for the current trigger (one row per
// active store application) to the local batch.
bool stkms_WriteOnlineSvrTrig(Context& ctx);

// Two costs are equal when they differ by no more than a relative 1e-12
// (at least 1e-12 absolute).
bool stkms_SameCost(double a, double b);

}  // namespace bs
