#include "triggers/trigger_status.h"

#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"

namespace bs {

StatusWrite MakeStatusWrite(Context& ctx, const std::string& status, const std::string& message) {
  return {status, Left(WithoutNul(Left(message, 200)), 200), sg_ServerDate(ctx), sg_LocalTime(ctx)};
}

Status WriteTriggerStatus(Context& ctx, const StatusWrite& w, int64_t recid) {
  const std::string sql = "UPDATE SvrTrig SET  Status = " + QuotedStr(w.Status) + "," +
                          " ReturnMsg = " + QuotedStr(w.ReturnMsg) + "," +
                          " ProcessDate = " + QuotedStr(w.ProcessDate) + "," +
                          " ProcessTime = " + QuotedStr(w.ProcessTime) + "," +
                          " ProcessUser = " + QuotedStr("SYSTEM") + "," +
                          " ProcessMacID = " + QuotedStr(ctx.MacAddress) + " WHERE RecID = " + QuotedStr(std::to_string(recid));
  Transaction tx(ctx.data.RemoteDB);
  Status s = tx.status();
  if (s.ok()) s = tx.Execute(sql);
  if (s.ok()) s = tx.Commit();
  if (!s.ok()) sg_WriteLog(ctx, "SQL Error Writing to REMOTE SVRTRIG TABLE" + s.message());
  return s;
}

}  // namespace bs
