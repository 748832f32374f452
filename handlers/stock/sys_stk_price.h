// SysSTKPrice: one selling price of one stock item (STKPrice, keyed by
// company, branch, stock code, link code and price code) copied from HQ, or
// removed by "STKSPD". Prices are written as HQ holds them, with this
// server's stamp; an audit row records the old and new exclusive price, and
// a price at the online store's own price code of a published item notifies
// the store.
//
// HQ is read before the branch is touched: the delete, the insert, the audit
// row and the notification run as one batch in one transaction, so a price
// HQ lacks or a failed read or write leaves the branch price as it was.
#pragma once

#include "db/context.h"

namespace bs {

// Working state of one trigger, reset by stksp_Process at its start.
struct StkspWork {
  double old_excl = 0;  // the branch row's Excl (0: no row)
  double new_excl = 0;  // HQ's Excl
};

bool stksp_Process(Context& ctx);

bool stksp_Get_Old_Price(Context& ctx, StkspWork& w);
bool stksp_WriteAudit(Context& ctx, const StkspWork& w);
// Whether the trigger's item is published by the online store; false with
// the reason in the last error text when WooProducts cannot be read.
bool stksp_IsWooCoomerceItem(Context& ctx, bool* published);
bool stksp_WriteOnlineSvrTrig(Context& ctx);

}  // namespace bs
