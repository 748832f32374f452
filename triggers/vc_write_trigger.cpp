/*
 * Builds one UPDATE of an SvrTrig row and runs it in its own short transaction, writing any
 * failure to the log.
 */
#include "triggers/vc_write_trigger.h"

#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"

namespace bs {

std::string TWriteTrigger::TrigWriteSQL(Context& ctx) const {
  if (trg_recid.empty() || trg_mess.empty()) return "";
  return "UPDATE SvrTrig  SET Status = " + QuotedStr(trg_status) + "," + " ReturnMsg = " +
         QuotedStr(Left(trg_mess, 200)) + "," + " ProcessDate = " + QuotedStr(sg_GetServerDate(ctx)) + "," +
         " ProcessTime = " + QuotedStr(sg_GetServerTime(ctx)) + " WHERE RecID = " + QuotedStr(trg_recid);
}

bool TWriteTrigger::TrigWrite(Context& ctx) {
  const std::string sql = TrigWriteSQL(ctx);
  if (sql.empty() || trg_db == nullptr) return false;
  Transaction tx(*trg_db);
  Status s = tx.status();
  // Each step runs only if the one before succeeded, so s carries the first failure from begin,
  // execute or commit into the log.
  if (s.ok()) s = tx.Execute(sql);
  if (s.ok()) s = tx.Commit();
  if (!s.ok()) {
    sg_WriteLog(ctx, "Error Updating Table : SvrTrig\r" + s.message());
    return false;
  }
  return true;
}

}  // namespace bs
