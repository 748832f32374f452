/*
 * Defines constant column lists for nine stock-document and PIN tables, each entry giving a column
 * name and its ColKind in table order. Each list is exposed through an accessor that wraps it in a
 * ColumnTable carrying the table's name. The arrays sit in the unnamed namespace, so other files
 * reach them only through these accessors. Each accessor builds its ColumnTable on first call and
 * returns that same object afterwards, so the accessors need no particular call order.
 */
#include "records/stk_doc_columns.h"

namespace bs {
namespace {

// Thirty-eight columns, and entry order here is the column order handed to ColumnTable. Document
// numbers and the counters AP, Detaillines, SourceIBT and IBTReqNo are kInt, money totals are
// kDouble, and every date and time column, CreateDate and AuthDate included, is kText.
constexpr ColumnDef kSTKDocHdr[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"DocNo", ColKind::kInt},
    {"TranDate", ColKind::kText},
    {"Reference", ColKind::kText},
    {"Details", ColKind::kText},
    {"TotalExcl", ColKind::kDouble},
    {"TotalIncl", ColKind::kDouble},
    {"DocVAT", ColKind::kDouble},
    {"FromBranch", ColKind::kText},
    {"ToBranch", ColKind::kText},
    {"Fromwh", ColKind::kText},
    {"Towh", ColKind::kText},
    {"PrintPrice", ColKind::kText},
    {"Pricecat", ColKind::kText},
    {"Status", ColKind::kText},
    {"CreateUser", ColKind::kText},
    {"CreateDate", ColKind::kText},
    {"CreateTime", ColKind::kText},
    {"CreateMacID", ColKind::kText},
    {"Authuser", ColKind::kText},
    {"AuthDate", ColKind::kText},
    {"Authtime", ColKind::kText},
    {"AuthMacID", ColKind::kText},
    {"Stocktake", ColKind::kText},
    {"BaseTxTp", ColKind::kText},
    {"Basedoc", ColKind::kText},
    {"Baseref", ColKind::kText},
    {"AP", ColKind::kInt},
    {"Detaillines", ColKind::kInt},
    {"IbtRebate", ColKind::kDouble},
    {"Version", ColKind::kText},
    {"AdjReason", ColKind::kText},
    {"Notes", ColKind::kText},
    {"IBTType", ColKind::kText},
    {"SourceIBT", ColKind::kInt},
    {"IBTReqNo", ColKind::kInt},
};

// Fifty-two columns, opening with the same CO, Branch, TxTp and DocNo names and kinds as
// kSTKDocHdr and adding LineNo as kInt. Quantities, prices, costs and Cases are kDouble, while
// Units and NoOfBox are kInt.
constexpr ColumnDef kSTKDocDet[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"DocNo", ColKind::kInt},
    {"LineNo", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"StockType", ColKind::kText},
    {"Description1", ColKind::kText},
    {"Description2", ColKind::kText},
    {"Quantity", ColKind::kDouble},
    {"Price", ColKind::kDouble},
    {"TotalExcl", ColKind::kDouble},
    {"TotalIncl", ColKind::kDouble},
    {"TotalVAT", ColKind::kDouble},
    {"VATCode", ColKind::kText},
    {"VATRate", ColKind::kDouble},
    {"CaptureQty", ColKind::kDouble},
    {"AdjustType", ColKind::kText},
    {"SuppCode", ColKind::kText},
    {"BarCode", ColKind::kText},
    {"LastCostExcl", ColKind::kDouble},
    {"LastCostIncl", ColKind::kDouble},
    {"AvgCostExcl", ColKind::kDouble},
    {"AvgCostIncl", ColKind::kDouble},
    {"SellIncl", ColKind::kDouble},
    {"SellExcl", ColKind::kDouble},
    {"Onhand", ColKind::kDouble},
    {"RebAmnt", ColKind::kDouble},
    {"Sqmbox", ColKind::kDouble},
    {"Cases", ColKind::kDouble},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"TranDate", ColKind::kText},
    {"LinkQty", ColKind::kDouble},
    {"AP", ColKind::kInt},
    {"LineibtRebate", ColKind::kDouble},
    {"Rebavgamnt", ColKind::kDouble},
    {"Units", ColKind::kInt},
    {"Onhand2", ColKind::kDouble},
    {"Virtualcard", ColKind::kText},
    {"Status", ColKind::kText},
    {"CaptureType", ColKind::kText},
    {"TileItem", ColKind::kText},
    {"TileBatchTrack", ColKind::kText},
    {"SizeItem", ColKind::kText},
    {"RecvQty", ColKind::kDouble},
    {"IBTType", ColKind::kText},
    {"NoOfBox", ColKind::kInt},
    {"SerialTrack", ColKind::kText},
};

// Unlike kSTKDocDet, an Account column sits between Branch and TxTp, so every position from TxTp
// on is shifted by one against the detail list. Code that pairs the two tables by position rather
// than by name would match the wrong columns.
constexpr ColumnDef kSTKDocSizes[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"Account", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"DocNo", ColKind::kInt},
    {"LineNo", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Seq", ColKind::kInt},
    {"SizeCode", ColKind::kText},
    {"Quantity", ColKind::kDouble},
    {"OldQty", ColKind::kDouble},
    {"CostExcl", ColKind::kDouble},
    {"CostIncl", ColKind::kDouble},
    {"SellExcl", ColKind::kDouble},
    {"SellIncl", ColKind::kDouble},
};

// Follows the kSTKDocDet key layout with no Account column. The serial column is spelled Serialno
// here and SerialNo in kSTKSerialMst, and the box count is Noofbox here against NoOfBox in
// kSTKDocDet; each string is passed exactly as written.
constexpr ColumnDef kSTKDocSerials[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"DocNo", ColKind::kInt},
    {"LineNo", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Serialno", ColKind::kText},
    {"Linkedserial", ColKind::kText},
    {"Noofbox", ColKind::kInt},
};

// Places Account where kSTKDocSizes does and holds one kDouble Quantity per Binloc.
constexpr ColumnDef kSTKDocBins[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"Account", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"DocNo", ColKind::kInt},
    {"LineNo", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Binloc", ColKind::kText},
    {"Quantity", ColKind::kDouble},
};

// Has no TxTp or DocNo columns. The document it refers to is held as DEBDocNo and DEBDocLineNo,
// both kInt, with DEBDocDate as text.
constexpr ColumnDef kSTKSerialMst[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"SerialNo", ColKind::kText},
    {"Status", ColKind::kText},
    {"DEBDocNo", ColKind::kInt},
    {"DEBDocDate", ColKind::kText},
    {"DEBDocLineNo", ColKind::kInt},
    {"DOCTxTp", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// The request number column is IBRReqno, the same string as in kSTKIBTReqDetl but a different one
// from the IBTReqNo column of kSTKDocHdr.
constexpr ColumnDef kSTKIBTReqHdr[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"IBRReqno", ColKind::kInt},
    {"TranDate", ColKind::kText},
    {"ToBranch", ColKind::kText},
    {"Status", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"Reference", ColKind::kText},
    {"ToWH", ColKind::kText},
    {"FromBranch", ColKind::kText},
    {"FromWH", ColKind::kText},
};

// Has no LineNo, so its leading columns are only CO, Branch, TxTp and IBRReqno. Ibtno is kInt and
// the three quantity columns are kDouble.
constexpr ColumnDef kSTKIBTReqDetl[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"IBRReqno", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Description1", ColKind::kText},
    {"Description2", ColKind::kText},
    {"Quantity", ColKind::kDouble},
    {"Onhand", ColKind::kDouble},
    {"Bronhand", ColKind::kDouble},
    {"Ibtno", ColKind::kInt},
    {"IbtQty", ColKind::kDouble},
};

// Twenty-five columns with no TxTp or DocNo. GRVNo, SaleDocNo, ExpireDays, CreditTime and BatchSeq
// are kInt, StkValue is the only kDouble, and the serial, PIN, box and date values are kText.
constexpr ColumnDef kPinMaster[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Description1", ColKind::kText},
    {"SuppCode", ColKind::kText},
    {"StkValue", ColKind::kDouble},
    {"ExpireDays", ColKind::kInt},
    {"CreditTime", ColKind::kInt},
    {"ExpireDate", ColKind::kText},
    {"SerialNo", ColKind::kText},
    {"SerialPin", ColKind::kText},
    {"BoxNo", ColKind::kText},
    {"GRVNo", ColKind::kInt},
    {"GRVDate", ColKind::kText},
    {"SuppAcc", ColKind::kText},
    {"SaleTxTp", ColKind::kText},
    {"SaleAcc", ColKind::kText},
    {"SaleDocNo", ColKind::kInt},
    {"SaleDate", ColKind::kText},
    {"Status", ColKind::kText},
    {"Batchno", ColKind::kText},
    {"BatchSeq", ColKind::kInt},
    {"DTOIn", ColKind::kText},
    {"DTOOut", ColKind::kText},
};

}  // namespace

// The function-local static is constructed on the first call only, and the language guarantees a
// single construction even when threads make that first call together. Every call returns the same
// object, which lasts until static destruction at exit. No count or terminating entry goes with
// the array, so adding or removing an entry needs no other edit; each accessor below works the
// same way.
const ColumnTable& STKDocHdrColumns() {
  static const ColumnTable table("STKDocHdr", kSTKDocHdr);
  return table;
}

const ColumnTable& STKDocDetColumns() {
  static const ColumnTable table("STKDocDet", kSTKDocDet);
  return table;
}

const ColumnTable& STKDocSizesColumns() {
  static const ColumnTable table("STKDocSizes", kSTKDocSizes);
  return table;
}

const ColumnTable& STKDocSerialsColumns() {
  static const ColumnTable table("STKDocSerials", kSTKDocSerials);
  return table;
}

const ColumnTable& STKDocBinsColumns() {
  static const ColumnTable table("STKDocBins", kSTKDocBins);
  return table;
}

const ColumnTable& STKSerialMstColumns() {
  static const ColumnTable table("STKSerialMst", kSTKSerialMst);
  return table;
}

const ColumnTable& STKIBTReqHdrColumns() {
  static const ColumnTable table("STKIBTReqHdr", kSTKIBTReqHdr);
  return table;
}

const ColumnTable& STKIBTReqDetlColumns() {
  static const ColumnTable table("STKIBTReqDetl", kSTKIBTReqDetl);
  return table;
}

const ColumnTable& PinMasterColumns() {
  static const ColumnTable table("PinMaster", kPinMaster);
  return table;
}

}  // namespace bs
