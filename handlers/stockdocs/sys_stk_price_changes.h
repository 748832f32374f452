// SysStkPriceChanges: price-change documents ("STKXC" family). HQ authors a
// dated list of new buying costs and selling prices; the branch keeps a copy
// (STKPrChgHdr and STKPrChgDet) and applies it once its dates have come:
// the costs of each bought item and of its other pack sizes (STKMaster), then
// up to three selling prices per item (STKPrice), with an audit row for each
// value and the item's debtor deals removed. The copy's statuses go from "O"
// to "C" as each half is applied.
//
//   STKXCD        the branch copy is removed, by its key (HQ is not read)
//   STKXCA        the copy is replaced by HQ's, then the due halves applied
//   STKXCH        the copy's header is overwritten from HQ, then likewise
//   other STKXC   the due halves are applied
//
// HQ's header and lines and the branch header are read before anything is
// written. The copy, the costs and the prices are each one batch in one
// transaction; a batch that fails fails the trigger with its reason (a
// failed cost batch also keeps the prices from being applied).
#pragma once

#include <map>
#include <string>

#include "db/context.h"
#include "db/rowset.h"

namespace bs {

// Working state of one trigger; made afresh by stkxc_Process.
struct StkxcWork {
  std::string prchgno;   // the trigger's DocNo
  std::string today;     // server date, "yyyy/mm/dd"
  std::string now;       // local time text
  RowSet header, lines;  // HQ's document
  int64_t rec_id = 0;    // the branch header's RECID (0: none)
  std::map<std::string, bool> stocked;  // Find-Item's answers by stock code
};

bool stkxc_Process(Context& ctx);

// Each applies one half in one batch; false with the reason in the last
// error text (a read error, or the batch's own).
bool stkxc_ApplyCosts(Context& ctx, StkxcWork& w);
bool stkxc_ApplySellPrices(Context& ctx, StkxcWork& w);

}  // namespace bs
