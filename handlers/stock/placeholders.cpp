// The handlers of this area that this version does not replicate yet.
#include "handlers/stock/stock.h"

namespace bs {

BS_STOCK_PENDING(BS_DEFINE_PLACEHOLDER)

}  // namespace bs
