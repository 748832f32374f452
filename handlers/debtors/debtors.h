// The trigger handlers of debtors: customer accounts, ledger postings and
// payments, balance ageing and customer reference tables. Each takes the
// context, reads the current trigger row (ctx.trig) and returns true, or false
// with the reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/debtors/debtor_reference_tables.h"
#include "handlers/debtors/sys_deb_master.h"
#include "handlers/debtors/sys_deb_postings.h"

namespace bs {

// The debtor master sync and the contacts refresh: sys_deb_master.h.
// Ledger postings (journals, refunds, manual documents, payments):
// sys_deb_postings.h.

// The customer reference tables: debtor_reference_tables.h.

}  // namespace bs
