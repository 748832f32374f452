// The column lists of the creditor tables the trigger handlers copy from HQ
// without a record builder of their own: a creditor's terms, branch data and
// contacts, the creditor reference tables, budgets, rebate agreements and
// buyers.
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& CRDTERMSColumns();
const ColumnTable& CrdBranchInfoColumns();
const ColumnTable& CRDCONTACTSColumns();
const ColumnTable& CRDCategoryColumns();
const ColumnTable& CrdBudgetHdrColumns();
const ColumnTable& CrdBudgetDetlColumns();
const ColumnTable& CRDGroupsColumns();
const ColumnTable& CRDClaimRsnColumns();
const ColumnTable& CRDREBATECODEColumns();
const ColumnTable& CRDSTMTRSNColumns();
const ColumnTable& CRDRebateScaleColumns();
const ColumnTable& CRDRebateMstColumns();
const ColumnTable& CRDRebateDetColumns();
const ColumnTable& CRDRebateBrchColumns();
const ColumnTable& CRDRebateDeptColumns();
const ColumnTable& CRDRebateProdColumns();
const ColumnTable& CRDBuyerHdrColumns();
const ColumnTable& CrdBuyersColumns();
// CrdBuyers as the head-buyer refresh writes it: the first five columns.
const ColumnTable& CrdBuyersOfHeadBuyerColumns();

}  // namespace bs
