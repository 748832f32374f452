/*
 * Logs an error naming the trigger's TxTp and returns false, so the row fails.
 */
#include "handlers/common/placeholder.h"

#include "db/sysgen.h"

namespace bs {

bool HandlerNotAvailable(Context& ctx) {
  sg_SetLastError(ctx, "[" + ctx.trig.TxTp + "] - handler not available in this version");
  sg_WriteLog(ctx, ctx.LastError);
  return false;
}

}  // namespace bs
