// The trigger handlers of system tables: branches, users, user groups, report
// definitions, general-ledger accounts and VIP levels. Each takes the context,
// reads the current trigger row (ctx.trig) and returns true, or false with the
// reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/common/placeholder.h"

namespace bs {

// Not built yet (placeholders.cpp).
#define BS_SYSTEM_PENDING(X) \
  X(gsmvpl_Process) X(glgmst_Process) X(glgcat_Process) X(sysbr_Process) X(sysusr_Process) X(sysusg_Process) \
  X(sysrep_Process) X(sysudr_Process)

BS_SYSTEM_PENDING(BS_DECLARE_HANDLER)

}  // namespace bs
