/*
 * Defines, for twelve debtor tables, the ordered column names and the kind (text, integer or
 * double) each one is tagged with, and hands each list to a ColumnTable under the table's name.
 * The arrays sit in an unnamed namespace, so other files reach them only through the accessor
 * functions at the bottom. Each accessor builds its table once on the first call and returns that
 * same object afterwards. Every date and time column is tagged as text. The integer columns are
 * PrtySeq, SapCode, CustCnt, BudYear, Period and DealRangeDays. Limits, balances, prices, costs
 * and budget figures are doubles.
 */
#include "records/deb_columns.h"

namespace bs {
namespace {

// Holds 35 columns for one contact person, all of them text except PrtySeq, which is an integer.
// Names are kept exactly as spelled and cased here. The array's order is the order handed to the
// table, so a new column goes in at the position the table should list it.
constexpr ColumnDef kDEBContacts[] = {
    {"CO", ColKind::kText},           {"Branch", ColKind::kText},       {"DebtorType", ColKind::kText},
    {"Account", ColKind::kText},      {"Title", ColKind::kText},        {"Name", ColKind::kText},
    {"Surname", ColKind::kText},      {"Birthday", ColKind::kText},     {"Designation", ColKind::kText},
    {"ResTelCode1", ColKind::kText},  {"ResTelPhone1", ColKind::kText}, {"ResTelCode2", ColKind::kText},
    {"ResTelPhone2", ColKind::kText}, {"BizTelCode1", ColKind::kText},  {"BizTelPhone1", ColKind::kText},
    {"BizFaxCode1", ColKind::kText},  {"BizFax", ColKind::kText},       {"CellPhone", ColKind::kText},
    {"Telphone", ColKind::kText},     {"Fax", ColKind::kText},          {"Department", ColKind::kText},
    {"Email", ColKind::kText},        {"Website", ColKind::kText},      {"MailStmt", ColKind::kText},
    {"MailInv", ColKind::kText},      {"MailOTP", ColKind::kText},      {"SMSOTP", ColKind::kText},
    {"Status", ColKind::kText},       {"PrtySeq", ColKind::kInt},       {"SMSTxans", ColKind::kText},
    {"SMSMarketing", ColKind::kText}, {"DTODate", ColKind::kText},      {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},      {"DTOMacID", ColKind::kText},
};

constexpr ColumnDef kDEBGROUP[] = {
    {"CO", ColKind::kText},
    {"Custgroup", ColKind::kText},
    {"Description", ColKind::kText},
    {"SapCode", ColKind::kInt},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

// Unlike most neighbouring lists, this one writes the audit columns in capitals (DTODATE and so
// on) and puts CustGroup after them. Entries follow no sorting or grouping rule, so each list has
// to be read as written.
constexpr ColumnDef kDEBCategory1[] = {
    {"CO", ColKind::kText},
    {"CATEGORY1", ColKind::kText},
    {"DESCRIPTION", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
    {"CustGroup", ColKind::kText},
};

constexpr ColumnDef kDEBCATEGORY2[] = {
    {"CO", ColKind::kText},
    {"CATEGORY2", ColKind::kText},
    {"DESCRIPTION", ColKind::kText},
    {"CATEGORY", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
};

constexpr ColumnDef kDEBREGION[] = {
    {"CO", ColKind::kText},
    {"REGION", ColKind::kText},
    {"DESCRIPTION", ColKind::kText},
    {"AREA", ColKind::kText},
    {"PROVINCE", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
};

// Like DEBCategory1, DEBArea places extra columns after the audit block: PostCodeBox, PostCodeStr,
// Suburb and Telephone.
constexpr ColumnDef kDEBArea[] = {
    {"CO", ColKind::kText},
    {"AREA", ColKind::kText},
    {"Description", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"PostCodeBox", ColKind::kText},
    {"PostCodeStr", ColKind::kText},
    {"Suburb", ColKind::kText},
    {"Telephone", ColKind::kText},
};

constexpr ColumnDef kDEBROUTE[] = {
    {"CO", ColKind::kText},
    {"ROUTE", ColKind::kText},
    {"DESCRIPTION", ColKind::kText},
    {"DTODATE", ColKind::kText},
    {"DTOTIME", ColKind::kText},
    {"DTOUSER", ColKind::kText},
    {"DTOMACID", ColKind::kText},
};

// Has five columns and no DTO audit block, and CustCnt is its only integer. DEBBudgetDetl is the
// only other list in this file without an audit block.
constexpr ColumnDef kDEBCRMMaster[] = {
    {"CO", ColKind::kText},
    {"CrmCode", ColKind::kText},
    {"CrmName", ColKind::kText},
    {"DefBranch", ColKind::kText},
    {"CustCnt", ColKind::kInt},
};

// Budget header for one account and year, with 35 columns. After the key and the budget settings
// come three blocks of six doubles, prefixed PY, BD and CY. Each block runs Sales, Cost, Profit,
// GP, Rebates, NetGP, and creation and DTO audit stamps follow.
constexpr ColumnDef kDEBBudgetHdr[] = {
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
    {"PYRebates", ColKind::kDouble},
    {"PYNetGP", ColKind::kDouble},
    {"BDSales", ColKind::kDouble},
    {"BDCost", ColKind::kDouble},
    {"BDProfit", ColKind::kDouble},
    {"BDGP", ColKind::kDouble},
    {"BDRebates", ColKind::kDouble},
    {"BDNetGP", ColKind::kDouble},
    {"CYSales", ColKind::kDouble},
    {"CYCost", ColKind::kDouble},
    {"CYProfit", ColKind::kDouble},
    {"CYGP", ColKind::kDouble},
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
};

// Per-period budget detail with 23 columns. It adds Branch and Period to the key and repeats the
// header's eighteen PY, BD and CY figures in the same order. It has no status, percentages or
// audit stamps, so changing a figure block means editing it in both lists.
constexpr ColumnDef kDEBBudgetDetl[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"Account", ColKind::kText},
    {"BudYear", ColKind::kInt},
    {"Period", ColKind::kInt},
    {"PYSales", ColKind::kDouble},
    {"PYCost", ColKind::kDouble},
    {"PYProfit", ColKind::kDouble},
    {"PYGP", ColKind::kDouble},
    {"PYRebates", ColKind::kDouble},
    {"PYNetGP", ColKind::kDouble},
    {"BDSales", ColKind::kDouble},
    {"BDCost", ColKind::kDouble},
    {"BDProfit", ColKind::kDouble},
    {"BDGP", ColKind::kDouble},
    {"BDRebates", ColKind::kDouble},
    {"BDNetGP", ColKind::kDouble},
    {"CYSales", ColKind::kDouble},
    {"CYCost", ColKind::kDouble},
    {"CYProfit", ColKind::kDouble},
    {"CYGP", ColKind::kDouble},
    {"CYRebates", ColKind::kDouble},
    {"CYNetGP", ColKind::kDouble},
};

// Credit pre-authorisation row. Five more text columns, ending with OTP, come after its DTO block.
constexpr ColumnDef kDEBPreAuth[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TranDate", ColKind::kText},
    {"AuthNo", ColKind::kText},
    {"Account", ColKind::kText},
    {"Name", ColKind::kText},
    {"CRLimit", ColKind::kDouble},
    {"Balance", ColKind::kDouble},
    {"OpenToBuy", ColKind::kDouble},
    {"CheqLimit", ColKind::kDouble},
    {"Cheques", ColKind::kDouble},
    {"PDC", ColKind::kDouble},
    {"TotalUsed", ColKind::kDouble},
    {"HQAuthNo", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"Status", ColKind::kText},
    {"UnAlloc", ColKind::kText},
    {"RetnDocNo", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"OTP", ColKind::kText},
};

// Debtor deal prices. The Excl/Incl pairs for price and costs are doubles, DealRangeDays is the
// only integer, and both creation and DTO stamps are kept.
constexpr ColumnDef kDEBDeals[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"DealNo", ColKind::kText},
    {"DebtorType", ColKind::kText},
    {"Account", ColKind::kText},
    {"Name", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Description1", ColKind::kText},
    {"PriceExcl", ColKind::kDouble},
    {"PriceIncl", ColKind::kDouble},
    {"FromDate", ColKind::kText},
    {"ToDate", ColKind::kText},
    {"ProductionDate", ColKind::kText},
    {"ReasonCode", ColKind::kText},
    {"DealRangeDays", ColKind::kInt},
    {"MinimumBuy", ColKind::kDouble},
    {"LastCostExcl", ColKind::kDouble},
    {"LastCostIncl", ColKind::kDouble},
    {"AvgCostExcl", ColKind::kDouble},
    {"AvgCostIncl", ColKind::kDouble},
    {"RebAmnt", ColKind::kDouble},
    {"RebAvgAmnt", ColKind::kDouble},
    {"CreatedDate", ColKind::kText},
    {"CreatedTime", ColKind::kText},
    {"CreatedUser", ColKind::kText},
    {"CreatedMacID", ColKind::kText},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
};

}  // namespace

// Builds the table from the name string and the array on the first call. The function-local static
// is initialised only once, even when threads make that first call concurrently. Every later call
// returns a reference to the same object, which stays valid until the program exits. The name
// string is written separately from the array, so renaming a table means changing both.
const ColumnTable& DEBContactsColumns() {
  static const ColumnTable table("DEBContacts", kDEBContacts);
  return table;
}

const ColumnTable& DEBGROUPColumns() {
  static const ColumnTable table("DEBGROUP", kDEBGROUP);
  return table;
}

const ColumnTable& DEBCategory1Columns() {
  static const ColumnTable table("DEBCategory1", kDEBCategory1);
  return table;
}

const ColumnTable& DEBCATEGORY2Columns() {
  static const ColumnTable table("DEBCATEGORY2", kDEBCATEGORY2);
  return table;
}

const ColumnTable& DEBREGIONColumns() {
  static const ColumnTable table("DEBREGION", kDEBREGION);
  return table;
}

const ColumnTable& DEBAreaColumns() {
  static const ColumnTable table("DEBArea", kDEBArea);
  return table;
}

const ColumnTable& DEBROUTEColumns() {
  static const ColumnTable table("DEBROUTE", kDEBROUTE);
  return table;
}

const ColumnTable& DEBCRMMasterColumns() {
  static const ColumnTable table("DEBCRMMaster", kDEBCRMMaster);
  return table;
}

const ColumnTable& DEBBudgetHdrColumns() {
  static const ColumnTable table("DEBBudgetHdr", kDEBBudgetHdr);
  return table;
}

const ColumnTable& DEBBudgetDetlColumns() {
  static const ColumnTable table("DEBBudgetDetl", kDEBBudgetDetl);
  return table;
}

const ColumnTable& DEBPreAuthColumns() {
  static const ColumnTable table("DEBPreAuth", kDEBPreAuth);
  return table;
}

const ColumnTable& DEBDealsColumns() {
  static const ColumnTable table("DEBDeals", kDEBDeals);
  return table;
}

}  // namespace bs
