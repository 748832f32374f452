// branch-server --status CO BRANCH [--json]: starts up as the server does
// (settings file, common database, service row), reads the backlog of the
// branch's trigger queue from HQ and the branch (app/core/backlog.h) and
// prints it; nothing is processed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/core/vbis000.h"
#include "platform/clock.h"

namespace bs {

// Prints the backlog to `out` (as one JSON object with `json`). Returns 0, or
// 1 with the reason on `err` when start-up or the HQ read fails.
int RunStatus(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes, bool json,
              std::ostream& out, std::ostream& err);

}  // namespace bs
