// The handlers of this area that this version does not replicate yet.
#include "handlers/creditors/creditors.h"

namespace bs {

BS_CREDITORS_PENDING(BS_DEFINE_PLACEHOLDER)

}  // namespace bs
