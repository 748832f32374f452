// Runs statements one at a time inside one transaction on a given
// connection; the goods-received copier uses it to copy a voucher whole.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "db/context.h"
#include "db/transaction.h"

namespace bs {

class TUpdater {
 public:
  explicit TUpdater(Context& ctx, std::unique_ptr<Connection>* myDB) : ctx_(ctx), upd_db(myDB) {}
  // The connection belongs to the data module and stays usable; a
  // transaction still open is rolled back.
  ~TUpdater() { KeepLastStatement(); }
  TUpdater(const TUpdater&) = delete;
  TUpdater& operator=(const TUpdater&) = delete;

  bool upd_StartTransaction();
  // Runs xSQL in the open transaction (starting one if none). False on
  // error; nothing is rolled back. SQL.TXT keeps the last statement for
  // support: written when a statement fails and when the transaction ends,
  // not once per statement.
  bool upd_BatchSql(const std::string& xSQL);
  // As upd_BatchSql, then commits; an error rolls back.
  bool upd_ExecuteSQL(const std::string& xSQL);
  void upd_CancelTransaction();
  // Commits; false when the commit fails (the work is then rolled back).
  bool upd_CompleteTransaction();
  // The database's message of the last statement or commit that failed.
  const std::string& upd_LastError() const { return last_error_; }
  bool upd_Trigger(const std::string& xStatus, const std::string& xMsg, const std::string& xRecId);

 private:
  bool EnsureTransaction();
  // Saves the last statement to SQL.TXT (once).
  void KeepLastStatement();
  Context& ctx_;
  std::unique_ptr<Connection>* upd_db;
  std::optional<Transaction> tx_;  // the open transaction, if any
  std::string last_error_;
  std::string last_sql_;  // the last statement not yet in SQL.TXT
};

}  // namespace bs
