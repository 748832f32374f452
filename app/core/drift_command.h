// branch-server --compare [TABLE...] [--json] CO BRANCH and --repair: the
// drift check (app/core/drift.h) of the named tables, or of every compared
// table (app/core/drift_tables.h), between HQ and the branch the service row
// of the codes names. The comparison only reads, and runs beside a running
// server; the repair writes to the branch and refuses to run beside one (the
// branch's lock), writing a line per mended key to the service's log beside
// the settings file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/core/drift.h"
#include "app/core/vbis000.h"
#include "platform/clock.h"

namespace bs {

struct CompareRequest {
  bool json = false;
  bool repair = false;
  bool dry_run = false;  // with repair: print what it would do, change nothing
  DriftOptions options;  // chunk sizes (repair and dry_run are set from above)
};

// `words` are the command line's plain arguments: the tables, then the
// company and branch codes. Exit code: 0 when nothing differs (with the
// repair: when nothing is left differing), 1 when something does, 2 when a
// table could not be compared or mended, or the arguments do not fit
// (an unknown table, missing codes).
int RunCompare(const Clock& clock, CycleConfig config, const std::vector<std::string>& words,
               const CompareRequest& request, std::ostream& out, std::ostream& err);

// The report of the tables compared, as text or as one JSON object.
std::string DriftText(const std::vector<TableDrift>& tables, const CompareRequest& request);
std::string DriftJson(const std::string& co, const std::string& branch, const std::vector<TableDrift>& tables,
                      const CompareRequest& request);

}  // namespace bs
