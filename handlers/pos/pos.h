// The trigger handlers of POS and branch documents: document upload, vouchers
// and cheques, branch dispatch. Each takes the context, reads the current
// trigger row (ctx.trig) and returns true, or false with the reason in
// ctx.LastError.
#pragma once

#include "db/context.h"
#include "handlers/pos/sys_br_dispatch.h"
#include "handlers/pos/sys_upload_doc.h"
#include "handlers/pos/vouchers_cheques.h"

namespace bs {

// The document upload and the POS posting: sys_upload_doc.h. Vouchers and
// cheques: vouchers_cheques.h. Branch dispatch: sys_br_dispatch.h.

}  // namespace bs
