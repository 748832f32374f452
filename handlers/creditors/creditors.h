// The trigger handlers of creditors and purchasing: supplier accounts, supplier
// reference tables and rebates, purchasing documents. Each takes the context,
// reads the current trigger row (ctx.trig) and returns true, or false with the
// reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/common/placeholder.h"
#include "handlers/creditors/crd_reference_tables.h"
#include "handlers/creditors/sys_crd_master.h"

namespace bs {

// The creditor master sync: sys_crd_master.h. Terms, branch data, contacts,
// reference tables, budgets, rebates and buyers: crd_reference_tables.h.

// Not built yet (placeholders.cpp).
#define BS_CREDITORS_PENDING(X) X(purord_Process) X(purcmp_Process) X(purocf_Process) X(purdl_Process)

BS_CREDITORS_PENDING(BS_DECLARE_HANDLER)

}  // namespace bs
