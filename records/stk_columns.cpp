#include "records/stk_columns.h"

namespace bs {
namespace {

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

constexpr ColumnDef kWooProductAttributeTerms[] = {
    {"AppID", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"AttributeID", ColKind::kInt},
    {"TermID", ColKind::kInt},
    {"IsDefault", ColKind::kQuotedFlag},
};

constexpr ColumnDef kWooProductDefaultAttributes[] = {
    {"AppID", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"AttributeID", ColKind::kInt},
    {"Name", ColKind::kText},
    {"Option", ColKind::kText},
};

constexpr ColumnDef kWooProductCategories[] = {
    {"AppID", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"CategoryID", ColKind::kInt},
    {"Name", ColKind::kText},
    {"Slug", ColKind::kText},
};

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

constexpr ColumnDef kWooRelatedProducts[] = {
    {"AppId", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"RelatedId", ColKind::kInt},
};

constexpr ColumnDef kWooUpSellProducts[] = {
    {"AppId", ColKind::kInt},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"ProductId", ColKind::kInt},
    {"UpSellId", ColKind::kInt},
};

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

}  // namespace

const ColumnTable& STKKitMasterColumns() {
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

}  // namespace bs
