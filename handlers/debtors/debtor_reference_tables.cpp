/*
 * Copies debtor reference data of the served company from HQ to the branch, each table described
 * by a CopyPlan. Six company-wide tables go through Replace, which reads HQ and replaces the
 * branch rows in one batch. The CRM master, yearly budgets, single deals and pre-authorisations
 * have their own handlers with their own not-found rules. Reads use ReadCopy, and writes use
 * AddCopyOf with sg_ExecSQL, or RunCopy and RunCopyOf. DebtorReferenceTablesCopyPlans lists every
 * plan for the plan catalogue.
 */
#include "handlers/debtors/debtor_reference_tables.h"

#include <string>

#include "db/sysgen.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "records/deb_columns.h"

namespace bs {
namespace {

// A company-only key, so these tables are copied whole for the served company.
constexpr CopyKey kCompany[] = {{"CO", kKeyDefCO}};

// The replace-all members: the table, its read error, and whether the
// not-found line names the trigger's stock code.
struct ReplaceAll {
  CopyPlan plan;
  // True for groups, category 2 and areas, whose not-found log line ends with the trigger's
  // StockCode.
  bool names_stock_code;
};

const ReplaceAll kGroups{{.columns = DEBGROUPColumns, .keys = kCompany,
                          .read_error = "[SysDebGroup-debcg_GetSourceData]: SQL Error Reading DEBGROUP\r{}",
                          .nolock = false},
                         true};
const ReplaceAll kCategory1{{.columns = DEBCategory1Columns, .keys = kCompany,
                             .read_error = "[debc1_GetSourceData]: SQL Error Reading DEBCATEGORY1 : \r{}"},
                            false};
const ReplaceAll kCategory2{{.columns = DEBCATEGORY2Columns, .keys = kCompany,
                             .read_error = "[debc2_GetSourceData]: SQL Error Reading DEBCATEGORY2 : \r{}",
                             .hq_table = "DEBCategory2"},
                            true};
const ReplaceAll kRegions{{.columns = DEBREGIONColumns, .keys = kCompany,
                           .read_error = "[debrg_GetSourceData]: SQL Error Reading DEBREGION : \r{}", .nolock = false},
                          false};
const ReplaceAll kAreas{{.columns = DEBAreaColumns, .keys = kCompany,
                         .read_error = "[debar_GetSourceData]: SQL Error Reading DEBArea : \r{}", .nolock = false},
                        true};
const ReplaceAll kRoutes{{.columns = DEBROUTEColumns, .keys = kCompany,
                          .read_error = "[debrt_GetSourceData]: SQL Error Reading DEBROUTE : \r{}", .nolock = false},
                         false};

// Reads HQ's rows, then replaces the company's in one batch. A read that
// fails keeps its own text as the reason; no rows at HQ say "Source Data NOT
// FOUND" and leave the branch's.
bool Replace(Context& ctx, const ReplaceAll& member) {
  sg_SetLastError(ctx, "");
  RowSet hq;
  const bool read = ReadCopy(ctx, member.plan, &hq);
  if (!read || hq.empty()) {
    // For a member that names the stock code, e.g. StockCode "X1", the line ends " : X1"; for the
    // others it ends at "Found".
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Source Data not Found" +
                         (member.names_stock_code ? " : " + ctx.trig.StockCode : std::string()));
    if (read) sg_SetLastError(ctx, "Source Data NOT FOUND");
    return false;
  }
  // The local batch is cleared first, so only this table's statements execute.
  sg_ClearBatch(ctx, Batch::kLocal);
  return AddCopyOf(ctx, member.plan, hq) && sg_ExecSQL(ctx, Batch::kLocal);
}

const CopyPlan kCrm{.columns = DEBCRMMasterColumns, .keys = kCompany,
                    .read_error = "SQL Error Reading Source Data : {}", .nolock = false};

// Budgets of one year (the trigger's DocNo), header and detail, written in
// executions of 100 statements inside one transaction.
constexpr CopyKey kBudgetKey[] = {{"CO", kKeyDefCO}, {"BudYear", KeyTrigger(&TriggerRow::DocNo)}};
const CopyPlan kBudgetHeaders{.columns = DEBBudgetHdrColumns, .keys = kBudgetKey,
                              .read_error = "SQL Error Reading DEBBudgetHdr Data : {}", .nolock = false, .slice = 100};
const CopyPlan kBudgetDetails{.columns = DEBBudgetDetlColumns, .keys = kBudgetKey,
                              .read_error = "SQL Error Reading Source Data : {}", .nolock = false, .slice = 100};

// One deal: served company, shared debtor branch, the trigger's account,
// stock code and link code; HQ's values with this server's stamp.
constexpr CopyKey kDealKey[] = {{"CO", kKeyDefCO},
                                {"Branch", KeyShare(&ShareSettings::SHDEB)},
                                {"Account", KeyTrigger(&TriggerRow::Account)},
                                {"StockCode", KeyTrigger(&TriggerRow::StockCode)},
                                {"LinkCode", KeyTrigger(&TriggerRow::LinkCode)}};
// A branch deal is matched on all five key columns; kDealUpdate lists the columns it then takes
// from HQ.
constexpr const char* kDealMatch[] = {"CO", "Branch", "Account", "StockCode", "LinkCode"};
constexpr const char* kDealUpdate[] = {
    "DealNo", "DebtorType", "Account", "Name", "StockCode", "LinkCode", "Description1", "PriceExcl", "PriceIncl",
    "FromDate", "ToDate", "ProductionDate", "ReasonCode", "DealRangeDays", "MinimumBuy", "LastCostExcl",
    "LastCostIncl", "AvgCostExcl", "AvgCostIncl", "RebAmnt", "RebAvgAmnt", "CreatedDate", "CreatedTime",
    "CreatedUser", "CreatedMacID", "DTODate", "DTOTime", "DTOUser", "DTOMacID"};
const CopyPlan kDeal{.columns = DEBDealsColumns, .keys = kDealKey,
                     .read_error = "SQL ERROR - Reading DEBDeals: {}",
                     .not_found = "[{TxTp}] - Source Data not Found: {Account}/{StockCode}", .no_rows_empties = true,
                     .match = kDealMatch, .update = kDealUpdate, .stamp = Stamp::kOwn};
// The same key with delete-only mode, used for the DEBDLD type.
const CopyPlan kDealDelete{.columns = DEBDealsColumns, .keys = kDealKey, .mode = CopyMode::kDeleteOnly};

// The open pre-authorisation of the trigger's account and date (Text1) at
// the served branch; the handler's value 0 is its type.
constexpr CopyKey kPreAuthKey[] = {{"CO", kKeyDefCO},
                                   {"Branch", kKeyDefBranch},
                                   {"Account", KeyTrigger(&TriggerRow::Account)},
                                   {"TranDate", KeyTrigger(&TriggerRow::Text1)},
                                   {"Status", KeyArg(1)},
                                   {"TxTp", KeyArg(0)}};
// Pairs a pre-authorisation type with the trigger type that deletes it; txtp also fills the TxTp
// key column.
struct PreAuthKind {
  const char* txtp;         // POSASL or POSART
  const char* delete_type;  // DEBPAD or DEBPRD
  CopyPlan plan;
};
const PreAuthKind kSalePreAuth{"POSASL", "DEBPAD",
                               {.columns = DEBPreAuthColumns, .keys = kPreAuthKey,
                                .read_error = "SQL ERROR - Reading DEBPreAuth : {Account}\r{}",
                                .not_found = "[{TxTp}] - Source Data not Found : {Account}"}};
// Returns are read newest first (RecID DESC), so the single row kept below is the latest.
const PreAuthKind kReturnPreAuth{"POSART", "DEBPRD",
                                 {.columns = DEBPreAuthColumns, .keys = kPreAuthKey,
                                  .read_error = "SQL ERROR - Reading DebPreAuth : {Account}\r{}",
                                  .not_found = "[{TxTp}] - Source Data not Found : {Account}", .nolock = false,
                                  .order_by = "RecID DESC"}};

bool PreAuth(Context& ctx, const PreAuthKind& kind) {
  // The key takes KeyArg(0) as TxTp and KeyArg(1) as Status; e.g. a sale selects rows with TxTp
  // POSASL and Status O.
  const std::string key[] = {kind.txtp, "O"};
  if (ctx.trig.TxTp == kind.delete_type) {
    // A copy of the plan with delete-only mode, so the shared constant keeps its read-and-write
    // mode.
    CopyPlan remove = kind.plan;
    remove.mode = CopyMode::kDeleteOnly;
    return RunCopy(ctx, {&remove}, key);
  }
  RowSet hq;
  if (!ReadCopy(ctx, kind.plan, &hq, key)) return false;
  hq.rows.resize(1);  // the first (for returns: the newest) row
  sg_ClearBatch(ctx, Batch::kLocal);
  return AddCopyOf(ctx, kind.plan, hq, key) && sg_ExecSQL(ctx, Batch::kLocal);
}

}  // namespace

// Each of the six tables is replaced through Replace with its own member.
bool debcg_Process(Context& ctx) { return Replace(ctx, kGroups); }
bool debc1_Process(Context& ctx) { return Replace(ctx, kCategory1); }
bool debc2_Process(Context& ctx) { return Replace(ctx, kCategory2); }
bool debrg_Process(Context& ctx) { return Replace(ctx, kRegions); }
bool debar_Process(Context& ctx) { return Replace(ctx, kAreas); }
bool debrt_Process(Context& ctx) { return Replace(ctx, kRoutes); }

bool debcrm_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::string not_found = "[" + ctx.trig.TxTp + "] - Source Data not Found : " + ctx.trig.StockCode;
  RowSet hq;
  // A failed read keeps ReadCopy's reason and logs two lines; an empty HQ set gets its own CRM
  // reason instead.
  if (!ReadCopy(ctx, kCrm, &hq)) {
    sg_WriteLog(ctx, "SQL ERROR - Reading DEBCRMMaster : " + ctx.trig.StockCode);
    sg_WriteLog(ctx, not_found);
    return false;
  }
  if (hq.empty()) {
    sg_SetLastError(ctx, "NO CRM Data Found on Source Database");
    sg_WriteLog(ctx, not_found);
    return false;
  }
  sg_ClearBatch(ctx, Batch::kLocal);
  if (!AddCopyOf(ctx, kCrm, hq)) return false;
  if (sg_ExecSQL(ctx, Batch::kLocal)) return true;
  sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Error Deleting CRM Data : " + ctx.trig.StockCode);
  return false;
}

bool debbud_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::string& txtp = ctx.trig.TxTp;
  const std::string& year = ctx.trig.DocNo;
  const std::string budget = "[" + txtp + "] - Budget : " + year;
  RowSet headers, details;
  // Details are read only after the headers read succeeded; a failed read keeps its reason and
  // fails the trigger.
  if (!ReadCopy(ctx, kBudgetHeaders, &headers) || !ReadCopy(ctx, kBudgetDetails, &details)) {
    sg_WriteLog(ctx, "[" + txtp + "] - Source Data not Found : " + year);
    return false;  // HQ could not be read: the budgets are not known
  }
  // HQ has no budget of the year: nothing is written and the trigger is
  // done; the activity log says why.
  const char* missing = headers.empty() ? "NO Debtors Budget header Data Found on Source DB : "
                        : details.empty() ? "NO Debtors Budget Details Data Found on Source DB : "
                                          : nullptr;
  // Headers are checked before details. E.g. 12 headers and 0 details set the details text, while
  // no headers at all set the header text whatever the details hold.
  if (missing != nullptr) {
    sg_SetLastError(ctx, missing + year);
    sg_WriteLog(ctx, ctx.LastError);
    sg_WriteLog(ctx, "[" + txtp + "] - Source Data not Found : " + year);
    return true;
  }
  // Row counts of both sets; e.g. 12 headers log "... - Header Records : 12".
  sg_WriteLog(ctx, budget + " - Header Records : " + std::to_string(headers.size()));
  sg_WriteLog(ctx, budget + " - Detail Records : " + std::to_string(details.size()));
  // These progress lines are written before the copy runs, so they appear even when it fails.
  sg_WriteLog(ctx, budget + " - Deleting Old Data");
  sg_WriteLog(ctx, budget + " - Writing Header Records");
  sg_WriteLog(ctx, budget + " - Writing Detail Records");
  // The deletes and every execution of 100 statements in one transaction.
  if (!RunCopyOf(ctx, {{&kBudgetHeaders, &headers}, {&kBudgetDetails, &details}})) {
    sg_WriteLog(ctx, "[" + txtp + "] - Error Writeing New Budgets : " + year);
    return false;
  }
  sg_WriteLog(ctx, budget + " - Data Refreshed");
  return true;
}

bool debdl_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  // The exact type DEBDLD removes the deal by the trigger's key; every other type copies it from
  // HQ.
  if (ctx.trig.TxTp == "DEBDLD") return RunCopy(ctx, {&kDealDelete});
  return RunCopy(ctx, {&kDeal});
}

// Sale and return pre-authorisations differ only in type, delete type, read text, nolock and read
// order.
bool debpa_Process(Context& ctx) { return PreAuth(ctx, kSalePreAuth); }
bool debpr_Process(Context& ctx) { return PreAuth(ctx, kReturnPreAuth); }

// Replace-all members contribute their inner plan, and the pre-authorisation kinds contribute
// their read-and-write plans; the delete-only copies made at run time are not listed.
void DebtorReferenceTablesCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"debtor_reference_tables: kGroups", &kGroups.plan},
                            {"debtor_reference_tables: kCategory1", &kCategory1.plan},
                            {"debtor_reference_tables: kCategory2", &kCategory2.plan},
                            {"debtor_reference_tables: kRegions", &kRegions.plan},
                            {"debtor_reference_tables: kAreas", &kAreas.plan},
                            {"debtor_reference_tables: kRoutes", &kRoutes.plan},
                            {"debtor_reference_tables: kCrm", &kCrm},
                            {"debtor_reference_tables: kBudgetHeaders", &kBudgetHeaders},
                            {"debtor_reference_tables: kBudgetDetails", &kBudgetDetails},
                            {"debtor_reference_tables: kDeal", &kDeal},
                            {"debtor_reference_tables: kDealDelete", &kDealDelete},
                            {"debtor_reference_tables: kSalePreAuth", &kSalePreAuth.plan},
                            {"debtor_reference_tables: kReturnPreAuth", &kReturnPreAuth.plan}});
}

}  // namespace bs
