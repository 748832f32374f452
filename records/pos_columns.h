// The column lists of the point-of-sale and dispatch tables the trigger
// handlers copy from HQ: vouchers, cheques, and the dispatch records of a
// document that another branch dispatches.
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& POSVouchersColumns();
const ColumnTable& POSCheqMstColumns();
const ColumnTable& DEBDispInvColumns();
const ColumnTable& DEBBRDispHdrColumns();
const ColumnTable& DEBBRDispDetColumns();
// A stock transaction, as the dispatch rejection books it.
const ColumnTable& STKTxanColumns();

}  // namespace bs
