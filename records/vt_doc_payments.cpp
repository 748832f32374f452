/*
 * Builds the INSERT for one tender line of a document. kColumns gives the builder its properties.
 * Its first entry has no column name; it is DocTable, which picks the target table instead of
 * being written. GenerateSQL clears the error state, runs the seven checks of kTests and fills a
 * blank TranDate from the context clock. Only then does it look up DocTable with FindDocFamily and
 * pass that family's tender table to InsertIntoFamily. Table() builds one ColumnTable that every
 * instance shares.
 */
#include "records/vt_doc_payments.h"

#include "db/context.h"
#include "records/doc_families.h"

namespace bs {
namespace {

// The entries are in column order. The null name with default "DOC" makes DocTable a held
// property. LineNo, CardBudget and CCTxanID are the only integers; the other numbers are doubles.
constexpr ColumnDef kColumns[] = {
    {nullptr, ColKind::kText, "DOC", 0, "DocTable"},
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"TillNo", ColKind::kText},
    {"DocNo", ColKind::kText},
    {"PayCode", ColKind::kText},
    {"LineNo", ColKind::kInt},
    {"CheqNo", ColKind::kText},
    {"CheqDate", ColKind::kText},
    {"CheqAccNo", ColKind::kText},
    {"CheqName", ColKind::kText},
    {"CheqBank", ColKind::kText},
    {"CardNo", ColKind::kText},
    {"CardType", ColKind::kText},
    {"CardExpDate", ColKind::kText},
    {"CardCVC", ColKind::kText},
    {"CardName", ColKind::kText},
    {"CardBudget", ColKind::kInt},
    {"Phone", ColKind::kText},
    {"IDNo", ColKind::kText},
    {"Amount", ColKind::kDouble},
    {"AuthCode", ColKind::kText},
    {"BatchNo", ColKind::kText},
    {"Supervisor", ColKind::kText},
    {"Status", ColKind::kText},
    {"VoucherType", ColKind::kText},
    {"VoucherNo", ColKind::kText},
    {"VoucherBranch", ColKind::kText},
    {"VoucherExpDate", ColKind::kText},
    {"VouchDate", ColKind::kText},
    {"VouchName", ColKind::kText},
    {"VouchAmount", ColKind::kDouble},
    {"CashUpNumber", ColKind::kText},
    {"CashUpDate", ColKind::kText},
    {"CashUpTime", ColKind::kText},
    {"TranDate", ColKind::kText},
    {"Account", ColKind::kText},
    {"SourceBranch", ColKind::kText},
    {"CCTerminalID", ColKind::kText},
    {"CCSessionID", ColKind::kText},
    {"CCAcceptorID", ColKind::kText},
    {"CCAuthID", ColKind::kText},
    {"CCRRN", ColKind::kText},
    {"CCTxanID", ColKind::kInt},
    {"CCMerchantID", ColKind::kText},
    {"CCMerchantRef", ColKind::kText},
    {"CCUUID", ColKind::kText},
    {"CCPOSEntry", ColKind::kText},
    {"CCPinStatement", ColKind::kText},
    {"CCEMVAppLabel", ColKind::kText},
    {"CCEMVAID", ColKind::kText},
    {"CCEMVTVR", ColKind::kText},
    {"CCEMVTSI", ColKind::kText},
    {"CCEMVTC", ColKind::kText},
    {"ReconNo", ColKind::kText},
    {"CCYCode", ColKind::kText},
    {"CCYRate", ColKind::kDouble},
    {"CCYRateDate", ColKind::kText},
    {"CCYAmount", ColKind::kDouble},
    {"CCYChange", ColKind::kDouble},
    {"Signature", ColKind::kText},
    {"Response", ColKind::kText},
    {"BPNumber", ColKind::kText},
};

// All seven checks run under kLastFailureReported. So a line with a blank CO and a blank PayCode
// reports code 6, and a zero Amount after them would report 7 instead.
constexpr RecordTest kTests[] = {
    {"1", "Company Code is Blank", BlankText, "CO"},
    {"2", "Branch Code is Blank", BlankText, "Branch"},
    {"3", "Transaction Type is Blank", BlankText, "TxTp"},
    {"4", "Till Number is Blank", BlankText, "TillNo"},
    {"5", "Document Number is Blank", BlankText, "DocNo"},
    {"6", "Payment Code is Blank", BlankText, "PayCode"},
    {"7", "The Transaction Amount is Zero", ZeroNumber, "Amount"},
};

}  // namespace

// The function-local static is built on first use, with thread-safe initialisation. It is named
// DOCPayments whatever table DocTable later picks.
const ColumnTable& TDocPayments::Table() {
  static const ColumnTable table("DOCPayments", kColumns);
  return table;
}

TDocPayments::TDocPayments() : RecordBuilder(Table()) {}

std::string TDocPayments::GenerateSQL(Context& ctx) {
  zErrorCode = "0";
  zErrorMessage.clear();
  const bool ok = RunTests(kTests, TestRule::kLastFailureReported);
  // This comes before the check on ok, so even a rejected line leaves the builder holding today's
  // date in TranDate.
  DefaultIfEmpty("TranDate", ctx.clock.Now().DateText(), true);
  if (!ok) return Result();
  // A DocTable that FindDocFamily does not find gives a null table, and InsertIntoFamily then
  // reports the invalid-code message passed beside it.
  const DocFamily* family = FindDocFamily(Get("DocTable"));
  return InsertIntoFamily(family != nullptr ? family->tenders : nullptr, "Document Table Code is Invalid");
}

}  // namespace bs
