// The trigger handlers of pOS and branch documents: document upload, vouchers
// and cheques, branch dispatch. Each takes the context, reads the current
// trigger row (ctx.trig) and returns true, or false with the reason in
// ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/common/placeholder.h"
#include "handlers/pos/sys_upload_doc.h"

namespace bs {

// The document upload and the POS posting: sys_upload_doc.h.

// Not built yet (placeholders.cpp).
#define BS_POS_PENDING(X) \
  X(posvc_Process) X(poscq_Process) X(debdsp_Process) X(debdsr_Process)

BS_POS_PENDING(BS_DECLARE_HANDLER)

}  // namespace bs
