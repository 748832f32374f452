// The creditor master record (table CRDMaster): one supplier account of a
// company and creditor branch, keyed by CO, Branch and Account, as an INSERT.
#pragma once

#include <string>

#include "records/record_builder.h"

namespace bs {

struct Context;

// 132 fields, one per column, each with a property of the column's name.
// Prepare empties the texts and zeroes the numbers. Texts are cut to their
// column widths in the statement (Notepad is written whole).
class TCRDMaster : public RecordBuilder {
 public:
  TCRDMaster();

  // "0" with the INSERT in ReturnSQL(), or code + " - " + message with the
  // last failing check reported: 1 Company Code is Blank, 2 Branch Code is
  // Blank, 3 Debtor Account Code is Blank, 4 Debtors Name is Blank (the
  // messages are the ones the suite's other programs know). Blank stamps are
  // defaulted either way: local date and time, "SYSTEM" and "SYSTEM".
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();
};

}  // namespace bs
