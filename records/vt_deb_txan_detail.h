// The debtor allocation record (table DebTxanDetail): one allocation
// between a source and a target document of an account, written as a pair
// of INSERTs, the second mirroring the first.
#pragma once

#include <string>

#include "records/record_builder.h"

namespace bs {

struct Context;

// Properties: CO, Branch, Account, SourceBranch, TranDate, SourceTxTp,
// SourceDocNo, TxTp, DocNo, Reference, Details, DrCr, Status, DocDate and
// the stamps (texts), Amount, VATAmount, Discount, DiscVATAmount (doubles),
// GLTrace (integer).
class TDebTxanDetail : public RecordBuilder {
 public:
  TDebTxanDetail();

  // "0" with the two statements in ReturnSQL() (each ending ";" and a line
  // break), or code + " - " + message with the last failing check reported:
  // 1 CO, 2 Branch, 3 Account, 4 SourceDocNo, 5 SourceTxTp, 6 DocNo, 7 TxTp
  // blank; 8 Amount exactly 0. The mirror swaps the source and target
  // documents and writes DrCr "D" for "C" and "C" for anything else. Blank
  // stamps become the local date and time, "SYSTEM" and "00000000".
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();
};

}  // namespace bs
