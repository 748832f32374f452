// The creditor reference data of the served company, copied from HQ:
//
//   CRDAT   crdat_Process   CRDTERMS        one term of a creditor at this branch ("CRDATD" removes it)
//   CRDBR   crdbr_Process   CrdBranchInfo   a creditor's purchasing data at this branch ("CRDBRD" removes it)
//   CRDAC   crdac_Process   CRDCONTACTS     one contact of a creditor ("CRDACD" removes it)
//   CRDCA   crdca_Process   CRDCategory     CRDGRP  crdgrp_Process  CRDGroups
//   CRDCT   crdct_Process   CRDClaimRsn     CRDSR   crdsr_Process   CRDSTMTRSN
//   CRDRB   crdrb_Process   CRDREBATECODE
//   CRDBUD  crdbud_Process  CrdBudgetHdr/Detl: the budgets of one year
//   CRDRS   crdrs_Process   CRDRebateScale: the scales of one rebate ("CRDRSD" removes them)
//   CRDXA   crdxa_Process   one rebate agreement: CRDRebateMst/Det/Brch/Dept/Prod/Scale
//   CRDHBY  crdhby_Process  CRDBuyerHdr and CrdBuyers (without EMail and UserCode)
//   CRDBUY  crdbuy_Process  CrdBuyers
//
// Rows are copied as HQ holds them. HQ is read first: a read that fails
// touches nothing and fails the trigger with its reason. The branch rows
// concerned are then replaced (a single term or contact upserted) in one
// transaction. HQ without rows leaves the branch's for terms, contacts,
// scales, categories, groups, claim and statement reasons; empties the
// branch for branch data and buyers; and fails the rebate codes, budgets and
// rebate agreements with their own texts. A delete type removes the branch
// rows by the trigger's key without reading HQ.
#pragma once

#include "db/context.h"

namespace bs {

bool crdat_Process(Context& ctx);
bool crdbr_Process(Context& ctx);
bool crdac_Process(Context& ctx);
bool crdca_Process(Context& ctx);
bool crdgrp_Process(Context& ctx);
bool crdct_Process(Context& ctx);
bool crdsr_Process(Context& ctx);
bool crdrb_Process(Context& ctx);
bool crdbud_Process(Context& ctx);
bool crdrs_Process(Context& ctx);
bool crdxa_Process(Context& ctx);
bool crdhby_Process(Context& ctx);
bool crdbuy_Process(Context& ctx);

}  // namespace bs
