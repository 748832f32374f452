// Placeholder until the stock master sync lands.
#include "triggers/handlers.h"

namespace bs {
bool stkms_Process(Context& ctx) { return HandlerNotAvailable(ctx); }
}  // namespace bs
