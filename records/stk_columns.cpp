/*
 * Describes the columns of the stock tables and the Woo product link tables, and hands each list
 * out as a ColumnTable that record builders share. Each list is a constexpr ColumnDef array
 * private to this file. A matching accessor wraps it, with the table's name, in a function-local
 * static ColumnTable on its first call and returns that same object afterwards. ColumnTable keeps
 * only a span over the list, and the arrays' static storage keeps those spans valid for as long as
 * any builder holds the reference. Entries give only column and kind, except in the balance list,
 * which also gives defaults. So each field is written under its own name, is reachable by that
 * name as its property, is never cut, and is empty or 0 after Prepare.
 */
#include "records/stk_columns.h"

namespace bs {
namespace {

// The order of the entries is the order of ColumnList and of the INSERT values. KitFixedCost,
// KitWaste, KitProdItem and KitPrintPrice are text fields, so SetDouble("KitWaste", 1.5) stores
// the decimal text, while Set("KitUnits", "abc") stores 0 because that text holds no number.
constexpr ColumnDef kSTKKitMaster[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"KitStockCode", ColKind::kText},
    {"KitLinkCode", ColKind::kText},
    {"KitQty", ColKind::kDouble},
    {"KitLinkQty", ColKind::kDouble},
    {"KitUnits", ColKind::kInt},
    {"KitFixedCost", ColKind::kText},
    {"KitWaste", ColKind::kText},
    {"KitProdItem", ColKind::kText},
    {"KitPrintPrice", ColKind::kText},
    {"KitPriceExcl", ColKind::kDouble},
    {"KitPriceIncl", ColKind::kDouble},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Unlike most stock lists this one has no DTODate, DTOTime, DTOUser or DTOMacID field, so an
// INSERT built from it carries no stamp values. Seq is an integer field: Set("Seq", "3") reads the
// text as 3.
constexpr ColumnDef kSTKMstSizes[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Seq", ColKind::kInt},
    {"SizeCode", ColKind::kText},
    {"Quantity", ColKind::kDouble},
    {"CostExcl", ColKind::kDouble},
    {"CostIncl", ColKind::kDouble},
    {"SellExcl", ColKind::kDouble},
    {"SellIncl", ColKind::kDouble},
};

// Visible and Variation are flag fields, which AppendWrittenRow leaves out, so the row it appends
// for this table holds only the other seven columns. AppId and AttributeId differ in case from the
// AppID and AttributeID of the neighbouring Woo lists; lookups ignore case, so callers may use
// either spelling.
constexpr ColumnDef kWooProductAttributes[] = {
    {"AppId", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"AttributeId", ColKind::kInt},
    {"Position", ColKind::kInt},
    {"Visible", ColKind::kBareFlag},
    {"Variation", ColKind::kBareFlag},
    {"Options", ColKind::kText},
};

// IsDefault is of the quoted flag kind, unlike the bare flags of the attributes list; how each
// kind is written is decided in db/sql_literal.h, not here. CopyFrom matches result column names
// without case, so a fetched column named isdefault fills this field.
constexpr ColumnDef kWooProductAttributeTerms[] = {
    {"AppID", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"AttributeID", ColKind::kInt},
    {"TermID", ColKind::kInt},
    {"IsDefault", ColKind::kQuotedFlag},
};

// Name and Option appear bracketed in the column list ("[Name]", "[Option]"), as ColumnList
// brackets every written column.
constexpr ColumnDef kWooProductDefaultAttributes[] = {
    {"AppID", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"AttributeID", ColKind::kInt},
    {"Name", ColKind::kText},
    {"Option", ColKind::kText},
};

// Unlike the other Woo lists this one has no LinkCode or ProductId field, so Set("LinkCode", ...)
// on its builder returns false, as for any unknown name.
constexpr ColumnDef kWooProductCategories[] = {
    {"AppID", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"CategoryID", ColKind::kInt},
    {"Name", ColKind::kText},
    {"Slug", ColKind::kText},
};

// Description has width 0, so the statement writes it whole however long it is; CutText only
// shortens texts whose field gives a width.
constexpr ColumnDef kWooProductTags[] = {
    {"AppId", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"TagId", ColKind::kInt},
    {"Name", ColKind::kText},
    {"Slug", ColKind::kText},
    {"Description", ColKind::kText},
};

// The related, up-sell and cross-sell lists share this five-column shape and differ only in the
// last column's name and in the table their accessor names. All three ids are integer fields.
constexpr ColumnDef kWooRelatedProducts[] = {
    {"AppId", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"RelatedId", ColKind::kInt},
};

// Same shape as the related list; only UpSellId and the table name differ.
constexpr ColumnDef kWooUpSellProducts[] = {
    {"AppId", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"UpSellId", ColKind::kInt},
};

// Same shape again; CrossSellId holds the linked product's id as an integer.
constexpr ColumnDef kWooCrossSellProducts[] = {
    {"AppId", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"CrossSellId", ColKind::kInt},
};

// A new balance row holds nothing: zero quantities, a single blank in the
// supplier, invoice and bin location texts.
constexpr ColumnDef kSTKBalance[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"WH", ColKind::kText},
    {"Onhand", ColKind::kDouble, "0"},
    {"SalesOrder", ColKind::kDouble, "0"},
    {"PurOrder", ColKind::kDouble, "0"},
    {"Laybye", ColKind::kDouble, "0"},
    {"Dispatch", ColKind::kDouble, "0"},
    {"Consignment", ColKind::kDouble, "0"},
    {"Unpacked", ColKind::kDouble, "0"},
    {"Intransit", ColKind::kDouble, "0"},
    {"LastSupplier", ColKind::kText, " "},
    {"LastQuantity", ColKind::kDouble, "0"},
    {"LastCostExcl", ColKind::kDouble, "0"},
    {"LastInvoiceNo", ColKind::kText, " "},
    {"LastGRVNo", ColKind::kInt, "0"},
    {"BinLoc1", ColKind::kText, " "},
    {"BinLoc2", ColKind::kText, " "},
    {"Binloc3", ColKind::kText, " "},
    {"Binloc4", ColKind::kText, " "},
    {"Binloc5", ColKind::kText, " "},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"Onhand01", ColKind::kDouble, "0"},
    {"Onhand02", ColKind::kDouble, "0"},
    {"Onhand03", ColKind::kDouble, "0"},
    {"Onhand04", ColKind::kDouble, "0"},
    {"Onhand05", ColKind::kDouble, "0"},
    {"Onhand06", ColKind::kDouble, "0"},
    {"Onhand07", ColKind::kDouble, "0"},
    {"Onhand08", ColKind::kDouble, "0"},
    {"Onhand09", ColKind::kDouble, "0"},
    {"Onhand10", ColKind::kDouble, "0"},
    {"Onhand11", ColKind::kDouble, "0"},
    {"Onhand12", ColKind::kDouble, "0"},
    {"Onhand13", ColKind::kDouble, "0"},
    {"Onhand14", ColKind::kDouble, "0"},
    {"Onhand15", ColKind::kDouble, "0"},
    {"Onhand16", ColKind::kDouble, "0"},
    {"Onhand17", ColKind::kDouble, "0"},
    {"Onhand18", ColKind::kDouble, "0"},
    {"Onhand19", ColKind::kDouble, "0"},
    {"Onhand20", ColKind::kDouble, "0"},
    {"Onhand21", ColKind::kDouble, "0"},
    {"Onhand22", ColKind::kDouble, "0"},
    {"Onhand23", ColKind::kDouble, "0"},
    {"Onhand24", ColKind::kDouble, "0"},
    {"Onhand25", ColKind::kDouble, "0"},
    {"Onhand26", ColKind::kDouble, "0"},
    {"Onhand27", ColKind::kDouble, "0"},
    {"Onhand28", ColKind::kDouble, "0"},
    {"Onhand29", ColKind::kDouble, "0"},
    {"Onhand30", ColKind::kDouble, "0"},
    {"Onhand31", ColKind::kDouble, "0"},
    {"Damaged", ColKind::kDouble, "0"},
    {"Cases", ColKind::kDouble, "0"},
    {"Weight", ColKind::kDouble, "0"},
    {"SplitQty", ColKind::kDouble, "0"},
};

// FromDate, ToDate and CCYRateDate are text fields, so a date reaches the statement as the text
// the caller set, quoted like any text; nothing in this list checks its form.
constexpr ColumnDef kSTKPrice[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"PriceCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"FromDate", ColKind::kText},
    {"ToDate", ColKind::kText},
    {"Excl", ColKind::kDouble},
    {"Incl", ColKind::kDouble},
    {"MUP", ColKind::kDouble},
    {"GP", ColKind::kDouble},
    {"DiscP", ColKind::kDouble},
    {"DiscV", ColKind::kDouble},
    {"MaxDiscP", ColKind::kDouble},
    {"MaxDiscV", ColKind::kDouble},
    {"MinGP", ColKind::kDouble},
    {"PriceRule", ColKind::kText},
    {"Rounding", ColKind::kText},
    {"DefaultMUP", ColKind::kDouble},
    {"DefaultGP", ColKind::kDouble},
    {"CCYExcl", ColKind::kDouble},
    {"CCYIncl", ColKind::kDouble},
    {"CCYCode", ColKind::kText},
    {"CCYRateDate", ColKind::kText},
    {"CCYRate", ColKind::kDouble},
    {"Version", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// GRVNo is an integer while GRVDate stays text. GRVTotal comes after the stamp columns, and since
// values follow list order it is the last value of the INSERT.
constexpr ColumnDef kSTKDocPreAuth[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"Status", ColKind::kText},
    {"Account", ColKind::kText},
    {"Name", ColKind::kText},
    {"TranDate", ColKind::kText},
    {"Amount", ColKind::kDouble},
    {"Reason", ColKind::kText},
    {"GRVNo", ColKind::kInt},
    {"GRVDate", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"GRVTotal", ColKind::kDouble},
};

// Names are upper case here. The statement writes them as spelled ([BRANCH]), while Set("Branch",
// ...) and CopyFrom still find them because both compare without case. PRCHGNO is text, unlike the
// integer VarPromNo of the promotion header.
constexpr ColumnDef kSTKPrChgHdr[] = {
    {"CO", ColKind::kText},
    {"BRANCH", ColKind::kText},
    {"PRCHGNO", ColKind::kText},
    {"DESCRIPTION", ColKind::kText},
    {"ACCOUNT", ColKind::kText},
    {"NAME", ColKind::kText},
    {"DATECOSTUPD", ColKind::kText},
    {"DATESELLUPD", ColKind::kText},
    {"COSTSTATUS", ColKind::kText},
    {"SELLSTATUS", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
    {"DEBCOMPANY", ColKind::kText},
    {"DEBBRANCH", ColKind::kText},
};

// Cost, sell, deal and exp each have old and new values in both excl and incl doubles, and the
// rebate has an old/new pair too. The mixed letter case of names such as OldsellIncl only shows in
// the written statement, since lookups ignore it.
constexpr ColumnDef kSTKPrChgDet[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"PRChgNo", ColKind::kText},
    {"Account", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Description1", ColKind::kText},
    {"OldCostExcl", ColKind::kDouble},
    {"NewCostExcl", ColKind::kDouble},
    {"OldSellExcl", ColKind::kDouble},
    {"NewSellExcl", ColKind::kDouble},
    {"PRCode", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"OlddealExcl", ColKind::kDouble},
    {"NewdealExcl", ColKind::kDouble},
    {"DealprCode", ColKind::kText},
    {"Variant", ColKind::kText},
    {"OldRebate", ColKind::kDouble},
    {"NewRebate", ColKind::kDouble},
    {"OldCostIncl", ColKind::kDouble},
    {"NewCostIncl", ColKind::kDouble},
    {"OldsellIncl", ColKind::kDouble},
    {"NewsellIncl", ColKind::kDouble},
    {"OlddealIncl", ColKind::kDouble},
    {"NewdealIncl", ColKind::kDouble},
    {"VATCode", ColKind::kText},
    {"VATRate", ColKind::kDouble},
    {"Units", ColKind::kInt},
    {"Purchaseitem", ColKind::kText},
    {"ExpprCode", ColKind::kText},
    {"OldexpExcl", ColKind::kDouble},
    {"OldexpIncl", ColKind::kDouble},
    {"NewexpExcl", ColKind::kDouble},
    {"NewexpIncl", ColKind::kDouble},
};

// Category0 alone among the category lists carries GL fields: GLAccNo and GLSubAccNo as integers
// and GLPostGroupCode as text.
constexpr ColumnDef kSTKCategory0[] = {
    {"CO", ColKind::kText},
    {"Category0", ColKind::kText},
    {"Description", ColKind::kText},
    {"GLAccNo", ColKind::kInt},
    {"GLSubAccNo", ColKind::kInt},
    {"GLPostGroupCode", ColKind::kText},
    {"OnlineID", ColKind::kInt},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// This level names a department by its DeptCode text rather than a level-0 category; Foodlink is
// plain text.
constexpr ColumnDef kSTKCategory1[] = {
    {"CO", ColKind::kText},
    {"Category1", ColKind::kText},
    {"Description", ColKind::kText},
    {"Foodlink", ColKind::kText},
    {"DeptCode", ColKind::kText},
    {"OnlineID", ColKind::kInt},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Each of Category2 to Category4 holds the code of the level above as a text field, here
// Category1. That code is written like any other value; nothing in the list ties it to a row of
// that table.
constexpr ColumnDef kSTKCategory2[] = {
    {"CO", ColKind::kText},
    {"Category2", ColKind::kText},
    {"Description", ColKind::kText},
    {"Category1", ColKind::kText},
    {"OnlineID", ColKind::kInt},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

constexpr ColumnDef kSTKCategory3[] = {
    {"CO", ColKind::kText},
    {"Category3", ColKind::kText},
    {"Description", ColKind::kText},
    {"Category2", ColKind::kText},
    {"OnlineID", ColKind::kInt},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// CostPlus is the only double among the category lists.
constexpr ColumnDef kSTKCategory4[] = {
    {"CO", ColKind::kText},
    {"Category4", ColKind::kText},
    {"Description", ColKind::kText},
    {"Category3", ColKind::kText},
    {"CostPlus", ColKind::kDouble},
    {"OnlineID", ColKind::kInt},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// StockCodeSeq is an integer and StockCodePrefix is text. The list gives no defaults, so a new
// department row after Prepare holds 0 and an empty text until the caller sets them.
constexpr ColumnDef kSTKDept[] = {
    {"CO", ColKind::kText},
    {"DeptCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"DefGP", ColKind::kDouble},
    {"PriceRounding", ColKind::kText},
    {"GLSubAccNo", ColKind::kInt},
    {"StockCodeSeq", ColKind::kInt},
    {"StockCodePrefix", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

constexpr ColumnDef kSTKSubDept[] = {
    {"CO", ColKind::kText},
    {"DeptCode", ColKind::kText},
    {"SubDept", ColKind::kText},
    {"Description", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Units here is a double, unlike the integer Units of the price-change detail, so SetInt("Units",
// 6) stores 6 converted to a double.
constexpr ColumnDef kSTKPack[] = {
    {"CO", ColKind::kText},
    {"PackSize", ColKind::kText},
    {"Description", ColKind::kText},
    {"Units", ColKind::kDouble},
    {"Prefix", ColKind::kText},
    {"Suffix", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"DescPrefix", ColKind::kText},
    {"DescSuffix", ColKind::kText},
};

// There are no stamp columns here; PropNo and OnlineID are integers.
constexpr ColumnDef kSTKProperty[] = {
    {"CO", ColKind::kText},
    {"PropNo", ColKind::kInt},
    {"PropCode", ColKind::kText},
    {"PropDescription", ColKind::kText},
    {"OnlineID", ColKind::kInt},
};

constexpr ColumnDef kStkVariant[] = {
    {"CO", ColKind::kText},
    {"VariantCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// VarPromNo is an integer here and in the detail list, where it is spelled Varpromno; lookups
// ignore case, so one property name reaches both.
constexpr ColumnDef kSTKVarPromHdr[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"VarPromNo", ColKind::kInt},
    {"Description", ColKind::kText},
    {"FromDate", ColKind::kText},
    {"ToDate", ColKind::kText},
    {"VIPProgressLevel", ColKind::kText},
    {"VarPromType", ColKind::kText},
    {"Status", ColKind::kText},
    {"PromoColour", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Unlike its header, the detail list holds no stamp columns, so nothing stamps these rows unless
// the builder adds it.
constexpr ColumnDef kSTKVarPromDet[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"Varpromno", ColKind::kInt},
    {"VariantCode", ColKind::kText},
    {"FromQty", ColKind::kDouble},
    {"ToQty", ColKind::kDouble},
    {"PriceCode", ColKind::kText},
    {"Excl", ColKind::kDouble},
    {"Incl", ColKind::kDouble},
    {"VATCode", ColKind::kText},
    {"OnlineRange", ColKind::kText},
};

// SEASONSTART and SEASONEND are texts, like every date field in these lists, and the upper-case
// names are written as spelled.
constexpr ColumnDef kSTKSEASON[] = {
    {"CO", ColKind::kText},
    {"SEASONCODE", ColKind::kText},
    {"DESCRIPTION", ColKind::kText},
    {"SEASONSTART", ColKind::kText},
    {"SEASONEND", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
};

// AssStockCode and AssLinkCode name the linked item beside the item's own StockCode and LinkCode.
// All ten fields are texts, so Prepare leaves every one empty.
constexpr ColumnDef kSTKMstAssItems[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"AssStockCode", ColKind::kText},
    {"AssLinkCode", ColKind::kText},
    {"AssDescription1", ColKind::kText},
    {"OEMNumber", ColKind::kText},
    {"OEMBrand", ColKind::kText},
    {"EANNumber", ColKind::kText},
};

// The four totals are doubles the caller sets; nothing here sums them from detail rows.
constexpr ColumnDef kSTKBOMHdr[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"BOMCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"Description1", ColKind::kText},
    {"TotalQty", ColKind::kDouble},
    {"TotalWeight", ColKind::kDouble},
    {"TotalCostExcl", ColKind::kDouble},
    {"TotalCostIncl", ColKind::kDouble},
};

// The detail repeats BOMCode as text, so a detail row matches its header only through the value
// the caller gives both.
constexpr ColumnDef kSTKBOMDet[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"BOMCode", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Description1", ColKind::kText},
    {"Quantity", ColKind::kDouble},
    {"Weight", ColKind::kDouble},
};

// Every field here is text, ParentID included, so Prepare leaves the whole row empty.
constexpr ColumnDef kSTKBrands[] = {
    {"CO", ColKind::kText},
    {"BrandID", ColKind::kText},
    {"ParentID", ColKind::kText},
    {"BrandName", ColKind::kText},
};

// MinDecimals and MaxDecimals are integers; the list sets no relation between them.
constexpr ColumnDef kSTKUOMUnits[] = {
    {"CO", ColKind::kText},
    {"UnitID", ColKind::kText},
    {"UnitName", ColKind::kText},
    {"MinDecimals", ColKind::kInt},
    {"MaxDecimals", ColKind::kInt},
};

// ConversionRate is the only number here, a double; both unit ids are texts.
constexpr ColumnDef kSTKUOMConversion[] = {
    {"CO", ColKind::kText},
    {"ConversionID", ColKind::kText},
    {"FromUnitID", ColKind::kText},
    {"ToUnitID", ColKind::kText},
    {"ConversionRate", ColKind::kDouble},
};

// Returnable is a flag field, so AppendWrittenRow leaves it out of the row it appends.
constexpr ColumnDef kSTKUOMContainer[] = {
    {"CO", ColKind::kText},
    {"ContainerID", ColKind::kText},
    {"Material", ColKind::kText},
    {"Name", ColKind::kText},
    {"Returnable", ColKind::kBareFlag},
    {"Size", ColKind::kDouble},
    {"UnitOfMeasurement", ColKind::kText},
};

// Count and ItemCount are integers, while Size is a double; [Count] is bracketed like every
// column.
constexpr ColumnDef kSTKUOMPackage[] = {
    {"CO", ColKind::kText},
    {"PackageID", ColKind::kText},
    {"Count", ColKind::kInt},
    {"ItemCount", ColKind::kInt},
    {"Name", ColKind::kText},
    {"Pack", ColKind::kText},
    {"Size", ColKind::kDouble},
    {"UnitOfMeasurement", ColKind::kText},
};

// BarCode is text, so a code with leading zeros keeps them in the statement.
constexpr ColumnDef kSTKAltBarcodes[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"BarCode", ColKind::kText},
    {"Description1", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Units, Packcase and Casepall are doubles. PinruleCode follows the stamp columns, so it is the
// last value of each INSERT.
constexpr ColumnDef kSTKAltSuppliers[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Account", ColKind::kText},
    {"Name", ColKind::kText},
    {"SuppCode", ColKind::kText},
    {"Units", ColKind::kDouble},
    {"PackSize", ColKind::kText},
    {"Packcase", ColKind::kDouble},
    {"Casepall", ColKind::kDouble},
    {"ReOrderType", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"PinruleCode", ColKind::kText},
};

// Names are upper case except the trailing AltLinkCode; the statement writes each one as spelled,
// while lookups ignore case.
constexpr ColumnDef kSTKAltStockCodes[] = {
    {"CO", ColKind::kText},
    {"BRANCH", ColKind::kText},
    {"STOCKCODE", ColKind::kText},
    {"LINKCODE", ColKind::kText},
    {"ALTSTOCKCODE", ColKind::kText},
    {"DESCRIPTION1", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
    {"AltLinkCode", ColKind::kText},
};

}  // namespace

// Each accessor builds its ColumnTable on the first call and returns that same object on every
// later call; C++ runs the first construction once even when threads reach it together. The name
// given is the table an INSERT from the builder writes into.
const ColumnTable& STKKitMasterColumns() {
  // The table is returned by const reference because ColumnTable cannot be copied. Builders keep
  // that reference in table_, and it stays valid because the static lives until the program ends.
  static const ColumnTable table("STKKitMaster", kSTKKitMaster);
  return table;
}

const ColumnTable& STKMstSizesColumns() {
  static const ColumnTable table("STKMstSizes", kSTKMstSizes);
  return table;
}

const ColumnTable& WooProductAttributesColumns() {
  static const ColumnTable table("WooProductAttributes", kWooProductAttributes);
  return table;
}

const ColumnTable& WooProductAttributeTermsColumns() {
  static const ColumnTable table("WooProductAttributeTerms", kWooProductAttributeTerms);
  return table;
}

const ColumnTable& WooProductDefaultAttributesColumns() {
  static const ColumnTable table("WooProductDefaultAttributes", kWooProductDefaultAttributes);
  return table;
}

const ColumnTable& WooProductCategoriesColumns() {
  static const ColumnTable table("WooProductCategories", kWooProductCategories);
  return table;
}

const ColumnTable& WooProductTagsColumns() {
  static const ColumnTable table("WooProductTags", kWooProductTags);
  return table;
}

const ColumnTable& WooRelatedProductsColumns() {
  static const ColumnTable table("WooRelatedProducts", kWooRelatedProducts);
  return table;
}

const ColumnTable& WooUpSellProductsColumns() {
  static const ColumnTable table("WooUpSellProducts", kWooUpSellProducts);
  return table;
}

const ColumnTable& WooCrossSellProductsColumns() {
  static const ColumnTable table("WooCrossSellProducts", kWooCrossSellProducts);
  return table;
}

// Prepare on a builder over this table gives the quantities 0 and the supplier, invoice and bin
// texts a single blank, from the list's defaults; the key and DTO stamp fields stay empty until
// set.
const ColumnTable& STKBalanceColumns() {
  static const ColumnTable table("STKBalance", kSTKBalance);
  return table;
}

const ColumnTable& STKPriceColumns() {
  static const ColumnTable table("STKPrice", kSTKPrice);
  return table;
}

const ColumnTable& STKDocPreAuthColumns() {
  static const ColumnTable table("STKDocPreAuth", kSTKDocPreAuth);
  return table;
}

const ColumnTable& STKPrChgHdrColumns() {
  static const ColumnTable table("STKPrChgHdr", kSTKPrChgHdr);
  return table;
}

const ColumnTable& STKPrChgDetColumns() {
  static const ColumnTable table("STKPrChgDet", kSTKPrChgDet);
  return table;
}

const ColumnTable& STKCategory0Columns() {
  static const ColumnTable table("STKCategory0", kSTKCategory0);
  return table;
}

const ColumnTable& STKCategory1Columns() {
  static const ColumnTable table("STKCategory1", kSTKCategory1);
  return table;
}

const ColumnTable& STKCategory2Columns() {
  static const ColumnTable table("STKCategory2", kSTKCategory2);
  return table;
}

const ColumnTable& STKCategory3Columns() {
  static const ColumnTable table("STKCategory3", kSTKCategory3);
  return table;
}

const ColumnTable& STKCategory4Columns() {
  static const ColumnTable table("STKCategory4", kSTKCategory4);
  return table;
}

const ColumnTable& STKDeptColumns() {
  static const ColumnTable table("STKDept", kSTKDept);
  return table;
}

const ColumnTable& STKSubDeptColumns() {
  static const ColumnTable table("STKSubDept", kSTKSubDept);
  return table;
}

const ColumnTable& STKPackColumns() {
  static const ColumnTable table("STKPack", kSTKPack);
  return table;
}

const ColumnTable& STKPropertyColumns() {
  static const ColumnTable table("STKProperty", kSTKProperty);
  return table;
}

// The table name keeps its own letter case, StkVariant, and is written into INSERT INTO exactly as
// given here.
const ColumnTable& StkVariantColumns() {
  static const ColumnTable table("StkVariant", kStkVariant);
  return table;
}

const ColumnTable& STKVarPromHdrColumns() {
  static const ColumnTable table("STKVarPromHdr", kSTKVarPromHdr);
  return table;
}

const ColumnTable& STKVarPromDetColumns() {
  static const ColumnTable table("STKVarPromDet", kSTKVarPromDet);
  return table;
}

// The upper-case table name goes into the statement as spelled, matching the upper-case column
// names of its list.
const ColumnTable& STKSEASONColumns() {
  static const ColumnTable table("STKSEASON", kSTKSEASON);
  return table;
}

const ColumnTable& STKMstAssItemsColumns() {
  static const ColumnTable table("STKMstAssItems", kSTKMstAssItems);
  return table;
}

const ColumnTable& STKBOMHdrColumns() {
  static const ColumnTable table("STKBOMHdr", kSTKBOMHdr);
  return table;
}

const ColumnTable& STKBOMDetColumns() {
  static const ColumnTable table("STKBOMDet", kSTKBOMDet);
  return table;
}

const ColumnTable& STKBrandsColumns() {
  static const ColumnTable table("STKBrands", kSTKBrands);
  return table;
}

const ColumnTable& STKUOMUnitsColumns() {
  static const ColumnTable table("STKUOMUnits", kSTKUOMUnits);
  return table;
}

const ColumnTable& STKUOMConversionColumns() {
  static const ColumnTable table("STKUOMConversion", kSTKUOMConversion);
  return table;
}

const ColumnTable& STKUOMContainerColumns() {
  static const ColumnTable table("STKUOMContainer", kSTKUOMContainer);
  return table;
}

const ColumnTable& STKUOMPackageColumns() {
  static const ColumnTable table("STKUOMPackage", kSTKUOMPackage);
  return table;
}

const ColumnTable& STKAltBarcodesColumns() {
  static const ColumnTable table("STKAltBarcodes", kSTKAltBarcodes);
  return table;
}

const ColumnTable& STKAltSuppliersColumns() {
  static const ColumnTable table("STKAltSuppliers", kSTKAltSuppliers);
  return table;
}

// Like the others, this accessor takes no arguments and may be called before any builder exists;
// the table is built on demand.
const ColumnTable& STKAltStockCodesColumns() {
  static const ColumnTable table("STKAltStockCodes", kSTKAltStockCodes);
  return table;
}

}  // namespace bs
