/*
 * Runs SQL through one transaction on a borrowed connection, opened on demand by upd_BatchSql;
 * upd_CompleteTransaction commits it and upd_CancelTransaction discards it. last_sql_ holds the
 * newest statement until a failure or the end of the transaction writes it to SQL.TXT.
 */
#include "triggers/upd_class.h"

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {

bool TUpdater::EnsureTransaction() {
  if (tx_) return true;
  if (upd_db == nullptr) {
    last_error_ = "Connection is not open";
    return false;
  }
  // A failed begin resets tx_ to empty, so the next call tries again instead of running on a
  // transaction that never opened.
  tx_.emplace(*upd_db);
  if (tx_->status().ok()) return true;
  last_error_ = tx_->status().message();
  tx_.reset();
  return false;
}

bool TUpdater::upd_StartTransaction() { return EnsureTransaction(); }

bool TUpdater::upd_BatchSql(const std::string& xSQL) {
  // Recorded before the transaction check, so even a statement that never ran reaches SQL.TXT.
  last_sql_ = xSQL;
  if (!EnsureTransaction()) {
    KeepLastStatement();
    return false;
  }
  const Status s = tx_->Execute(xSQL);
  if (!s.ok()) {
    last_error_ = s.message();
    KeepLastStatement();
  }
  return s.ok();
}

void TUpdater::KeepLastStatement() {
  if (last_sql_.empty()) return;
  sg_WriteWorkFile(ctx_, "SQL.TXT", last_sql_);
  last_sql_.clear();
}

bool TUpdater::upd_ExecuteSQL(const std::string& xSQL) {
  if (!upd_BatchSql(xSQL)) {
    upd_CancelTransaction();
    return false;
  }
  return upd_CompleteTransaction();
}

void TUpdater::upd_CancelTransaction() {
  KeepLastStatement();
  tx_.reset();
}

bool TUpdater::upd_CompleteTransaction() {
  KeepLastStatement();
  Status s;
  if (tx_) s = tx_->Commit();
  if (!s.ok()) last_error_ = s.message();
  tx_.reset();
  return s.ok();
}

bool TUpdater::upd_Trigger(const std::string& xStatus, const std::string& xMsg, const std::string& xRecId) {
  return upd_ExecuteSQL("UPDATE XFERTRIG SET STATUS = " + QuotedStr(xStatus) + "," + "RETNMSG = " + QuotedStr(xMsg) +
                        "," + "PROCESSEDDATE = " + QuotedStr(sg_ServerDate(ctx_)) + "," +
                        "PROCESSEDTIME = " + QuotedStr(sg_LocalTime(ctx_)) + " WHERE RECID = " + QuotedStr(xRecId));
}

}  // namespace bs
