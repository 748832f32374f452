/*
 * Defines the column lists for three groups of tables: the six STKCPR tables, the three purchase
 * deal tables and the two combo tables. The STKCPR tables are a header, product lines, and debtor,
 * VIP category, supplier and user-group lists. Each list is an ordered array of column name and
 * kind, passed once to a ColumnTable under the table's name. The arrays are reached only through
 * the accessors, which build their table on the first call and return the same object after that.
 * Every STKCPR list begins CO, Branch, CPRNo, every PURDEAL list begins CO, BRANCH, ACCOUNT, and
 * both combo lists begin CO, Branch, ComboNo.
 */
#include "records/promo_columns.h"

namespace bs {
namespace {

// Header for one CPRNo. Every column is text, including FromDate, ToDate and PromoColour, which
// comes before the DTO block.
constexpr ColumnDef kSTKCPRHdr[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"CPRNo", ColKind::kText}, {"CPRType", ColKind::kText},
    {"Description", ColKind::kText}, {"FromDate", ColKind::kText}, {"ToDate", ColKind::kText},
    {"PriceRule", ColKind::kText}, {"Scale", ColKind::kText}, {"Source", ColKind::kText},
    {"VIPProgressLevel", ColKind::kText}, {"Status", ColKind::kText}, {"PromoColour", ColKind::kText},
    {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// The widest list in this file, at 53 columns. Quantity bands, prices, costs, sales totals and
// discounts are doubles. PageNo, LoyaltyPnts, Units and DealRangeDays are integers. Flags such as
// SellBelowCost, OnlineRange and SpifPromo are text.
constexpr ColumnDef kSTKCPRDet[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"CPRNo", ColKind::kText}, {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText}, {"Description1", ColKind::kText}, {"FromQty", ColKind::kDouble},
    {"ToQty", ColKind::kDouble}, {"PRCode", ColKind::kText}, {"DiscountPerc", ColKind::kDouble},
    {"PriceExcl", ColKind::kDouble}, {"PriceIncl", ColKind::kDouble}, {"MaxQty", ColKind::kDouble},
    {"FreeStockCode", ColKind::kText}, {"FreeLinkCode", ColKind::kText}, {"FreeDescription1", ColKind::kText},
    {"FreeQty", ColKind::kDouble}, {"FreePer", ColKind::kDouble}, {"LastCostExcl", ColKind::kDouble},
    {"LastCostIncl", ColKind::kDouble}, {"AvgCostExcl", ColKind::kDouble}, {"AvgCostIncl", ColKind::kDouble},
    {"BuyCostExcl", ColKind::kDouble}, {"BuyCostIncl", ColKind::kDouble}, {"RebAmnt", ColKind::kDouble},
    {"SalesQty", ColKind::kDouble}, {"SalesExcl", ColKind::kDouble}, {"PageNo", ColKind::kInt},
    {"ScaleRange", ColKind::kText}, {"LoyaltyPnts", ColKind::kInt}, {"MinBuy", ColKind::kDouble},
    {"SpotNo", ColKind::kText}, {"Units", ColKind::kInt}, {"VATCode", ColKind::kText},
    {"SalesCostExcl", ColKind::kDouble}, {"SalesVAT", ColKind::kDouble}, {"SalesIncl", ColKind::kDouble},
    {"SalesProfit", ColKind::kDouble}, {"SalesRebate", ColKind::kDouble}, {"PriceDiscount", ColKind::kDouble},
    {"VoucherDiscount", ColKind::kDouble}, {"ProductionDate", ColKind::kText}, {"SellBelowCost", ColKind::kText},
    {"DealRangeDays", ColKind::kInt}, {"OverCostExcl", ColKind::kDouble}, {"OverCostIncl", ColKind::kDouble},
    {"OnlineRange", ColKind::kText}, {"SpifPromo", ColKind::kText}, {"SpifAmount", ColKind::kDouble},
    {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// The debtor, VIP-category and user-group lists all have the same nine-column shape: the CPRNo
// key, one code column and its description, then the DTO block. Every column in them is text.
constexpr ColumnDef kSTKCPRDeb[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"CPRNo", ColKind::kText}, {"Account", ColKind::kText},
    {"Name", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

constexpr ColumnDef kSTKCPRVIPCats[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"CPRNo", ColKind::kText}, {"VIPCatCode", ColKind::kText},
    {"Description", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

// Supplier terms under a CPRNo. CostPlus, CostPlusF, SellPlus, SellMinus and Discount are doubles.
// The rest, including flags such as AllowPromo and ForcePrice, are text.
constexpr ColumnDef kSTKCPRSupplier[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"CPRNo", ColKind::kText}, {"Account", ColKind::kText},
    {"PriceCode", ColKind::kText}, {"CostPlus", ColKind::kDouble}, {"CostPlusF", ColKind::kDouble},
    {"SellPlus", ColKind::kDouble}, {"SellMinus", ColKind::kDouble}, {"AllowPromo", ColKind::kText},
    {"ExcludeAcc", ColKind::kText}, {"ExcludeTender", ColKind::kText}, {"SellMinusPromo", ColKind::kText},
    {"SellPlusPromo", ColKind::kText}, {"Discount", ColKind::kDouble}, {"ForcePrice", ColKind::kText},
    {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

constexpr ColumnDef kSTKCPRGroup[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"CPRNo", ColKind::kText}, {"UserGroup", ColKind::kText},
    {"GroupDesc", ColKind::kText}, {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
};

// The three PURDEAL lists name their columns in capitals and tag every one as text. That includes
// the cost, sell, discount, quantity and units columns, whereas comparable figures in STKCPRDet
// and the combo lists are doubles. Only PURDEALHDR has NAME between ACCOUNT and SUBACCOUNT, so the
// key columns are not at the same positions across the three lists.
constexpr ColumnDef kPURDEALHDR[] = {
    {"CO", ColKind::kText}, {"BRANCH", ColKind::kText}, {"ACCOUNT", ColKind::kText}, {"NAME", ColKind::kText},
    {"SUBACCOUNT", ColKind::kText}, {"DEALNO", ColKind::kText}, {"DESCRIPTION", ColKind::kText},
    {"FROMDATE", ColKind::kText}, {"TODATE", ColKind::kText}, {"PRCHGNO", ColKind::kText},
    {"DTODATE", ColKind::kText}, {"DTOTIME", ColKind::kText}, {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
};

// Deal lines. DISCOUNT, DISCTYPE, MINBUY and further description, sell and BARCODE columns come
// after the DTO block, so the audit stamps are not the last entries.
constexpr ColumnDef kPURDEALDET[] = {
    {"CO", ColKind::kText}, {"BRANCH", ColKind::kText}, {"ACCOUNT", ColKind::kText}, {"SUBACCOUNT", ColKind::kText},
    {"DEALNO", ColKind::kText}, {"STOCKCODE", ColKind::kText}, {"LINKCODE", ColKind::kText},
    {"DESCRIPTION1", ColKind::kText}, {"DESCRIPTION2", ColKind::kText}, {"SUPPCODE", ColKind::kText},
    {"UNITS", ColKind::kText}, {"PACKCASE", ColKind::kText}, {"COSTEXCL", ColKind::kText},
    {"COSTINCL", ColKind::kText}, {"FREESTOCKCODE", ColKind::kText}, {"FREELINKCODE", ColKind::kText},
    {"FREEQUANTITY", ColKind::kText}, {"FREEPERQTY", ColKind::kText}, {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText}, {"DTOUSER", ColKind::kText}, {"DTOMACID", ColKind::kText},
    {"DISCOUNT", ColKind::kText}, {"DISCTYPE", ColKind::kText}, {"MINBUY", ColKind::kText},
    {"FREEDESCRIPTION1", ColKind::kText}, {"SELLEXCL", ColKind::kText}, {"BARCODE", ColKind::kText},
    {"FREEDESCRIPTION2", ColKind::kText}, {"SELLINCL", ColKind::kText},
};

// Discount steps for a deal line, keyed further by SEQUENCE after STOCKCODE and LINKCODE.
constexpr ColumnDef kPURDEALDIS[] = {
    {"CO", ColKind::kText}, {"BRANCH", ColKind::kText}, {"ACCOUNT", ColKind::kText}, {"SUBACCOUNT", ColKind::kText},
    {"DEALNO", ColKind::kText}, {"STOCKCODE", ColKind::kText}, {"LINKCODE", ColKind::kText},
    {"SEQUENCE", ColKind::kText}, {"DESCRIPTION", ColKind::kText}, {"DISCMETHOD", ColKind::kText},
    {"DISCTYPE", ColKind::kText}, {"DISCOUNT", ColKind::kText}, {"DISCCODE", ColKind::kText},
    {"DTODATE", ColKind::kText}, {"DTOTIME", ColKind::kText}, {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
};

// Combo header. ComboNo and MaxCust are integers, the sell and cost prices are doubles, and
// PromoColour comes after the DTO block, whereas STKCPRHdr lists it before.
constexpr ColumnDef kSTKComboHdr[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"ComboNo", ColKind::kInt}, {"Description", ColKind::kText},
    {"FromDate", ColKind::kText}, {"ToDate", ColKind::kText}, {"SellExcl", ColKind::kDouble},
    {"SellIncl", ColKind::kDouble}, {"CostExcl", ColKind::kDouble}, {"CostIncl", ColKind::kDouble},
    {"DefSellExcl", ColKind::kDouble}, {"DefSellIncl", ColKind::kDouble}, {"MaxCust", ColKind::kInt},
    {"Status", ColKind::kText}, {"CostOverride", ColKind::kText}, {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText}, {"DTOMacID", ColKind::kText},
    {"PromoColour", ColKind::kText},
};

// Combo components under the CO, Branch, ComboNo key. Per-unit and total cost and sell figures,
// PercOfTotal and the override costs are doubles, while CostOverride is text.
constexpr ColumnDef kSTKComboDet[] = {
    {"CO", ColKind::kText}, {"Branch", ColKind::kText}, {"ComboNo", ColKind::kInt}, {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText}, {"VariantCode", ColKind::kText}, {"Description", ColKind::kText},
    {"Quantity", ColKind::kDouble}, {"CostExcl", ColKind::kDouble}, {"CostIncl", ColKind::kDouble},
    {"TotCostExcl", ColKind::kDouble}, {"TotCostIncl", ColKind::kDouble}, {"PercOfTotal", ColKind::kDouble},
    {"SellExcl", ColKind::kDouble}, {"SellIncl", ColKind::kDouble}, {"TotalExcl", ColKind::kDouble},
    {"TotalIncl", ColKind::kDouble}, {"DefSellExcl", ColKind::kDouble}, {"DefSellIncl", ColKind::kDouble},
    {"CostOverride", ColKind::kText}, {"OverCostExcl", ColKind::kDouble}, {"OverCostIncl", ColKind::kDouble},
    {"DTODate", ColKind::kText}, {"DTOTime", ColKind::kText}, {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

}  // namespace

// Builds the table only on the first call. The function-local static is initialised once even when
// threads call concurrently, and the reference it returns stays valid until the program exits.
const ColumnTable& STKCPRHdrColumns() {
  static const ColumnTable table("STKCPRHdr", kSTKCPRHdr);
  return table;
}

const ColumnTable& STKCPRDetColumns() {
  static const ColumnTable table("STKCPRDet", kSTKCPRDet);
  return table;
}

const ColumnTable& STKCPRDebColumns() {
  static const ColumnTable table("STKCPRDeb", kSTKCPRDeb);
  return table;
}

const ColumnTable& STKCPRVIPCatsColumns() {
  static const ColumnTable table("STKCPRVIPCats", kSTKCPRVIPCats);
  return table;
}

const ColumnTable& STKCPRSupplierColumns() {
  static const ColumnTable table("STKCPRSupplier", kSTKCPRSupplier);
  return table;
}

const ColumnTable& STKCPRGroupColumns() {
  static const ColumnTable table("STKCPRGroup", kSTKCPRGroup);
  return table;
}

const ColumnTable& PURDEALHDRColumns() {
  static const ColumnTable table("PURDEALHDR", kPURDEALHDR);
  return table;
}

const ColumnTable& PURDEALDETColumns() {
  static const ColumnTable table("PURDEALDET", kPURDEALDET);
  return table;
}

const ColumnTable& PURDEALDISColumns() {
  static const ColumnTable table("PURDEALDIS", kPURDEALDIS);
  return table;
}

const ColumnTable& STKComboHdrColumns() {
  static const ColumnTable table("STKComboHdr", kSTKComboHdr);
  return table;
}

const ColumnTable& STKComboDetColumns() {
  static const ColumnTable table("STKComboDet", kSTKComboDet);
  return table;
}

}  // namespace bs
