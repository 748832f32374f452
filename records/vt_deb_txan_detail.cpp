/*
 * Builds two DebTxanDetail rows for one allocation. After eight checks and the stamp defaults, it
 * writes the record as given and then a mirror copy in which the source and target documents trade
 * places and DrCr flips. Both statements go to ReturnSQL() together.
 */
#include "records/vt_deb_txan_detail.h"

#include "db/context.h"
#include "db/text.h"

namespace bs {
namespace {

constexpr ColumnDef kColumns[] = {
    {"CO", ColKind::kText},          {"Branch", ColKind::kText},        {"Account", ColKind::kText},
    {"SourceBranch", ColKind::kText}, {"TranDate", ColKind::kText},     {"SourceTxTp", ColKind::kText},
    {"SourceDocNo", ColKind::kText},  {"TxTp", ColKind::kText},         {"DocNo", ColKind::kText},
    {"Reference", ColKind::kText},    {"Details", ColKind::kText},      {"Amount", ColKind::kDouble},
    {"VATAmount", ColKind::kDouble},  {"Discount", ColKind::kDouble},   {"DiscVATAmount", ColKind::kDouble},
    {"DrCr", ColKind::kText},         {"Status", ColKind::kText},       {"GLTrace", ColKind::kInt},
    {"DocDate", ColKind::kText},      {"DTODate", ColKind::kText},      {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},      {"DTOMacID", ColKind::kText},
};

constexpr RecordTest kTests[] = {
    {"1", "Company Code is Blank", BlankText, "CO"},
    {"2", "Branch Code is Blank", BlankText, "Branch"},
    {"3", "Debtor Account Code is Blank", BlankText, "Account"},
    {"4", "Source Document Number is Blank", BlankText, "SourceDocNo"},
    {"5", "Source Txan Type is Blank", BlankText, "SourceTxTp"},
    {"6", "Document Number is Blank", BlankText, "DocNo"},
    {"7", "Transaction Type is Blank", BlankText, "TxTp"},
    {"8", "Allocation Amount is Zero", ZeroNumber, "Amount"},
};

}  // namespace

const ColumnTable& TDebTxanDetail::Table() {
  static const ColumnTable table("DebTxanDetail", kColumns);
  return table;
}

TDebTxanDetail::TDebTxanDetail() : RecordBuilder(Table()) {}

std::string TDebTxanDetail::GenerateSQL(Context& ctx) {
  zErrorCode = "0";
  zErrorMessage.clear();
  const bool ok = RunTests(kTests, TestRule::kLastFailureReported);
  // Stamps are filled before the early return, so they are set even when a check fails; here the
  // machine id default is eight zeros, not ten.
  DefaultAccountStamps(ctx, "SYSTEM", "00000000");
  if (!ok) return Result();
  // The values are read before either statement is built, so the mirror's overrides come from the
  // record itself. E.g. source INV/100, target PAY/7 and DrCr C give a mirror with source PAY/7,
  // target INV/100 and DrCr D.
  const std::string source_txtp = FieldText("SourceTxTp"), source_doc = FieldText("SourceDocNo");
  const std::string txtp = FieldText("TxTp"), doc = FieldText("DocNo");
  const std::string mirror_drcr = FieldText("DrCr") == "C" ? "D" : "C";
  std::string first, mirror;
  // If the first statement fails, the mirror is not attempted, and ReturnSQL() receives neither.
  if (!InsertSQL(&first, ");") ||
      !InsertSQL(&mirror, ");",
                 {{"SourceTxTp", txtp}, {"SourceDocNo", doc}, {"TxTp", source_txtp}, {"DocNo", source_doc},
                  {"DrCr", mirror_drcr}})) {
    return Result();
  }
  zReturnSQL = first + "\r\n" + mirror + "\r\n";
  return "0";
}

}  // namespace bs
