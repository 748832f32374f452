// The server trigger record: one INSERT into SvrTrig for one branch, or one
// per trading branch of the company (fan-out mode).
#pragma once

#include <memory>
#include <string>

#include "db/connection.h"
#include "db/query.h"
#include "records/record_builder.h"

namespace bs {

struct Context;

// Properties: AllBranches, ExcludeBranch (held, not written), CO, Branch,
// Priority (integer, held, not written), TxTp, StockCode, LinkCode,
// Description1, PriceCode, Account, SubAccount, DocNo, TillNo, Text1..Text3,
// CreateDate, CreateTime, CreateUser, CreateMacID, ProcessDate, ProcessTime,
// ProcessUser, ProcessMacID, ReturnMsg, RetryCnt (integer), APIRequest,
// APIResponse. The Status of a new trigger is always "0"; it has no property.
class TSvrTrig : public RecordBuilder {
 public:
  // `db` is the slot of the connection on which fan-out mode reads SYSBranch;
  // the builder makes its own query on it and never owns the connection.
  explicit TSvrTrig(std::unique_ptr<Connection>* db);

  // "0" with the statement(s) in ReturnSQL(), or code + " - " + message:
  // 1/2/3 for a blank CO/Branch/TxTp (the last failing test is reported),
  // 9 when SYSBranch cannot be read in fan-out mode. AllBranches "N" (the
  // default) gives the single insert for Branch, without " ;", and clears
  // ExcludeBranch. Any other AllBranches fans out: one insert per trading,
  // non-HQ branch of CO in branch order, skipping ExcludeBranch, each
  // followed by " ;".
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();

 private:
  Query qry_branch_;
};

}  // namespace bs
