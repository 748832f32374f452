// The trigger handlers of debtors: customer accounts, ledger postings and
// payments, balance ageing and customer reference tables. Each takes the
// context, reads the current trigger row (ctx.trig) and returns true, or false
// with the reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/common/placeholder.h"
#include "handlers/debtors/sys_deb_master.h"
#include "handlers/debtors/sys_deb_postings.h"

namespace bs {

// The debtor master sync and the contacts refresh: sys_deb_master.h.
// Ledger postings (journals, refunds, manual documents, payments):
// sys_deb_postings.h.

// Not built yet (placeholders.cpp).
#define BS_DEBTORS_PENDING(X) \
  X(debpa_Process) X(debpr_Process) X(debgrp_Process) X(debct1_Process) \
  X(debct2_Process) X(debrgn_Process) X(debare_Process) X(debrot_Process) X(debdl_Process) \
  X(debcrm_Process) X(debbud_Process)

BS_DEBTORS_PENDING(BS_DECLARE_HANDLER)

}  // namespace bs
