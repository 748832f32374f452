/*
 * Copies HQ's contract-price promotions, supplier deal sheets and combo promotions into this
 * branch, or removes them, as the trigger's TxTp asks. Each kind has constant CopyPlan values that
 * name its tables, key columns and read-error text. The handlers read HQ through ReadCopy or
 * ReadPart, then pass the rows to AddCopyOf, RunCopy or RunCopyOf, which delete the branch's rows
 * by key and write HQ's. Work that needs the copy in place, such as the contract picture, combo
 * costing and the offline-till notice, runs only after the copy has executed. PromotionsCopyPlans
 * lists every plan under a name.
 */
#include "handlers/stockdocs/promotions.h"

#include <string>

#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "handlers/common/handler_steps.h"
#include "handlers/stock/sys_stk_calc_combo_perc.h"
#include "records/promo_columns.h"
#include "records/vt_online_svr_trig.h"
#include "triggers/sys_otl_triggers.h"

namespace bs {
namespace {


// ---- contract-price promotions ---------------------------------------------

constexpr CopyKey kContractKey[] = {
    {"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"CPRNo", KeyTrigger(&TriggerRow::DocNo)}};
// Header rows are written with Source fixed to "G", not HQ's value; the other five contract tables
// carry no fixed column.
constexpr FixedColumn kHeaderSource[] = {{"Source", "G"}};

// The six tables of a contract, with this server's stamp.
constexpr CopyPlan ContractTable(const ColumnTable& (*columns)(), const char* read_error,
                                 const char* order_by = nullptr) {
  // All six contract tables share the CO, Branch and CPRNo key, so a delete by this key removes
  // every part of one contract.
  return {.columns = columns, .keys = kContractKey, .read_error = read_error, .order_by = order_by,
          .stamp = Stamp::kOwn};
}
// The header is built by hand rather than through ContractTable because it alone carries the fixed
// Source column.
const CopyPlan kContractHeader{.columns = STKCPRHdrColumns, .keys = kContractKey,
                               .read_error = "SQL Error - Reading STKCPRHdr: {}", .fixed = kHeaderSource,
                               .stamp = Stamp::kOwn};
const CopyPlan kContractLines =
    ContractTable(STKCPRDetColumns, "SQL Error Reading STKCPRDet: {}", "[StockCode], [LinkCode]");
const CopyPlan kContractDebtors = ContractTable(STKCPRDebColumns, "SQL Error Reading STKCPRDeb: {}");
const CopyPlan kContractVIPCats = ContractTable(STKCPRVIPCatsColumns, "SQL Error Reading STKCPRVIPCats: {}");
const CopyPlan kContractSuppliers = ContractTable(STKCPRSupplierColumns, "SQL Error Reading STKCPRSupplier: {}");
const CopyPlan kContractGroups = ContractTable(STKCPRGroupColumns, "SQL Error Reading STKCPRGroup: {}");
// Order matters: stkxa_Process reads and writes in this order and tests hq[0] for the header and
// hq[1] for the lines, so a new table belongs after the lines.
const CopyPlan* const kContract[] = {&kContractHeader,   &kContractLines,     &kContractDebtors,
                                     &kContractVIPCats,  &kContractSuppliers, &kContractGroups};

// Tells the offline tills of a promotion; a failure is logged by the
// fan-out and does not change the trigger's outcome.
void TellOfflineTills(Context& ctx, const std::string& co, const std::string& branch, const char* action,
                      const std::string& description = {}) {
  // The shared otl record is reset first so no field from an earlier notice carries into this one.
  otltrig_Reset(ctx);
  ctx.otl.Company = co;
  ctx.otl.Branch = branch;
  ctx.otl.SubAccount = action;
  ctx.otl.DocNo = ctx.trig.DocNo;
  ctx.otl.Description1 = description;
  otltrig_Process(ctx);
}

// The online store's notice of the contract (STKXAD or STKXAA), added to
// the local batch; a notice that cannot be built is logged and left out.
void stkxa_OnlineTrig(Context& ctx, const char* txtp) {
  AddOnlineSvrTrig(ctx, "[stkxa_OnlineTrig] Error Writing Trigger for contract promotion: ",
                   {.stock = false, .doc_no = true, .txtp = txtp});
}

// Writes HQ's picture of the contract through a parameter; a failure is
// logged and leaves the contract as written.
void stkxa_WritePicture(Context& ctx, const RowSet& header) {
  // An absent or empty picture leaves the column as the copy wrote it; otherwise the picture goes
  // as a blob parameter, after the copy's batch, keyed on the same CO, Branch and CPRNo.
  const Value& image = header.At(0, "PromoImage");
  if (image.IsNull() || image.s.empty()) return;
  auto& branch = ctx.data.Corvane;
  const Status s = branch->Execute("UPDATE STKCPRHdr SET [PromoImage] = :imgBlob" + KeyWhere(ctx, kContractKey),
                                   {{"imgBlob", Value::Blob(image.s)}});
  if (!s.ok()) Fail(ctx, "SQL Error Updating Image [STKCPRHdr]: " + s.message());
}

// ---- deal sheets -------------------------------------------------------------

constexpr CopyKey kDealSheetKey[] = {
    {"CO", kKeyDefCO}, {"BRANCH", kKeyDefBranch}, {"DEALNO", KeyTrigger(&TriggerRow::DocNo)}};
// The line key adds the trigger's stock and link code, so kDealLine reads only the one line an
// STKXB1 to STKXB3 trigger names.
constexpr CopyKey kDealLineKey[] = {{"CO", kKeyDefCO},
                                    {"BRANCH", kKeyDefBranch},
                                    {"DEALNO", KeyTrigger(&TriggerRow::DocNo)},
                                    {"STOCKCODE", KeyTrigger(&TriggerRow::StockCode)},
                                    {"LINKCODE", KeyTrigger(&TriggerRow::LinkCode)}};
const CopyPlan kDealHeader{.columns = PURDEALHDRColumns, .keys = kDealSheetKey,
                           .read_error = "SQL Error Reading Source Table : PURDEALHDR : {}", .nolock = false};
const CopyPlan kDealLines{.columns = PURDEALDETColumns, .keys = kDealSheetKey,
                          .read_error = "ASTA ERROR - Reading PURDEALDET : {DocNo}\r{}", .nolock = false};
const CopyPlan kDealDiscounts{.columns = PURDEALDISColumns, .keys = kDealSheetKey,
                              .read_error = "ASTA ERROR - Reading PURDEALDIS : {DocNo}\r{}", .nolock = false};
const CopyPlan kDealLine{.columns = PURDEALDETColumns, .keys = kDealLineKey,
                         .read_error = "ASTA ERROR - Reading PURDEALDET : {DocNo}\r{}", .nolock = false};

// ---- combo promotions --------------------------------------------------------

constexpr CopyKey kComboKey[] = {
    {"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"ComboNo", KeyTrigger(&TriggerRow::DocNo)}};
const CopyPlan kComboHeader{.columns = STKComboHdrColumns, .keys = kComboKey,
                            .read_error = "SQL ERROR - Reading remote STKComboHdr : {DocNo}\r{}"};
const CopyPlan kComboLines{.columns = STKComboDetColumns, .keys = kComboKey,
                           .read_error = "SQL ERROR - Reading remote STKComboDet : {DocNo}\r{}",
                           .order_by = "[StockCode], [LinkCode]"};

// Reads one table of a promotion; a failed read logs its own line and
// leaves `reason` as the last error text.
bool ReadPart(Context& ctx, const CopyPlan& plan, RowSet* rows, const std::string& reason = {}) {
  // With an empty reason, the last error stays whatever the failed read left.
  if (ReadCopy(ctx, plan, rows)) return true;
  if (!reason.empty()) sg_SetLastError(ctx, reason);
  return false;
}

}  // namespace

bool stkxa_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::string& no = ctx.trig.DocNo;
  // Any TxTp other than STKXAD is taken as a copy.
  const bool remove = ctx.trig.TxTp == "STKXAD";
  RowSet hq[std::size(kContract)];
  std::string missing;  // why HQ has nothing to copy
  // A removal reads nothing from HQ, so its row sets stay empty and only feed the delete-only
  // plans; a failed read returns here, before the batch is touched.
  if (!remove) {
    for (size_t i = 0; i < std::size(kContract); ++i) {
      if (!ReadPart(ctx, *kContract[i], &hq[i])) return false;
    }
    if (hq[0].empty()) {
      missing = "Source Contract NOT Found: " + no;
    } else if (hq[1].empty()) {
      missing = "Source Contract Detail Lines NOT Found : " + no;
    }
  }
  // The branch copy goes, and HQ's comes, in one transaction; a contract HQ
  // no longer has whole is removed all the same.
  const bool copy = !remove && missing.empty();
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  // With copy false every plan becomes kDeleteOnly, so both a removal and a contract HQ lacks end
  // with no branch rows: a header found with no lines still deletes all six tables.
  for (size_t i = 0; i < std::size(kContract); ++i) {
    CopyPlan plan = *kContract[i];
    if (!copy) plan.mode = CopyMode::kDeleteOnly;
    if (!AddCopyOf(ctx, plan, hq[i])) return false;
  }
  // The STKXAD notice is queued whenever the branch sells online, then STKXAA only when the
  // contract was copied, so the online store sees a delete before each re-add.
  const bool online = BranchSellsOnline(ctx);
  if (online) stkxa_OnlineTrig(ctx, "STKXAD");
  if (copy && online) stkxa_OnlineTrig(ctx, "STKXAA");
  guard.Keep();
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
  // The removal of a contract HQ lacks is executed first; only then does the trigger fail, with
  // the reason logged and kept as the last error.
  if (!missing.empty()) {
    sg_WriteLog(ctx, missing);
    sg_SetLastError(ctx, missing);
    return false;
  }
  if (!copy) return true;
  // The picture and till notice follow execution, so a failure in either leaves the copied
  // contract in place and the trigger still returns true.
  stkxa_WritePicture(ctx, hq[0]);
  // Contracts address the offline tills with the shared company and branch; combos use this
  // server's own.
  if (OfflineTillsWanted(ctx)) TellOfflineTills(ctx, ctx.share.ShareCO, ctx.share.ShareBranch, "STKXAA");
  return true;
}

bool stkxb_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::string& txtp = ctx.trig.TxTp;
  const std::string& no = ctx.trig.DocNo;
  // Deletion reads nothing from HQ; header, lines and discounts go by the deal key.
  if (txtp == "STKXBD") {
    CopyPlan header = kDealHeader, lines = kDealLines, discounts = kDealDiscounts;
    for (CopyPlan* p : {&header, &lines, &discounts}) p->mode = CopyMode::kDeleteOnly;
    return RunCopy(ctx, {&header, &lines, &discounts});
  }
  RowSet header, lines, discounts;
  if (!ReadCopy(ctx, kDealHeader, &header)) return false;
  // Unlike contracts and combos, a deal sheet missing at HQ only logs and succeeds, leaving the
  // branch copy untouched.
  if (header.empty()) {
    sg_WriteLog(ctx, "[" + txtp + "] - Source Deal Sheet Header NOT Found : " + no);
    return true;
  }
  // Lines and discounts are read for every other TxTp, STKXBH and the single-line types included,
  // so a sheet with no lines at HQ stops all of them.
  if (!ReadCopy(ctx, kDealLines, &lines) || !ReadCopy(ctx, kDealDiscounts, &discounts)) return false;
  if (lines.empty()) {
    sg_WriteLog(ctx, "[" + txtp + "] No Source Detail lines found for Deal : " + no);
    sg_WriteLog(ctx, "[" + txtp + "] - Source Deal Sheet Details NOT Found : " + no);
    return true;
  }
  if (txtp == "STKXBA") {
    return RunCopyOf(ctx, {{&kDealHeader, &header}, {&kDealLines, &lines}, {&kDealDiscounts, &discounts}});
  }
  if (txtp == "STKXBH") {
    // The branch header alone is replaced.
    header.rows.resize(1);
    // Only the first header row read is kept, so at most one header is written.
    return RunCopyOf(ctx, {{&kDealHeader, &header}});
  }
  if (txtp == "STKXB1" || txtp == "STKXB2" || txtp == "STKXB3") {
    // The line of the trigger's own stock and link code.
    RowSet line;
    // A second, narrower read fetches just that line; when it is absent the handler logs and
    // succeeds.
    if (!ReadCopy(ctx, kDealLine, &line)) return false;
    if (line.empty()) {
      sg_WriteLog(ctx, "[" + txtp + "] No Source Detail lines found for DealSheet " + no);
      sg_WriteLog(ctx, "[" + txtp + "] Source Item NOT Found : " + ctx.trig.StockCode);
      return true;
    }
    line.rows.resize(1);
    return RunCopyOf(ctx, {{&kDealLine, &line}});
  }
  // Any other TxTp ends here with success and nothing written.
  return true;
}

bool stkcx_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::string& txtp = ctx.trig.TxTp;
  const std::string& no = ctx.trig.DocNo;
  // STKCXD deletes header and lines by the combo key without reading HQ.
  if (txtp == "STKCXD") {
    CopyPlan header = kComboHeader, lines = kComboLines;
    header.mode = lines.mode = CopyMode::kDeleteOnly;
    return RunCopy(ctx, {&header, &lines});
  }
  RowSet header, lines;
  if (!ReadPart(ctx, kComboHeader, &header, "SQL Error Reading Remote : STKComboHdr") ||
      !ReadPart(ctx, kComboLines, &lines, "SQL Error Reading Remote : STKComboDet")) {
    return false;
  }
  // A combo HQ no longer has whole is removed at the branch, and the
  // trigger fails with the reason.
  std::string missing;
  if (header.empty()) {
    sg_WriteLog(ctx, "[" + txtp + "] - Source Combo Header NOT Found : " + no);
    missing = "Source Combo Header NOT Found : " + no;
  } else if (lines.empty()) {
    sg_WriteLog(ctx, "[" + txtp + "] - Source Combo Details NOT Found : " + no);
    missing = "Source Combo Details NOT Found : " + no;
  }
  if (!missing.empty()) {
    CopyPlan h = kComboHeader, l = kComboLines;
    h.mode = l.mode = CopyMode::kDeleteOnly;
    // The removal runs before the reason is set; if the removal fails, its own error stands
    // instead.
    if (!RunCopy(ctx, {&h, &l})) return false;
    sg_SetLastError(ctx, missing);
    return false;
  }
  if (!RunCopyOf(ctx, {{&kComboHeader, &header}, {&kComboLines, &lines}})) return false;
  // Costing takes the document number as an integer and runs only after the copy has executed; its
  // failure does not fail the trigger.
  scmb_CalcComboPerc(ctx, Value::Text(no).AsInt());  // logs its own failure
  if (OfflineTillsWanted(ctx)) TellOfflineTills(ctx, ctx.DefCO(), ctx.DefBranch(), "STKCXA", "Range Combo Promotion");
  return true;
}

// Appends rather than replaces, so other files can add to the same list; each name is the file
// name followed by the plan's variable name.
void PromotionsCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"promotions: kContractHeader", &kContractHeader},
                            {"promotions: kContractLines", &kContractLines},
                            {"promotions: kContractDebtors", &kContractDebtors},
                            {"promotions: kContractVIPCats", &kContractVIPCats},
                            {"promotions: kContractSuppliers", &kContractSuppliers},
                            {"promotions: kContractGroups", &kContractGroups},
                            {"promotions: kDealHeader", &kDealHeader},
                            {"promotions: kDealLines", &kDealLines},
                            {"promotions: kDealDiscounts", &kDealDiscounts},
                            {"promotions: kDealLine", &kDealLine},
                            {"promotions: kComboHeader", &kComboHeader},
                            {"promotions: kComboLines", &kComboLines}});
}

}  // namespace bs
