// branch-server --check [--max-age W[,C]] [--max-failures W[,C]] [--since
// HOURS] CO BRANCH: the branch's health for a monitoring system, as one line
// in the monitoring plugin convention (the verdict, the figures, and after
// "|" the same figures with their thresholds for graphs), read at HQ like
// --status: pending rows, the oldest one's age, the rows that failed within
// the window, and the last tick the server reported in its heartbeat. The
// exit code is the verdict: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (start-up
// or HQ failed, so nothing can be told).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/core/health.h"
#include "app/core/vbis000.h"
#include "platform/clock.h"

namespace bs {

int RunCheck(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes,
             const HealthThresholds& thresholds, std::ostream& out, std::ostream& err);

}  // namespace bs
