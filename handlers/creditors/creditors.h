// The trigger handlers of creditors and purchasing: supplier accounts, supplier
// reference tables and rebates, purchasing documents. Each takes the context,
// reads the current trigger row (ctx.trig) and returns true, or false with the
// reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/creditors/crd_reference_tables.h"
#include "handlers/creditors/purchasing.h"
#include "handlers/creditors/sys_crd_master.h"

namespace bs {

// The creditor master sync: sys_crd_master.h. Terms, branch data, contacts,
// reference tables, budgets, rebates and buyers: crd_reference_tables.h.
// Purchase orders, competitors, formulas and purchase deals: purchasing.h.

}  // namespace bs
