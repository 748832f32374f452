/*
 * Trigger handlers that copy creditor reference tables from HQ into the branch, each copy declared
 * as a CopyPlan. Most handlers go through Member, which pairs a plan with a delete trigger type
 * and what an HQ without rows means; Copy either deletes, or reads HQ once with ReadCopy and hands
 * those rows to RunCopyOf. Rebate codes, budgets, rebate agreements and head buyers have handlers
 * of their own that check HQ's rows, build several plans into one transaction and shape the error
 * texts. Every constant plan is also listed by name for a catalogue.
 */
#include "handlers/creditors/crd_reference_tables.h"

#include <string>

#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "records/crd_columns.h"

namespace bs {
namespace {


// What HQ without rows means for a member.
enum class NoRows {
  kKeep,   // the branch keeps its rows; the trigger is processed
  kEmpty,  // the branch rows are removed too
};

// A member that copies one plan: a delete type (compared whole) removes the
// branch rows of the key; any other type reads HQ and writes its rows, or
// for an upsert its first row.
struct Member {
  CopyPlan plan;
  // Consulted only when HQ returns no row for a type other than the delete type.
  NoRows no_rows;
  // Null: no trigger type deletes, so the member reads HQ on every trigger.
  const char* delete_type = nullptr;
};

bool Copy(Context& ctx, const Member& m) {
  // Cleared so a success leaves no text from an earlier trigger.
  sg_SetLastError(ctx, "");
  // The type must equal TxTp exactly; a copy of the plan in kDeleteOnly mode removes the key's
  // branch rows without reading HQ.
  if (m.delete_type != nullptr && ctx.trig.TxTp == m.delete_type) {
    CopyPlan remove = m.plan;
    remove.mode = CopyMode::kDeleteOnly;
    return RunCopy(ctx, {&remove});
  }
  RowSet hq;
  // None of the members' plans has a not_found text, so ReadCopy fails only on a read error and an
  // empty HQ comes back as success with no rows.
  if (!ReadCopy(ctx, m.plan, &hq)) return false;
  if (hq.empty()) {
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Source Data not Found : " + ctx.trig.StockCode);
    // kEmpty falls through: both kEmpty members are replace plans, so RunCopyOf with no rows still
    // runs the delete and the branch loses its rows.
    if (m.no_rows == NoRows::kKeep) return true;
  }
  // An upsert writes only HQ's first row, e.g. three HQ rows for the key give one written row.
  if (m.plan.mode == CopyMode::kUpsert && hq.size() > 1) hq.rows.resize(1);
  // The rows already read are handed on, so HQ is not read a second time.
  return RunCopyOf(ctx, {{&m.plan, &hq}});
}

// Company-wide tables are keyed by the served company alone, so a replace covers every branch row
// of DefCO.
constexpr CopyKey kCompany[] = {{"CO", kKeyDefCO}};

// One term: served company and branch, the trigger's account, term code in
// Text1.
constexpr CopyKey kTermKey[] = {{"CO", kKeyDefCO},
                                {"BRANCH", kKeyDefBranch},
                                {"ACCOUNT", KeyTrigger(&TriggerRow::Account)},
                                {"TERMCODE", KeyTrigger(&TriggerRow::Text1)}};
// With Stamp::kAsRead the stamp columns in this list take HQ's values, not the server's stamp.
constexpr const char* kTermUpdate[] = {"CALCSTART", "TERMFROMVALUE", "TERMFROMTYPE", "TERMFROM", "TERMDISCOUNT",
                                       "DTODATE",   "DTOTIME",       "DTOUSER",      "DTOMACID", "SAPCODE"};
// Read without NOLOCK; a CRDATD trigger deletes the term instead, and an HQ without the term
// leaves the branch's term in place.
const Member kTerms{{.columns = CRDTERMSColumns, .keys = kTermKey, .mode = CopyMode::kUpsert,
                     .read_error = "SQL ERROR - Reading CRDTERMS : {Account}\r{}", .nolock = false,
                     .update = kTermUpdate},
                    NoRows::kKeep, "CRDATD"};

// One contact: served company, shared creditor branch, the trigger's
// account, contact name in Text1.
constexpr CopyKey kContactKey[] = {{"CO", kKeyDefCO},
                                   {"BRANCH", KeyShare(&ShareSettings::SHCRD)},
                                   {"ACCOUNT", KeyTrigger(&TriggerRow::Account)},
                                   {"CONTACTNAME", KeyTrigger(&TriggerRow::Text1)}};
constexpr const char* kContactUpdate[] = {"DESIGNATION", "TELEPHONE", "CELLPHONE", "FAX",     "EMAIL",
                                          "DTODATE",     "DTOTIME",   "DTOUSER",   "DTOMACID"};
// The branch key is the share setting SHCRD, not DefBranch, so contacts follow the shared creditor
// branch.
const Member kContacts{{.columns = CRDCONTACTSColumns, .keys = kContactKey, .mode = CopyMode::kUpsert,
                        .read_error = "SQL Error Reading Source Table : CRDCONTACTS : {Account}\r{}", .nolock = false,
                        .update = kContactUpdate},
                       NoRows::kKeep, "CRDACD"};

// Every scale row of one rebate number (Text1).
constexpr CopyKey kScaleKey[] = {{"CO", kKeyDefCO}, {"RebateNo", KeyTrigger(&TriggerRow::Text1)}};
// A replace: the rebate's branch scale rows are deleted and HQ's written in RecID order; an empty
// HQ returns before anything is written.
const Member kScales{{.columns = CRDRebateScaleColumns, .keys = kScaleKey,
                      .read_error = "SQL Error Reading Source Table : CRDRebateScale : {}", .nolock = false,
                      .order_by = "[RecID]"},
                     NoRows::kKeep, "CRDRSD"};

// A creditor's purchasing data at this branch.
constexpr CopyKey kBranchInfoKey[] = {
    {"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"Account", KeyTrigger(&TriggerRow::Account)}};
// kEmpty: when HQ has no row for the account, the branch's rows for it are deleted too.
const Member kBranchInfo{{.columns = CrdBranchInfoColumns, .keys = kBranchInfoKey,
                          .read_error = "SQL ERROR - Reading Source CRDBranchInfo : {Account}\r{}",
                          .hq_table = "CRDBranchInfo", .nolock = false},
                         NoRows::kEmpty, "CRDBRD"};

// The company's rows of a reference table.
constexpr Member CompanyTable(const ColumnTable& (*columns)(), const char* read_error, const char* hq_table,
                              NoRows no_rows) {
  // Every company table is a replace keyed by CO alone and read without NOLOCK.
  return {{.columns = columns, .keys = kCompany, .read_error = read_error, .hq_table = hq_table, .nolock = false},
          no_rows};
}
// Categories and groups name their HQ table; claim and statement reasons read the branch table's
// own name.
const Member kCategories = CompanyTable(CRDCategoryColumns, "SQL Error Reading Source Table : CRDCATEGORY : {}",
                                        "CRDCATEGORY", NoRows::kKeep);
const Member kGroups =
    CompanyTable(CRDGroupsColumns, "SQL Error Reading Source Table : CRDGROUPS: {}", "CRDGROUPS", NoRows::kKeep);
const Member kClaimReasons =
    CompanyTable(CRDClaimRsnColumns, "SQL Error Reading Source Table : CRDClaimRsn : {}", nullptr, NoRows::kKeep);
const Member kStatementReasons =
    CompanyTable(CRDSTMTRSNColumns, "SQL Error Reading Source Table : CRDSTMTRSN : {}", nullptr, NoRows::kKeep);
// The only company table whose branch rows are emptied when HQ has none.
const Member kBuyers =
    CompanyTable(CrdBuyersColumns, "SQL Error Reading Source Table : CrdBuyers : {}", nullptr, NoRows::kEmpty);

// Keyed by company only, so the whole company's rebate codes are replaced, though the error texts
// name the trigger's StockCode.
const CopyPlan kRebateCodes{.columns = CRDREBATECODEColumns, .keys = kCompany,
                            .read_error = "SQL Error Reading CRDREBATECODE : {StockCode}\r{}", .nolock = false};

// Copied together with kHeadBuyersBuyers by crdhby_Process.
const CopyPlan kHeadBuyers{.columns = CRDBuyerHdrColumns, .keys = kCompany,
                           .read_error = "SQL Error Reading Source CRDBuyerHdr : {}", .nolock = false};
const CopyPlan kHeadBuyersBuyers{.columns = CrdBuyersOfHeadBuyerColumns, .keys = kCompany,
                                 .read_error = "SQL Error Reading Source : CrdBuyers : {}", .nolock = false};

// The budgets of one year (DocNo), header and detail, written in executions
// of 100 statements inside one transaction.
constexpr CopyKey kBudgetKey[] = {{"CO", kKeyDefCO}, {"BudYear", KeyTrigger(&TriggerRow::DocNo)}};
// slice 100 cuts the inserts into executions of 100 inside the one transaction, e.g. 250 rows run
// as 100, 100 and 50.
const CopyPlan kBudgetHeaders{.columns = CrdBudgetHdrColumns, .keys = kBudgetKey,
                              .read_error = "SQL Error Reading CRDBudgetHdr: {}", .hq_table = "CRDBudgetHdr",
                              .nolock = false, .slice = 100};
const CopyPlan kBudgetDetails{.columns = CrdBudgetDetlColumns, .keys = kBudgetKey,
                              .read_error = "SQL Error Reading CRDBudgetDetl: {}", .hq_table = "CRDBudgetDetl",
                              .nolock = false, .slice = 100};

// One rebate agreement (DocNo) of the trigger's account: HQ's header is
// found by the sub-account too; the header and lines are replaced by
// account, the branches, products, departments and scales by rebate number.
constexpr CopyKey kRebateHeaderSource[] = {{"CO", kKeyDefCO},
                                           {"Account", KeyTrigger(&TriggerRow::Account)},
                                           {"SubAccount", KeyTrigger(&TriggerRow::SubAccount)},
                                           {"RebateNo", KeyTrigger(&TriggerRow::DocNo)}};
constexpr CopyKey kRebateAccountKey[] = {
    {"CO", kKeyDefCO}, {"Account", KeyTrigger(&TriggerRow::Account)}, {"RebateNo", KeyTrigger(&TriggerRow::DocNo)}};
constexpr CopyKey kRebateKey[] = {{"CO", kKeyDefCO}, {"RebateNo", KeyTrigger(&TriggerRow::DocNo)}};
constexpr const char* kRebatePartError = "ASTA ERROR - Reading {table} : \rAccount : {Account} - Rebate No.: {DocNo}\r{}";
// Used only to find HQ's header by the four source keys; the row found is written through
// kRebateHeader.
const CopyPlan kRebateHeaderRead{.columns = CRDRebateMstColumns, .keys = kRebateHeaderSource,
                                 .mode = CopyMode::kInsertOnly,
                                 .read_error = "SQL Error Source Reading CRDRebateMst : \r{}", .nolock = false};
// Never read from HQ itself: its row comes from kRebateHeaderRead through AddCopyOf, and its
// replace deletes by CO, Account and RebateNo, without SubAccount.
const CopyPlan kRebateHeader{.columns = CRDRebateMstColumns, .keys = kRebateAccountKey};
constexpr CopyPlan RebatePart(const ColumnTable& (*columns)(), std::span<const CopyKey> keys) {
  // Each part is a replace in RecID order, reported with one shared text naming the table read,
  // the account and the rebate number.
  return {.columns = columns, .keys = keys, .read_error = kRebatePartError, .nolock = false, .order_by = "[RecID]"};
}
const CopyPlan kRebateLines = RebatePart(CRDRebateDetColumns, kRebateAccountKey);
const CopyPlan kRebateBranches = RebatePart(CRDRebateBrchColumns, kRebateKey);
const CopyPlan kRebateProducts = RebatePart(CRDRebateProdColumns, kRebateKey);
const CopyPlan kRebateDepartments = RebatePart(CRDRebateDeptColumns, kRebateKey);
const CopyPlan kRebateScales = RebatePart(CRDRebateScaleColumns, kRebateKey);

// Reads one budget table; false with the reason in the last error text
// (at most 200 characters) when the read fails or finds no row.
bool ReadBudget(Context& ctx, const CopyPlan& plan, const char* table, const std::string& none, RowSet* rows) {
  // ReadCopy has already set and logged its text; it is cut to 200 characters and a second log
  // line names the table and year.
  if (!ReadCopy(ctx, plan, rows)) {
    sg_SetLastError(ctx, ctx.LastError.substr(0, 200));
    sg_WriteLog(ctx, std::string("SQL ERROR - Reading ") + table + " : " + ctx.trig.DocNo);
    return false;
  }
  // The budget plans have no not_found text, so an empty read succeeds in ReadCopy and is made a
  // failure here; this text is not logged, the caller's line follows.
  if (rows->empty()) {
    sg_SetLastError(ctx, none + ctx.trig.DocNo);
    return false;
  }
  return true;
}

}  // namespace

// Each handler is one member: the member's delete type picks the removal, any other TxTp the copy.
bool crdat_Process(Context& ctx) { return Copy(ctx, kTerms); }
bool crdbr_Process(Context& ctx) { return Copy(ctx, kBranchInfo); }
bool crdac_Process(Context& ctx) { return Copy(ctx, kContacts); }
bool crdca_Process(Context& ctx) { return Copy(ctx, kCategories); }
bool crdgrp_Process(Context& ctx) { return Copy(ctx, kGroups); }
bool crdct_Process(Context& ctx) { return Copy(ctx, kClaimReasons); }
bool crdsr_Process(Context& ctx) { return Copy(ctx, kStatementReasons); }
bool crdrs_Process(Context& ctx) { return Copy(ctx, kScales); }
bool crdbuy_Process(Context& ctx) { return Copy(ctx, kBuyers); }

bool crdrb_Process(Context& ctx) {
  // The member's own text is the trigger's reason: nothing of an earlier
  // trigger is left in it.
  ctx.RebateCodeError.clear();
  sg_SetLastError(ctx, "");
  const std::string& code = ctx.trig.StockCode;
  RowSet hq;
  // A failed read keeps ReadCopy's last error text; the member's own text is added, cut to 200
  // characters.
  if (!ReadCopy(ctx, kRebateCodes, &hq)) {
    ctx.RebateCodeError = Left("SQL Error reading CRDRebateCode :[" + ctx.DefCO() + "] - " + code, 200);
    return false;
  }
  // kRebateCodes has no not_found, so an empty HQ arrives here as success; failing keeps the
  // branch's codes, which a replace with no rows would delete.
  if (hq.empty()) {
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Source Rebate Data not Found : " + code);
    ctx.RebateCodeError = "Source Rebate Not Found : [" + ctx.DefCO() + "] - " + code;
    return false;
  }
  return RunCopyOf(ctx, {{&kRebateCodes, &hq}});
}

bool crdbud_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::string& txtp = ctx.trig.TxTp;
  const std::string& year = ctx.trig.DocNo;
  RowSet headers, details;
  // The details are read only when the header read succeeded; either failure is logged with the
  // same line, which names the trigger's StockCode.
  if (!ReadBudget(ctx, kBudgetHeaders, "CRDBudgetHdr", "NO Creditor Budget Header Record Found for : ", &headers) ||
      !ReadBudget(ctx, kBudgetDetails, "CRDBudgetDetl", "NO Creditor Budget Detail Records Found for : ", &details)) {
    sg_WriteLog(ctx, "[" + txtp + "] - Source Data not Found : " + ctx.trig.StockCode);
    return false;
  }
  // The deletes and every execution of 100 statements in one transaction.
  if (!RunCopyOf(ctx, {{&kBudgetHeaders, &headers}, {&kBudgetDetails, &details}})) {
    sg_WriteLog(ctx, "[" + txtp + "] - Error Writeing New Budgets : " + year);
    return false;
  }
  return true;
}

bool crdxa_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const TriggerRow& t = ctx.trig;
  RowSet header;
  // The header is found with SubAccount among its keys, which the branch write's key lacks.
  if (!ReadCopy(ctx, kRebateHeaderRead, &header)) {
    sg_SetLastError(ctx, ctx.LastError.substr(0, 200));
    return false;
  }
  // Failing here leaves the branch untouched: nothing is in the batch yet.
  if (header.empty()) {
    return Fail(ctx, ("SysCrdRebates(SysCrdRebates): Source Rebate Header NOT FOUND : [" + ctx.DefCO() + "] - " +
                      t.Account + "-" + t.SubAccount + "-" + t.DocNo)
                         .substr(0, 200));
  }
  // Only the first header row is written, e.g. two HQ rows for the four keys give one insert.
  header.rows.resize(1);
  // Cleared before the guard is made, so its mark is zero and any failure below leaves the batch
  // empty, header statements included.
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  // Every part is read before anything is written: a failed read leaves
  // the branch's copy of the agreement as it was.
  if (!AddCopyOf(ctx, kRebateHeader, header) ||
      !AddCopy(ctx, {&kRebateLines, &kRebateBranches, &kRebateProducts, &kRebateDepartments, &kRebateScales})) {
    return false;
  }
  // Kept before executing: the batch now holds the header and all five parts, which sg_ExecSQL
  // runs together.
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

bool crdhby_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  // Both tables are read before either is written and run in one transaction; with no not_found,
  // an HQ without rows for a table empties that table at the branch.
  return RunCopy(ctx, {&kHeadBuyers, &kHeadBuyersBuyers});
}

// Names every constant plan of this file; for members only the plan goes in, so their delete type
// and NoRows handling are not part of the entry.
void CrdReferenceTablesCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"crd_reference_tables: kTerms", &kTerms.plan},
                            {"crd_reference_tables: kContacts", &kContacts.plan},
                            {"crd_reference_tables: kScales", &kScales.plan},
                            {"crd_reference_tables: kBranchInfo", &kBranchInfo.plan},
                            {"crd_reference_tables: kCategories", &kCategories.plan},
                            {"crd_reference_tables: kGroups", &kGroups.plan},
                            {"crd_reference_tables: kClaimReasons", &kClaimReasons.plan},
                            {"crd_reference_tables: kStatementReasons", &kStatementReasons.plan},
                            {"crd_reference_tables: kBuyers", &kBuyers.plan},
                            {"crd_reference_tables: kRebateCodes", &kRebateCodes},
                            {"crd_reference_tables: kHeadBuyers", &kHeadBuyers},
                            {"crd_reference_tables: kHeadBuyersBuyers", &kHeadBuyersBuyers},
                            {"crd_reference_tables: kBudgetHeaders", &kBudgetHeaders},
                            {"crd_reference_tables: kBudgetDetails", &kBudgetDetails},
                            {"crd_reference_tables: kRebateHeaderRead", &kRebateHeaderRead},
                            {"crd_reference_tables: kRebateHeader", &kRebateHeader},
                            {"crd_reference_tables: kRebateLines", &kRebateLines},
                            {"crd_reference_tables: kRebateBranches", &kRebateBranches},
                            {"crd_reference_tables: kRebateProducts", &kRebateProducts},
                            {"crd_reference_tables: kRebateDepartments", &kRebateDepartments},
                            {"crd_reference_tables: kRebateScales", &kRebateScales}});
}

}  // namespace bs
