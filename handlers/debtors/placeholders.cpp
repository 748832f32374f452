// The handlers of this area that this version does not replicate yet.
#include "handlers/debtors/debtors.h"

namespace bs {

BS_DEBTORS_PENDING(BS_DEFINE_PLACEHOLDER)

}  // namespace bs
