/*
 * Builds this branch's heartbeat upsert and decides when and how it reaches HQ, keeping its state
 * in the Context fields heartbeat, HeartbeatSent, HeartbeatWrittenMs, HeartbeatError and
 * TickError. A tick calls StartHeartbeatTick first. If the poll has statuses to send,
 * HeartbeatWithStatuses hands over the statement and marks it sent, and HeartbeatWentWithStatuses
 * confirms or clears that mark. WriteHeartbeat comes last and writes it alone when nothing went.
 */
#include "triggers/heartbeat.h"

#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"

namespace bs {

// One branch filter is reused by the existence check, the update's WHERE and the pending count, so
// all three name the same row; each value is cut to its column width before quoting.
std::string HeartbeatSQL(Context& ctx, const std::string& last_error) {
  const std::string branch = "[CO] = " + QuotedStr(ctx.DefCO()) + " AND [Branch] = " + QuotedStr(ctx.DefBranch());
  const LocalDateTime now = ctx.clock.Now();
  const std::string tick = QuotedStr(now.DateText() + " " + now.TimeText());
  const std::string host = QuotedStr(Left(ctx.ComputerName, 50));
  const std::string version = QuotedStr(Left(ctx.ProgramVersion, 20));
  const std::string error = QuotedStr(Left(PrintableText(last_error), 1000));
  const std::string pending = "SELECT COUNT(*) FROM SVRTrig WITH (NOLOCK) WHERE " + branch + " AND [Status] = '0'";
  return "IF EXISTS ( SELECT [CO] FROM SVRHeartbeat WHERE " + branch + " ) UPDATE SVRHeartbeat SET [LastTick] = " +
         tick + ", [Host] = " + host + ", [Version] = " + version + ", [Pending] = ( " + pending +
         " ), [LastError] = " + error + " WHERE " + branch +
         " ELSE INSERT INTO SVRHeartbeat ( [CO], [Branch], [LastTick], [Host], [Version], [Pending], [LastError] ) "
         "VALUES ( " + QuotedStr(ctx.DefCO()) + ", " + QuotedStr(ctx.DefBranch()) + ", " + tick + ", " + host + ", " +
         version + ", ( " + pending + " ), " + error + " )";
}

std::string HeartbeatWithStatuses(Context& ctx) {
  // The state is still kUnknown until a heartbeat has been written alone, so the first heartbeat
  // of a run never rides with the statuses; WriteHeartbeat's success is what sets kPresent.
  if (ctx.heartbeat != HeartbeatState::kPresent || ctx.HeartbeatSent) return {};
  ctx.HeartbeatSent = true;
  return HeartbeatSQL(ctx, ctx.TickError);
}

void HeartbeatWentWithStatuses(Context& ctx, bool went) {
  // This is a no-op when nothing was handed out; a false `went` clears the mark so WriteHeartbeat
  // retries alone this tick.
  if (!ctx.HeartbeatSent) return;
  ctx.HeartbeatSent = went;
  if (!went) return;
  // The time and error are recorded for WriteHeartbeat's quiet-tick check, as if it had been
  // written alone.
  ctx.HeartbeatWrittenMs = ctx.clock.TickMs();
  ctx.HeartbeatError = ctx.TickError;
}

void StartHeartbeatTick(Context& ctx) {
  ctx.HeartbeatSent = false;
  ctx.TickError.clear();
}

void WriteHeartbeat(Context& ctx) {
  if (ctx.heartbeat == HeartbeatState::kAbsent || ctx.HeartbeatSent) return;
  if (ctx.data.RemoteDB == nullptr || !ctx.data.RemoteDB->IsOpen()) return;
  // Alone it costs HQ a transaction: on quiet ticks (nothing new to say)
  // at most one a minute per branch.
  const int64_t now_ms = ctx.clock.TickMs();
  // HeartbeatWrittenMs of 0 means none has been written yet, so the first always goes. Written at
  // 10,000 ms with an empty error, a tick at 50,000 ms with no error is skipped (40,000 < 60,000);
  // at 70,000 ms, or with a new error text, it is written.
  if (ctx.HeartbeatWrittenMs != 0 && now_ms - ctx.HeartbeatWrittenMs < kQuietHeartbeatMs &&
      ctx.TickError == ctx.HeartbeatError) {
    return;
  }
  Transaction tx(ctx.data.RemoteDB);
  Status s = tx.status();
  if (s.ok()) s = tx.Execute(HeartbeatSQL(ctx, ctx.TickError));
  if (s.ok()) s = tx.Commit();
  if (s.ok()) {
    ctx.heartbeat = HeartbeatState::kPresent;
    ctx.HeartbeatSent = true;
    ctx.HeartbeatWrittenMs = now_ms;
    ctx.HeartbeatError = ctx.TickError;
    return;
  }
  // A failure of the moment leaves the state as it was; any other failure sets kAbsent, which
  // makes every later call return at the first check, so the log line below is written once per
  // run.
  if (s.transient()) return;
  ctx.heartbeat = HeartbeatState::kAbsent;
  sg_WriteLog(ctx, "The heartbeat cannot be written to SVRHeartbeat at HQ (" + Left(s.message(), 200) +
                       "): the server runs without it until it starts again (schema/heartbeat.sql creates the table)");
}

}  // namespace bs
