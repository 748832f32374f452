// A status writer for one HQ trigger row on a given connection; the GRV step
// uses it to record the copier's outcome at once.
#pragma once

#include <memory>
#include <string>

#include "db/context.h"

namespace bs {

class TWriteTrigger {
 public:
  TWriteTrigger(std::unique_ptr<Connection>* aDB, std::string RecID, std::string sMessage, std::string sStatus)
      : trg_db(aDB), trg_recid(std::move(RecID)), trg_status(std::move(sStatus)), trg_mess(std::move(sMessage)) {}

  // Writes Status, ReturnMsg (first 200 characters), ProcessDate and
  // ProcessTime (the branch database server's date and time). False when the
  // record number or message is empty, or when the update failed (logged).
  bool TrigWrite(Context& ctx);
  // The statement TrigWrite runs; empty when the record number or message is
  // empty.
  std::string TrigWriteSQL(Context& ctx) const;

 private:
  std::unique_ptr<Connection>* trg_db;
  std::string trg_recid, trg_status, trg_mess;
};

}  // namespace bs
