// The trigger handlers of stock documents and promotions: inter-branch
// transfers, goods received vouchers, promotions, deal sheets and price
// changes. Each takes the context, reads the current trigger row (ctx.trig) and
// returns true, or false with the reason in ctx.LastError.
#pragma once

#include <string>

#include "db/context.h"
#include "handlers/stockdocs/inter_branch_transfers.h"
#include "handlers/stockdocs/promotions.h"

namespace bs {

bool stkxc_Process(Context& ctx);  // price changes (sys_stk_price_changes.h)
// Inter-branch transfers: inter_branch_transfers.h. Contract-price
// promotions, deal sheets and combo promotions: promotions.h.

// The goods-received copier of the GRV step (vc_write_grv.h): true when the voucher was
// copied; the text for the row is left in ctx.GRVMessage.
bool grv_CopyVoucher(Context& ctx, const std::string& co, const std::string& branch, const std::string& txtp,
                     const std::string& docno);

}  // namespace bs
