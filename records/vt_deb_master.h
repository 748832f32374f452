// The debtor master record (table DEBMaster): one customer account of a
// company and debtor branch, keyed by CO, Branch and Account, as an INSERT.
#pragma once

#include <string>

#include "records/record_builder.h"

namespace bs {

struct Context;

// 143 fields, one per column, each with a property of the column's name
// (except CostPlusCode for COstPlusCode and BEESAccountId for
// BeesAccountID). Prepare empties the texts, zeroes the numbers and sets
// BEESInd to "N". Texts are cut to their column widths in the statement.
class TDebMaster : public RecordBuilder {
 public:
  TDebMaster();

  // "0" with the INSERT in ReturnSQL(), or code + " - " + message with the
  // last failing check reported: 1 Company Code is Blank, 2 Branch Code is
  // Blank, 3 Debtor Account Code is Blank, 4 Debtors Name is Blank. Blank
  // stamps are defaulted either way: local date and time, "SYSTEM" and
  // "SYSTEM". On failure ReturnSQL() keeps the last successful statement.
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();
};

}  // namespace bs
