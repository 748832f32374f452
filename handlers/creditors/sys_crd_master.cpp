/*
 * Keeps one creditor row at the branch equal to HQ's. crdms_Process reads HQ's row (RemoteDB) and
 * the branch row (Corvane) into a fresh CrdmsWork and fills the shared ctx.audit from whichever
 * row exists. It then queues an insert, update or delete, with its audit rows, in the local batch
 * and executes the batch once. The branch RecID found by crdms_FindTargetData chooses between
 * insert and update, and the ledger check of crdms_FindTxans chooses between deleting and marking
 * 'D'. CreditorSyncPlan gives the plan catalogue a CopyPlan form of the same sync.
 */
#include "handlers/creditors/sys_crd_master.h"

#include <string>
#include <vector>

#include "db/text.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "handlers/common/copy_plan.h"
#include "handlers/common/handler_steps.h"
#include "handlers/plan_catalogue.h"
#include "records/vt_crd_master.h"
#include "records/vt_sys_audit.h"

namespace bs {
namespace {

// The columns an update rewrites; CO, Branch and Account are the key, and
// BankAccType, OrdersEMail and ContraDEBAccount are written only when the
// creditor is inserted.
constexpr const char* kUpdated[] = {
    "Name", "BusAddress1", "BusAddress2", "BusAddress3", "BusAddress4", "BusPostCode", "PostAddress1",
    "PostAddress2", "PostAddress3", "PostAddress4", "PostCode", "Telephone", "Telephone2", "Fax", "CellPhone",
    "EMail", "Contact", "BillToAccount", "CRLimit", "SuppAcc", "Currency", "Reason", "AccountType", "Category",
    "GroupCode", "PartialOrders", "MonthEnd", "Trade", "GLNo", "PayMthd", "Balance", "CommsMthd", "DeliveryBalance",
    "GRVCredPost", "GRVDocType", "GRVVATInd", "BankName", "BankBranchName", "BankBranchCode", "BankAccNo",
    "BankAccName", "Notepad", "CreateDate", "CreateTime", "CreateUser", "CreateMacID", "DTODate", "DTOTime",
    "DTOUser", "DTOMacID", "MainAccount", "PurCardRule", "VATNumber", "Status", "VATIndicator", "Category2",
    "TermCode", "TermFromValue", "TermFromType", "TermFrom", "TermDiscount", "StockTakeDate", "Buyer", "CalMonth",
    "DCSupplier", "DestCO", "DestBranch", "DebAccount", "CRDselItems", "AllowReturns", "Version", "BCAdjFactor",
    "BCAdjFrom", "BCAdjTo", "BCPriceIncr", "Simplifier", "LumoraAccNo", "Exterm01", "Exterm02", "Exterm03",
    "Exterm04", "Exterm05", "Exterm06", "Exterm07", "Exterm08", "Exterm09", "Exterm10", "Exterm11", "Exterm12",
    "CorvaneAccNo", "DefaultGP", "BankAuth", "BankUpdBy", "BankAuthBy", "Admin", "CrossOrder", "OrderMandatory",
    "GRVProcess", "GRVVATCalc", "BuyGroupAccNo", "BEE", "BEEScore", "BEEExpDate", "GRVAutoGLog", "CORegNo",
    "SimplifierSign", "SimplifierPerc", "HoldingAccount", "XPCVendorCode", "Consolidate", "Transporter",
    "OrderCalender", "DeliveryCalender", "AvgStkBulk", "AvgStkReplenish", "Buffer", "LeadTime", "MinimumFactor",
    "MaximumFactor", "SalesMonths", "BulkFormula", "ReplenishFormula", "PeriodDays", "Periods", "PeriodOrder",
    "PeriodAvgCalcInd",
};
// Guards the list's length: adding or dropping a column means changing this count as well.
static_assert(std::size(kUpdated) == 126);

// The creditor's key: served company, shared creditor branch, the trigger's
// account.
std::string CreditorWhere(const Context& ctx) {
  // The branch is the shared creditor branch SHCRD, not the trigger's branch, for the HQ, branch
  // and ledger reads alike.
  return " WHERE [CO] = " + QuotedStr(ctx.DefCO()) + "   AND [Branch] = " + QuotedStr(ctx.share.SHCRD) +
         "   AND [Account] = " + QuotedStr(ctx.trig.Account);
}

// One audit row of the creditor (the work values the step set).
bool crdms_WriteAudit(Context& ctx) {
  // A copy, so MODCode and FormCode never stay in ctx.audit, while the caller's FieldName,
  // FieldDesc and old and new texts go into the row.
  AuditValues values = ctx.audit;
  values.MODCode = "CRD";
  values.FormCode = "CRDMST";
  const std::string r = AddSysAudit(ctx, values);
  // AddSysAudit returns "0" on success; any other text is the reason.
  if (r != "0") return Fail(ctx, "Error Writing SysAudit - " + r);
  return true;
}

}  // namespace

bool crdms_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  // Only the exact type CRDMSD deletes; it is passed as may_lack, so a delete may find HQ without
  // the creditor while every other type requires HQ's row.
  const bool remove = ctx.trig.TxTp == "CRDMSD";
  CrdmsWork w;
  // Both reads run before anything is queued, so a failed read writes nothing.
  if (!crdms_GetSourceData(ctx, w, remove) || !crdms_FindTargetData(ctx, w)) return false;
  sg_ClearAuditValues(ctx);
  AuditValues& a = ctx.audit;
  a.Account = ctx.trig.Account;
  // The HQ row describes the change; a creditor HQ has removed already is
  // described by the branch row.
  const RowSet& described = w.source.empty() ? w.target : w.source;
  // Both sets are empty only when deleting a creditor that neither HQ nor the branch has; the
  // audit values then stay cleared and the code below returns early.
  if (!described.empty()) {
    a.Description1 = described.At(0, "Name").AsText();
    a.DTODate = described.At(0, "DTODate").AsText();
    a.DTOTime = described.At(0, "DTOTime").AsText();
    a.DTOUser = described.At(0, "DTOUser").AsText();
    a.DTOMACID = described.At(0, "DTOMacID").AsText();
  }
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  bool ok;
  if (remove) {
    // Deleting a creditor the branch lacks succeeds without writing.
    if (w.rec_id <= 0) return true;  // nothing to remove
    ok = crdms_DeleteCreditor(ctx, w);
  } else {
    // A positive RecID means the branch has the creditor, so it is updated; otherwise it is
    // inserted.
    ok = w.rec_id > 0 ? crdms_UpdateCreditor(ctx, w) : crdms_InsertCreditor(ctx, w);
  }
  if (!ok) return false;
  // Keep is reached only once every statement and audit row has been queued without error.
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

bool crdms_GetSourceData(Context& ctx, CrdmsWork& w, bool may_lack) {
  const Status s = ReadRows(ctx.data.RemoteDB, "SELECT * FROM CRDMaster WITH (NOLOCK) " + CreditorWhere(ctx), &w.source);
  if (!s.ok()) return Fail(ctx, "SQL Error Reading CRDMaster : " + s.message());
  if (w.source.empty() && !may_lack) {
    return Fail(ctx, "[SysCRDMaster - crdms_GetSourceData] : Source Data NOT FOUND");
  }
  return true;
}

bool crdms_FindTargetData(Context& ctx, CrdmsWork& w) {
  const Status s = ReadRows(ctx.data.Corvane, "SELECT * FROM CRDMaster WITH (NOLOCK)  " + CreditorWhere(ctx), &w.target);
  if (!s.ok()) return Fail(ctx, "SQL Error Reading : CRDMaster\r" + s.message());
  // The RecID of the first branch row; 0 marks a creditor the branch lacks.
  w.rec_id = w.target.empty() ? 0 : w.target.At(0, "RecID").AsInt();
  return true;
}

bool crdms_InsertCreditor(Context& ctx, CrdmsWork& w) {
  TCRDMaster m;
  m.Prepare();
  // Row 0 of HQ's set; GenerateSQL returns "0" or its error text.
  m.CopyFrom(w.source, 0);
  const std::string r = m.GenerateSQL(ctx);
  if (r != "0") return Fail(ctx, "Error writing to \"CRDMaster\" - " + r);
  sg_AddSQL(ctx, m.ReturnSQL());
  ctx.audit.FieldName = "INSERT";
  ctx.audit.FieldDesc = "INSERT NEW CREDITOR";
  const bool ok = crdms_WriteAudit(ctx);
  // FieldName and FieldDesc are cleared after the one audit row so they do not carry into later
  // uses of ctx.audit.
  ctx.audit.FieldName.clear();
  ctx.audit.FieldDesc.clear();
  return ok;
}

bool crdms_UpdateCreditor(Context& ctx, CrdmsWork& w) {
  const ColumnTable& table = TCRDMaster::Table();
  LiteralWriter lw;
  std::string sql = "UPDATE CRDMaster SET ";
  for (size_t i = 0; i < std::size(kUpdated); ++i) {
    const char* column = kUpdated[i];
    const int f = table.FindColumn(column);
    // A listed column that the record table lacks is written as text.
    const ColKind kind = f < 0 ? ColKind::kText : table[static_cast<size_t>(f)].kind;
    if (i > 0) sql += ",";
    sql += std::string("[") + column + "] = " + lw.Of(w.source.At(0, column), kind, column);
  }
  sql += " WHERE [RecID] = " + QuotedStr(std::to_string(w.rec_id));
  // Literal errors are collected across all columns and checked once the statement is built, so
  // nothing is queued if any value failed.
  if (!lw.ok()) return Fail(ctx, "Error writing to \"CRDMaster\" - " + lw.error());
  sg_AddSQL(ctx, sql);
  return crdms_AuditChanges(ctx, w);
}

// Writes one audit row for each watched column whose text differs between the branch row and HQ's;
// e.g. a name going from "ACME" to "Acme" writes one row. OldText and NewText are cleared after
// each row, while FieldName and FieldDesc stay set.
bool crdms_AuditChanges(Context& ctx, CrdmsWork& w) {
  struct Watched {
    const char* column;
    const char* field;
    const char* desc;
  };
  static constexpr Watched kWatched[] = {
      {"Name", "NAME", "CREDITORS NAME"},
      {"BankAccNo", "BANKACCNO", "BANK ACCOUNT NO."},
  };
  AuditValues& a = ctx.audit;
  for (const Watched& c : kWatched) {
    const std::string old_text = w.target.At(0, c.column).AsText();
    const std::string new_text = w.source.At(0, c.column).AsText();
    if (old_text == new_text) continue;  // letter case counts
    a.FieldName = c.field;
    a.FieldDesc = c.desc;
    a.OldText = old_text;
    a.NewText = new_text;
    const bool ok = crdms_WriteAudit(ctx);
    a.OldText.clear();
    a.NewText.clear();
    if (!ok) return false;
  }
  return true;
}

// With ledger rows the creditor is kept and marked 'D' by RecID; without them it is deleted by the
// company, SHCRD and account key.
bool crdms_DeleteCreditor(Context& ctx, CrdmsWork& w) {
  ctx.audit.FieldName = "DELETE";
  if (!crdms_FindTxans(ctx, w)) return false;
  if (w.has_txans) {
    sg_AddSQL(ctx, "UPDATE CRDMaster SET [Status] = " + QuotedStr("D") + " WHERE [RecID] = " +
                       QuotedStr(std::to_string(w.rec_id)));
    ctx.audit.FieldDesc = "MARK ACCOUNT AS DELETED";
  } else {
    sg_AddSQL(ctx, "DELETE FROM CRDMaster " + CreditorWhere(ctx));
    ctx.audit.FieldDesc = "DELETE CREDITOR ACCOUNT";
  }
  return crdms_WriteAudit(ctx);
}

bool crdms_FindTxans(Context& ctx, CrdmsWork& w) {
  RowSet txans;
  // TOP(1): only whether any ledger row exists matters.
  const Status s = ReadRows(ctx.data.Corvane, "SELECT TOP(1) [RecID] FROM CRDTxan WITH (NOLOCK)  " + CreditorWhere(ctx), &txans);
  if (!s.ok()) {
    sg_WriteLog(ctx, "SQL Error reading CRDTxan \r" + s.message());
    sg_SetLastError(ctx, "[SysCRDMaster - crdms_FindTxans] SQL Error reading CRDTxan \r" + s.message());
    return false;
  }
  w.has_txans = !txans.empty();
  return true;
}

namespace {

// The creditor row alone as the sync keeps it, for mending one creditor: an
// existing row takes HQ's values in the columns the update rewrites, a
// missing one is written as HQ holds it.
constexpr CopyKey kCreditorKey[] = {{"CO", kKeyDefCO},
                                    {"Branch", KeyShare(&ShareSettings::SHCRD)},
                                    {"Account", KeyTrigger(&TriggerRow::Account)}};
constexpr const char* kCreditorMatch[] = {"CO", "Branch", "Account"};
// Built once, on the first call; its update list is derived by ListedColumns from kUpdated and the
// record table.
const CopyPlan& CreditorSyncPlan() {
  static const std::vector<const char*> update = ListedColumns(TCRDMaster::Table(), kUpdated);
  static const CopyPlan plan{.columns = &TCRDMaster::Table, .keys = kCreditorKey, .mode = CopyMode::kUpsert,
                             .match = kCreditorMatch, .update = update};
  return plan;
}

}  // namespace

void SysCrdMasterCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"sys_crd_master: CreditorSyncPlan", &CreditorSyncPlan()}});
}

}  // namespace bs
