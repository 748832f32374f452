// The handlers of this area that this version does not replicate yet.
#include "handlers/stockdocs/stockdocs.h"

namespace bs {

BS_STOCKDOCS_PENDING(BS_DEFINE_PLACEHOLDER)

}  // namespace bs
