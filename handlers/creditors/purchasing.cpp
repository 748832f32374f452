/*
 * Copies purchasing documents of the served company from HQ to the branch database, each table
 * described by a CopyPlan that names its columns, its key built from the trigger row and its read
 * error. Each handler reads every HQ table it needs with ReadCopy and stops at the first failure.
 * Where it matters it then checks the branch state (a closed order, a deal being closed). Finally
 * it passes all row sets to RunCopyOf or RunCopy, so the branch copy is rewritten in one
 * transaction. PurchasingCopyPlans hands every plan, with a name, to the plan catalogue.
 */
#include "handlers/creditors/purchasing.h"

#include <string>

#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "handlers/common/handler_steps.h"
#include "records/pur_columns.h"

namespace bs {
namespace {


// ---- purchase orders -----------------------------------------------------------

constexpr CopyKey kOrderKey[] = {{"CO", kKeyDefCO},
                                 {"Branch", KeyTrigger(&TriggerRow::Branch)},
                                 {"Account", KeyTrigger(&TriggerRow::Account)},
                                 {"OrderNo", KeyTrigger(&TriggerRow::DocNo)}};
// Every order table shares the company, branch, account and order-number key; nolock defaults to
// true and is turned off only for the price, sizes and diary companions.
constexpr CopyPlan OrderTable(const ColumnTable& (*columns)(), const char* read_error, bool nolock = true) {
  return {.columns = columns, .keys = kOrderKey, .read_error = read_error, .nolock = nolock};
}
const CopyPlan kOrderHeader =
    OrderTable(PUROrdHdrColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PURORDHDR : {}");
const CopyPlan kOrderLines =
    OrderTable(PUROrdDetColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PURORDDET : {}");
// The companion tables, in the order they are written.
const CopyPlan kOrderCompanions[] = {
    OrderTable(PUROrdHdrClaimColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PUROrdHdrClaim : {}"),
    OrderTable(PUROrdHdrDisColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PUROrdHdrDis : {}"),
    OrderTable(PUROrdHdrRuleColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PUROrdHdrRule : {}"),
    OrderTable(PUROrdDetClaimColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PUROrdDetClaim : {}"),
    OrderTable(PUROrdDetDisColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PUROrdDetDis : {}"),
    OrderTable(PUROrdDetPriceColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PUROrdDetPrice : {}", false),
    OrderTable(PUROrdDetSizesColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PUROrdDetSizes : {}", false),
    OrderTable(PUROrdDiaryColumns, "[SysPurOrd-puro_GetSourceData] SQL Error Reading PUROrdDiary : {}", false),
};

// ---- competitors and their price surveys -----------------------------------------

constexpr CopyKey kCompetitorKey[] = {{"CO", kKeyDefCO}, {"Comno", KeyTrigger(&TriggerRow::DocNo)}};
// The survey tables add PmCode from the trigger's Text1, so they select one survey of the
// competitor, while the competitor row and its prices are selected by CO and Comno alone.
constexpr CopyKey kSurveyKey[] = {
    {"CO", kKeyDefCO}, {"Comno", KeyTrigger(&TriggerRow::DocNo)}, {"PmCode", KeyTrigger(&TriggerRow::Text1)}};
// The columns an existing branch competitor takes from HQ in the upsert; columns not listed are
// not rewritten.
constexpr const char* kCompetitorUpdate[] = {"Name",    "Address1", "Address2", "Address3", "Address4",
                                             "TelePhone", "Fax",    "Email",    "Contact",  "DTODate",
                                             "DTOTime", "DTOUser",  "DTOMacID"};
// Price rows are matched one by one on company, competitor, stock code and link code, so each item
// and pack is upserted on its own.
constexpr const char* kPriceMatch[] = {"CO", "Comno", "StockCode", "LinkCode"};
constexpr const char* kPriceUpdate[] = {"Description1", "Description2", "SellExcl", "SellIncl", "PriceDate",
                                        "DTODate",      "DTOTime",      "DTOUser",  "DTOMacID"};
const CopyPlan kCompetitor{.columns = PURCOMMSTColumns, .keys = kCompetitorKey, .mode = CopyMode::kUpsert,
                           .read_error = "[SysPurCompetitors-purc_GetSourceData] SQL Error Reading PURCOMMST : {}",
                           .nolock = false, .update = kCompetitorUpdate};
// A competitor's prices, one row per item and pack.
const CopyPlan kCompetitorPrices{.columns = PURCOMSTPRColumns, .keys = kCompetitorKey, .mode = CopyMode::kUpsert,
                                 .read_error = "[SysPurCompetitors-purc_GetSourceData] SQL Error Reading PURCOMSTPR : {}",
                                 .nolock = false, .match = kPriceMatch, .update = kPriceUpdate};
const CopyPlan kSurveyHeader{.columns = PURCOMPHDRColumns, .keys = kSurveyKey,
                             .read_error = "[SysPurCompetitors-purc_GetSourceData] SQL Error Reading PURCOMPHDR : {}",
                             .nolock = false};
const CopyPlan kSurveyLines{.columns = PURCOMPDETColumns, .keys = kSurveyKey,
                            .read_error = "[SysPurCompetitors-purc_GetSourceData] SQL Error Reading PURCOMPDET : {}",
                            .nolock = false};

// ---- order-calculation formulas ---------------------------------------------------

constexpr CopyKey kCompany[] = {{"CO", kKeyDefCO}};
// Keyed by the company alone, so one trigger copies every formula of the served company.
const CopyPlan kFormulas{.columns = PUROCFormulaColumns, .keys = kCompany,
                         .read_error = "SQL Error Reading PUROCFormula : {}", .stamp = Stamp::kOwn};

// ---- purchase deals ------------------------------------------------------------------

constexpr CopyKey kDealKey[] = {{"CO", kKeyDefCO},
                                {"Branch", KeyTrigger(&TriggerRow::Branch)},
                                {"Account", KeyTrigger(&TriggerRow::Account)},
                                {"DealNo", KeyTrigger(&TriggerRow::DocNo)}};
// Deal tables are read in RecID order, so their rows reach the branch in HQ's RecID order.
constexpr CopyPlan DealTable(const ColumnTable& (*columns)(), const char* read_error) {
  return {.columns = columns, .keys = kDealKey, .read_error = read_error, .order_by = "[RecID]"};
}
// Position counts: purdls_Process requires rows in the first two entries (header, detail) and
// writes only the first header row, so these two must stay first.
const CopyPlan kDealParts[] = {
    DealTable(PURDealHdrColumns, "SQL Error Reading PURDealHdr : {}"),
    DealTable(PURDealDetColumns, "SQL Error Reading PURDealDet : {}"),
    DealTable(PURDealProdColumns, "SQL Error Reading PURDealProd : {}"),
    DealTable(PURDealDeptColumns, "SQL Error Reading PURDealDept : {}"),
    DealTable(PURDealVariantColumns, "SQL Error Reading PURDealVariant : {}"),
    DealTable(PURDealCategoryColumns, "SQL Error Reading PURDealCategory : {}"),
};

// The account and document number for log lines; e.g. account "A100" and DocNo "55" give "A100 -
// 55".
std::string AccountDoc(const Context& ctx) { return ctx.trig.Account + " - " + ctx.trig.DocNo; }

}  // namespace

// Nothing is written until all ten HQ tables have been read and no branch copy of the order is
// closed or partly closed.
bool puro_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::string& txtp = ctx.trig.TxTp;
  // puro_GetSourceData: the header and at least one line, then every
  // companion table; the first failure stops.
  RowSet header, lines, companions[std::size(kOrderCompanions)];
  // An empty header or an empty line set is turned into a failed read with its own text; the
  // companion tables may be empty.
  bool read = ReadCopy(ctx, kOrderHeader, &header);
  if (read && header.empty()) read = Fail(ctx, "[SysPurOrd-puro_GetSourceData] : NO Source Order Header Record Found");
  if (read) read = ReadCopy(ctx, kOrderLines, &lines);
  if (read && lines.empty()) {
    read = Fail(ctx, "[SysPurOrd-puro_GetSourceData] : NO Source Order Details Record Found");
  }
  // companions[i] receives the rows of kOrderCompanions[i], and each is read only while every
  // earlier read succeeded, so the first failure's reason is the one kept.
  for (size_t i = 0; read && i < std::size(kOrderCompanions); ++i) read = ReadCopy(ctx, kOrderCompanions[i], &companions[i]);
  if (!read) {
    // The reason is held and set again after the log line, so the trigger fails with the text of
    // the read that stopped it.
    const std::string reason = ctx.LastError;
    sg_WriteLog(ctx, "[" + txtp + "] - Source Data not Found : " + AccountDoc(ctx));
    sg_SetLastError(ctx, reason);
    return false;
  }
  // puro_FindTargetData: a closed or partly closed branch order stays.
  RowSet branch;
  // Only RecID and Status are read, for every branch header with the order's key.
  const Status s = ReadRows(ctx.data.Corvane, "SELECT RecID, Status  FROM PUROrdHdr WITH (NOLOCK)" +
                                                  KeyWhere(ctx, kOrderKey),
                            &branch);
  if (!s.ok()) {
    sg_WriteLog(ctx, "SQL Error Reading PUROrdHdr : " + s.message());
    sg_SetLastError(ctx, "[SysPurOrd-puro_FindTargetData] SQL Error Reading PUROrdHdr : " + s.message());
    return false;
  }
  // Any single header whose status is exactly "C" or "P" blocks the whole copy; the status is
  // compared as stored, with no trimming or case folding.
  for (const auto& row : branch.rows) {
    const std::string status = row[static_cast<size_t>(branch.Find("Status"))].AsText();
    if (status == "C" || status == "P") {
      sg_WriteLog(ctx, "[" + txtp + "] - Purchase order has been Closed/Partially Closed : " + AccountDoc(ctx));
      sg_SetLastError(ctx, "Purchase Order has been Closed/Partial Closed ");
      return false;
    }
  }
  // The old copy goes and HQ's comes in one transaction.
  const RowSet& hdr_claims = companions[0];
  const RowSet& hdr_discounts = companions[1];
  const RowSet& hdr_rules = companions[2];
  return RunCopyOf(ctx, {{&kOrderHeader, &header},
                         {&kOrderCompanions[0], &hdr_claims},
                         {&kOrderCompanions[1], &hdr_discounts},
                         {&kOrderCompanions[2], &hdr_rules},
                         {&kOrderLines, &lines},
                         {&kOrderCompanions[3], &companions[3]},
                         {&kOrderCompanions[4], &companions[4]},
                         {&kOrderCompanions[5], &companions[5]},
                         {&kOrderCompanions[6], &companions[6]},
                         {&kOrderCompanions[7], &companions[7]}});
}

// The competitor row and the survey header and lines must exist at HQ; the price list may be
// empty.
bool purc_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  RowSet competitor, prices, header, lines;
  bool read = ReadCopy(ctx, kCompetitor, &competitor);
  if (read && competitor.empty()) {
    read = Fail(ctx, "[SysPurCompetitors-purc_GetSourceData] : NO Source Competitor MST Record Found");
  }
  if (read) read = ReadCopy(ctx, kCompetitorPrices, &prices);
  if (read) read = ReadCopy(ctx, kSurveyHeader, &header);
  if (read && header.empty()) {
    read = Fail(ctx, "[SysPurCompetitors-purc_GetSourceData] : NO Source Competitor Header Record Found");
  }
  if (read) read = ReadCopy(ctx, kSurveyLines, &lines);
  if (read && lines.empty()) {
    read = Fail(ctx, "[SysPurCompetitors-purc_GetSourceData] : NO Source Competitor Details Record Found");
  }
  if (!read) {
    const std::string reason = ctx.LastError;
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Source Data not Found : " + AccountDoc(ctx));
    sg_SetLastError(ctx, reason);
    return false;
  }
  // Both sets are known to be non-empty here, so resize(1) keeps only the first HQ row of each;
  // e.g. two competitor rows become one.
  competitor.rows.resize(1);
  header.rows.resize(1);
  // The competitor and its prices upserted, the survey replaced: one
  // transaction.
  return RunCopyOf(ctx, {{&kCompetitor, &competitor},
                         {&kCompetitorPrices, &prices},
                         {&kSurveyHeader, &header},
                         {&kSurveyLines, &lines}});
}

// A single plan keyed by company, so the formulas are replaced whole from HQ.
bool purocf_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  // HQ without formulas empties the company's at the branch.
  return RunCopy(ctx, {&kFormulas});
}

bool purdls_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::string& txtp = ctx.trig.TxTp;
  // Built before the reads: any failed read, whatever its cause, ends with this text as the reason
  // in place of the read's own error.
  const std::string not_found = "[" + txtp + "] - Source Data Not Found: " + AccountDoc(ctx);
  // purdls_GetSourceData: the header and at least one rebate line are
  // required; the first failure stops.
  RowSet hq[std::size(kDealParts)];
  bool read = true;
  for (size_t i = 0; read && i < std::size(kDealParts); ++i) {
    // Parts 0 and 1 (header and detail) must have rows; parts 2 to 5 may be empty. E.g. i = 1 with
    // no detail rows sets read to false and stops the loop.
    read = ReadCopy(ctx, kDealParts[i], &hq[i]) && (i > 1 || !hq[i].empty());
  }
  if (!read) {
    sg_WriteLog(ctx, "[" + txtp + "] - Source Data not Found : " + AccountDoc(ctx));
    sg_SetLastError(ctx, not_found);
    return false;
  }
  RowSet branch;
  // Whether the branch already has this deal, by the same key.
  const Status s =
      ReadRows(ctx.data.Corvane, "SELECT [RecID] FROM PURDealHdr WITH (NOLOCK)" + KeyWhere(ctx, kDealKey), &branch);
  if (!s.ok()) {
    sg_WriteLog(ctx, "SQL Error Reading PURDealHdr : " + s.message());
    sg_SetLastError(ctx, "[SysPurDeals-purdls_FindTargetData] SQL Error Reading PURDealHdr : " + s.message());
    return false;
  }
  // "PURDLC" (trimmed) on a deal the branch has only sets Status 'C' on the first branch header
  // and copies nothing from HQ. A PURDLC for a deal the branch lacks falls through and copies the
  // deal whole.
  if (!branch.empty() && Trim(txtp) == "PURDLC") {
    sg_ClearBatch(ctx, Batch::kLocal);
    sg_AddSQL(ctx, "UPDATE PURDealHdr SET [Status] = " + QuotedStr("C") + " WHERE [RecId] = " +
                       QuotedStr(branch.At(0, "RecID").AsText()));
    if (sg_ExecSQL(ctx, Batch::kLocal)) return true;
    sg_WriteLog(ctx, "[" + txtp + "] - Failed To Update Header Record Status : " + AccountDoc(ctx));
    sg_SetLastError(ctx, "[" + txtp + "] - Failed To Update Header Record Status " + AccountDoc(ctx));
    return false;
  }
  // The header set is non-empty here, and only its first row is written.
  hq[0].rows.resize(1);
  // The old copy goes and HQ's comes in one transaction.
  if (RunCopyOf(ctx, {{&kDealParts[0], &hq[0]},
                      {&kDealParts[1], &hq[1]},
                      {&kDealParts[2], &hq[2]},
                      {&kDealParts[3], &hq[3]},
                      {&kDealParts[4], &hq[4]},
                      {&kDealParts[5], &hq[5]}})) {
    return true;
  }
  // A failed write replaces whatever reason RunCopyOf left with this fixed text.
  sg_WriteLog(ctx, "[" + txtp + "] - Failed To Write Local Records : " + AccountDoc(ctx));
  sg_SetLastError(ctx, "[" + txtp + "] - Failed To Write Local Records: " + AccountDoc(ctx));
  return false;
}

// Adds every plan of this file; the companions and the deal parts are each listed under one shared
// name, so those names repeat.
void PurchasingCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"purchasing: kOrderHeader", &kOrderHeader},
                            {"purchasing: kOrderLines", &kOrderLines},
                            {"purchasing: kCompetitor", &kCompetitor},
                            {"purchasing: kCompetitorPrices", &kCompetitorPrices},
                            {"purchasing: kSurveyHeader", &kSurveyHeader},
                            {"purchasing: kSurveyLines", &kSurveyLines},
                            {"purchasing: kFormulas", &kFormulas}});
  for (const CopyPlan& p : kOrderCompanions) out->push_back({"purchasing: kOrderCompanions", &p});
  for (const CopyPlan& p : kDealParts) out->push_back({"purchasing: kDealParts", &p});
}

}  // namespace bs
