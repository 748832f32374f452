// Purchasing data of the served company, copied whole from HQ:
//
//   PURORD  puro_Process    one purchase order (PUROrdHdr, PUROrdDet and their
//                           eight companion tables) of the trigger's branch,
//                           account and order number (DocNo); a closed ("C")
//                           or partly closed ("P") branch order is never
//                           overwritten
//   PURCMP  purc_Process    one competitor (DocNo) with its prices, and one
//                           price survey of it (Text1)
//   PUROCF  purocf_Process  the company's order-calculation formulas
//   PURDL   purdls_Process  one purchase deal (DocNo) with its five companion
//                           tables; "PURDLC" closes a deal the branch has
//
// Every table is read at HQ first: a read that fails, or an object HQ lacks,
// changes nothing and fails the trigger with its reason. The branch copy is
// then removed and written again in one transaction.
#pragma once

#include "db/context.h"

namespace bs {

bool puro_Process(Context& ctx);
bool purc_Process(Context& ctx);
bool purocf_Process(Context& ctx);
bool purdls_Process(Context& ctx);

}  // namespace bs
