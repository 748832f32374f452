// The debtor balance record (table DEBBalance): the aged balance of one
// account for one accounting period, keyed by CO, Branch, Account and AP.
// A new key is written as an INSERT; an existing row gets an UPDATE that
// adds the amounts to it.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "db/connection.h"
#include "db/query.h"
#include "records/record_builder.h"

namespace bs {

struct Context;

// Properties: CO, Branch, DebtorType, Account (texts), AP (integer), the
// amounts DCurr, D030, D060, D090, D120, D150, D180, DOver, PDC, the stamps,
// and BCurr ... BOver (held, not written).
class TDebBalance : public RecordBuilder {
 public:
  // `db` is the slot of the branch connection; the builder reads the
  // existing row through its own query and never owns the connection.
  explicit TDebBalance(std::unique_ptr<Connection>* db);

  // "0" with the statement (and a line break) in ReturnSQL(), or code + " -
  // " + message with the last failing check reported: 1 CO, 2 Branch,
  // 3 Account blank, 4 AP 0 (all "[vtDebBalance]-..."); then a blank
  // DebtorType becomes "D" and blank stamps the local date and time,
  // "SYSTEM" and "0000000000". "99" when the existing row cannot be read.
  //
  // The row is looked up among the committed rows; a key this builder has
  // already written an INSERT for since the last Forget() (a statement
  // still waiting in the batch) gets an UPDATE by its key instead of a
  // second INSERT. Use one builder per batch.
  std::string GenerateSQL(Context& ctx);
  // The batch the builder's statements went to has run (or been dropped).
  void Forget() { inserted_.clear(); }

  static const ColumnTable& Table();

 private:
  Query query_;
  std::set<std::string> inserted_;  // keys inserted by statements not yet run
};

}  // namespace bs
