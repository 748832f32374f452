// The trigger handlers of stock master data: items, selling prices, reference
// tables, kit and combo costing, cost updates and pre-authorisations, online-
// store product data. Each takes the context, reads the current trigger row
// (ctx.trig) and returns true, or false with the reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/common/placeholder.h"

namespace bs {

bool stkms_Process(Context& ctx);  // the stock master sync (sys_stk_master.h)
bool stksp_Process(Context& ctx);  // one selling price (sys_stk_price.h)
bool slcu_Process(Context& ctx);   // an item's last cost (sys_stk_last_cost_upd.h)
bool sacu_Process(Context& ctx);   // an item's average cost (sys_stk_last_cost_upd.h)
bool ssra_Process(Context& ctx);   // an account-returns pre-authorisation (sys_stk_doc_pre_auth.h)

// Not built yet (placeholders.cpp).
#define BS_STOCK_PENDING(X) \
  X(stkab_Process) X(stkas_Process) X(stkast_Process) X(stkass_Process) X(stkbom_Process) \
  X(stksiz_Process) X(stkc0_Process) X(stkc1_Process) X(stkc2_Process) X(stkc3_Process) X(stkc4_Process) \
  X(stkdep_Process) X(stksd_Process) X(stkps_Process) X(stkpr_Process) X(stkvr_Process) X(stksn_Process) X(stkvx_Process) \
  X(stkbrd_Process) X(stkuom_Process) X(stkumc_Process) \
  X(stkpct_Process) X(stkpkg_Process)

BS_STOCK_PENDING(BS_DECLARE_HANDLER)

}  // namespace bs
