/*
 * Copies the suite's system tables from HQ into the branch. Each table is described by a CopyPlan
 * that names its columns, key, error texts and fixed values. The handlers read their plans through
 * ReadCopy before changing anything, then ReadAndReplace queues each plan's rows into the local
 * batch with AddCopyOf and runs them with sg_ExecSQL. For users, reports and VIP levels the path
 * differs: a user HQ no longer has is deleted, a report is upserted and its template bound as a
 * blob inside one Transaction, and the VIP tables are truncated before the inserts.
 * SystemTablesCopyPlans lists every plan under a name.
 */
#include "handlers/system/system_tables.h"

#include <string>

#include "db/sysgen.h"
#include "db/transaction.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "records/sys_columns.h"

namespace bs {
namespace {

// kCompany keys CO on kKeyDefCO, while kTriggerCompany takes the trigger row's own CO and kUser
// matches UserCode to the trigger's Account.
constexpr CopyKey kCompany[] = {{"CO", kKeyDefCO}};
constexpr CopyKey kTriggerCompany[] = {{"CO", KeyTrigger(&TriggerRow::CO)}};
constexpr CopyKey kUser[] = {{"UserCode", KeyTrigger(&TriggerRow::Account)}};

// Reads every plan, then replaces the branch's rows of all of them in one
// batch; false (logged) when a read, a value or the batch fails.
bool ReadAndReplace(Context& ctx, std::initializer_list<const CopyPlan*> plans, std::vector<RowSet>& rows) {
  // Clearing the local batch first keeps statements left by an earlier handler out of this
  // execution.
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  size_t i = 0;
  for (const CopyPlan* p : plans) {
    // rows must hold one RowSet per plan in the plans' order, because the i-th plan is paired with
    // rows[i]; a shorter vector would be read past its end.
    if (!AddCopyOf(ctx, *p, rows[i++])) return false;
  }
  // Keep is reached only once every plan's statements are queued; a failing AddCopyOf returns
  // before it.
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// ---- Branches ---------------------------------------------------------------------

const CopyPlan kBranches{.columns = SysBranchColumns, .keys = kCompany,
                         .read_error = "[SysBranch-sysbr_GetSourceData] : ERROR - Reading SysBranch {DefCO}\r{}",
                         .not_found = "[{TxTp}] - Source Data not Found : Company - {DefCO}",
                         .order_by = "[Branch] "};

// ---- Users ------------------------------------------------------------------------

constexpr FixedColumn kUserBranch[] = {{"DefBranch", nullptr, KeyTrigger(&TriggerRow::Branch)}};
// Forms rows are written with an empty Branch instead of HQ's value, while the user row itself
// takes DefBranch from the trigger row's Branch.
constexpr FixedColumn kNoBranch[] = {{"Branch", ""}};
// All six user plans share the kUser key, so a single trigger covers one user across every table.
const CopyPlan kUsers{.columns = SysUserColumns, .keys = kUser,
                      .read_error = "[sysusr_GetSourceData] SQL Error Reading remote database object \"SysUser\". Details: {}",
                      .nolock = false, .fixed = kUserBranch};
const CopyPlan kUserAccess{
    .columns = SysUserAccessColumns, .keys = kUser,
    .read_error = "[sysusr_Add_SysUserAccess] SQL Error Reading remote database object \"SysUserAccess\". Details: {}",
    .nolock = false};
const CopyPlan kUserComp{
    .columns = SysUserCompColumns, .keys = kUser,
    .read_error = "[sysusr_Add_SysUserComp] SQL Error Reading remote database object \"SysUserComp\". Details: {}",
    .nolock = false};
const CopyPlan kUserForms{
    .columns = SysUserFormsColumns, .keys = kUser,
    .read_error = "[sysusr_Add_SysUserForms] SQL Error Reading remote database object \"SysUserForms\". Details: {}",
    .nolock = false, .fixed = kNoBranch};
const CopyPlan kUserMenu{
    .columns = SysUserMenuColumns, .keys = kUser,
    .read_error = "[sysusr_Add_SysUserMenu] SQL Error Reading remote database object \"SysUserMenu\". Details: {}",
    .nolock = false};
const CopyPlan kUserParam{
    .columns = SysUserParamColumns, .keys = kUser,
    .read_error = "[sysusr_Add_SysUserParam] SQL Error Reading remote database object \"SysUserParam\". Details: {}",
    .nolock = false};

// ---- User groups ------------------------------------------------------------------

const CopyPlan kGroups{
    .columns = SysUserGroupColumns, .keys = kTriggerCompany,
    .read_error = "[sysusg_GetSourceData] SQL Error Reading remote database object \"SysUserGroup\". Details: {}",
    .not_found = "[sysusg_GetSourceData] \"{TxTp}\" - System user groups data not found for company \"{CO}\"",
    .no_rows_empties = true, .order_by = "[UserGroup] "};
const CopyPlan kGroupAccess{
    .columns = SysGrpAccessColumns, .keys = kTriggerCompany,
    .read_error = "[sysusg_GetSourceData] SQL Error Reading remote database object \"SysGrpAccess\". Details: {}",
    .order_by = "[UserGroup]"};
const CopyPlan kGroupParam{
    .columns = SysGrpParamColumns, .keys = kTriggerCompany,
    .read_error = "[sysusg_GetSourceData] SQL Error Reading remote database object \"SysGrpParam\". Details: {}",
    .order_by = "[UserGroup]"};

// ---- Sales representatives, reports -----------------------------------------------

const CopyPlan kSalesReps{.columns = SysSalesRepsColumns, .keys = kCompany,
                          .read_error = "SQL ERROR - Reading SysSalesReps : {StockCode}\r{}"};

// A report is found by the shared settings' ShareCO and the trigger's StockCode as RepName;
// KeyWhere reuses this key for the template update.
constexpr CopyKey kReportKey[] = {{"CO", KeyShare(&ShareSettings::ShareCO)},
                                  {"RepName", KeyTrigger(&TriggerRow::StockCode)}};
// The upsert matches a branch row on CO and RepName and updates only the kReportUpdate columns,
// and ReportTemplate is not among them.
constexpr const char* kReportMatch[] = {"CO", "RepName"};
constexpr const char* kReportUpdate[] = {
    "ModCode", "Version", "Template", "Description", "SQL01", "SQL02", "SQL03", "SQL04", "SQL05", "GroupBy01",
    "GroupBy02", "GroupBy03", "GroupBy04", "GroupBy05", "OrderBy01", "OrderBy02", "OrderBy03", "OrderBy04",
    "OrderBy05", "DesignSQL01", "DesignSQL02", "DesignSQL03", "DesignSQL04", "DesignSQL05", "DesignGroupBy01",
    "DesignGroupBy02", "DesignGroupBy03", "DesignGroupBy04", "DesignGroupBy05", "DesignOrderBy01", "DesignOrderBy02",
    "DesignOrderBy03", "DesignOrderBy04", "DesignOrderBy05", "DTODate", "DTOTime", "DTOUser"};
// The upsert writes ReportTemplate as empty text; the real bytes follow in sysudr_Process's
// parameterised update.
constexpr FixedColumn kEmptyTemplate[] = {{"ReportTemplate", ""}};
const CopyPlan kReport{.columns = SysReportsColumns, .keys = kReportKey, .mode = CopyMode::kUpsert,
                       .read_error = "SQL ERROR - Reading SysReports : {StockCode}\r{}",
                       .not_found = "Source User Defined Report NOT FUOUND : '{StockCode}'", .match = kReportMatch,
                       .update = kReportUpdate, .fixed = kEmptyTemplate};

// ---- General ledger, VIP levels ---------------------------------------------------

const CopyPlan kGlAccounts{.columns = GLGAccMasterColumns, .keys = kCompany,
                           .read_error = "SQL Error Reading : GLGAccMaster\r{}"};
const CopyPlan kGlCategories{.columns = GLGAccCategoryColumns, .keys = kCompany,
                             .read_error = "SQL Error Reading : GLGAccCategory\r{}"};

// Every company's levels (the branch tables are emptied whole), each under
// its own company, with this program's user and computer name.
constexpr FixedColumn kVipStamp[] = {{"DTOUser", nullptr, kServerUser}, {"DTOMacID", nullptr, kComputerName}};
// hq_table is given because the HQ table's name differs from the branch's POSVIPProgress. No keys
// are given, so the read is not limited to one company.
const CopyPlan kVipLevels{.columns = POSVIPProgressColumns, .mode = CopyMode::kInsertOnly,
                          .read_error = "SQL Error Reading GSMVIPProgress : {}", .hq_table = "GSMVIPProgress",
                          .order_by = "Code", .fixed = kVipStamp};
const CopyPlan kVipSubLevels{.columns = POSVIPProgressSubColumns, .mode = CopyMode::kInsertOnly,
                             .read_error = "SQL Error Reading GSMVIPProgressSub : {}", .hq_table = "GSMVIPProgressSub",
                             .order_by = "Code", .fixed = kVipStamp};

// GLGMST and GLGCAT: HQ without rows fails and leaves the branch's.
bool CopyLedgerTable(Context& ctx, const CopyPlan& plan, bool names_link_code) {
  // Clearing the last error first keeps an earlier trigger's reason from surviving a success.
  sg_SetLastError(ctx, "");
  const TriggerRow& t = ctx.trig;
  std::vector<RowSet> rows(1);
  if (!ReadCopy(ctx, plan, &rows[0])) return false;
  if (rows[0].empty()) {
    // Only the log names the LinkCode, and only for GLGMST. For example, GLGMST with StockCode
    // 1000 and LinkCode 01 logs "[GLGMST] - Source Data not Found : 1000/01", while the error text
    // stops at 1000.
    sg_WriteLog(ctx, "[" + t.TxTp + "] - Source Data not Found : " + t.StockCode +
                         (names_link_code ? "/" + t.LinkCode : std::string()));
    sg_SetLastError(ctx, "[" + t.TxTp + "] - Source Data not Found : " + t.StockCode);
    return false;
  }
  // The rows already read are passed in, so HQ is not read a second time.
  if (ReadAndReplace(ctx, {&plan}, rows)) return true;
  return Fail(ctx, "[" + t.TxTp + "] - Failed to add data");
}

}  // namespace

bool sysbr_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  std::vector<RowSet> rows(1);
  if (!ReadCopy(ctx, kBranches, &rows[0])) return false;
  if (ReadAndReplace(ctx, {&kBranches}, rows)) return true;
  // Whatever reason the batch left is replaced by this fixed message.
  sg_SetLastError(ctx, "ERROR Writing New Branch Records");
  return false;
}

bool sysusr_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const TriggerRow& t = ctx.trig;
  const std::string not_found =
      "[sysusr_GetSourceData] \"" + t.TxTp + "\" - System user data not found for code \"" + t.Account + "\"";
  if (t.Account.empty()) return Fail(ctx, not_found);  // no user: nothing is removed
  // Slot 0 holds the user and slots 1 to 5 the rights tables, in the same order as the plan list
  // later given to ReadAndReplace.
  std::vector<RowSet> rows(6);
  if (!ReadCopy(ctx, kUsers, &rows[0])) return false;
  if (rows[0].empty()) {
    // HQ no longer has the user: the branch's rows of it go.
    sg_ClearBatch(ctx, Batch::kLocal);
    for (const CopyPlan* p : {&kUsers, &kUserAccess, &kUserComp, &kUserForms, &kUserMenu, &kUserParam}) {
      // Each plan is copied and switched to delete-only, so AddCopyOf with an empty RowSet queues
      // only the removal of this user's rows; the shared plans stay unchanged.
      CopyPlan remove = *p;
      remove.mode = CopyMode::kDeleteOnly;
      if (!AddCopyOf(ctx, remove, RowSet{})) return false;
    }
    if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
    // Even when the removal succeeds, the trigger fails with the not-found reason.
    return Fail(ctx, not_found);
  }
  size_t i = 1;
  // The rights tables are read only after HQ has confirmed the user exists.
  for (const CopyPlan* p : {&kUserAccess, &kUserComp, &kUserForms, &kUserMenu, &kUserParam}) {
    if (!ReadCopy(ctx, *p, &rows[i++])) return false;
  }
  return ReadAndReplace(ctx, {&kUsers, &kUserAccess, &kUserComp, &kUserForms, &kUserMenu, &kUserParam}, rows);
}

bool sysusg_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  return RunCopy(ctx, {&kGroups, &kGroupAccess, &kGroupParam});
}

bool sysrep_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  std::vector<RowSet> rows(1);
  if (!ReadCopy(ctx, kSalesReps, &rows[0])) return false;  // the read error is the reason
  // An empty result fails with this file's own text before any write, so the branch's sales reps
  // stay as they are.
  if (rows[0].empty()) return Fail(ctx, "[" + ctx.trig.TxTp + "] - Source Salesrep Data not Found");
  return ReadAndReplace(ctx, {&kSalesReps}, rows);
}

bool sysudr_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  RowSet hq;
  if (!ReadCopy(ctx, kReport, &hq)) return false;
  // Cut or grown to exactly one row, so the upsert and the template update both work on a single
  // report.
  hq.rows.resize(1);
  // The report row and its template in one transaction.
  Transaction tx(ctx.data.Corvane);
  if (!tx.status().ok()) return Fail(ctx, "[sysudr_Process] " + tx.status().message());
  // The batch runs after the Transaction has opened on the same branch connection, so the upsert
  // belongs to it.
  sg_ClearBatch(ctx, Batch::kLocal);
  if (!AddCopyOf(ctx, kReport, hq) || !sg_ExecSQL(ctx, Batch::kLocal)) return false;
  // The bytes go in as the bound :imgBlob parameter instead of SQL text. A NULL at HQ stays NULL,
  // and any other value is sent as a blob of its bytes.
  const Value& bytes = hq.At(0, "ReportTemplate");
  const Status s = ctx.data.Corvane->Execute(
      "UPDATE SysReports SET  [ReportTemplate] = :imgBlob" + KeyWhere(ctx, kReportKey),
      {{"imgBlob", bytes.IsNull() ? Value::Null() : Value::Blob(bytes.s)}});
  if (!s.ok()) return Fail(ctx, "[sysudr_Process] Error writing the report template of " + ctx.trig.StockCode + ": " + s.message());
  // Nothing is committed until both the upsert and the template update have succeeded.
  const Status c = tx.Commit();
  if (!c.ok()) return Fail(ctx, "[sysudr_Process] " + c.message());
  return true;
}

// The flag only decides whether the not-found log line names the LinkCode.
bool glgmst_Process(Context& ctx) { return CopyLedgerTable(ctx, kGlAccounts, true); }
bool glgcat_Process(Context& ctx) { return CopyLedgerTable(ctx, kGlCategories, false); }

bool gsmvpl_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  std::vector<RowSet> rows(2);
  // Both HQ reads finish before the local batch is touched, so a failed read leaves the tills'
  // tables as they were.
  if (!ReadCopy(ctx, kVipLevels, &rows[0]) || !ReadCopy(ctx, kVipSubLevels, &rows[1])) return false;
  // Both tables emptied and written again in one transaction.
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  // Both truncates are queued ahead of the inserts in the same batch, so the tables end up holding
  // exactly HQ's current rows.
  sg_AddSQL(ctx, "TRUNCATE TABLE [dbo].[POSVIPProgress]");
  sg_AddSQL(ctx, "TRUNCATE TABLE [dbo].[POSVIPProgressSub]");
  if (!AddCopyOf(ctx, kVipLevels, rows[0]) || !AddCopyOf(ctx, kVipSubLevels, rows[1])) return false;
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// Appends rather than replaces, since out may already hold other files' plans; each name is this
// file's tag plus the variable's name.
void SystemTablesCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"system_tables: kBranches", &kBranches},
                            {"system_tables: kUsers", &kUsers},
                            {"system_tables: kUserAccess", &kUserAccess},
                            {"system_tables: kUserComp", &kUserComp},
                            {"system_tables: kUserForms", &kUserForms},
                            {"system_tables: kUserMenu", &kUserMenu},
                            {"system_tables: kUserParam", &kUserParam},
                            {"system_tables: kGroups", &kGroups},
                            {"system_tables: kGroupAccess", &kGroupAccess},
                            {"system_tables: kGroupParam", &kGroupParam},
                            {"system_tables: kSalesReps", &kSalesReps},
                            {"system_tables: kReport", &kReport},
                            {"system_tables: kGlAccounts", &kGlAccounts},
                            {"system_tables: kGlCategories", &kGlCategories},
                            {"system_tables: kVipLevels", &kVipLevels},
                            {"system_tables: kVipSubLevels", &kVipSubLevels}});
}

}  // namespace bs
