/*
 * Holds the catalogue of tables the drift check compares and looks them up by their branch table's
 * name. Each entry gives a copy plan's catalogue name, its identity columns and, where a trigger
 * type removes single rows, that type and how the repair removes a row. Entries that give neither
 * keep the defaults, a null remover with Removal::kKept. Names resolve through DriftPlan, whose
 * map is built once from AllCopyPlans.
 */
#include "app/core/drift_tables.h"

#include <map>

#include "db/text.h"
#include "handlers/plan_catalogue.h"

namespace bs {

namespace {
using R = DriftTable::Removal;
}  // namespace

// The vector is built once, on the first call, and lives for the rest of the program.
// FindDriftTable returns pointers into it, and RunCompare drops duplicate names by comparing those
// pointers.
const std::vector<DriftTable>& DriftTables() {
  // The four entries with only a plan and an identity (kSizeItems, AccountSyncPlan,
  // CreditorSyncPlan, kReport) have no remover, so their extra branch rows are only reported.
  // kDepartments and kSubDepartments share the remover STKDEP.
  static const std::vector<DriftTable> tables = {
      // The stock master and its satellites, the selling prices.
      {"sys_stk_master: ItemSyncPlan", {"StockCode", "LinkCode"}, "STKMSD", R::kHandler},
      {"sys_stk_price: kPrice", {"StockCode", "LinkCode", "PriceCode"}, "STKSPD", R::kDelete},
      {"sys_stk_master: kKitItems", {"StockCode", "KitStockCode", "KitLinkCode"}, "STKMST", R::kDelete},
      {"sys_stk_master: kSizeItems", {"StockCode", "LinkCode", "SizeCode"}},
      {"stock_reference_tables: kAltBarcodes", {"StockCode", "LinkCode", "BarCode"}, "STKAB", R::kDelete},
      {"stock_reference_tables: kAltSuppliers", {"StockCode", "LinkCode", "Account"}, "STKAS", R::kDelete},
      {"stock_reference_tables: kAssociated", {"StockCode", "LinkCode", "AssStockCode", "AssLinkCode"}, "STKASS",
       R::kDelete},
      // Stock reference tables.
      {"stock_reference_tables: kCategory0", {"Category0"}, "STKC0", R::kDelete},
      {"stock_reference_tables: kCategory1", {"Category1"}, "STKC1", R::kDelete},
      {"stock_reference_tables: kCategory2", {"Category2"}, "STKC2", R::kDelete},
      {"stock_reference_tables: kCategory3", {"Category3"}, "STKC3", R::kDelete},
      {"stock_reference_tables: kCategory4", {"Category4"}, "STKC4", R::kDelete},
      {"stock_reference_tables: kDepartments", {"DeptCode"}, "STKDEP", R::kDelete},
      {"stock_reference_tables: kSubDepartments", {"DeptCode", "SubDept"}, "STKDEP", R::kDelete},
      {"stock_reference_tables: kVariants", {"VariantCode"}, "STKVR", R::kDelete},
      {"stock_reference_tables: kBrands", {"BrandID"}, "STKBRD", R::kDelete},
      {"stock_reference_tables: kUnits", {"UnitID"}, "STKUOM", R::kDelete},
      {"stock_reference_tables: kConversions", {"ConversionID"}, "STKUMC", R::kDelete},
      {"stock_reference_tables: kContainers", {"ContainerID"}, "STKPCT", R::kDelete},
      {"stock_reference_tables: kPackages", {"PackageID"}, "STKPKG", R::kDelete},
      {"stock_reference_tables: kPack", {"PackSize"}, "STKPSD", R::kDelete},
      {"stock_reference_tables: kSeason", {"SEASONCODE"}, "STKSND", R::kDelete},
      // Debtors: the accounts and their reference tables.
      {"sys_deb_master: AccountSyncPlan", {"Account"}},
      {"debtor_reference_tables: kGroups", {"Custgroup"}, "DEBGRP", R::kDelete},
      {"debtor_reference_tables: kCategory1", {"CATEGORY1"}, "DEBCT1", R::kDelete},
      {"debtor_reference_tables: kCategory2", {"CATEGORY2"}, "DEBCT2", R::kDelete},
      {"debtor_reference_tables: kRegions", {"REGION"}, "DEBRGN", R::kDelete},
      {"debtor_reference_tables: kAreas", {"AREA"}, "DEBARE", R::kDelete},
      {"debtor_reference_tables: kRoutes", {"ROUTE"}, "DEBROT", R::kDelete},
      {"debtor_reference_tables: kCrm", {"CrmCode"}, "DEBCRM", R::kDelete},
      // Creditors: the accounts and their reference tables.
      {"sys_crd_master: CreditorSyncPlan", {"Account"}},
      {"crd_reference_tables: kCategories", {"Category"}, "CRDCA", R::kDelete},
      {"crd_reference_tables: kGroups", {"GroupCode"}, "CRDGRP", R::kDelete},
      {"crd_reference_tables: kClaimReasons", {"ClaimCode"}, "CRDCT", R::kDelete},
      {"crd_reference_tables: kStatementReasons", {"RECONCODE"}, "CRDSR", R::kDelete},
      {"crd_reference_tables: kRebateCodes", {"REBATECODE"}, "CRDRB", R::kDelete},
      {"crd_reference_tables: kHeadBuyers", {"HeadBuyerCode"}, "CRDHBY", R::kDelete},
      {"crd_reference_tables: kBuyers", {"BuyerCode"}, "CRDBUY", R::kDelete},
      // System tables.
      {"system_tables: kBranches", {"Branch"}, "SYSBR", R::kDelete},
      {"system_tables: kUsers", {"UserCode"}, "SYSUSR", R::kHandler},
      {"system_tables: kGroups", {"UserGroup"}, "SYSUSG", R::kDelete},
      {"system_tables: kSalesReps", {"Branch", "RepCode"}, "SYSREP", R::kDelete},
      {"system_tables: kReport", {"RepName"}},
      {"system_tables: kGlAccounts", {"GLAccNo"}, "GLGMST", R::kDelete},
      {"system_tables: kGlCategories", {"AccType", "GLCategory"}, "GLGCAT", R::kDelete},
  };
  return tables;
}

// The name-to-plan map is built once from AllCopyPlans; emplace keeps the first plan of a name the
// catalogue repeats. A name the catalogue lacks gives null.
const CopyPlan* DriftPlan(const DriftTable& table) {
  static const std::map<std::string, const CopyPlan*> plans = [] {
    std::map<std::string, const CopyPlan*> out;
    for (const NamedPlan& p : AllCopyPlans()) out.emplace(p.name, p.plan);
    return out;
  }();
  const auto it = plans.find(table.plan);
  return it == plans.end() ? nullptr : it->second;
}

// Falls back to the plan's catalogue name when the plan is not found, so such an entry is still
// listed and can still be named, by that text.
std::string DriftTableName(const DriftTable& table) {
  const CopyPlan* plan = DriftPlan(table);
  return plan == nullptr ? std::string(table.plan) : plan->columns().table();
}

// Checks entries in catalogue order, ignoring letter case, and the first match wins. If two
// entries' plans name the same branch table, only the first can be found by name.
const DriftTable* FindDriftTable(std::string_view name) {
  for (const DriftTable& t : DriftTables()) {
    if (EqualsNoCase(DriftTableName(t), name)) return &t;
  }
  return nullptr;
}

}  // namespace bs
