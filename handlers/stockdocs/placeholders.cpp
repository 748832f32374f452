// The handlers of this area that this version does not replicate yet.
#include "handlers/stockdocs/stockdocs.h"

namespace bs {

BS_STOCKDOCS_PENDING(BS_DEFINE_PLACEHOLDER)

bool grv_CopyVoucher(Context& ctx, const std::string&, const std::string&, const std::string&, const std::string&) {
  HandlerNotAvailable(ctx);
  ctx.GRVMessage = ctx.LastError;
  return false;
}

}  // namespace bs
