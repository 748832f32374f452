// The document line record: one line of a sales document, into the line
// table of its family (DocTable "DOC": DOCDetails, "ORD": ORDDetails,
// "TMP": TempDetails, "PRK": POSParkDetails, "PLB": POSLBDetail).
#pragma once

#include <string>

#include "records/record_builder.h"

namespace bs {

struct Context;

// Properties: DocTable (default "DOC") and one per column (135). Prepare
// sets DispatchItem "N". Texts with a width are cut to it; the others
// (LineNotes among them) are written whole.
class TDocDetails : public RecordBuilder {
 public:
  TDocDetails();

  // "0" with the INSERT in ReturnSQL(), or code + " - " + message of the
  // first failing check ("[vtDocDetails]-..."): 3 DocTable, 1 CO, 2 Branch,
  // 3 TxTp, 4 DocNo, 5 Account blank; then 4 for a DocTable that is none of
  // the five codes (exactly: a code in other letters matches no table).
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();
};

}  // namespace bs
