// The handlers of this area that this version does not replicate yet.
#include "handlers/system/system.h"

namespace bs {

BS_SYSTEM_PENDING(BS_DEFINE_PLACEHOLDER)

}  // namespace bs
