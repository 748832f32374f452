// The column lists of the promotion tables the trigger handlers copy from
// HQ: contract-price promotions (STKCPR...), supplier deal sheets
// (PURDEALHDR, PURDEALDET, PURDEALDIS) and combo promotions. A deal sheet's
// header and lines share their tables with the purchase deals
// (records/pur_columns.h), each writing its own columns.
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& STKCPRHdrColumns();
const ColumnTable& STKCPRDetColumns();
const ColumnTable& STKCPRDebColumns();
const ColumnTable& STKCPRVIPCatsColumns();
const ColumnTable& STKCPRSupplierColumns();
const ColumnTable& STKCPRGroupColumns();
const ColumnTable& PURDEALHDRColumns();
const ColumnTable& PURDEALDETColumns();
const ColumnTable& PURDEALDISColumns();
// Combo promotions: a set of items sold at one price.
const ColumnTable& STKComboHdrColumns();
const ColumnTable& STKComboDetColumns();

}  // namespace bs
