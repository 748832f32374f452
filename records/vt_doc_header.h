// The document header record: one header row of a sales or payment
// document, into the header table of its family (DocTable "DOC": DOCHeader,
// "ORD": ORDHeader, "TMP": TempHeader). A document is keyed by CO, Branch,
// TxTp, TillNo and DocNo.
#pragma once

#include <memory>
#include <string>

#include "db/connection.h"
#include "db/query.h"
#include "records/record_builder.h"

namespace bs {

struct Context;

// Properties: DocTable (default "DOC"), CheckDuplicate (default "Y"), and
// one per column (133; CashUpNumber, CashUpDate and CashUpTime for the
// columns CashUpnumber, CashUpdate and CashUptime). Prepare sets Status
// "0", Version "0.0.0.0" and InUse "N". DocOrigin is cut to 10 characters;
// other texts are written whole. Stamps are written as the caller set them.
class TDocHeader : public RecordBuilder {
 public:
  // `db` is the slot of the branch connection, read by the duplicate check.
  explicit TDocHeader(std::unique_ptr<Connection>* db);

  // "0" with the INSERT in ReturnSQL(), or code + " - " + message of the
  // first failing check: 1 CO, 2 Branch, 3 DocTable blank; 4 DocTable not
  // "DOC", "ORD" or "TMP" (exactly: a code in other letters matches no
  // table); 98 a DOCHeader row with the same CO, SourceBranch, TxTp and
  // DocNo exists (checked only for CheckDuplicate "Y" and DocTable "DOC");
  // 99 that check cannot read the table.
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();

 private:
  Query query_;
};

}  // namespace bs
