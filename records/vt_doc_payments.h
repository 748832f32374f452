// The document tender record: one tender line of a document, into the
// tender table of its family (DocTable "DOC": DOCPayments, "TMP":
// TempPayments).
#pragma once

#include <string>

#include "records/record_builder.h"

namespace bs {

struct Context;

// Properties: DocTable (default "DOC") and one per column (63: texts, the
// doubles, and the integers LineNo, CardBudget, CCTxanID). Texts are written
// whole.
class TDocPayments : public RecordBuilder {
 public:
  TDocPayments();

  // "0" with the INSERT in ReturnSQL(), or code + " - " + message with the
  // last failing check reported: 1 CO, 2 Branch, 3 TxTp, 4 TillNo, 5 DocNo,
  // 6 PayCode blank; 7 Amount exactly 0. Either way a blank TranDate becomes
  // the local date. Then 4 "Document Table Code is Invalid" for a DocTable
  // other than "DOC" or "TMP" (exactly).
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();
};

}  // namespace bs
