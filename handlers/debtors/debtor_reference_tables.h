// The customer reference tables of the served company, copied from HQ:
//
//   DEBGRP  debcg_Process   DEBGROUP        DEBCT1  debc1_Process  DEBCategory1
//   DEBCT2  debc2_Process   DEBCATEGORY2    DEBRGN  debrg_Process  DEBREGION
//   DEBARE  debar_Process   DEBArea         DEBROT  debrt_Process  DEBROUTE
//   DEBCRM  debcrm_Process  DEBCRMMaster    DEBBUD  debbud_Process DEBBudgetHdr/Detl
//   DEBDL   debdl_Process   DEBDeals (one deal; "DEBDLD" removes it)
//   DEBPA   debpa_Process   DEBPreAuth: the open sale pre-authorisation ("DEBPAD" removes it)
//   DEBPR   debpr_Process   DEBPreAuth: the open return pre-authorisation ("DEBPRD" removes it)
//
// HQ is read first; a company's rows are replaced in one transaction (the
// budgets in executions of 100 statements inside it). HQ without rows
// leaves the branch's and fails with "Source Data NOT FOUND" (a deal HQ no
// longer has is removed, then the trigger fails). A delete type removes the
// branch rows by the trigger's key without reading HQ.
#pragma once

#include "db/context.h"

namespace bs {

bool debcg_Process(Context& ctx);
bool debc1_Process(Context& ctx);
bool debc2_Process(Context& ctx);
bool debrg_Process(Context& ctx);
bool debar_Process(Context& ctx);
bool debrt_Process(Context& ctx);
bool debcrm_Process(Context& ctx);
bool debbud_Process(Context& ctx);
bool debdl_Process(Context& ctx);
bool debpa_Process(Context& ctx);
bool debpr_Process(Context& ctx);

}  // namespace bs
