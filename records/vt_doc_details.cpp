/*
 * Builds one document line INSERT whose target table is chosen per record: the DocTable property
 * selects one of five line tables, all written with the same column list. The checks stop at the
 * first failure, and LineTable maps the code to a table name. InsertSQL then writes into that
 * table rather than the one the ColumnTable names. The statement is returned without a trailing
 * line break, and no database is read.
 */
#include "records/vt_doc_details.h"

#include "db/context.h"

namespace bs {
namespace {

// The first entry has no column name, so DocTable is a property only, defaulting to "DOC", and is
// never written. The fourth field is a text column's width: DocNo 15, for example, cuts a longer
// document number to 15 characters, while LineNotes has no width and is written whole.
// DispatchItem is the only column with a default, "N".
constexpr ColumnDef kColumns[] = {
    {nullptr, ColKind::kText, "DOC", 0, "DocTable"},
    {"CO", ColKind::kText, nullptr, 10},
    {"Branch", ColKind::kText, nullptr, 10},
    {"TxTp", ColKind::kText, nullptr, 6},
    {"TillNo", ColKind::kText, nullptr, 5},
    {"DocNo", ColKind::kText, nullptr, 15},
    {"Account", ColKind::kText, nullptr, 20},
    {"TranDate", ColKind::kText, nullptr, 10},
    {"LineNo", ColKind::kInt},
    {"StockCode", ColKind::kText, nullptr, 25},
    {"LinkCode", ColKind::kText, nullptr, 25},
    {"Description1", ColKind::kText, nullptr, 50},
    {"Description2", ColKind::kText, nullptr, 50},
    {"Quantity", ColKind::kDouble},
    {"Price", ColKind::kDouble},
    {"PriceExcl", ColKind::kDouble},
    {"PriceIncl", ColKind::kDouble},
    {"DiscountType", ColKind::kText, nullptr, 1},
    {"DiscountValue", ColKind::kDouble},
    {"LineDiscount", ColKind::kDouble},
    {"LineVAT", ColKind::kDouble},
    {"LineTotal", ColKind::kDouble},
    {"LineTotalExcl", ColKind::kDouble},
    {"LineTotalIncl", ColKind::kDouble},
    {"LinkQty", ColKind::kDouble},
    {"VATCode", ColKind::kText, nullptr, 2},
    {"VATRate", ColKind::kDouble},
    {"VATIndicator", ColKind::kText, nullptr, 1},
    {"CostExcl", ColKind::kDouble},
    {"CostIncl", ColKind::kDouble},
    {"TotalCostExcl", ColKind::kDouble},
    {"TotalCostIncl", ColKind::kDouble},
    {"Profit", ColKind::kDouble},
    {"Wh", ColKind::kText, nullptr, 5},
    {"SalesRep", ColKind::kText, nullptr, 10},
    {"Dept", ColKind::kText, nullptr, 10},
    {"SubDept", ColKind::kText, nullptr, 10},
    {"Units", ColKind::kInt},
    {"Weight", ColKind::kDouble},
    {"StockType", ColKind::kText, nullptr, 1},
    {"AP", ColKind::kInt},
    {"Text1", ColKind::kText, nullptr, 40},
    {"Text2", ColKind::kText, nullptr, 40},
    {"PriceCode", ColKind::kText, nullptr, 5},
    {"Promotion", ColKind::kText, nullptr, 1},
    {"PromotionType", ColKind::kText, nullptr, 1},
    {"PromotionCode", ColKind::kText, nullptr, 5},
    {"AuthoriseCode", ColKind::kText, nullptr, 10},
    {"PackSize", ColKind::kText, nullptr, 10},
    {"SerialTrack", ColKind::kText, nullptr, 1},
    {"SerialCount", ColKind::kInt},
    {"OldPrice", ColKind::kDouble},
    {"SqmBox", ColKind::kDouble},
    {"TileSize", ColKind::kText, nullptr, 20},
    {"TileGrade", ColKind::kText, nullptr, 20},
    {"NoOfBox", ColKind::kInt},
    {"Cases", ColKind::kDouble},
    {"Palettes", ColKind::kDouble},
    {"DispatchQty", ColKind::kDouble},
    {"DispatchReturns", ColKind::kDouble},
    {"DispatchBalance", ColKind::kDouble},
    {"Status", ColKind::kText, nullptr, 1},
    {"BaseType", ColKind::kText, nullptr, 6},
    {"BaseRef", ColKind::kText, nullptr, 20},
    {"BaseLine", ColKind::kInt},
    {"RebAmnt", ColKind::kDouble},
    {"FreeLineInd", ColKind::kText, nullptr, 1},
    {"CreditNoteReason", ColKind::kText, nullptr, 50},
    {"BarCode", ColKind::kText, nullptr, 25},
    {"EODDate", ColKind::kText, nullptr, 10},
    {"Supervisor", ColKind::kText, nullptr, 10},
    {"SapDocNo", ColKind::kText, nullptr, 20},
    {"QtyInvoice", ColKind::kDouble},
    {"QtyReturned", ColKind::kDouble},
    {"QtyBalance", ColKind::kDouble},
    {"BaseDocAmnt", ColKind::kDouble},
    {"BaseDocBal", ColKind::kDouble},
    {"BasePayamnt", ColKind::kDouble},
    {"BasePayDisc", ColKind::kDouble},
    {"Dimensions", ColKind::kDouble},
    {"DrCr", ColKind::kText, nullptr, 1},
    {"TotalDiscount", ColKind::kDouble},
    {"FinalTotal", ColKind::kDouble},
    {"ManProfit", ColKind::kDouble},
    {"ManDiscount", ColKind::kDouble},
    {"ManVAT", ColKind::kDouble},
    {"ManTotal", ColKind::kDouble},
    {"Onhand", ColKind::kDouble},
    {"AvgWeekSale", ColKind::kDouble},
    {"AvgCostExcl", ColKind::kDouble},
    {"AvgCostIncl", ColKind::kDouble},
    {"Supervisor2", ColKind::kText, nullptr, 10},
    {"RebAvgAmnt", ColKind::kDouble},
    {"Variant", ColKind::kText, nullptr, 10},
    {"SourceBranch", ColKind::kText, nullptr, 10},
    {"BasePrice", ColKind::kDouble},
    {"BasePriceCode", ColKind::kText, nullptr, 5},
    {"PriceChange", ColKind::kText, nullptr, 1},
    {"SaleGroup", ColKind::kText, nullptr, 1},
    {"ManQty", ColKind::kDouble},
    {"ManPrice", ColKind::kDouble},
    {"DispatchBranch", ColKind::kText, nullptr, 10},
    {"DispatchBox", ColKind::kInt},
    {"SplitCode", ColKind::kInt},
    {"SplitQty", ColKind::kInt},
    {"SplitUnits", ColKind::kInt},
    {"SplitPriceExcl", ColKind::kDouble},
    {"SplitPriceIncl", ColKind::kDouble},
    {"LoyaltyPnts", ColKind::kInt},
    {"PickQty", ColKind::kDouble},
    {"PickBox", ColKind::kInt},
    {"SizeItem", ColKind::kText, nullptr, 1},
    {"SizeCode", ColKind::kText, nullptr, 20},
    {"FabricItem", ColKind::kText, nullptr, 1},
    {"DelMthd", ColKind::kText, nullptr, 10},
    {"CCYCode", ColKind::kText, nullptr, 5},
    {"CCYRateDate", ColKind::kText, nullptr, 10},
    {"CCYRate", ColKind::kDouble},
    {"CCYPriceExcl", ColKind::kDouble},
    {"CCYPriceIncl", ColKind::kDouble},
    {"CCYTotalExcl", ColKind::kDouble},
    {"CCYTotalIncl", ColKind::kDouble},
    {"CCYTax", ColKind::kDouble},
    {"Text3", ColKind::kText, nullptr, 100},
    {"Text4", ColKind::kText, nullptr, 100},
    {"ImportTxTp", ColKind::kText, nullptr, 6},
    {"ImportDocNo", ColKind::kText, nullptr, 20},
    {"ImportRecID", ColKind::kInt},
    {"DispatchID", ColKind::kInt},
    {"SallyDiscExcl", ColKind::kDouble},
    {"SallyDiscIncl", ColKind::kDouble},
    {"LineNotes", ColKind::kText},
    {"DispatchItem", ColKind::kText, "N", 1},
    {"PORequest", ColKind::kText, nullptr, 1},
    {"POReqNo", ColKind::kInt},
    {"POReqQty", ColKind::kDouble},
};

// The checks run in this order and stop at the first failure, so DocTable is checked before CO.
// Because DocTable defaults to "DOC", its check fails only when a caller sets it blank.
constexpr RecordTest kTests[] = {
    {"3", "[vtDocDetails]-Document Table Code is Blank", BlankText, "DocTable"},
    {"1", "[vtDocDetails]-Company Code is Blank", BlankText, "CO"},
    {"2", "[vtDocDetails]-Branch Code is Blank", BlankText, "Branch"},
    {"3", "[vtDocDetails]-TxTp is Blank", BlankText, "TxTp"},
    {"4", "[vtDocDetails]-Document Number is Blank", BlankText, "DocNo"},
    {"5", "[vtDocDetails]-Account is Blank", BlankText, "Account"},
};

// Maps a table code to its line table by exact, case-sensitive comparison; e.g. "ORD" gives
// ORDDetails, while "ord" gives nullptr, which GenerateSQL reports as code 4.
const char* LineTable(const std::string& code) {
  if (code == "DOC") return "DOCDetails";
  if (code == "ORD") return "ORDDetails";
  if (code == "TMP") return "TempDetails";
  if (code == "PRK") return "POSParkDetails";
  if (code == "PLB") return "POSLBDetail";
  return nullptr;
}

}  // namespace

// The ColumnTable is built once on first use and shared by every builder. GenerateSQL passes the
// mapped table name explicitly, so the name DOCDetails here does not by itself decide where a line
// goes.
const ColumnTable& TDocDetails::Table() {
  static const ColumnTable table("DOCDetails", kColumns);
  return table;
}

TDocDetails::TDocDetails() : RecordBuilder(Table()) {}

// The Context is not used: nothing is defaulted from it and no stamps are set.
std::string TDocDetails::GenerateSQL(Context&) {
  zErrorCode = "0";
  zErrorMessage.clear();
  // A failing check leaves its code and message for Result(), and this method does not assign
  // ReturnSQL().
  if (!RunTests(kTests, TestRule::kStopAtFirstFailure)) return Result();
  const char* table = LineTable(Get("DocTable"));
  if (table == nullptr) {
    SetError("4", "[vtDocDetails]-Document Table Code is Invalid");
    return Result();
  }
  std::string sql;
  // The empty list means no property is overridden. The last argument sends the INSERT into the
  // mapped table, e.g. DocTable "PRK" writes into POSParkDetails with the same columns.
  if (!InsertSQL(&sql, ")", {}, table)) return Result();
  // Moved in without a line break, unlike the balance and allocation builders.
  zReturnSQL = std::move(sql);
  return "0";
}

}  // namespace bs
