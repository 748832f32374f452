// The column lists of the purchasing tables the trigger handlers copy from
// HQ: purchase orders with their companion tables, competitors and their
// price surveys, order-calculation formulas and purchase deals.
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& PUROrdHdrColumns();
const ColumnTable& PUROrdHdrClaimColumns();
const ColumnTable& PUROrdHdrDisColumns();
const ColumnTable& PUROrdHdrRuleColumns();
const ColumnTable& PUROrdDetColumns();
const ColumnTable& PUROrdDetClaimColumns();
const ColumnTable& PUROrdDetDisColumns();
const ColumnTable& PUROrdDetPriceColumns();
const ColumnTable& PUROrdDetSizesColumns();
const ColumnTable& PUROrdDiaryColumns();
const ColumnTable& PURCOMMSTColumns();
const ColumnTable& PURCOMSTPRColumns();
const ColumnTable& PURCOMPHDRColumns();
const ColumnTable& PURCOMPDETColumns();
const ColumnTable& PUROCFormulaColumns();
const ColumnTable& PURDealHdrColumns();
const ColumnTable& PURDealDetColumns();
const ColumnTable& PURDealProdColumns();
const ColumnTable& PURDealDeptColumns();
const ColumnTable& PURDealVariantColumns();
const ColumnTable& PURDealCategoryColumns();

}  // namespace bs
