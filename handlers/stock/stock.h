// The trigger handlers of stock master data: items, selling prices, reference
// tables, kit and combo costing, cost updates and pre-authorisations, online-
// store product data. Each takes the context, reads the current trigger row
// (ctx.trig) and returns true, or false with the reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/stock/stock_reference_tables.h"

namespace bs {

bool stkms_Process(Context& ctx);  // the stock master sync (sys_stk_master.h)
bool stksp_Process(Context& ctx);  // one selling price (sys_stk_price.h)
bool slcu_Process(Context& ctx);   // an item's last cost (sys_stk_last_cost_upd.h)
bool sacu_Process(Context& ctx);   // an item's average cost (sys_stk_last_cost_upd.h)
bool ssra_Process(Context& ctx);   // an account-returns pre-authorisation (sys_stk_doc_pre_auth.h)

// The stock reference tables: stock_reference_tables.h.

}  // namespace bs
