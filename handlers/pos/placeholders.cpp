// The handlers of this area that this version does not replicate yet.
#include "handlers/pos/pos.h"

namespace bs {

BS_POS_PENDING(BS_DEFINE_PLACEHOLDER)

}  // namespace bs
