// Promotions and supplier deals of this server's company and branch, copied
// whole from HQ (the trigger's DocNo names the promotion):
//
//   STKXA  stkxa_Process  a contract-price promotion: STKCPRHdr (with its
//                         picture), lines, debtors, VIP categories, suppliers
//                         and user groups ("STKXAD" removes it)
//   STKXB  stkxb_Process  a supplier deal sheet: PURDEALHDR, PURDEALDET,
//                         PURDEALDIS ("STKXBD" removes it, "STKXBA" replaces
//                         it, "STKXBH" its header, "STKXB1" to "STKXB3" the
//                         line of the trigger's stock and link code)
//   STKCX  stkcx_Process  a combo promotion: STKComboHdr and STKComboDet, then
//                         its costing ("STKCXD" removes it)
//
// HQ is read first: a read that fails changes nothing and fails the trigger.
// The branch copy is then removed and written again in one transaction. A
// contract or combo HQ no longer has whole (no header, or no lines) is
// removed at the branch and the trigger fails with the reason; a deal sheet
// HQ lacks is left as it is. A branch that sells online queues the online
// store's notices of a contract with the same transaction; with system
// parameter 134 set, the offline tills are told of a new contract or combo.
#pragma once

#include "db/context.h"

namespace bs {

bool stkxa_Process(Context& ctx);
bool stkxb_Process(Context& ctx);
bool stkcx_Process(Context& ctx);

}  // namespace bs
