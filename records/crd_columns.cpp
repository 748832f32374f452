/*
 * Lists, for each of a set of tables, its columns in order with the kind of value each holds
 * (text, integer or double), and hands each list out as a ColumnTable under the table's name. The
 * arrays sit in an unnamed namespace, so the accessors below are the only way to reach them;
 * inserting or moving an entry shifts the position of every column after it. Most lists carry the
 * four DTO columns whose names match AuditValues' DTODate, DTOTime, DTOUser and DTOMACID apart
 * from case. Two accessors give tables named CrdBuyers: one with the full column list, one with
 * five columns.
 */
#include "records/crd_columns.h"

namespace bs {
namespace {

// Fourteen columns; the amounts TERMFROMVALUE and TERMDISCOUNT are doubles, every other column is
// text, and SAPCODE comes after the audit group.
constexpr ColumnDef kCRDTERMS[] = {
    {"CO", ColKind::kText},
    {"BRANCH", ColKind::kText},
    {"ACCOUNT", ColKind::kText},
    {"TERMCODE", ColKind::kText},
    {"CALCSTART", ColKind::kText},
    {"TERMFROMVALUE", ColKind::kDouble},
    {"TERMFROMTYPE", ColKind::kText},
    {"TERMFROM", ColKind::kText},
    {"TERMDISCOUNT", ColKind::kDouble},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
    {"SAPCODE", ColKind::kText},
};

// Twenty-six columns under CO, Branch and Account; MinimumGP is the only double, and the ten
// columns from SalesMonths to PeriodAvgCalcInd follow the audit group.
constexpr ColumnDef kCrdBranchInfo[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"Account", ColKind::kText},
    {"Buyer", ColKind::kText},
    {"AvgStkBulk", ColKind::kInt},
    {"AvgStkReplenish", ColKind::kInt},
    {"Buffer", ColKind::kInt},
    {"LeadTime", ColKind::kInt},
    {"OrderCalender", ColKind::kText},
    {"DeliveryCalender", ColKind::kText},
    {"MinimumGP", ColKind::kDouble},
    {"CountDay", ColKind::kInt},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"SalesMonths", ColKind::kInt},
    {"MinimumFactor", ColKind::kInt},
    {"MaximumFactor", ColKind::kInt},
    {"PurCardRule", ColKind::kText},
    {"BulkFormula", ColKind::kText},
    {"ReplenishFormula", ColKind::kText},
    {"PeriodDays", ColKind::kInt},
    {"Periods", ColKind::kInt},
    {"PeriodOrder", ColKind::kInt},
    {"PeriodAvgCalcInd", ColKind::kText},
};

// Thirteen text columns of contact details under CO, BRANCH and ACCOUNT, closed by the upper-case
// audit group.
constexpr ColumnDef kCRDCONTACTS[] = {
    {"CO", ColKind::kText},
    {"BRANCH", ColKind::kText},
    {"ACCOUNT", ColKind::kText},
    {"CONTACTNAME", ColKind::kText},
    {"DESIGNATION", ColKind::kText},
    {"TELEPHONE", ColKind::kText},
    {"CELLPHONE", ColKind::kText},
    {"FAX", ColKind::kText},
    {"EMAIL", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
};

// Seven text columns: a category with its description per CO, then the audit group.
constexpr ColumnDef kCRDCategory[] = {
    {"CO", ColKind::kText},
    {"Category", ColKind::kText},
    {"Description", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Forty-three columns. After the budget's percentages and values come three blocks of seven
// doubles, prefixed PY, BD and CY, each in the order Sales, Cost, Profit, GP, Income, Rebates,
// NetGP; a Create group, the DTO group and the text columns Account01 to Account05 close the list.
// BudYear is the only integer.
constexpr ColumnDef kCrdBudgetHdr[] = {
    {"CO", ColKind::kText},
    {"Account", ColKind::kText},
    {"BudYear", ColKind::kInt},
    {"Status", ColKind::kText},
    {"CYExtDate", ColKind::kText},
    {"BudPerc", ColKind::kDouble},
    {"BudValue", ColKind::kDouble},
    {"PrftPerc", ColKind::kDouble},
    {"PrftValue", ColKind::kDouble},
    {"PYSales", ColKind::kDouble},
    {"PYCost", ColKind::kDouble},
    {"PYProfit", ColKind::kDouble},
    {"PYGP", ColKind::kDouble},
    {"PYIncome", ColKind::kDouble},
    {"PYRebates", ColKind::kDouble},
    {"PYNetGP", ColKind::kDouble},
    {"BDSales", ColKind::kDouble},
    {"BDCost", ColKind::kDouble},
    {"BDProfit", ColKind::kDouble},
    {"BDGP", ColKind::kDouble},
    {"BDIncome", ColKind::kDouble},
    {"BDRebates", ColKind::kDouble},
    {"BDNetGP", ColKind::kDouble},
    {"CYSales", ColKind::kDouble},
    {"CYCost", ColKind::kDouble},
    {"CYProfit", ColKind::kDouble},
    {"CYGP", ColKind::kDouble},
    {"CYIncome", ColKind::kDouble},
    {"CYRebates", ColKind::kDouble},
    {"CYNetGP", ColKind::kDouble},
    {"CreateDate", ColKind::kText},
    {"CreateTime", ColKind::kText},
    {"CreateUser", ColKind::kText},
    {"CreateMacID", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"Account01", ColKind::kText},
    {"Account02", ColKind::kText},
    {"Account03", ColKind::kText},
    {"Account04", ColKind::kText},
    {"Account05", ColKind::kText},
};

// Twenty-seven columns, keyed further by Branch and the integer Period: AllocPerc plus the same
// three seven-double blocks in the same order, with no audit columns.
constexpr ColumnDef kCrdBudgetDetl[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"Account", ColKind::kText},
    {"BudYear", ColKind::kInt},
    {"Period", ColKind::kInt},
    {"AllocPerc", ColKind::kDouble},
    {"PYSales", ColKind::kDouble},
    {"PYCost", ColKind::kDouble},
    {"PYProfit", ColKind::kDouble},
    {"PYGP", ColKind::kDouble},
    {"PYIncome", ColKind::kDouble},
    {"PYRebates", ColKind::kDouble},
    {"PYNetGP", ColKind::kDouble},
    {"BDSales", ColKind::kDouble},
    {"BDCost", ColKind::kDouble},
    {"BDProfit", ColKind::kDouble},
    {"BDGP", ColKind::kDouble},
    {"BDIncome", ColKind::kDouble},
    {"BDRebates", ColKind::kDouble},
    {"BDNetGP", ColKind::kDouble},
    {"CYSales", ColKind::kDouble},
    {"CYCost", ColKind::kDouble},
    {"CYProfit", ColKind::kDouble},
    {"CYGP", ColKind::kDouble},
    {"CYIncome", ColKind::kDouble},
    {"CYRebates", ColKind::kDouble},
    {"CYNetGP", ColKind::kDouble},
};

// Eight text columns; SAPCode here sits before the audit group, whereas SAPCODE in kCRDTERMS
// follows it.
constexpr ColumnDef kCRDGroups[] = {
    {"CO", ColKind::kText},
    {"GroupCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"SAPCode", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Sixteen columns, all text except the last, GLSubAccNo, an integer; OtherIncome, SettlementDisc,
// TallyClaim and GLSubAccNo follow the audit group.
constexpr ColumnDef kCRDClaimRsn[] = {
    {"CO", ColKind::kText},
    {"ClaimCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"ShortName", ColKind::kText},
    {"UpdateStockValue", ColKind::kText},
    {"UpdateRebate", ColKind::kText},
    {"GLAcNo", ColKind::kText},
    {"PriceDifference", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"OtherIncome", ColKind::kText},
    {"SettlementDisc", ColKind::kText},
    {"TallyClaim", ColKind::kText},
    {"GLSubAccNo", ColKind::kInt},
};

// Twelve text columns; CLAIMCODE has the name of kCRDClaimRsn's ClaimCode apart from case, and
// SAPGLACC follows the audit group.
constexpr ColumnDef kCRDREBATECODE[] = {
    {"CO", ColKind::kText},
    {"REBATECODE", ColKind::kText},
    {"DESCRIPTION", ColKind::kText},
    {"SHORTNAME", ColKind::kText},
    {"REBATETYPE", ColKind::kText},
    {"CLAIMCODE", ColKind::kText},
    {"GLACNO", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
    {"SAPGLACC", ColKind::kText},
};

// Seven text columns: RECONCODE with its description, then the upper-case audit group.
constexpr ColumnDef kCRDSTMTRSN[] = {
    {"CO", ColKind::kText},
    {"RECONCODE", ColKind::kText},
    {"DESCRIPTION", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
};

// Thirteen columns under RebateNo and the integer SeqNo; FromAmount, ToValue, RebatePerc and
// RebateValue are doubles, and Account follows the audit group.
constexpr ColumnDef kCRDRebateScale[] = {
    {"CO", ColKind::kText},
    {"RebateNo", ColKind::kText},
    {"SeqNo", ColKind::kInt},
    {"FromAmount", ColKind::kDouble},
    {"ToValue", ColKind::kDouble},
    {"RebatePerc", ColKind::kDouble},
    {"RebateValue", ColKind::kDouble},
    {"ValueType", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"Account", ColKind::kText},
};

// Twelve text columns under CO, Account, SubAccount and RebateNo, with FromDate and ToDate held as
// text.
constexpr ColumnDef kCRDRebateMst[] = {
    {"CO", ColKind::kText},
    {"Account", ColKind::kText},
    {"SubAccount", ColKind::kText},
    {"RebateNo", ColKind::kText},
    {"Description", ColKind::kText},
    {"FromDate", ColKind::kText},
    {"ToDate", ColKind::kText},
    {"STATUS", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Thirty-one columns; RebateNo and SeqNo are integers, RebatePerc and RebateValue doubles, the
// rest text, and the six columns from InterCompex to Variant follow the audit group.
constexpr ColumnDef kCRDRebateDet[] = {
    {"CO", ColKind::kText},
    {"Account", ColKind::kText},
    {"SubAccount", ColKind::kText},
    {"RebateNo", ColKind::kInt},
    {"SeqNo", ColKind::kInt},
    {"FromDate", ColKind::kText},
    {"ToDate", ColKind::kText},
    {"RebateCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"RebatePerc", ColKind::kDouble},
    {"RebateValue", ColKind::kDouble},
    {"ValueType", ColKind::kText},
    {"RebateType", ColKind::kText},
    {"Costed", ColKind::kText},
    {"ClaimMethod", ColKind::kText},
    {"ClaimFreq", ColKind::kText},
    {"ApplyDiscount", ColKind::kText},
    {"Settlement", ColKind::kText},
    {"ProfitCalc", ColKind::kText},
    {"Product", ColKind::kText},
    {"Department", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"InterCompex", ColKind::kText},
    {"Ranged", ColKind::kText},
    {"BCUse", ColKind::kText},
    {"CostedTORebate", ColKind::kText},
    {"BuyGroupAcc", ColKind::kText},
    {"Variant", ColKind::kText},
};

// Eleven text columns, SeqNo among them; RebateCode, InterCompex and Account follow the audit
// group.
constexpr ColumnDef kCRDRebateBrch[] = {
    {"CO", ColKind::kText},
    {"RebateNo", ColKind::kText},
    {"SeqNo", ColKind::kText},
    {"Branch", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"RebateCode", ColKind::kText},
    {"InterCompex", ColKind::kText},
    {"Account", ColKind::kText},
};

// Thirteen columns naming a department under RebateNo and SeqNo; RebatePerc and RebateValue are
// doubles, the rest text, with Account last.
constexpr ColumnDef kCRDRebateDept[] = {
    {"CO", ColKind::kText},
    {"RebateNo", ColKind::kText},
    {"SeqNo", ColKind::kText},
    {"DeptCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"RebatePerc", ColKind::kDouble},
    {"RebateValue", ColKind::kDouble},
    {"ValueType", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"Account", ColKind::kText},
};

// Sixteen columns naming a stock item under RebateNo and SeqNo; RebatePerc and RebateValue are
// doubles, MinimumQty is text, and Units, an integer, follows the audit group before the closing
// Account.
constexpr ColumnDef kCRDRebateProd[] = {
    {"CO", ColKind::kText},
    {"RebateNo", ColKind::kText},
    {"SeqNo", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Description", ColKind::kText},
    {"RebatePerc", ColKind::kDouble},
    {"RebateValue", ColKind::kDouble},
    {"ValueType", ColKind::kText},
    {"MinimumQty", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"Units", ColKind::kInt},
    {"Account", ColKind::kText},
};

// Three text columns and no audit group.
constexpr ColumnDef kCRDBuyerHdr[] = {
    {"CO", ColKind::kText},
    {"HeadBuyerCode", ColKind::kText},
    {"HeadBuyerName", ColKind::kText},
};

// Seven text columns and no audit group; HeadBuyerCode has the name of kCRDBuyerHdr's second
// column.
constexpr ColumnDef kCrdBuyers[] = {
    {"CO", ColKind::kText},
    {"BuyerCode", ColKind::kText},
    {"BuyerName", ColKind::kText},
    {"BuyerType", ColKind::kText},
    {"HeadBuyerCode", ColKind::kText},
    {"EMail", ColKind::kText},
    {"UserCode", ColKind::kText},
};

// The head-buyer refresh writes a buyer without EMail and UserCode.
constexpr ColumnDef kCrdBuyersOfHeadBuyer[] = {
    {"CO", ColKind::kText},         {"BuyerCode", ColKind::kText},     {"BuyerName", ColKind::kText},
    {"BuyerType", ColKind::kText},  {"HeadBuyerCode", ColKind::kText},
};

}  // namespace

// The function-local static is built on the first call, which C++ guarantees happens once even
// when threads call together, and the same object is returned afterwards; each accessor below
// works the same way, so a reference a caller keeps stays valid until static objects are destroyed
// at program exit.
const ColumnTable& CRDTERMSColumns() {
  static const ColumnTable table("CRDTERMS", kCRDTERMS);
  return table;
}

const ColumnTable& CrdBranchInfoColumns() {
  static const ColumnTable table("CrdBranchInfo", kCrdBranchInfo);
  return table;
}

const ColumnTable& CRDCONTACTSColumns() {
  static const ColumnTable table("CRDCONTACTS", kCRDCONTACTS);
  return table;
}

const ColumnTable& CRDCategoryColumns() {
  static const ColumnTable table("CRDCategory", kCRDCategory);
  return table;
}

const ColumnTable& CrdBudgetHdrColumns() {
  static const ColumnTable table("CrdBudgetHdr", kCrdBudgetHdr);
  return table;
}

const ColumnTable& CrdBudgetDetlColumns() {
  static const ColumnTable table("CrdBudgetDetl", kCrdBudgetDetl);
  return table;
}

const ColumnTable& CRDGroupsColumns() {
  static const ColumnTable table("CRDGroups", kCRDGroups);
  return table;
}

const ColumnTable& CRDClaimRsnColumns() {
  static const ColumnTable table("CRDClaimRsn", kCRDClaimRsn);
  return table;
}

const ColumnTable& CRDREBATECODEColumns() {
  static const ColumnTable table("CRDREBATECODE", kCRDREBATECODE);
  return table;
}

const ColumnTable& CRDSTMTRSNColumns() {
  static const ColumnTable table("CRDSTMTRSN", kCRDSTMTRSN);
  return table;
}

const ColumnTable& CRDRebateScaleColumns() {
  static const ColumnTable table("CRDRebateScale", kCRDRebateScale);
  return table;
}

const ColumnTable& CRDRebateMstColumns() {
  static const ColumnTable table("CRDRebateMst", kCRDRebateMst);
  return table;
}

const ColumnTable& CRDRebateDetColumns() {
  static const ColumnTable table("CRDRebateDet", kCRDRebateDet);
  return table;
}

const ColumnTable& CRDRebateBrchColumns() {
  static const ColumnTable table("CRDRebateBrch", kCRDRebateBrch);
  return table;
}

const ColumnTable& CRDRebateDeptColumns() {
  static const ColumnTable table("CRDRebateDept", kCRDRebateDept);
  return table;
}

const ColumnTable& CRDRebateProdColumns() {
  static const ColumnTable table("CRDRebateProd", kCRDRebateProd);
  return table;
}

const ColumnTable& CRDBuyerHdrColumns() {
  static const ColumnTable table("CRDBuyerHdr", kCRDBuyerHdr);
  return table;
}

const ColumnTable& CrdBuyersColumns() {
  static const ColumnTable table("CrdBuyers", kCrdBuyers);
  return table;
}

// Gives a second table named CrdBuyers, a separate object from the one CrdBuyersColumns returns,
// holding the first five of its columns in the same order; which of the two a caller gets depends
// only on the accessor it calls.
const ColumnTable& CrdBuyersOfHeadBuyerColumns() {
  static const ColumnTable table("CrdBuyers", kCrdBuyersOfHeadBuyer);
  return table;
}

}  // namespace bs
