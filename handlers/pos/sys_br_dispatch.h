// Branch dispatch: goods of a sales document made at one branch dispatched
// by another.
//
//   DEBDSP  sysbrdsp_Process   at the dispatching branch: the document and
//                              the requested item's line copied from HQ (or
//                              the line's balance to dispatch raised by the
//                              quantity in Text2), the dispatch invoice record
//                              opened or kept open, the request recorded
//   DEBDSR  sysbddspr_Process  at the document's branch: a line the other
//                              branch rejected (dispatch number in Text1) is
//                              taken back: the balances to dispatch restored,
//                              the invoice record marked "P", the quantity
//                              booked from on hand into dispatch at the
//                              item's dispatch warehouse with a stock
//                              transaction "STKDRR"
//
// Everything a trigger writes commits together. A quantity or dispatch
// number that is no number, an item the branch lacks or an item without a
// dispatch warehouse refuses the trigger with "2" and a message that says
// so, before anything is written.
#pragma once

#include "db/context.h"

namespace bs {

bool sysbrdsp_Process(Context& ctx);
bool sysbddspr_Process(Context& ctx);

}  // namespace bs
