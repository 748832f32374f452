// The debtor ledger record (table DEBTxan): one transaction of an account,
// as an INSERT.
#pragma once

#include <string>

#include "records/record_builder.h"

namespace bs {

struct Context;

// 57 fields, one per column, with properties of the columns' names: texts,
// doubles and the integers TxNo, AP, Gltrace, GLAccNo, DealRangeDays and
// GLSubAccNo. Texts are written whole.
class TDebTxan : public RecordBuilder {
 public:
  TDebTxan();

  // "0" with the INSERT in ReturnSQL(), or code + " - " + message with the
  // last failing check reported: 1 CO, 2 Branch, 3 Account, 4 TranDate,
  // 6 TxTp, 8 DrCr blank; 5 AP 0; 7 Amount exactly 0 (a negative amount
  // passes). Either way a blank PostingDate takes TranDate and blank stamps
  // become the local date and time, "SYSTEM" and "0000000000".
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();
};

}  // namespace bs
