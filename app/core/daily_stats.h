// The daily statistics run of the statistics timer: today's POS documents of
// the branch summed into PosDailyStats. Called by the statistics tick after
// ConnectToPosDailyStats succeeded.
#pragma once

#include "db/context.h"

namespace bs {

bool posds_Run(Context& ctx);

}  // namespace bs
