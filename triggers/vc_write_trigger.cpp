#include "triggers/vc_write_trigger.h"

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {

bool TWriteTrigger::TrigWrite(Context& ctx) {
  if (trg_recid.empty() || trg_mess.empty()) return false;
  const std::string sql = "UPDATE SvrTrig  SET Status = " + QuotedStr(trg_status) + "," +
                          " ReturnMsg = " + QuotedStr(Left(trg_mess, 200)) + "," +
                          " ProcessDate = " + QuotedStr(sg_GetServerDate(ctx)) + "," +
                          " ProcessTime = " + QuotedStr(sg_GetServerTime(ctx)) + " WHERE RecID = " + QuotedStr(trg_recid);
  Status s = (trg_db == nullptr || *trg_db == nullptr) ? Status::Error("Connection is not open") : (*trg_db)->Execute(sql);
  if (!s.ok()) {
    sg_WriteLog(ctx, "Error Updating Table : SvrTrig\r" + s.message());
    return false;
  }
  return true;
}

}  // namespace bs
