/*
 * Defines the column lists for six tables: vouchers, cheques, DEBDispInv, a branch dispatch header
 * with its detail lines, and stock transactions. Each list is an ordered array of name and kind,
 * wrapped once in a ColumnTable under the table's name. The arrays are internal to this file, and
 * the accessors below return the same object on every call. Kinds belong to a table, not to a
 * column name: Units is a double in DEBBRDispDet but an integer in STKTxan. A column's kind must
 * therefore be read from its own list.
 */
#include "records/pos_columns.h"

namespace bs {
namespace {

// The widest list in this file. Its columns cover the voucher, the document and till that issued
// it, the holder, the document and till that paid it, and the base and target voucher links.
// Pickup details and a currency block, whose rate and amount are doubles, come after those.
// CashUpNo, OrderNo and BufferPeriod are its integers, and Voucherkey and everything after it
// follow the DTO block.
constexpr ColumnDef kPOSVouchers[] = {
    {"CO", ColKind::kText}, {"VoucherBranch", ColKind::kText}, {"VoucherNo", ColKind::kText},
    {"VoucherType", ColKind::kText}, {"Datecreated", ColKind::kText}, {"VoucherexpDate", ColKind::kText},
    {"Amount", ColKind::kDouble}, {"Vat", ColKind::kDouble}, {"VoucherTxTp", ColKind::kText},
    {"Status", ColKind::kText}, {"DocTxTp", ColKind::kText}, {"Docno", ColKind::kText}, {"TillNo", ColKind::kText},
    {"Account", ColKind::kText}, {"Name", ColKind::kText}, {"Address1", ColKind::kText},
    {"Address2", ColKind::kText}, {"Address3", ColKind::kText}, {"Address4", ColKind::kText},
    {"Phone", ColKind::kText}, {"IDNo", ColKind::kText}, {"Description", ColKind::kText},
    {"PaidDate", ColKind::kText}, {"PaidTillNo", ColKind::kText}, {"PaidTxTp", ColKind::kText},
    {"PaidDocNo", ColKind::kText}, {"Cashed", ColKind::kText}, {"BaseBranch", ColKind::kText},
    {"BaseVoucherNo", ColKind::kText}, {"BaseVoucherAmnt", ColKind::kDouble}, {"TargetBranch", ColKind::kText},
    {"TargetVoucherNo", ColKind::kText}, {"TargetVoucherAmnt", ColKind::kDouble}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
    {"Voucherkey", ColKind::kText}, {"Pensionno", ColKind::kText}, {"Externalno", ColKind::kText},
    {"Handlingfee", ColKind::kDouble}, {"RetnCounterNo", ColKind::kText}, {"OrigInvoiceNo", ColKind::kText},
    {"PickupDate", ColKind::kText}, {"PickupTime", ColKind::kText}, {"CashUpNo", ColKind::kInt},
    {"PickupTill", ColKind::kText}, {"EmptiesVerified", ColKind::kText}, {"ReferenceNo", ColKind::kText},
    {"EMail", ColKind::kText}, {"OrderNo", ColKind::kInt}, {"BufferPeriod", ColKind::kInt},
    {"CCYCode", ColKind::kText}, {"CCYRateDate", ColKind::kText}, {"CCYRate", ColKind::kDouble},
    {"CCYAmount", ColKind::kDouble},
};

// Cheque register row. Amount is the only double and no column is an integer, so CheqDate,
// DepositDate and RescheduleDate are all text.
constexpr ColumnDef kPOSCheqMst[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"TranDate", ColKind::kText}, {"Account", ColKind::kText},
    {"Name", ColKind::kText}, {"CheqDate", ColKind::kText}, {"CheqNo", ColKind::kText},
    {"CheqAccNo", ColKind::kText}, {"CheqName", ColKind::kText}, {"Cheqbank", ColKind::kText},
    {"Phone", ColKind::kText}, {"IDNo", ColKind::kText}, {"Amount", ColKind::kDouble},
    {"Supervisor", ColKind::kText}, {"DocTxTp", ColKind::kText}, {"DocNo", ColKind::kText},
    {"TillNo", ColKind::kText}, {"DepositDate", ColKind::kText}, {"Status", ColKind::kText},
    {"RescheduleDate", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText}, {"Comment", ColKind::kText},
    {"PDCIndicator", ColKind::kText}, {"DepositSlipNo", ColKind::kText},
};

// All nineteen columns are text, including Collect, Deliver, Dispatch, ToDispatch and ToDeliver.
constexpr ColumnDef kDEBDispInv[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"TxTp", ColKind::kText}, {"DocNo", ColKind::kText},
    {"Account", ColKind::kText}, {"Name", ColKind::kText}, {"DocDate", ColKind::kText}, {"Status", ColKind::kText},
    {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText}, {"Telephone", ColKind::kText}, {"Collect", ColKind::kText},
    {"Deliver", ColKind::kText}, {"Dispatch", ColKind::kText}, {"ToDispatch", ColKind::kText},
    {"ToDeliver", ColKind::kText}, {"Comment", ColKind::kText},
};

// Dispatch header. Its key columns CO, Branch, Account, TxTp, DocNo and DispatchNo reappear in
// DEBBRDispDet. That list has no Name column, so the shared keys sit at different positions in the
// two lists. DispatchNo, PrintCount, IBTNo and DetailLines are integers here.
constexpr ColumnDef kDEBBRDispHdr[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"Name", ColKind::kText},
    {"TxTp", ColKind::kText}, {"DocNo", ColKind::kText}, {"DispatchNo", ColKind::kInt},
    {"DispDate", ColKind::kText}, {"PrintCount", ColKind::kInt}, {"Address1", ColKind::kText},
    {"Address2", ColKind::kText}, {"Address3", ColKind::kText}, {"Address4", ColKind::kText},
    {"PostCode", ColKind::kText}, {"Telephone", ColKind::kText}, {"Telephone2", ColKind::kText},
    {"CellPhone", ColKind::kText}, {"Email", ColKind::kText}, {"Notes", ColKind::kText}, {"WH", ColKind::kText},
    {"SourceTxTp", ColKind::kText}, {"SourceDocNo", ColKind::kText}, {"IBTNo", ColKind::kInt},
    {"FromBranch", ColKind::kText}, {"ToBranch", ColKind::kText}, {"DetailLines", ColKind::kInt},
    {"AuthUser", ColKind::kText}, {"Status", ColKind::kText}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

// The detail lines have no DTO audit block. LineNo, DispatchID and DispBoxes are integers
// alongside DispatchNo. SqmBox, the quantities, Units and DispatchBalance are doubles.
constexpr ColumnDef kDEBBRDispDet[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"TxTp", ColKind::kText},
    {"DocNo", ColKind::kText}, {"DispatchNo", ColKind::kInt}, {"LineNo", ColKind::kInt},
    {"StockCode", ColKind::kText}, {"LinkCode", ColKind::kText}, {"Description1", ColKind::kText},
    {"Description2", ColKind::kText}, {"TileItem", ColKind::kText}, {"SqmBox", ColKind::kDouble},
    {"Quantity", ColKind::kDouble}, {"Units", ColKind::kDouble}, {"WH", ColKind::kText},
    {"InvQty", ColKind::kDouble}, {"DispatchID", ColKind::kInt}, {"DispBoxes", ColKind::kInt},
    {"DispatchQty", ColKind::kDouble}, {"DispatchBalance", ColKind::kDouble},
};

// AP, RefNo, Units and LineNo are the integer columns. Quantities, prices, amounts, tax, costs,
// Onhand, rebates and Cases are doubles. DrCr, TaxIndicator, Adjustment, BatchNo and Version are
// text.
constexpr ColumnDef kSTKTxan[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"StockCode", ColKind::kText}, {"LinkCode", ColKind::kText},
    {"TxTp", ColKind::kText}, {"TranDate", ColKind::kText}, {"AP", ColKind::kInt}, {"DocNo", ColKind::kText},
    {"RefNo", ColKind::kInt}, {"Qty", ColKind::kDouble}, {"LinkQty", ColKind::kDouble}, {"Price", ColKind::kDouble},
    {"Amount", ColKind::kDouble}, {"DrCr", ColKind::kText}, {"TaxAmount", ColKind::kDouble},
    {"TaxRate", ColKind::kDouble}, {"TaxIndicator", ColKind::kText}, {"LastCostExcl", ColKind::kDouble},
    {"LastCostIncl", ColKind::kDouble}, {"AvgCostExcl", ColKind::kDouble}, {"AvgCostIncl", ColKind::kDouble},
    {"Adjustment", ColKind::kText}, {"Details", ColKind::kText}, {"Onhand", ColKind::kDouble},
    {"WH", ColKind::kText}, {"RebateAmnt", ColKind::kDouble}, {"Supervisor", ColKind::kText},
    {"BatchNo", ColKind::kText}, {"KitQty", ColKind::kDouble}, {"Version", ColKind::kText},
    {"Units", ColKind::kInt}, {"RebateAvgExcl", ColKind::kDouble}, {"LineNo", ColKind::kInt},
    {"Cases", ColKind::kDouble}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

}  // namespace

// The name string is paired with its array only here. Renaming a table means changing the string,
// not the array's identifier, and the table is built once on the first call.
const ColumnTable& POSVouchersColumns() {
  static const ColumnTable table("POSVouchers", kPOSVouchers);
  return table;
}

const ColumnTable& POSCheqMstColumns() {
  static const ColumnTable table("POSCheqMst", kPOSCheqMst);
  return table;
}

const ColumnTable& DEBDispInvColumns() {
  static const ColumnTable table("DEBDispInv", kDEBDispInv);
  return table;
}

const ColumnTable& DEBBRDispHdrColumns() {
  static const ColumnTable table("DEBBRDispHdr", kDEBBRDispHdr);
  return table;
}

const ColumnTable& DEBBRDispDetColumns() {
  static const ColumnTable table("DEBBRDispDet", kDEBBRDispDet);
  return table;
}

const ColumnTable& STKTxanColumns() {
  static const ColumnTable table("STKTxan", kSTKTxan);
  return table;
}

}  // namespace bs
