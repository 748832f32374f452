// The trigger poller and dispatcher: once per tick, the 200 oldest pending
// SVRTrig rows of this company and branch are read from HQ and each is run
// through the rule table, its outcome written back onto the HQ row.
#pragma once

#include <string>

#include "db/context.h"
#include "db/status.h"
#include "triggers/rule.h"

namespace bs {

// The most rows one poll reads.
inline constexpr size_t kPollRows = 200;

// Polls and dispatches each row through `rules` (the branch server's own
// table is RuleTable() of handlers/registry.h). Everything is logged. A lost connection (or another
// error the dispatch cannot recover from) ends the poll: it is logged, added
// to the error list, and returned, so the tick can end.
Status sc_ReadTriggers(Context& ctx, const std::vector<Rule>& rules);
// Reads the branch's SYSBrShare row into ctx.share.
bool sc_GetSharedBranches(Context& ctx);
// Dispatches the rows the poller read (ctx.data.rQryTrig) through `rules`.
Status sc_ProcessTriggers(Context& ctx, const std::vector<Rule>& rules);
// Writes status and message (first 200 characters) onto HQ row `recid`.
bool sc_UpdateTrigger(Context& ctx, const std::string& status, const std::string& message, int64_t recid);

}  // namespace bs
