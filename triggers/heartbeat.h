// The server's heartbeat at HQ: after each main tick one row of SVRHeartbeat
// per branch (its company and branch, the tick's end on this machine's
// clock, the machine, the program's version, the rows still pending and the
// tick's last error), so whoever watches the fleet tells a server that
// stopped from one with nothing to do. Where the tick's poll sends statuses,
// the heartbeat goes in their transaction; otherwise it is written alone.
// HQ without the table: said once in the log, and the server runs as before.
#pragma once

#include <cstdint>
#include <string>

#include "db/context.h"
#include "db/status.h"

namespace bs {

inline constexpr int64_t kQuietHeartbeatMs = 60 * 1000;

// The upsert of this branch's heartbeat row now, with `last_error` (cut to
// the column's 1000 characters). The pending count is taken by HQ itself
// when the statement runs, after the statuses sent with it.
std::string HeartbeatSQL(Context& ctx, const std::string& last_error);

// The heartbeat to send with the poll's last statuses: its statement when
// HQ is known to have the table, empty otherwise (a table that may be
// missing must not fail the statuses). HeartbeatWentWithStatuses then says
// whether it went; when it did not (HQ refused the statuses sent together,
// or failed), WriteHeartbeat tries it alone.
std::string HeartbeatWithStatuses(Context& ctx);
void HeartbeatWentWithStatuses(Context& ctx, bool went);

// Writes the heartbeat in a transaction of its own on the open HQ
// connection, unless it went with the statuses this tick, HQ lacks the
// table, or the last one went less than kQuietHeartbeatMs ago with the same
// error text (a quiet tick has nothing new to say). The first refusal that is not of the moment (no such table, no
// right to write it) is logged once and ends the heartbeat for the run; a
// failure of the moment waits for the next tick. Never fails the tick.
void WriteHeartbeat(Context& ctx);

// A new tick: nothing of its heartbeat sent, no error yet.
void StartHeartbeatTick(Context& ctx);

}  // namespace bs
