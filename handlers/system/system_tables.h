// The suite's system tables, copied from HQ:
//
//   SYSBR...        sysbr_Process   SysBranch: the served company's branches
//   SYSUSR, SYSUSA  sysusr_Process  one user (the trigger's Account) with its five rights tables
//   SYSUSG          sysusg_Process  the trigger company's user groups with their rights
//   SYSREP          sysrep_Process  SysSalesReps: the served company's sales representatives
//   SYSUDR          sysudr_Process  one report definition with its template bytes
//   GLGMST, GLGCAT  glgmst_Process, glgcat_Process  general-ledger accounts / categories
//   GSMVPL          gsmvpl_Process  the VIP progress levels and sub-levels of the tills
//
// HQ is read first; the branch's rows are replaced in one transaction (the
// report row with its template). HQ without rows fails the trigger and,
// where the branch's copy would otherwise outlive HQ's (a user, user
// groups), removes it.
#pragma once

#include "db/context.h"

namespace bs {

bool sysbr_Process(Context& ctx);
bool sysusr_Process(Context& ctx);
bool sysusg_Process(Context& ctx);
bool sysrep_Process(Context& ctx);
bool sysudr_Process(Context& ctx);
bool glgmst_Process(Context& ctx);
bool glgcat_Process(Context& ctx);
bool gsmvpl_Process(Context& ctx);

}  // namespace bs
