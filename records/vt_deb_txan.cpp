/*
 * Defines the 57 columns of DEBTxan and builds one INSERT per record through the shared
 * GenerateInsert path. The eight checks run, the defaults are filled, and the statement is closed
 * with " )".
 */
#include "records/vt_deb_txan.h"

#include "db/context.h"

namespace bs {
namespace {

// No entry names a default or a width, so texts are written whole, and each property has the same
// name as its column.
constexpr ColumnDef kColumns[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"DebtorType", ColKind::kText},
    {"Account", ColKind::kText},
    {"SubAccount", ColKind::kText},
    {"SourceBranch", ColKind::kText},
    {"TxNo", ColKind::kInt},
    {"TranDate", ColKind::kText},
    {"AP", ColKind::kInt},
    {"DocType", ColKind::kText},
    {"DocNo", ColKind::kText},
    {"Reference", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"Details", ColKind::kText},
    {"Amount", ColKind::kDouble},
    {"DrCr", ColKind::kText},
    {"VATAmount", ColKind::kDouble},
    {"VATRate", ColKind::kDouble},
    {"VATCode", ColKind::kText},
    {"Balance", ColKind::kDouble},
    {"DCurr", ColKind::kDouble},
    {"D030", ColKind::kDouble},
    {"D060", ColKind::kDouble},
    {"D090", ColKind::kDouble},
    {"D120", ColKind::kDouble},
    {"D150", ColKind::kDouble},
    {"D180", ColKind::kDouble},
    {"DOver", ColKind::kDouble},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"BaseDocType", ColKind::kText},
    {"BaseDocNo", ColKind::kText},
    {"BaseDocDate", ColKind::kText},
    {"Discount", ColKind::kDouble},
    {"DiscVATRate", ColKind::kDouble},
    {"DiscVATAmount", ColKind::kDouble},
    {"TermCode", ColKind::kText},
    {"PaymentDue", ColKind::kText},
    {"PaymentMethod", ColKind::kText},
    {"PaymentRef", ColKind::kText},
    {"PaidAmount", ColKind::kDouble},
    {"PaymentStatus", ColKind::kText},
    {"Previouspost", ColKind::kText},
    {"Gltrace", ColKind::kInt},
    {"TargetdocType", ColKind::kText},
    {"TargetDocNo", ColKind::kText},
    {"PaymentDate", ColKind::kText},
    {"Notepad", ColKind::kText},
    {"PaymentBank", ColKind::kText},
    {"GLAccNo", ColKind::kInt},
    {"PostingDate", ColKind::kText},
    {"ProductionDate", ColKind::kText},
    {"ReasonCode", ColKind::kText},
    {"DealRangeDays", ColKind::kInt},
    {"GLSubAccNo", ColKind::kInt},
};

// AP is an integer, so a period that was not given arrives as 0, which the check message calls
// blank.
bool ZeroInt(const RecordBuilder& r, const char* property) { return r.GetInt(property) == 0; }

// Every check runs and the highest-numbered failure is the one reported; e.g. a record missing
// both TranDate and DrCr reports code 8.
constexpr RecordTest kTests[] = {
    {"1", "Company Code is Blank", BlankText, "CO"},
    {"2", "Branch Code is Blank", BlankText, "Branch"},
    {"3", "Debtor Account Code is Blank", BlankText, "Account"},
    {"4", "Transaction Date is Blank", BlankText, "TranDate"},
    {"5", "Accounting Period is Blank", ZeroInt, "AP"},
    {"6", "Transaction Type is Blank", BlankText, "TxTp"},
    {"7", "The Transaction Amount is Zero", ZeroNumber, "Amount"},
    {"8", "Debit/Credit Indicator is Blank", BlankText, "DrCr"},
};

}  // namespace

const ColumnTable& TDebTxan::Table() {
  static const ColumnTable table("DEBTxan", kColumns);
  return table;
}

TDebTxan::TDebTxan() : RecordBuilder(Table()) {}

std::string TDebTxan::GenerateSQL(Context& ctx) {
  // The lambda fills defaults whether or not the checks passed. A blank PostingDate takes the
  // transaction date, and the machine id stamp defaults to ten zeros.
  return GenerateInsert(kTests, [&] {
    DefaultIfEmpty("PostingDate", FieldText("TranDate"), true);
    DefaultAccountStamps(ctx, "SYSTEM", "0000000000");
  }, " )");
}

}  // namespace bs
