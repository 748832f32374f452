// branch-server --check-config [--settings FILE] CO BRANCH: reads the
// settings file and says what is wrong with it (keys the program does not
// know, with the nearest known key; values it cannot use; a password in a
// file other users may read), then opens the common database, reads the
// service row of the codes and the registry rows behind it, and opens each
// database the row names, saying for each that it works or the driver's
// reason. Nothing is written: no error list, no LOGS, no SQLError.TXT.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/core/vbis000.h"
#include "platform/clock.h"

namespace bs {

// Prints the report to `out`, one line per check or finding. Returns 0 when
// all is well, 1 when anything is wrong, 2 (the usage on `err`) when the
// codes are missing.
int RunConfigCheck(const Clock& clock, const CycleConfig& config, const std::vector<std::string>& codes,
                   std::ostream& out, std::ostream& err);

}  // namespace bs
