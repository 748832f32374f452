// Handlers of areas this version does not replicate yet.
#include "db/sysgen.h"
#include "triggers/handlers.h"

namespace bs {

// The row's TxTp goes into the text: a TxTp of "STKAB" gives "[STKAB] - handler not available in
// this version". It is logged, and false marks the row failed.
bool HandlerNotAvailable(Context& ctx) {
  ctx.LastError = "[" + ctx.trig.TxTp + "] - handler not available in this version";
  sg_WriteLog(ctx, ctx.LastError);
  return false;
}

#define BS_DEFINE_PLACEHOLDER(name) \
  bool name(Context& ctx) { return HandlerNotAvailable(ctx); }
// The macro expands once per name in BS_HANDLERS, giving each declared handler this forwarding
// body.
BS_HANDLERS(BS_DEFINE_PLACEHOLDER)
#undef BS_DEFINE_PLACEHOLDER

bool grv_CopyVoucher(Context& ctx, const std::string&, const std::string&, const std::string&, const std::string&) {
  HandlerNotAvailable(ctx);
  // The GRV step reads its text from GRVMessage, not LastError, so the same text is copied there.
  ctx.GRVMessage = ctx.LastError;
  return false;
}

}  // namespace bs
