// branch-server --status CO BRANCH [--json]: starts up as the server does
// (settings file, common database, service row), reads the backlog of the
// branch's trigger queue from HQ and the branch (app/core/backlog.h) and
// prints it; nothing is processed.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/core/vbis000.h"
#include "platform/clock.h"

namespace bs {

// The start of a command that reads or changes a branch's queue at HQ
// beside a running server: starts up as the server does (settings file,
// common database, service row) without taking the branch's lock or running
// a tick, opens HQ (and the branch with `open_branch`, when it can be
// opened), runs `body`, and closes everything. Returns the body's status; a
// failed start-up or HQ connection is returned as a failure with start-up's
// log in `*log`.
//
// A command that writes to the branch takes the branch's lock instead
// (`lock_branch`): beside a running server start-up fails, and
// `*another_server` says so.
Status WithHqQueue(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes, bool open_branch,
                   std::string* log, const std::function<Status(Context&)>& body, bool lock_branch = false,
                   bool* another_server = nullptr);

// Prints the backlog to `out` (as one JSON object with `json`). Returns 0, or
// 1 with the reason on `err` when start-up or the HQ read fails.
int RunStatus(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes, bool json,
              std::ostream& out, std::ostream& err);

}  // namespace bs
