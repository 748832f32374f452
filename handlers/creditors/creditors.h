// The trigger handlers of creditors and purchasing: supplier accounts, supplier
// reference tables and rebates, purchasing documents. Each takes the context,
// reads the current trigger row (ctx.trig) and returns true, or false with the
// reason in ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/common/placeholder.h"

namespace bs {

// Not built yet (placeholders.cpp).
#define BS_CREDITORS_PENDING(X) \
  X(purord_Process) X(purcmp_Process) X(purocf_Process) X(purdl_Process) X(crdms_Process) X(crdhby_Process) \
  X(crdbuy_Process) X(crdat_Process) X(crdbr_Process) X(crdac_Process) X(crdca_Process) X(crdgrp_Process) \
  X(crdct_Process) X(crdrb_Process) X(crdxa_Process) X(crdsr_Process) X(crdrs_Process) X(crdbud_Process)

BS_CREDITORS_PENDING(BS_DECLARE_HANDLER)

}  // namespace bs
