/*
 * Applies a selling-price trigger at the branch. stksp_Process first reads the branch's current
 * exclusive price for the audit row. It then either queues the delete of the branch row
 * ("STKSPD"), or reads HQ's row and queues its copy, an audit row and, when the online store is
 * concerned, a notification. The batch is run once at the end by sg_ExecSQL. Both copy plans share
 * one key: company and branch come from this server's defaults, and the stock, link and price
 * codes come from the trigger.
 */
#include "handlers/stock/sys_stk_price.h"

#include "db/query.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "records/stk_columns.h"
#include "records/vt_online_svr_trig.h"
#include "records/vt_sys_audit.h"

namespace bs {
namespace {

// Company and branch come from this server (kKeyDefCO, kKeyDefBranch), not from the trigger's CO
// and Branch, so every trigger updates this server's own price row.
constexpr CopyKey kPriceKeys[] = {{"CO", kKeyDefCO},
                                  {"Branch", kKeyDefBranch},
                                  {"StockCode", KeyTrigger(&TriggerRow::StockCode)},
                                  {"LinkCode", KeyTrigger(&TriggerRow::LinkCode)},
                                  {"PriceCode", KeyTrigger(&TriggerRow::PriceCode)}};

// The branch row replaced by HQ's, with this server's stamp.
const CopyPlan kPrice{
    .columns = STKPriceColumns,
    .keys = kPriceKeys,
    .read_error = "[stksp_GetSourceData] SQL Error Reading remote database object \"STKPrice\". Details: {}",
    .not_found = "[stksp_GetSourceData] Stock price not found for price code \"{PriceCode}\"",
    .stamp = Stamp::kOwn,
};

// "STKSPD": the branch row goes, whatever HQ holds.
const CopyPlan kPriceDelete{
    .columns = STKPriceColumns,
    .keys = kPriceKeys,
    .mode = CopyMode::kDeleteOnly,
};

// The store link counts as active only for application type "WC" with active flag "Y", both
// trimmed and compared ignoring case.
bool StoreLinkActive(const Context& ctx) {
  return EqualsNoCase(Trim(ctx.svc.AppType), "WC") && EqualsNoCase(Trim(ctx.svc.AppActive), "Y");
}

}  // namespace

bool stksp_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  StkspWork w;
  // The old price is read before the batch is cleared or anything is queued, so it is the branch's
  // value as it stood. A failed read stops the trigger with nothing changed.
  if (!stksp_Get_Old_Price(ctx, w)) return false;
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  if (EqualsNoCase(ctx.trig.TxTp, "STKSPD")) {
    // An empty row set is passed because the delete-only plan needs no HQ rows; a delete is
    // neither audited nor notified.
    if (!AddCopyOf(ctx, kPriceDelete, RowSet{})) return false;
    return sg_ExecSQL(ctx, Batch::kLocal);
  }
  // stksp_GetSourceData, then stksp_InsertPrice: HQ's row replaces the
  // branch's in one batch with its audit row and notification.
  RowSet hq;
  // A price HQ lacks fails here through the plan's not-found text, before anything is queued.
  if (!ReadCopy(ctx, kPrice, &hq)) return false;
  // HQ's Excl from the first row read becomes the audit's new value; for example, old 10.00 and
  // new 12.50 are recorded side by side.
  w.new_excl = hq.At(0, "Excl").AsFloat();
  if (!AddCopyOf(ctx, kPrice, hq) || !stksp_WriteAudit(ctx, w)) return false;
  // Notifies only when the link is active and the price code equals module parameter "62" of the
  // default company (branch and module empty), trimmed and ignoring case. For example, "RETAIL"
  // matches the trigger code "retail ". WooProducts must also list the item.
  if (StoreLinkActive(ctx) &&
      EqualsNoCase(Trim(GetModuleParameter(ctx, ctx.DefCO(), "", "", "62")), Trim(ctx.trig.PriceCode))) {
    bool published = false;
    if (!stksp_IsWooCoomerceItem(ctx, &published)) return false;
    if (published && !stksp_WriteOnlineSvrTrig(ctx)) return false;
  }
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// Reads Excl under the same key the copy will replace. With no row, old_excl keeps the 0 it starts
// with, and that 0 is what the audit records as the old value.
bool stksp_Get_Old_Price(Context& ctx, StkspWork& w) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT [Excl] FROM STKPrice WITH (NOLOCK)" + KeyWhere(ctx, kPriceKeys));
  if (!s.ok()) {
    return Fail(ctx, "[stksp_Get_Old_Price] SQL Error Reading remote database object \"STKPrice\". Details: " +
                         s.message());
  }
  if (!q.IsEmpty()) w.old_excl = q.Dbl("Excl");
  return true;
}

bool stksp_WriteAudit(Context& ctx, const StkspWork& w) {
  const TriggerRow& t = ctx.trig;
  return WriteSysAudit(ctx, {.MODCode = "STK",
                             .FormCode = "STKPRC",
                             .Account = t.PriceCode,
                             .StockCode = t.StockCode,
                             .LinkCode = t.LinkCode,
                             .Description1 = "Selling Price : " + t.PriceCode,
                             .FieldName = "Price",
                             .FieldDesc = "Add/Update Selling Price : " + t.PriceCode,
                             .OldValue = w.old_excl,
                             .NewValue = w.new_excl});
}

// Any WooProducts row for the service's application, the trigger's stock code and its link code
// counts as published; the numeric AppID is compared as quoted text.
bool stksp_IsWooCoomerceItem(Context& ctx, bool* published) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT * FROM WooProducts WHERE [AppID] = " + QuotedStr(std::to_string(ctx.svc.AppID)) +
                          "   AND [StockCode] = " + QuotedStr(ctx.trig.StockCode) +
                          "   AND [LinkCode] = " + QuotedStr(ctx.trig.LinkCode));
  if (!s.ok()) {
    return Fail(ctx, "[stksp_IsWooCoomerceItem] SQL Error Reading remote database object \"WooProducts\". Details: " +
                         s.message());
  }
  *published = !q.IsEmpty();
  return true;
}

// AddOnlineSvrTrig builds the notification with the price-code option set; the text passed is the
// prefix of its error when the insert cannot be built.
bool stksp_WriteOnlineSvrTrig(Context& ctx) {
  return AddOnlineSvrTrig(
      ctx, "[stksp_WriteOnlineSvrTrig] Error generating insert SQL for \"OnlineSvrTrig\" object. Details: ",
      {.price_code = true});
}

// Lists both price plans by name.
void SysStkPriceCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"sys_stk_price: kPrice", &kPrice},
                            {"sys_stk_price: kPriceDelete", &kPriceDelete}});
}

}  // namespace bs
