#include "triggers/upd_class.h"

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {

bool TUpdater::EnsureTransaction() {
  if (upd_db == nullptr || *upd_db == nullptr || !(*upd_db)->IsOpen()) return false;
  if (!(*upd_db)->InTransaction()) return (*upd_db)->Begin().ok();
  return true;
}

bool TUpdater::upd_StartTransaction() { return EnsureTransaction(); }

bool TUpdater::upd_BatchSql(const std::string& xSQL) {
  if (!EnsureTransaction()) return false;
  WritePrivateFile(ctx_.WorkFolder + "SQL.TXT", xSQL);
  return (*upd_db)->Execute(xSQL).ok();
}

bool TUpdater::upd_ExecuteSQL(const std::string& xSQL) {
  if (!upd_BatchSql(xSQL)) {
    upd_CancelTransaction();
    return false;
  }
  return (*upd_db)->Commit().ok();
}

void TUpdater::upd_CancelTransaction() {
  if (upd_db != nullptr && *upd_db != nullptr) (*upd_db)->Rollback();
}

void TUpdater::upd_CompleteTransaction() {
  if (upd_db != nullptr && *upd_db != nullptr) (*upd_db)->Commit();
}

bool TUpdater::upd_Trigger(const std::string& xStatus, const std::string& xMsg, const std::string& xRecId) {
  return upd_ExecuteSQL("UPDATE XFERTRIG SET STATUS = " + QuotedStr(xStatus) + "," + "RETNMSG = " + QuotedStr(xMsg) +
                        "," + "PROCESSEDDATE = " + QuotedStr(sg_ServerDate(ctx_)) + "," +
                        "PROCESSEDTIME = " + QuotedStr(sg_LocalTime(ctx_)) + " WHERE RECID = " + QuotedStr(xRecId));
}

}  // namespace bs
