/*
 * Lists the purchasing tables' columns as constant arrays, one per table, each entry giving a
 * column name and its ColKind, and hands each array out as a ColumnTable built on first use. The
 * order of entries is the order of the column list and of the values in every INSERT that
 * RecordBuilder::InsertSQL writes for the table. Lookups by name go through the sorted indexes the
 * ColumnTable builds, so they ignore case and do not depend on that order. The ColKind decides how
 * a copied value is stored: a text that is no number, copied into a kInt or kDouble column, makes
 * the insert fail. Source columns are matched to these names exactly apart from case, so a column
 * spelled differently in the source is not copied.
 */
#include "records/pur_columns.h"

namespace bs {
namespace {

// Header columns of an order. OrderNo, OrdCardNo, GRVNo, DetailLines and ExtendedDays are kInt, so
// a copied value is held as a 64-bit integer and a double given through SetDouble is rounded by
// llround. The totals and currency amounts are kDouble. Telephone here and TelePhone in kPURCOMMST
// are the same name to the case-folding lookup, but TotalPallettes here and TotalPalettes in
// kPUROrdDet differ in spelling and are not.
constexpr ColumnDef kPUROrdHdr[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"SubAccount", ColKind::kText},
    {"OrderNo", ColKind::kInt}, {"OrderDate", ColKind::kText}, {"DeliveryDate", ColKind::kText},
    {"DeliveryTime", ColKind::kText}, {"Name", ColKind::kText}, {"Address1", ColKind::kText},
    {"Address2", ColKind::kText}, {"Address3", ColKind::kText}, {"Address4", ColKind::kText},
    {"PostalCode", ColKind::kText}, {"Telephone", ColKind::kText}, {"Fax", ColKind::kText},
    {"Email", ColKind::kText}, {"Contact", ColKind::kText}, {"Buyer", ColKind::kText}, {"TermCode", ColKind::kText},
    {"Reference", ColKind::kText}, {"OrdCardNo", ColKind::kInt}, {"GRVNo", ColKind::kInt},
    {"Status", ColKind::kText}, {"VATIndicator", ColKind::kText}, {"TotalCases", ColKind::kDouble},
    {"TotalPallettes", ColKind::kDouble}, {"TotalWeight", ColKind::kDouble}, {"TotalDiscount", ColKind::kDouble},
    {"TotalDimension", ColKind::kDouble}, {"TotalVAT", ColKind::kDouble}, {"TotalExcl", ColKind::kDouble},
    {"TotalIncl", ColKind::kDouble}, {"Notes", ColKind::kText}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
    {"SuggOrdExcl", ColKind::kDouble}, {"SuggOrdIncl", ColKind::kDouble}, {"WH", ColKind::kText},
    {"CommMethod", ColKind::kText}, {"Approved", ColKind::kText}, {"ApproveDate", ColKind::kText},
    {"ApprovedUser", ColKind::kText}, {"PaymentDate", ColKind::kText}, {"DueOverride", ColKind::kText},
    {"DetailLines", ColKind::kInt}, {"ExtendedTerms", ColKind::kText}, {"ExtendedDays", ColKind::kInt},
    {"ExtendedDate", ColKind::kText}, {"DestCO", ColKind::kText}, {"DestBranch", ColKind::kText},
    {"DEBAccount", ColKind::kText}, {"Indicators", ColKind::kText}, {"BaseType", ColKind::kText},
    {"BaseRef", ColKind::kText}, {"SuppAcc", ColKind::kText}, {"Version", ColKind::kText},
    {"Inuse", ColKind::kText}, {"DoctallyExcl", ColKind::kDouble}, {"DoctallyIncl", ColKind::kDouble},
    {"DEBRefAccount", ColKind::kText}, {"PurCardRule", ColKind::kText}, {"CCYCode", ColKind::kText},
    {"CCYRate", ColKind::kDouble}, {"CCYRateDate", ColKind::kText}, {"CCYTotalIncl", ColKind::kDouble},
    {"CCYTotalVAT", ColKind::kDouble}, {"CCYTotalExcl", ColKind::kDouble},
};

// Claims against a whole order, with the header's CO, Branch, Account and OrderNo but no
// SubAccount. DealNo is kInt; a lookup of Dealno on this table still finds it, because the
// comparison folds case.
constexpr ColumnDef kPUROrdHdrClaim[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"OrderNo", ColKind::kInt},
    {"ClaimCode", ColKind::kText}, {"ClaimDesc", ColKind::kText}, {"ApplyToCost", ColKind::kText},
    {"AmountExcl", ColKind::kDouble}, {"AmountIncl", ColKind::kDouble}, {"DealNo", ColKind::kInt},
};

// Discounts on the order header, one row per SequenceNo. The method and type columns are
// DiscMethod and DiscType here but DiscountMethod and DiscountType in kPUROrdDetDis, so code
// filling both tables by name must use each table's own spelling; Set with the other spelling
// returns false and leaves the cell unchanged.
constexpr ColumnDef kPUROrdHdrDis[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"SubAccount", ColKind::kText},
    {"OrderNo", ColKind::kInt}, {"SequenceNo", ColKind::kInt}, {"DiscountCode", ColKind::kText},
    {"Description", ColKind::kText}, {"DiscMethod", ColKind::kText}, {"DiscType", ColKind::kText},
    {"Costed", ColKind::kText}, {"Discount", ColKind::kDouble}, {"DiscountExcl", ColKind::kDouble},
    {"DiscountIncl", ColKind::kDouble}, {"CCYCode", ColKind::kText}, {"CCYRateDate", ColKind::kText},
    {"CCYRate", ColKind::kDouble}, {"CCYDiscount", ColKind::kDouble}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

// Ordering rule stored with an order. OrderDays, SalesMonths, LeadDays, Periods, PeriodDays and
// PeriodOrder are kInt. FromDate and ToDate are kText, so dates pass through as written and
// CopyFrom never checks them as numbers.
constexpr ColumnDef kPUROrdHdrRule[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"OrderNo", ColKind::kInt},
    {"PurCardRule", ColKind::kText}, {"UseCost", ColKind::kText}, {"IgnoreBackOrd", ColKind::kText},
    {"PurchaseItems", ColKind::kText}, {"OrderType", ColKind::kText}, {"OrderDays", ColKind::kInt},
    {"SalesMonths", ColKind::kInt}, {"IncludeZeroMths", ColKind::kText}, {"LeadDays", ColKind::kInt},
    {"FromDate", ColKind::kText}, {"ToDate", ColKind::kText}, {"Periods", ColKind::kInt},
    {"PeriodDays", ColKind::kInt}, {"PeriodOrder", ColKind::kInt}, {"PeriodAvgCalcInd", ColKind::kText},
    {"Supplier", ColKind::kText}, {"CriteriaSelected", ColKind::kText},
};

// Detail line of an order, carrying the header's names plus LineNo. Most quantities and money
// columns are kDouble, while Units, NoOfBox, PeriodDays1 to PeriodDays5 and the period settings
// are kInt. For example, SetDouble("Units", 2.5) stores 3, but SetDouble("Quantity", 2.5) keeps
// 2.5. BalQty and BalanceQty are two separate columns, and both are written.
constexpr ColumnDef kPUROrdDet[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"SubAccount", ColKind::kText},
    {"OrderNo", ColKind::kInt}, {"LineNo", ColKind::kInt}, {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText}, {"Description1", ColKind::kText}, {"Description2", ColKind::kText},
    {"Quantity", ColKind::kDouble}, {"FreeQty", ColKind::kDouble}, {"RecvQty", ColKind::kDouble},
    {"BalQty", ColKind::kDouble}, {"PriceIncl", ColKind::kDouble}, {"Discount", ColKind::kDouble},
    {"VAT", ColKind::kDouble}, {"TotalExcl", ColKind::kDouble}, {"TotalIncl", ColKind::kDouble},
    {"VATIndicator", ColKind::kText}, {"FreeStockInd", ColKind::kText}, {"SellExcl", ColKind::kDouble},
    {"SellIncl", ColKind::kDouble}, {"AvgCostExcl", ColKind::kDouble}, {"AvgCostIncl", ColKind::kDouble},
    {"GRVQuantity", ColKind::kDouble}, {"GRVCostExcl", ColKind::kDouble}, {"GRVCostIncl", ColKind::kDouble},
    {"TotalUnits", ColKind::kDouble}, {"TotalCases", ColKind::kDouble}, {"TotalPalettes", ColKind::kDouble},
    {"TotalWeight", ColKind::kDouble}, {"Dimension", ColKind::kDouble}, {"SerialTrack", ColKind::kText},
    {"Barcode", ColKind::kText}, {"SuppCode", ColKind::kText}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
    {"VATCode", ColKind::kText}, {"VATRate", ColKind::kDouble}, {"SuggExcl", ColKind::kDouble},
    {"SuggIncl", ColKind::kDouble}, {"BalanceQty", ColKind::kDouble}, {"WH", ColKind::kText},
    {"RecFreeQty", ColKind::kDouble}, {"BalFreeQty", ColKind::kDouble}, {"Price", ColKind::kDouble},
    {"PriceExcl", ColKind::kDouble}, {"Units", ColKind::kInt}, {"LinkQty", ColKind::kDouble},
    {"LinkFreeQty", ColKind::kDouble}, {"LinkRecvQty", ColKind::kDouble}, {"LinkBalQty", ColKind::kDouble},
    {"LinkRecvFreeQty", ColKind::kDouble}, {"LinkBalFreeQty", ColKind::kDouble}, {"DocClaimExcl", ColKind::kDouble},
    {"DocClaimIncl", ColKind::kDouble}, {"LineClaimExcl", ColKind::kDouble}, {"LineClaimIncl", ColKind::kDouble},
    {"ScanQty", ColKind::kDouble}, {"ScanLinkQty", ColKind::kDouble}, {"Onhand", ColKind::kDouble},
    {"MinQty", ColKind::kDouble}, {"MaxQty", ColKind::kDouble}, {"BackOrders", ColKind::kDouble},
    {"BuyCostExcl", ColKind::kDouble}, {"BuyCostIncl", ColKind::kDouble}, {"ListCostExcl", ColKind::kDouble},
    {"ListCostIncl", ColKind::kDouble}, {"Supplier", ColKind::kText}, {"Periods", ColKind::kInt},
    {"PeriodDays", ColKind::kInt}, {"PeriodOrder", ColKind::kInt}, {"PeriodDays1", ColKind::kInt},
    {"PeriodDays2", ColKind::kInt}, {"PeriodDays3", ColKind::kInt}, {"PeriodDays4", ColKind::kInt},
    {"PeriodDays5", ColKind::kInt}, {"PeriodAvgCalcInd", ColKind::kText}, {"Period1", ColKind::kDouble},
    {"Period2", ColKind::kDouble}, {"Period3", ColKind::kDouble}, {"Period4", ColKind::kDouble},
    {"Period5", ColKind::kDouble}, {"Period6", ColKind::kDouble}, {"Period7", ColKind::kDouble},
    {"Period8", ColKind::kDouble}, {"Period9", ColKind::kDouble}, {"Period10", ColKind::kDouble},
    {"Period11", ColKind::kDouble}, {"Period12", ColKind::kDouble}, {"PurCardRule", ColKind::kText},
    {"SizeItem", ColKind::kText}, {"TileItem", ColKind::kText}, {"SqmBox", ColKind::kDouble},
    {"TileSize", ColKind::kText}, {"TileGrade", ColKind::kText}, {"NoOfBox", ColKind::kInt},
    {"CCYCode", ColKind::kText}, {"CCYRate", ColKind::kDouble}, {"CCYRateDate", ColKind::kText},
    {"CCYTotalExcl", ColKind::kDouble}, {"CCYTotalIncl", ColKind::kDouble}, {"CCYTotalVAT", ColKind::kDouble},
};

// Claims on one order line, with the line names LineNo, StockCode and LinkCode. AmountExcl,
// AmountIncl, TotalAmountExcl and TotalAmountIncl are kDouble, and DealNo is kInt.
constexpr ColumnDef kPUROrdDetClaim[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"OrderNo", ColKind::kInt},
    {"LineNo", ColKind::kInt}, {"StockCode", ColKind::kText}, {"LinkCode", ColKind::kText},
    {"ClaimCode", ColKind::kText}, {"ClaimDesc", ColKind::kText}, {"ApplyToCost", ColKind::kText},
    {"AmountExcl", ColKind::kDouble}, {"AmountIncl", ColKind::kDouble}, {"TotalAmountExcl", ColKind::kDouble},
    {"TotalAmountIncl", ColKind::kDouble}, {"DealNo", ColKind::kInt},
};

// Discounts on one order line, one row per SequenceNo, with free-stock columns. DiscValue,
// CCYDiscountIncl and CCYDiscountExcl have no counterpart in the header discount table. A header
// discount row copied into this table therefore fills only the names both share, and the other
// cells keep their current values.
constexpr ColumnDef kPUROrdDetDis[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"SubAccount", ColKind::kText},
    {"OrderNo", ColKind::kInt}, {"LineNo", ColKind::kInt}, {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText}, {"SequenceNo", ColKind::kInt}, {"DiscountCode", ColKind::kText},
    {"Description", ColKind::kText}, {"DiscountMethod", ColKind::kText}, {"DiscountType", ColKind::kText},
    {"Costed", ColKind::kText}, {"DiscValue", ColKind::kDouble}, {"Discount", ColKind::kDouble},
    {"DiscountExcl", ColKind::kDouble}, {"DiscountIncl", ColKind::kDouble}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
    {"FreeStockCode", ColKind::kText}, {"FreeLinkCode", ColKind::kText}, {"FreeDescription1", ColKind::kText},
    {"FreeDescription2", ColKind::kText}, {"FreeQuantity", ColKind::kDouble}, {"FreePerQty", ColKind::kDouble},
    {"CCYCode", ColKind::kText}, {"CCYRate", ColKind::kDouble}, {"CCYRateDate", ColKind::kText},
    {"CCYDiscount", ColKind::kDouble}, {"CCYDiscountIncl", ColKind::kDouble}, {"CCYDiscountExcl", ColKind::kDouble},
};

// Prices per order line and PriceCode. Units is kInt. Excl, Incl, MUP and GP and their Old
// counterparts are kDouble, so InsertSQL writes them through LiteralWriter::Number.
constexpr ColumnDef kPUROrdDetPrice[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"OrderNo", ColKind::kInt},
    {"LineNo", ColKind::kInt}, {"StockCode", ColKind::kText}, {"LinkCode", ColKind::kText},
    {"PriceCode", ColKind::kText}, {"Description", ColKind::kText}, {"Units", ColKind::kInt},
    {"Excl", ColKind::kDouble}, {"Incl", ColKind::kDouble}, {"MUP", ColKind::kDouble}, {"GP", ColKind::kDouble},
    {"OldExcl", ColKind::kDouble}, {"OldIncl", ColKind::kDouble}, {"OldMUP", ColKind::kDouble},
    {"OldGP", ColKind::kDouble},
};

// Size breakdown of an order line, one row per Seq (kInt), each with a SizeCode and its own
// quantity, cost and sell values.
constexpr ColumnDef kPUROrdDetSizes[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"OrderNo", ColKind::kInt},
    {"LineNo", ColKind::kInt}, {"StockCode", ColKind::kText}, {"LinkCode", ColKind::kText}, {"Seq", ColKind::kInt},
    {"SizeCode", ColKind::kText}, {"Quantity", ColKind::kDouble}, {"CostExcl", ColKind::kDouble},
    {"CostIncl", ColKind::kDouble}, {"SellExcl", ColKind::kDouble}, {"SellIncl", ColKind::kDouble},
};

// Diary entries of an order, with the header's names plus EntryDate and EntryTime. Every column
// except OrderNo is kText, so only OrderNo can trigger the no-number error in CopyFrom.
constexpr ColumnDef kPUROrdDiary[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"SubAccount", ColKind::kText},
    {"OrderNo", ColKind::kInt}, {"EntryDate", ColKind::kText}, {"EntryTime", ColKind::kText},
    {"Details", ColKind::kText}, {"SalesrepName", ColKind::kText}, {"SalesrepPhone", ColKind::kText},
    {"FaxNumber", ColKind::kText}, {"FaxDate", ColKind::kText}, {"FaxTime", ColKind::kText},
    {"Notes", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

// Keyed by CO and Comno. Comno is kText, unlike the kInt order and deal numbers, so a numeric
// source value copied into it is turned into text through Value::AsText.
constexpr ColumnDef kPURCOMMST[] = {
    {"CO", ColKind::kText}, {"Comno", ColKind::kText}, {"Name", ColKind::kText}, {"Address1", ColKind::kText},
    {"Address2", ColKind::kText}, {"Address3", ColKind::kText}, {"Address4", ColKind::kText},
    {"TelePhone", ColKind::kText}, {"Fax", ColKind::kText}, {"Email", ColKind::kText}, {"Contact", ColKind::kText},
    {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Sell prices per Comno and StockCode; PriceDate is text, and SellExcl and SellIncl are kDouble.
constexpr ColumnDef kPURCOMSTPR[] = {
    {"CO", ColKind::kText}, {"Comno", ColKind::kText}, {"StockCode", ColKind::kText}, {"LinkCode", ColKind::kText},
    {"Description1", ColKind::kText}, {"Description2", ColKind::kText}, {"SellExcl", ColKind::kDouble},
    {"SellIncl", ColKind::kDouble}, {"PriceDate", ColKind::kText}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

// Header per Comno and PmCode, with FromDate and ToDate as text. SourceBranch comes after the DTO
// columns, so it is the last name in the INSERT list and its value is the last one written.
constexpr ColumnDef kPURCOMPHDR[] = {
    {"CO", ColKind::kText}, {"Comno", ColKind::kText}, {"PmCode", ColKind::kText}, {"Description", ColKind::kText},
    {"FromDate", ColKind::kText}, {"ToDate", ColKind::kText}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
    {"SourceBranch", ColKind::kText},
};

// Lines per Comno, PmCode and StockCode. FromQty and ToQty are kDouble. Units is kInt and is the
// last entry, so it follows the DTO columns in the INSERT.
constexpr ColumnDef kPURCOMPDET[] = {
    {"CO", ColKind::kText}, {"Comno", ColKind::kText}, {"PmCode", ColKind::kText}, {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText}, {"Description1", ColKind::kText}, {"Description2", ColKind::kText},
    {"SellExcl", ColKind::kDouble}, {"SellIncl", ColKind::kDouble}, {"FromQty", ColKind::kDouble},
    {"ToQty", ColKind::kDouble}, {"AvgCostExcl", ColKind::kDouble}, {"AvgCostIncl", ColKind::kDouble},
    {"LastCostExcl", ColKind::kDouble}, {"LastCostIncl", ColKind::kDouble}, {"BuyCostExcl", ColKind::kDouble},
    {"BuyCostIncl", ColKind::kDouble}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText}, {"Units", ColKind::kInt},
};

// Formula per CO and FormulaCode, with no Branch column, unlike the order tables. SalesMonths and
// DaysInMonth are kInt; IgnoreHowLow and PickHighest are kText.
constexpr ColumnDef kPUROCFormula[] = {
    {"CO", ColKind::kText}, {"FormulaCode", ColKind::kText}, {"Description", ColKind::kText},
    {"SalesMonths", ColKind::kInt}, {"DaysInMonth", ColKind::kInt}, {"IgnoreHowLow", ColKind::kText},
    {"PickHighest", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

// Deal header keyed by CO, Branch, Account and Dealno (kInt). Dealno is matched in any case, so
// FindColumn("DealNo") and a source column named DEALNO both resolve to it.
constexpr ColumnDef kPURDealHdr[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"Dealno", ColKind::kInt},
    {"Description", ColKind::kText}, {"FromDate", ColKind::kText}, {"ToDate", ColKind::kText},
    {"Status", ColKind::kText}, {"Notes", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText}, {"DealType", ColKind::kText},
};

// Deal lines, one row per SeqNo, each with its own FromDate and ToDate. Rebateperc and RebateValue
// are kDouble. ApplytoCost has a lower-case t, which a lookup of ApplyToCost still finds. Product,
// Department, Variant and Category0 to Category4 are kText.
constexpr ColumnDef kPURDealDet[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"Dealno", ColKind::kInt},
    {"SeqNo", ColKind::kInt}, {"FromDate", ColKind::kText}, {"ToDate", ColKind::kText},
    {"RebateCode", ColKind::kText}, {"Description", ColKind::kText}, {"Rebateperc", ColKind::kDouble},
    {"RebateValue", ColKind::kDouble}, {"ApplytoCost", ColKind::kText}, {"Factortosell", ColKind::kText},
    {"Product", ColKind::kText}, {"Department", ColKind::kText}, {"Variant", ColKind::kText},
    {"Category0", ColKind::kText}, {"Category1", ColKind::kText}, {"Category2", ColKind::kText},
    {"Category3", ColKind::kText}, {"Category4", ColKind::kText}, {"Notes", ColKind::kText},
    {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText}, {"RebateType", ColKind::kText},
};

// Per-product lines of a deal: the item, its costs and discount, a free-stock item with
// FreeQuantity and FreeperQty, and Minbuy. All amounts are kDouble, and Units is kInt.
constexpr ColumnDef kPURDealProd[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"Dealno", ColKind::kInt},
    {"SeqNo", ColKind::kInt}, {"StockCode", ColKind::kText}, {"LinkCode", ColKind::kText},
    {"Description1", ColKind::kText}, {"Description2", ColKind::kText}, {"VATCode", ColKind::kText},
    {"Units", ColKind::kInt}, {"CostExcl", ColKind::kDouble}, {"CostIncl", ColKind::kDouble},
    {"Discountperc", ColKind::kDouble}, {"DiscountValue", ColKind::kDouble}, {"FreeStockCode", ColKind::kText},
    {"FreeLinkCode", ColKind::kText}, {"FreeDescription1", ColKind::kText}, {"FreeDescription2", ColKind::kText},
    {"FreeQuantity", ColKind::kDouble}, {"FreeperQty", ColKind::kDouble}, {"Minbuy", ColKind::kDouble},
    {"Notes", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

// Per-department lines of a deal. The columns match kPURDealVariant except for DeptCode in place
// of VariantCode. CostExcl and CostIncl come after the DTO columns, so they are the last two
// values in the INSERT.
constexpr ColumnDef kPURDealDept[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"Dealno", ColKind::kInt},
    {"SeqNo", ColKind::kInt}, {"DeptCode", ColKind::kText}, {"Description", ColKind::kText},
    {"Discountperc", ColKind::kDouble}, {"DiscountValue", ColKind::kDouble}, {"ValueType", ColKind::kText},
    {"Notes", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText}, {"CostExcl", ColKind::kDouble},
    {"CostIncl", ColKind::kDouble},
};

// Per-variant lines of a deal, shaped like kPURDealDept, with VariantCode after SeqNo.
constexpr ColumnDef kPURDealVariant[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"Dealno", ColKind::kInt},
    {"SeqNo", ColKind::kInt}, {"VariantCode", ColKind::kText}, {"Description", ColKind::kText},
    {"Discountperc", ColKind::kDouble}, {"DiscountValue", ColKind::kDouble}, {"ValueType", ColKind::kText},
    {"Notes", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText}, {"CostExcl", ColKind::kDouble},
    {"CostIncl", ColKind::kDouble},
};

// Per-category lines of a deal. Next to the shape of kPURDealDept it adds Catno (kInt) ahead of
// CatCode.
constexpr ColumnDef kPURDealCategory[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"Account", ColKind::kText}, {"Dealno", ColKind::kInt},
    {"SeqNo", ColKind::kInt}, {"Catno", ColKind::kInt}, {"CatCode", ColKind::kText},
    {"Description", ColKind::kText}, {"Discountperc", ColKind::kDouble}, {"DiscountValue", ColKind::kDouble},
    {"ValueType", ColKind::kText}, {"Notes", ColKind::kText}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
    {"CostExcl", ColKind::kDouble}, {"CostIncl", ColKind::kDouble},
};

}  // namespace

// Each accessor builds its ColumnTable once, on the first call, as a function-local static. C++
// makes that first construction thread-safe, and the table lives until the program ends, so
// callers may keep the reference. The string is the table name that InsertSQL writes after INSERT
// INTO when its caller passes no other name, and the name its override errors report.
const ColumnTable& PUROrdHdrColumns() {
  // kPUROrdHdr has static storage, so it outlives the table built from it.
  static const ColumnTable table("PUROrdHdr", kPUROrdHdr);
  return table;
}

const ColumnTable& PUROrdHdrClaimColumns() {
  static const ColumnTable table("PUROrdHdrClaim", kPUROrdHdrClaim);
  return table;
}

const ColumnTable& PUROrdHdrDisColumns() {
  static const ColumnTable table("PUROrdHdrDis", kPUROrdHdrDis);
  return table;
}

const ColumnTable& PUROrdHdrRuleColumns() {
  static const ColumnTable table("PUROrdHdrRule", kPUROrdHdrRule);
  return table;
}

// The index sorting happens in the ColumnTable constructor, so it is paid once per table, not once
// per RecordBuilder or per row.
const ColumnTable& PUROrdDetColumns() {
  static const ColumnTable table("PUROrdDet", kPUROrdDet);
  return table;
}

const ColumnTable& PUROrdDetClaimColumns() {
  static const ColumnTable table("PUROrdDetClaim", kPUROrdDetClaim);
  return table;
}

const ColumnTable& PUROrdDetDisColumns() {
  static const ColumnTable table("PUROrdDetDis", kPUROrdDetDis);
  return table;
}

// RecordBuilders built on this table share its indexes by reference.
const ColumnTable& PUROrdDetPriceColumns() {
  static const ColumnTable table("PUROrdDetPrice", kPUROrdDetPrice);
  return table;
}

const ColumnTable& PUROrdDetSizesColumns() {
  static const ColumnTable table("PUROrdDetSizes", kPUROrdDetSizes);
  return table;
}

const ColumnTable& PUROrdDiaryColumns() {
  static const ColumnTable table("PUROrdDiary", kPUROrdDiary);
  return table;
}

const ColumnTable& PURCOMMSTColumns() {
  static const ColumnTable table("PURCOMMST", kPURCOMMST);
  return table;
}

const ColumnTable& PURCOMSTPRColumns() {
  static const ColumnTable table("PURCOMSTPR", kPURCOMSTPR);
  return table;
}

const ColumnTable& PURCOMPHDRColumns() {
  static const ColumnTable table("PURCOMPHDR", kPURCOMPHDR);
  return table;
}

const ColumnTable& PURCOMPDETColumns() {
  static const ColumnTable table("PURCOMPDET", kPURCOMPDET);
  return table;
}

// The table name here is used as given in the INSERT; lookups of column names ignore case, but
// this name is written unchanged.
const ColumnTable& PUROCFormulaColumns() {
  static const ColumnTable table("PUROCFormula", kPUROCFormula);
  return table;
}

// Separate from PURDEALHDRColumns in records/promo_columns.h. A RecordBuilder writes only the
// columns of the table it was built on.
const ColumnTable& PURDealHdrColumns() {
  static const ColumnTable table("PURDealHdr", kPURDealHdr);
  return table;
}

const ColumnTable& PURDealDetColumns() {
  static const ColumnTable table("PURDealDet", kPURDealDet);
  return table;
}

const ColumnTable& PURDealProdColumns() {
  static const ColumnTable table("PURDealProd", kPURDealProd);
  return table;
}

const ColumnTable& PURDealDeptColumns() {
  static const ColumnTable table("PURDealDept", kPURDealDept);
  return table;
}

const ColumnTable& PURDealVariantColumns() {
  static const ColumnTable table("PURDealVariant", kPURDealVariant);
  return table;
}

// Last accessor. Like the rest, it returns the same object on every call.
const ColumnTable& PURDealCategoryColumns() {
  static const ColumnTable table("PURDealCategory", kPURDealCategory);
  return table;
}

}  // namespace bs
