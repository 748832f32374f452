// Placeholder until the POS daily statistics land: the statistics tick runs,
// says so in the log and writes nothing. The statistics module replaces this
// file with the real run.
#include "app/core/daily_stats.h"

#include "db/sysgen.h"

namespace bs {

bool posds_Run(Context& ctx) {
  sg_WriteLog(ctx, "[POSDailyStats] - Daily statistics are not available in this version");
  return false;
}

}  // namespace bs
