/*
 * Copies the stock reference tables from HQ into the branch, one handler per transaction type.
 * Each table is described by a CopyPlan: its columns, a key built from defaults and the trigger
 * row's fields, error texts with {StockCode}-style markers, and the sort and mode of the copy.
 * Most handlers pass their plans to RunCopy. The rest read HQ with ReadCopy, clear the local
 * batch, add statements with AddCopyOf and run it with sg_ExecSQL, so nothing reaches the branch
 * until all of a member's statements are built. Delete types reuse a plan's key through
 * DeleteOnly, and variants and promotions may then notify the online store.
 */
#include "handlers/stock/stock_reference_tables.h"

#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "handlers/common/handler_steps.h"
#include "records/stk_columns.h"
#include "records/vt_online_svr_trig.h"
#include "records/vt_sys_audit.h"

namespace bs {
namespace {

// StockCode fills whatever column the plan's key names: a department in kSubDeptKey, a pack size,
// a season code, or the alternate code in kAltCodeKey.
constexpr KeyValue kSC = KeyTrigger(&TriggerRow::StockCode);
constexpr KeyValue kLC = KeyTrigger(&TriggerRow::LinkCode);
constexpr KeyValue kDoc = KeyTrigger(&TriggerRow::DocNo);

// Company-wide key: only CO, so a copy by it covers every row of the company in that table.
constexpr CopyKey kCompany[] = {{"CO", kKeyDefCO}};
// An item's key: company, branch, stock code and link code, with the company and branch taken from
// their defaults.
constexpr CopyKey kItem[] = {{"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"StockCode", kSC}, {"LinkCode", kLC}};


// The online store's notice of a variant change: its own batch, run at
// once; neither a notice that cannot be built nor a failed run changes the
// member's outcome (both are logged).
void NotifyOnlineStore(Context& ctx, OnlineNotice notice) {
  // The batch is cleared before and after, so the notice runs in a batch of its own and leaves
  // nothing behind for later statements.
  sg_ClearBatch(ctx, Batch::kLocal);
  // The batch runs only if AddOnlineSvrTrig reports the notice row added.
  if (AddOnlineSvrTrig(ctx, "Error - Writing to OnlineSvrTrig: ", notice)) sg_ExecSQL(ctx, Batch::kLocal);
  sg_ClearBatch(ctx, Batch::kLocal);
}

// The plan's branch rows alone, by the trigger's key: HQ is not read.
CopyPlan DeleteOnly(const CopyPlan& plan) {
  // Only the mode changes, so the delete reaches exactly the rows the plan's key would replace;
  // for example, DeleteOnly(kPromoLines) removes the branch's lines of the trigger's DocNo.
  CopyPlan d = plan;
  d.mode = CopyMode::kDeleteOnly;
  return d;
}

// ---- Company-wide members -----------------------------------------------------

const CopyPlan kCategory0{.columns = STKCategory0Columns, .keys = kCompany,
                          .read_error = "SQL Error Reading STKCategory0:\r{}", .order_by = "[Category0]",
                          .stamp = Stamp::kOwn};
const CopyPlan kCategory1{.columns = STKCategory1Columns, .keys = kCompany,
                          .read_error = "SQL Error - Reading STKCategory1:\r{}", .order_by = "[Category1]",
                          .stamp = Stamp::kOwn};
const CopyPlan kCategory2{.columns = STKCategory2Columns, .keys = kCompany,
                          .read_error = "SQL Error - Reading STKCategory2:\r{}", .order_by = "[Category2]",
                          .stamp = Stamp::kOwn};
const CopyPlan kCategory3{.columns = STKCategory3Columns, .keys = kCompany,
                          .read_error = "SQL Error Reading STKCategory3: {}", .nolock = false,
                          .order_by = "[Category3]", .stamp = Stamp::kOwn};
const CopyPlan kCategory4{.columns = STKCategory4Columns, .keys = kCompany,
                          .read_error = "SQL Error - Reading STKCategory4:\r{}", .order_by = "[Category4]",
                          .stamp = Stamp::kOwn};
// Departments and their sub-departments, replaced together; HQ without
// departments fails and touches neither.
const CopyPlan kDepartments{.columns = STKDeptColumns, .keys = kCompany,
                            .read_error = "SQL Error Reading STKDept: {}",
                            .not_found = "[{TxTp}] - Source Data not Found : {StockCode}",
                            .order_by = "[DeptCode]", .stamp = Stamp::kOwn};
// Shares the company key, so every sub-department of the company is replaced alongside the
// departments, ordered by department and then sub-department.
const CopyPlan kSubDepartments{.columns = STKSubDeptColumns, .keys = kCompany,
                               .read_error = "SQL Error Reading STKSubDept: {}", .order_by = "[DeptCode], [SubDept]",
                               .stamp = Stamp::kOwn};
const CopyPlan kProperties{.columns = STKPropertyColumns, .keys = kCompany,
                           .read_error = "SQL Error Reading STKProperty: {}", .order_by = "[PropCode]"};
const CopyPlan kVariants{.columns = StkVariantColumns, .keys = kCompany,
                         .read_error = "SQL Error - Reading OnlineTrig: {}", .stamp = Stamp::kOwn, .slice = 1000};
// Brands and units of measure: HQ without rows empties the branch's and fails.
const CopyPlan kBrands{.columns = STKBrandsColumns, .keys = kCompany,
                       .read_error = "SQL Error Reading STKBrands: {}",
                       .not_found = "[{TxTp}] - Source Data not Found", .no_rows_empties = true,
                       .order_by = "[BrandID]"};
const CopyPlan kUnits{.columns = STKUOMUnitsColumns, .keys = kCompany,
                      .read_error = "SQL Error Reading [STKUOMUnits] : {}",
                      .not_found = "[{TxTp}] - Source Data not Found", .no_rows_empties = true,
                      .order_by = "[UnitID]"};
// Conversions, containers and packages follow the same rule as brands and units: no_rows_empties
// together with a not_found text.
const CopyPlan kConversions{.columns = STKUOMConversionColumns, .keys = kCompany,
                            .read_error = "SQL Error Reading stkucands: {}",
                            .not_found = "[{TxTp}] - Source Data not Found :", .no_rows_empties = true,
                            .order_by = "[ConversionID]"};
const CopyPlan kContainers{.columns = STKUOMContainerColumns, .keys = kCompany,
                           .read_error = "SQL Error Reading stkpcands: {}",
                           .not_found = "[{TxTp}] - Source Data not Found ", .no_rows_empties = true,
                           .order_by = "[ContainerID]"};
const CopyPlan kPackages{.columns = STKUOMPackageColumns, .keys = kCompany,
                         .read_error = "SQL Error Reading stkpkands: {}",
                         .not_found = "[{TxTp}] - Source Data not Found ", .no_rows_empties = true,
                         .order_by = "[PackageID]"};

// ---- Single-code members ------------------------------------------------------

constexpr CopyKey kSubDeptKey[] = {{"CO", kKeyDefCO}, {"DeptCode", kSC}, {"SubDept", kLC}};
// One sub-department: DeptCode comes from StockCode and SubDept from LinkCode, with
// no_rows_empties set as for brands and units.
const CopyPlan kSubDepartment{.columns = STKSubDeptColumns, .keys = kSubDeptKey,
                              .read_error = "SQL Error Reading : STKSubDept\r{}",
                              .not_found = "[{TxTp}] - Source Data not Found : {StockCode}", .no_rows_empties = true,
                              .stamp = Stamp::kOwn};

constexpr CopyKey kPackKey[] = {{"CO", kKeyDefCO}, {"PackSize", kSC}};
// Copied through CopyOneCode rather than RunCopy, so a code HQ lacks is only logged and the branch
// row stays.
const CopyPlan kPack{.columns = STKPackColumns, .keys = kPackKey,
                     .read_error = "ASTA ERROR - Reading STKPACK : {StockCode}\r{}", .nolock = false};

constexpr CopyKey kSeasonKey[] = {{"CO", kKeyDefCO}, {"SEASONCODE", kSC}};
const CopyPlan kSeason{.columns = STKSEASONColumns, .keys = kSeasonKey,
                       .read_error = "ASTA ERROR - Reading STKSEASON : {StockCode}\r{}", .nolock = false};

// The header and lines keys differ only in the case of the promotion column's name; both take
// DocNo, so one trigger reaches the header and all of its lines.
constexpr CopyKey kPromoHeaderKey[] = {{"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"VarPromNo", kDoc}};
constexpr CopyKey kPromoLinesKey[] = {{"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"Varpromno", kDoc}};
const CopyPlan kPromoHeader{.columns = STKVarPromHdrColumns, .keys = kPromoHeaderKey,
                            .read_error = "SQL Error - Reading STKVarPromHdr: {}",
                            .not_found = "[{TxTp}] - Source Data not Found",
                            .stamp = Stamp::kOwn};
const CopyPlan kPromoLines{.columns = STKVarPromDetColumns, .keys = kPromoLinesKey,
                           .read_error = "SQL Error - Reading STKVarPromDet: {}",
                           .not_found = "[{TxTp}] - Detail lines not found. [Promotion No: {DocNo}]"};

// A pack size or a season: HQ's row replaces the branch's; the delete type
// removes the branch's. A code HQ does not have changes nothing.
bool CopyOneCode(Context& ctx, const CopyPlan& plan, const char* delete_type) {
  // The dispatcher's STKPS and STKSN prefix rules send every type of those families here, so the
  // delete type is told apart only by this whole-type comparison; the delete reads nothing from
  // HQ.
  if (ctx.trig.TxTp == delete_type) {
    const CopyPlan remove = DeleteOnly(plan);
    return RunCopy(ctx, {&remove});
  }
  RowSet hq;
  if (!ReadCopy(ctx, plan, &hq)) return false;
  // Unlike the delete type, an empty HQ read leaves the branch row in place and still succeeds.
  if (hq.empty()) {
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Source Data not Found : " + ctx.trig.StockCode);
    return true;
  }
  // Cleared first so the batch holds only this code's statements when it runs.
  sg_ClearBatch(ctx, Batch::kLocal);
  return AddCopyOf(ctx, plan, hq) && sg_ExecSQL(ctx, Batch::kLocal);
}

// ---- Item members ---------------------------------------------------------------

const CopyPlan kAltBarcodes{.columns = STKAltBarcodesColumns, .keys = kItem,
                            .read_error = "SQL Error - Reading STKAltBarcodes: \r{}", .nolock = false};

constexpr CopyKey kSupplierKey[] = {
    {"CO", kKeyDefCO}, {"BRANCH", kKeyDefBranch}, {"STOCKCODE", kSC}, {"LINKCODE", kLC}};
const CopyPlan kAltSuppliers{
    .columns = STKAltSuppliersColumns, .keys = kSupplierKey,
    .read_error = "SQL Error Reading Remote STKALTSUPPLIERS : {StockCode}/{LinkCode} - {Account}\r{}",
    .hq_table = "STKALTSUPPLIERS", .nolock = false};

// An item's alternate stock codes: the rows where it is the main code, and
// those where it is the alternate code.
constexpr CopyKey kMainCodeKey[] = {
    {"CO", kKeyDefCO}, {"BRANCH", kKeyDefBranch}, {"STOCKCODE", kSC}, {"LINKCODE", kLC}};
// Matches the rows where the item is the alternate: ALTSTOCKCODE and AltLinkCode take the
// trigger's StockCode and LinkCode.
constexpr CopyKey kAltCodeKey[] = {
    {"CO", kKeyDefCO}, {"BRANCH", kKeyDefBranch}, {"ALTSTOCKCODE", kSC}, {"AltLinkCode", kLC}};
const CopyPlan kMainCodes{.columns = STKAltStockCodesColumns, .keys = kMainCodeKey,
                          .read_error = "STKAST ERROR - Reading STKAltStockCodes : {StockCode}/{LinkCode}\r{}",
                          .nolock = false};
const CopyPlan kAltCodes{.columns = STKAltStockCodesColumns, .keys = kAltCodeKey,
                         .read_error = "STKAST ERROR - Reading STKALTSTOCKCODES : {StockCode}/{LinkCode}\r{}",
                         .hq_table = "STKALTSTOCKCODES", .nolock = false};

const CopyPlan kAssociated{.columns = STKMstAssItemsColumns, .keys = kItem,
                           .read_error = "SQL Error - Reading STKMstAssItems: \r{}"};

constexpr CopyKey kBomHeaderKey[] = {
    {"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"StockCode", kSC}, {"BOMCode", kLC}};
// The lines' key leaves out StockCode, so every branch line of the BOM code is replaced, whichever
// item the trigger names.
constexpr CopyKey kBomLinesKey[] = {{"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"BOMCode", kLC}};
const CopyPlan kBomHeader{.columns = STKBOMHdrColumns, .keys = kBomHeaderKey,
                          .read_error = "STKMOB ERROR - Reading STKBOMHDR : {StockCode}/{LinkCode}\r{}",
                          .hq_table = "STKBOMHDR", .nolock = false};
const CopyPlan kBomLines{.columns = STKBOMDetColumns, .keys = kBomLinesKey,
                         .read_error = "STKMOB ERROR - Reading STKBDET : {StockCode}/{LinkCode}\r{}",
                         .hq_table = "STKBOMDET", .nolock = false};

constexpr CopyKey kSizesKey[] = {{"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"StockCode", kSC}};
// Keyed by stock code alone; LinkCode appears only in the error text, so every size row of the
// item is copied.
const CopyPlan kSizes{.columns = STKMstSizesColumns, .keys = kSizesKey,
                      .read_error = "[stksize_GetSourceData] - ERROR Reading STKMstSizes - [{StockCode}] Link[{LinkCode}]\r{}"};

// Two sets copied only when HQ has both; otherwise the branch's are
// removed, "Source Data not Found" is logged and the member succeeds.
enum class BothOutcome { kReadFailed, kRunFailed, kCopied, kRemoved };
BothOutcome CopyBothOrNeither(Context& ctx, const CopyPlan& first, const CopyPlan& second) {
  RowSet a, b;
  // Both reads finish before anything is batched; if either fails, the batch has not been touched.
  if (!ReadCopy(ctx, first, &a) || !ReadCopy(ctx, second, &b)) return BothOutcome::kReadFailed;
  // Example: HQ has the BOM header but no lines, so copy is false. Both branch sets are deleted,
  // nothing is inserted, the miss is logged and the result is kRemoved.
  const bool copy = !a.empty() && !b.empty();
  CopyPlan insert_first = first, insert_second = second;
  // Insert-only suffices because the two deletes queued ahead of these inserts remove the key's
  // branch rows first.
  insert_first.mode = insert_second.mode = CopyMode::kInsertOnly;
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  // Both deletes come before the inserts.
  if (!AddCopyOf(ctx, DeleteOnly(first), {}) || !AddCopyOf(ctx, DeleteOnly(second), {}) ||
      (copy && (!AddCopyOf(ctx, insert_first, a) || !AddCopyOf(ctx, insert_second, b)))) {
    return BothOutcome::kReadFailed;  // a value no statement can carry; nothing ran
  }
  if (!copy) {
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Source Data not Found : " + ctx.trig.StockCode + "/" +
                         ctx.trig.LinkCode);
  }
  // Reached only once every statement was added; each earlier return leaves the guard unkept.
  guard.Keep();
  // A failed run is kept apart from a failed read so stkbom_Process can log it.
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return BothOutcome::kRunFailed;
  return copy ? BothOutcome::kCopied : BothOutcome::kRemoved;
}

}  // namespace

// Each category member replaces the company's rows of one category table by the company key.
bool stkc0_Process(Context& ctx) { return RunCopy(ctx, {&kCategory0}); }
bool stkc1_Process(Context& ctx) { return RunCopy(ctx, {&kCategory1}); }
bool stkc2_Process(Context& ctx) { return RunCopy(ctx, {&kCategory2}); }
bool stkc3_Process(Context& ctx) { return RunCopy(ctx, {&kCategory3}); }
bool stkc4_Process(Context& ctx) { return RunCopy(ctx, {&kCategory4}); }
// Both plans go in one RunCopy call, departments ahead of sub-departments.
bool stkdep_Process(Context& ctx) { return RunCopy(ctx, {&kDepartments, &kSubDepartments}); }
bool stkpr_Process(Context& ctx) { return RunCopy(ctx, {&kProperties}); }
bool stkbrd_Process(Context& ctx) { return RunCopy(ctx, {&kBrands}); }
bool stkuom_Process(Context& ctx) { return RunCopy(ctx, {&kUnits}); }
bool stkumc_Process(Context& ctx) { return RunCopy(ctx, {&kConversions}); }
bool stkpct_Process(Context& ctx) { return RunCopy(ctx, {&kContainers}); }
bool stkpkg_Process(Context& ctx) { return RunCopy(ctx, {&kPackages}); }

bool stkvr_Process(Context& ctx) {
  // The notice is sent only after the copy succeeded, and only for a branch that sells online.
  if (!RunCopy(ctx, {&kVariants})) return false;
  if (BranchSellsOnline(ctx)) NotifyOnlineStore(ctx, {.mac_address = true});
  return true;
}

bool stksd_Process(Context& ctx) { return RunCopy(ctx, {&kSubDepartment}); }
// STKPSD and STKSND are the delete types that CopyOneCode recognises.
bool stkps_Process(Context& ctx) { return CopyOneCode(ctx, kPack, "STKPSD"); }
bool stksn_Process(Context& ctx) { return CopyOneCode(ctx, kSeason, "STKSND"); }

bool stkvx_Process(Context& ctx) {
  // The delete type removes the header and its lines and sends no online notice.
  if (ctx.trig.TxTp == "STKVXD") {
    const CopyPlan header = DeleteOnly(kPromoHeader), lines = DeleteOnly(kPromoLines);
    return RunCopy(ctx, {&header, &lines});
  }
  if (!RunCopy(ctx, {&kPromoHeader, &kPromoLines})) return false;
  // This notice sets stock off and doc_no on, where the variant notice sets only mac_address.
  if (BranchSellsOnline(ctx)) NotifyOnlineStore(ctx, {.stock = false, .doc_no = true, .mac_address = true});
  return true;
}

bool stkab_Process(Context& ctx) {
  RowSet hq;
  // An empty HQ read does not stop the copy: the rows still go to AddCopyOf, and only the audit
  // row depends on HQ having rows.
  if (!ReadCopy(ctx, kAltBarcodes, &hq)) return false;
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  if (!AddCopyOf(ctx, kAltBarcodes, hq)) return false;
  // A failure to add the audit row returns before the batch runs, so the copy does not run either.
  if (!hq.empty() && !WriteSysAudit(ctx, {.MODCode = "STK",
                                          .FormCode = "vsBranchIn",
                                          .StockCode = ctx.trig.StockCode,
                                          .LinkCode = ctx.trig.LinkCode,
                                          .Description1 = ctx.trig.Description1,
                                          .FieldName = "ALTBARCODE",
                                          .FieldDesc = "Refresh Alternate BarCodes"})) {
    return false;
  }
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

bool stkas_Process(Context& ctx) { return RunCopy(ctx, {&kAltSuppliers}); }

bool stkast_Process(Context& ctx) {
  const BothOutcome r = CopyBothOrNeither(ctx, kMainCodes, kAltCodes);
  // Unlike stkbom_Process, a read or run failure is returned without a log line of its own.
  return r == BothOutcome::kCopied || r == BothOutcome::kRemoved;
}

bool stkass_Process(Context& ctx) {
  // DONE is logged only when HQ returned rows; an empty read still goes on to AddCopyOf.
  sg_WriteLog(ctx, "Associated Codes : Reading Source Data");
  RowSet hq;
  if (!ReadCopy(ctx, kAssociated, &hq)) return false;
  if (!hq.empty()) sg_WriteLog(ctx, "Associated Codes : Reading Source Data...DONE");
  sg_ClearBatch(ctx, Batch::kLocal);
  return AddCopyOf(ctx, kAssociated, hq) && sg_ExecSQL(ctx, Batch::kLocal);
}

bool stkbom_Process(Context& ctx) {
  const BothOutcome r = CopyBothOrNeither(ctx, kBomHeader, kBomLines);
  if (r == BothOutcome::kCopied || r == BothOutcome::kRemoved) return true;
  // Only a failed run logs "Data Not Added"; a failed read returns false without it.
  if (r == BothOutcome::kRunFailed) {
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Data Not Added : " + ctx.trig.StockCode + "/" + ctx.trig.LinkCode);
  }
  return false;
}

bool stksiz_Process(Context& ctx) { return RunCopy(ctx, {&kSizes}); }

// Each entry is named by file and plan, so a catalogue entry leads back to its constant here.
void StockReferenceTablesCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"stock_reference_tables: kCategory0", &kCategory0},
                            {"stock_reference_tables: kCategory1", &kCategory1},
                            {"stock_reference_tables: kCategory2", &kCategory2},
                            {"stock_reference_tables: kCategory3", &kCategory3},
                            {"stock_reference_tables: kCategory4", &kCategory4},
                            {"stock_reference_tables: kDepartments", &kDepartments},
                            {"stock_reference_tables: kSubDepartments", &kSubDepartments},
                            {"stock_reference_tables: kProperties", &kProperties},
                            {"stock_reference_tables: kVariants", &kVariants},
                            {"stock_reference_tables: kBrands", &kBrands},
                            {"stock_reference_tables: kUnits", &kUnits},
                            {"stock_reference_tables: kConversions", &kConversions},
                            {"stock_reference_tables: kContainers", &kContainers},
                            {"stock_reference_tables: kPackages", &kPackages},
                            {"stock_reference_tables: kSubDepartment", &kSubDepartment},
                            {"stock_reference_tables: kPack", &kPack},
                            {"stock_reference_tables: kSeason", &kSeason},
                            {"stock_reference_tables: kPromoHeader", &kPromoHeader},
                            {"stock_reference_tables: kPromoLines", &kPromoLines},
                            {"stock_reference_tables: kAltBarcodes", &kAltBarcodes},
                            {"stock_reference_tables: kAltSuppliers", &kAltSuppliers},
                            {"stock_reference_tables: kMainCodes", &kMainCodes},
                            {"stock_reference_tables: kAltCodes", &kAltCodes},
                            {"stock_reference_tables: kAssociated", &kAssociated},
                            {"stock_reference_tables: kBomHeader", &kBomHeader},
                            {"stock_reference_tables: kBomLines", &kBomLines},
                            {"stock_reference_tables: kSizes", &kSizes}});
}

}  // namespace bs
