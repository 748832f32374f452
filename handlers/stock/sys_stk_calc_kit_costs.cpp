// Module SysSTKCalcKitCosts: the costing of one kit item from its components.
#include "handlers/stock/sys_stk_calc_kit_costs.h"

#include <array>
#include <cmath>
#include <vector>

#include "db/context.h"
#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "records/vt_sys_audit.h"

namespace bs {
namespace {

// The six costs a kit sums and writes, in this order.
enum Cost { kLastExcl, kLastIncl, kAvgExcl, kAvgIncl, kBuyExcl, kBuyIncl, kCostCount };
// Marks which of the six costs are VAT-inclusive: those take the inclusive extras, the others the
// exclusive extras.
constexpr bool kInclusive[kCostCount] = {false, true, false, true, false, true};

struct Component {
  // A KitProdItem of "Y" marks a production line, whose quantity counts toward prod_qty and where
  // KitCostFactor is applied.
  std::string KitStockCode, KitLinkCode, KitProdItem;
  // Multiplies each of the component item's six costs before they are added to the kit's sums.
  double KitQty = 0;
};

// One component item's costs as read from STKMaster.
struct ItemCosts {
  int64_t Units = 0;
  std::array<double, kCostCount> cost{};
  double RebateLastExcl = 0, RebateAvgExcl = 0;
  std::string VATCode;
};

// Everything one costing reads and works out.
struct KitWork {
  KitCosting outcome;
  std::string kit_code;
  // The kit row.
  int64_t RecID = 0;
  std::string Description1, VATCode, KitFunction;
  // LastCostExcl is the kit's cost before recosting and becomes the audit row's old value.
  double LastCostExcl = 0, KitCost1 = 0, KitCost2 = 0, KitCost3 = 0, KitCostFactor = 0, KitWastePerc = 0;
  std::vector<Component> components;
  // Worked out.
  double standard_rate = 0;
  double extras_excl = 0, extras_incl = 0;
  std::array<double, kCostCount> sums{};
  // The summed KitQty of the production lines only; with KitFunction "3" the costs are divided by
  // it.
  double prod_qty = 0;
  // Set when any component's VAT code, trimmed, is not "S"; only then can the custom rate differ
  // from the standard one.
  bool non_standard_vat = false;
  std::array<double, kCostCount> costs{};  // the kit's new costs
  // Decides the VAT code written (C, Z or S) and, when it is C, the rate used to re-derive the
  // kit's exclusive prices.
  double custom_rate = 0;
};

void KitFail(KitWork& w, const std::string& text) {
  w.outcome.ErrorCode = "1";
  w.outcome.ErrorText = text;
}

// The kit row (StockType "K") under ShareCO / SHSTK.
bool skit_ReadKit(Context& ctx, KitWork& w) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open(
      "SELECT RecID, Description1, LastCostExcl, VATCode, KitCostDesc1, KitCostDesc2, KitCostDesc3, "
      " KitCost1, KitCost2, KitCost3, KitCostFactor, KitWastePerc, KitFunction "
      " FROM STKMaster WITH (NOLOCK) "
      " WHERE CO = " + QuotedStr(ctx.share.ShareCO) + " AND Branch = " + QuotedStr(ctx.share.SHSTK) +
      " AND StockCode = " + QuotedStr(w.kit_code) + " AND StockType = " + QuotedStr("K"));
  if (!s.ok()) {
    // A kit that cannot be read is not costed: nothing is written.
    KitFail(w, "SQL Error on Table: STKMaster :-\r" + s.message());
    return false;
  }
  // The StockType "K" filter makes a code that exists but is not a kit land here too.
  if (q.Eof()) {
    KitFail(w, "Stock Code is NOT A Kit Item");
    return false;
  }
  w.RecID = q.Int("RecID");
  w.Description1 = q.Str("Description1");
  w.LastCostExcl = q.Dbl("LastCostExcl");
  w.VATCode = q.Str("VATCode");
  w.KitCost1 = q.Dbl("KitCost1");
  w.KitCost2 = q.Dbl("KitCost2");
  w.KitCost3 = q.Dbl("KitCost3");
  w.KitCostFactor = q.Dbl("KitCostFactor");
  w.KitWastePerc = q.Dbl("KitWastePerc");
  w.KitFunction = q.Str("KitFunction");
  return true;
}

// The kit's STKKitMaster rows, in the order read.
bool skit_ReadComponents(Context& ctx, KitWork& w) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT * FROM STKKitMaster WITH (NOLOCK)"
                          " WHERE CO = " + QuotedStr(ctx.share.ShareCO) +
                          " AND Branch = " + QuotedStr(ctx.share.SHSTK) + " AND StockCode = " + QuotedStr(w.kit_code));
  if (!s.ok()) {
    KitFail(w, "SQL Error on Table: STKKitMaster :-\r" + s.message());
    return false;
  }
  // A kit without component rows is not costed.
  if (q.Eof()) {
    KitFail(w, "NO KIT Details Found for : " + w.kit_code);
    return false;
  }
  for (; !q.Eof(); q.Next()) {
    w.components.push_back(
        Component{q.Str("KitStockCode"), q.Str("KitLinkCode"), q.Str("KitProdItem"), q.Dbl("KitQty")});
  }
  return true;
}

// Extras = the three extra costs; waste = extras × KitWastePerc %, rounded.
void skit_ExtraCosts(KitWork& w) {
  // Example: extras 10 + 5 + 5 = 20 with KitWastePerc 10 gives waste 2.00, so 22 is added to every
  // cost.
  const double extras = w.KitCost1 + w.KitCost2 + w.KitCost3;
  const double waste = w.KitWastePerc > 0 ? sg_Round(2, extras * w.KitWastePerc / 100) : 0;
  w.extras_excl = extras + waste;
  w.extras_incl = sg_Round(2, extras + waste);
}

// One component's costs; a missing item leaves them 0 with an empty VAT code.
bool skit_GetItemCosts(Context& ctx, KitWork& w, const std::string& stock_code, const std::string& link_code, ItemCosts* out) {
  *out = ItemCosts{};
  Query q(&ctx.data.Corvane);
  const Status s = q.Open(
      "SELECT Units, LastCostExcl, LastCostIncl, AvgCostExcl, AvgCostIncl, "
      " BuyCostExcl, BuyCostIncl, RebateLastExcl, RebateAvgExcl, VATCode "
      " FROM STKMaster WITH (NOLOCK) "
      " WHERE CO = " + QuotedStr(ctx.share.ShareCO) + " AND Branch = " + QuotedStr(ctx.share.SHSTK) +
      " AND StockCode = " + QuotedStr(stock_code) + " AND LinkCode = " + QuotedStr(link_code));
  if (!s.ok()) {
    KitFail(w, "SQL Error on Table: STKMaster :-\r" + s.message());
    return false;
  }
  // A missing component adds nothing to the sums, but its empty VAT code is not "S", so it still
  // marks the kit as non-standard VAT.
  if (q.Eof()) return true;
  out->Units = q.Int("Units");
  out->cost[kLastExcl] = q.Dbl("LastCostExcl");
  out->cost[kLastIncl] = q.Dbl("LastCostIncl");
  out->cost[kAvgExcl] = q.Dbl("AvgCostExcl");
  out->cost[kAvgIncl] = q.Dbl("AvgCostIncl");
  out->cost[kBuyExcl] = q.Dbl("BuyCostExcl");
  out->cost[kBuyIncl] = q.Dbl("BuyCostIncl");
  out->RebateLastExcl = q.Dbl("RebateLastExcl");
  out->RebateAvgExcl = q.Dbl("RebateAvgExcl");
  out->VATCode = q.Str("VATCode");
  return true;
}

// Sums the components into the kit's six new costs and its custom VAT rate.
bool skit_SumComponents(Context& ctx, KitWork& w) {
  // The sums, production quantity and VAT flag start from zero before the components are walked.
  w.sums.fill(0);
  w.prod_qty = 0;
  w.non_standard_vat = false;
  for (const Component& c : w.components) {
    ItemCosts item;
    // A read error on any component stops the costing with its reason already in the outcome.
    if (!skit_GetItemCosts(ctx, w, c.KitStockCode, c.KitLinkCode, &item)) return false;
    if (Trim(item.VATCode) != "S") w.non_standard_vat = true;
    for (int k = 0; k < kCostCount; ++k) w.sums[k] += c.KitQty * item.cost[k];
    if (c.KitProdItem == "Y") {
      w.prod_qty += c.KitQty;
      // The factor scales the sums reached at this production line; lines
      // after it are added unscaled.
      if (w.KitCostFactor != 0) {
        // Example: sums of 100 at a production line with factor 80 become 80; a second production
        // line would scale the running total again.
        for (double& sum : w.sums) sum = sg_Round(5, sum * w.KitCostFactor / 100);
      }
    }
  }
  for (int k = 0; k < kCostCount; ++k) {
    // Each new cost is its sum plus the extras matching its inclusiveness, rounded to 5 places.
    w.costs[k] = sg_Round(5, w.sums[k] + (kInclusive[k] ? w.extras_incl : w.extras_excl));
  }
  if (w.KitFunction == "3" && w.prod_qty > 0) {
    // Example: with KitFunction "3", a cost of 50 over production quantity 2 becomes 25 per
    // produced unit.
    for (double& cost : w.costs) cost = sg_Round(5, cost / w.prod_qty);
  }
  w.custom_rate = w.standard_rate;
  // Both average costs must be nonzero to avoid a division by zero and a meaningless rate.
  // Example: AvgIncl 115 over AvgExcl 100 gives 15.0000.
  if (w.non_standard_vat && w.costs[kAvgIncl] != 0 && w.costs[kAvgExcl] != 0) {
    w.custom_rate = sg_Round(4, (w.costs[kAvgIncl] - w.costs[kAvgExcl]) / w.costs[kAvgExcl] * 100);
  }
  return true;
}

// Adds one UPDATE per price row of the kit: Incl kept, Excl, Mup and Gp
// following the custom rate and the kit's new average cost.
bool skit_UpdateKitPrices(Context& ctx, KitWork& w, double rate) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT * FROM STKPrice WITH (NOLOCK)"
                          " WHERE CO = " + QuotedStr(ctx.share.ShareCO) +
                          " AND Branch = " + QuotedStr(ctx.share.SHSTK) + " AND StockCode = " + QuotedStr(w.kit_code));
  if (!s.ok()) {
    KitFail(w, "SQL Error on Table: STKPrice :-\r" + s.message());
    return false;
  }
  const double avg_excl = w.costs[kAvgExcl];
  const std::string date = sg_ServerDate(ctx);
  const std::string time = sg_LocalTime(ctx);
  LiteralWriter lit;
  for (; !q.Eof(); q.Next()) {
    const double incl = q.Dbl("Incl");
    // Example: Incl 115 at rate 15 gives Excl 100.00; with an average cost of 80, diff 20 gives
    // Mup 25.00 and Gp 20.00.
    const double excl = sg_Round(2, incl / (rate / 100 + 1));
    const double diff = excl - avg_excl;
    // A zero average cost or zero difference gives a markup of 0 rather than dividing by zero; Gp
    // follows the same rule with Excl.
    const double mup = (avg_excl != 0 && diff != 0) ? sg_Round(2, diff / avg_excl * 100) : 0;
    const double gp = (diff != 0 && excl != 0) ? sg_Round(2, diff / excl * 100) : 0;
    // These UPDATEs join the kit's batch, so they are only written if the whole batch executes.
    sg_AddSQL(ctx, "UPDATE STKPRICE SET "
                   "[Excl] = " + lit.Number(excl, "Excl") + "," +
                   "[Incl] = " + lit.Number(incl, "Incl") + "," +
                   "[Mup] = " + lit.Number(mup, "Mup") + "," +
                   "[Gp] = " + lit.Number(gp, "Gp") + "," +
                   "[Version] = " + QuotedStr(ctx.ProgramVersion) + "," +
                   "[DTODate] = " + QuotedStr(date) + "," +
                   "[DTOTime] = " + QuotedStr(time) + "," +
                   "[DTOUser] = " + QuotedStr(ctx.ServerUser) + "," +
                   "[DTOMacID] = " + QuotedStr(ctx.ComputerName) +
                   " WHERE [RecID] = " + QuotedStr(std::to_string(q.Int("RecID"))));
  }
  // A value the literal writer could not render fails the step; the caller then clears the batch.
  if (!lit.ok()) {
    KitFail(w, "[STKPrice] " + lit.error());
    return false;
  }
  return true;
}

// The kit row's VAT code, rate and costs, its audit row and (custom rate)
// its prices, in one batch.
bool skit_WriteKitCosts(Context& ctx, KitWork& w) {
  // C is the default. Z wins when the custom rate's whole part is 0, and S overrides both when the
  // whole parts of custom and standard rates match. Example: standard 15, custom 15.8 gives S;
  // both 0 gives S.
  std::string vat = "C";
  if (std::trunc(w.custom_rate) == 0) vat = "Z";
  if (std::trunc(w.custom_rate) == std::trunc(w.standard_rate)) vat = "S";
  LiteralWriter lw;
  auto lit = [&lw](double v, const char* column) { return lw.Number(v, column); };
  sg_AddSQL(ctx,
            "UPDATE STKMaster SET "
            "[VATCode] = " + QuotedStr(vat) + "," +
            "[CustomVATRate] = " + lit(w.custom_rate, "CustomVATRate") + "," +
            " LastCostExcl = " + lit(w.costs[kLastExcl], "LastCostExcl") + "," +
            " LastCostIncl = " + lit(w.costs[kLastIncl], "LastCostIncl") + "," +
            " AvgCostExcl = " + lit(w.costs[kAvgExcl], "AvgCostExcl") + "," +
            " AvgCostIncl = " + lit(w.costs[kAvgIncl], "AvgCostIncl") + "," +
            " BuyCostExcl = " + lit(w.costs[kBuyExcl], "BuyCostExcl") + "," +
            " BuyCostIncl = " + lit(w.costs[kBuyIncl], "BuyCostIncl") + "," +
            " RebateLastExcl = " + QuotedStr("0") + "," +
            " RebateAvgExcl = " + QuotedStr("0") +
            " WHERE RecID = " + QuotedStr(std::to_string(w.RecID)),
            "NEW");
  // Only the master UPDATE has been added so far; the batch is cleared so none of it is written.
  if (!lw.ok()) {
    sg_ClearBatch(ctx, Batch::kLocal);
    KitFail(w, lw.error());
    return false;
  }
  // The audit fields are reset and then filled for this costing.
  sg_ClearAuditValues(ctx);
  AuditValues& a = ctx.audit;
  a.MODCode = "STK";
  a.FormCode = "STKMST";
  a.StockCode = ctx.trig.StockCode;
  a.LinkCode = ctx.trig.LinkCode;
  a.FieldName = "AvgCostExcl";
  a.FieldDesc = "Costs Update from KITS Revaluation (" + w.kit_code + ")";
  a.OldValue = w.LastCostExcl;
  a.NewValue = w.costs[kLastExcl];
  // A failed audit write leaves the context's last error in the outcome and drops the whole batch
  // below.
  bool ok = WriteSysAudit(ctx);
  if (!ok) w.outcome.ErrorText = ctx.LastError;
  // Prices are re-derived only for a custom VAT code, and they use the custom rate.
  if (ok && vat == "C") ok = skit_UpdateKitPrices(ctx, w, w.custom_rate);
  if (!ok) {
    // Nothing of a half-built batch is written.
    sg_ClearBatch(ctx, Batch::kLocal);
    return false;
  }
  // The kit row, its audit row and any price updates are written together by this one execution.
  if (!sg_ExecSQL(ctx, Batch::kLocal)) {
    w.outcome.ErrorText = ctx.LastError;
    return false;
  }
  return true;
}

}  // namespace

KitCosting skit_CalcKitCosts(Context& ctx, const std::string& kit_stock_code, const std::string& write_flag) {
  KitWork w;
  w.kit_code = kit_stock_code;
  // A blank code fails before any reading.
  if (IsBlank(kit_stock_code)) {
    KitFail(w, "Stock Code is Blank");
    return w.outcome;
  }
  // Reading stops at the first failing step; its reason is already in the outcome.
  if (!skit_ReadKit(ctx, w) || !skit_ReadComponents(ctx, w)) return w.outcome;
  // The standard VAT rate; a parameter that holds no number counts as 0.
  w.standard_rate = Value::Text(Trim(GetModuleParameter(ctx, ctx.DefCO(), "", "", "1"))).AsFloat();
  skit_ExtraCosts(w);
  // Without write flag "Y" the costs are worked out but nothing is written. A failed sum returns
  // its reason without writing.
  if (!skit_SumComponents(ctx, w) || write_flag != "Y") return w.outcome;
  // ErrorCode is set here too because a failed batch execution only fills ErrorText.
  if (!skit_WriteKitCosts(ctx, w)) w.outcome.ErrorCode = "1";
  return w.outcome;
}

}  // namespace bs
