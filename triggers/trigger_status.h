// The status update of an HQ SVRTrig row: Status, ReturnMsg (first 200
// characters), ProcessDate, ProcessTime, ProcessUser "SYSTEM" and
// ProcessMacID, in one HQ transaction.
#pragma once

#include <cstdint>
#include <string>

#include "db/context.h"
#include "db/status.h"

namespace bs {

// What this branch writes onto an HQ row with its status.
struct StatusWrite {
  std::string Status, ReturnMsg, ProcessDate, ProcessTime;
};

// The write of `status` and `message` now: the message cut to 200
// characters (a NUL, which no statement can carry, shown as "\x00"), the
// server date and the local time.
StatusWrite MakeStatusWrite(Context& ctx, const std::string& status, const std::string& message);

// Writes `write` onto HQ row `recid` (ProcessUser "SYSTEM", ProcessMacID
// this machine's MAC address). A failure is logged and returned.
Status WriteTriggerStatus(Context& ctx, const StatusWrite& write, int64_t recid);

}  // namespace bs
