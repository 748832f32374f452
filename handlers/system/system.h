// The trigger handlers of system tables: branches, users, user groups, report
// definitions, general-ledger accounts and VIP levels. Each takes the context,
// reads the current trigger row (ctx.trig) and returns true, or false with the
// reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/system/system_tables.h"

namespace bs {

// The system tables: system_tables.h.

}  // namespace bs
