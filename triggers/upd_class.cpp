#include "triggers/upd_class.h"

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {

bool TUpdater::EnsureTransaction() {
  if (tx_) return true;
  if (upd_db == nullptr) return false;
  tx_.emplace(*upd_db);
  if (tx_->status().ok()) return true;
  tx_.reset();
  return false;
}

bool TUpdater::upd_StartTransaction() { return EnsureTransaction(); }

bool TUpdater::upd_BatchSql(const std::string& xSQL) {
  if (!EnsureTransaction()) return false;
  sg_WriteWorkFile(ctx_, "SQL.TXT", xSQL);
  return tx_->Execute(xSQL).ok();
}

bool TUpdater::upd_ExecuteSQL(const std::string& xSQL) {
  if (!upd_BatchSql(xSQL)) {
    upd_CancelTransaction();
    return false;
  }
  const bool ok = tx_->Commit().ok();
  tx_.reset();
  return ok;
}

void TUpdater::upd_CancelTransaction() { tx_.reset(); }

void TUpdater::upd_CompleteTransaction() {
  if (tx_) tx_->Commit();
  tx_.reset();
}

bool TUpdater::upd_Trigger(const std::string& xStatus, const std::string& xMsg, const std::string& xRecId) {
  return upd_ExecuteSQL("UPDATE XFERTRIG SET STATUS = " + QuotedStr(xStatus) + "," + "RETNMSG = " + QuotedStr(xMsg) +
                        "," + "PROCESSEDDATE = " + QuotedStr(sg_ServerDate(ctx_)) + "," +
                        "PROCESSEDTIME = " + QuotedStr(sg_LocalTime(ctx_)) + " WHERE RECID = " + QuotedStr(xRecId));
}

}  // namespace bs
