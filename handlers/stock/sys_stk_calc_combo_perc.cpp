// Module SysSTKCalcComboPerc: prices and costs the lines of one combo and
// spreads the combo's price over them.
#include "handlers/stock/sys_stk_calc_combo_perc.h"

#include "db/context.h"
#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"

namespace bs {
namespace {

struct ComboWork {
  int64_t combo_no = 0;
  std::string number;  // the combo number as its decimal text
  double SellExcl = 0, SellIncl = 0;  // the header's price
  std::string price_code;              // the default price code
  std::string today;
  Query lines;  // the lines in StockCode order, as read at the start
  ComboCosting outcome;
};

// Every failure text goes to the combo error text and the activity log.
bool ComboFail(Context& ctx, ComboWork& w, const std::string& text) {
  w.outcome.ErrorText = text;
  sg_WriteLog(ctx, text);
  return false;
}

std::string ComboKeys(Context& ctx, const ComboWork& w) {
  return " WHERE [CO] = " + QuotedStr(ctx.DefCO()) + " AND [Branch] = " + QuotedStr(ctx.DefBranch()) +
         " AND [ComboNo] = " + QuotedStr(w.number);
}

std::string ReadLinesSQL(Context& ctx, const ComboWork& w) {
  return "SELECT * FROM STKComboDet WITH (NOLOCK)" + ComboKeys(ctx, w) + " ORDER BY [StockCode] ";
}

// The header's price, and a check that the combo has lines.
bool scmb_Read_ComboData(Context& ctx, ComboWork& w) {
  Query q(&ctx.data.Corvane);
  Status s = q.Open("SELECT * FROM STKComboHdr WITH (NOLOCK)" + ComboKeys(ctx, w));
  if (!s.ok()) return ComboFail(ctx, w, "[scmb_Read_ComboData] SQL Error on Table: STKComboHdr :-\r" + s.message());
  if (q.Eof()) return ComboFail(ctx, w, "Combo Header NOT FOUND : " + w.number);
  w.SellExcl = q.Dbl("SellExcl");
  w.SellIncl = q.Dbl("SellIncl");
  w.lines.Attach(&ctx.data.Corvane);
  s = w.lines.Open(ReadLinesSQL(ctx, w));
  if (!s.ok()) return ComboFail(ctx, w, "[scmb_Read_ComboData] SQL Error on Table: STKComboDet :-\r" + s.message());
  if (w.lines.Eof()) return ComboFail(ctx, w, "Combo DETAILS NOT FOUND : " + w.number);
  return true;
}

// The selling price of the item for the default price code: the first row,
// in the order returned, valid today. An item with rows for the code but
// none valid today has no price.
bool scmb_GetSellPrice(Context& ctx, ComboWork& w, const std::string& stock_code, const std::string& link_code,
                       double* excl, double* incl) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT * FROM STKPrice WITH (NOLOCK)"
                          " WHERE [CO] = " + QuotedStr(ctx.DefCO()) + " AND [Branch] = " + QuotedStr(ctx.DefBranch()) +
                          " AND [StockCode] = " + QuotedStr(stock_code) + " AND [LinkCode] = " + QuotedStr(link_code) +
                          " AND [PriceCode] = " + QuotedStr(w.price_code));
  if (!s.ok()) return ComboFail(ctx, w, "[scmb_GetSellPrice] SQL Error on Table: STKPrice :-\r" + s.message());
  const std::string in_five_days = [&] {
    LocalDateTime t;
    return ParseDateTime(w.today, &t) ? t.AddDays(5).DateText() : w.today;
  }();
  for (; !q.Eof(); q.Next()) {
    const std::string from = Trim(q.Str("FromDate"));
    std::string to = Trim(q.Str("ToDate"));
    if (to.empty()) to = in_five_days;
    if (from > w.today || to < w.today) continue;
    *excl = q.Dbl("Excl");
    *incl = q.Dbl("Incl");
    return true;
  }
  return ComboFail(ctx, w, "NO Selling Prices FOUND FOR : " + stock_code + " [" + link_code + "]");
}

// The line item's average costs.
bool scmb_GetCosts(Context& ctx, ComboWork& w, const std::string& stock_code, const std::string& link_code, double* excl,
                   double* incl) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT * FROM STKMaster WITH (NOLOCK)"
                          " WHERE [CO] = " + QuotedStr(ctx.DefCO()) + " AND [Branch] = " + QuotedStr(ctx.DefBranch()) +
                          " AND [StockCode] = " + QuotedStr(stock_code) + " AND [LinkCode] = " + QuotedStr(link_code));
  if (!s.ok()) return ComboFail(ctx, w, "[scmb_GetCosts] SQL Error on Table: STKMaster :-\r" + s.message());
  if (q.Eof()) return ComboFail(ctx, w, "Stock Item NOT FOUND : " + stock_code + " [" + link_code + "]");
  *excl = q.Dbl("AvgCostExcl");
  *incl = q.Dbl("AvgCostIncl");
  return true;
}

// The costs and price of the most expensive item of the variant that has a
// price valid today. Each item walked gives its costs; when no item has a
// price the line keeps the last (cheapest) item's costs and the selling
// values it had, and the calculation goes on.
bool scmb_Get_VariantCosts(Context& ctx, ComboWork& w, const std::string& variant, double* cost_excl,
                           double* cost_incl, double* sell_excl, double* sell_incl) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT * FROM STKMaster WITH (NOLOCK)"
                          " WHERE [CO] = " + QuotedStr(ctx.DefCO()) + " AND [Branch] = " + QuotedStr(ctx.DefBranch()) +
                          " AND [Variant] = " + QuotedStr(variant) + " ORDER BY [AvgCostIncl] DESC ");
  if (!s.ok()) return ComboFail(ctx, w, "[scmb_Get_VariantCosts] SQL Error on Table: STKMaster :-\r" + s.message());
  if (q.Eof()) return ComboFail(ctx, w, "NO Items FOUND for Variant : " + variant);
  for (; !q.Eof(); q.Next()) {
    *cost_excl = q.Dbl("AvgCostExcl");
    *cost_incl = q.Dbl("AvgCostIncl");
    if (scmb_GetSellPrice(ctx, w, q.Str("StockCode"), q.Str("LinkCode"), sell_excl, sell_incl)) break;
  }
  return true;
}

// Costs, prices and totals of every line, committed in one batch.
bool scmb_UpdateDetails(Context& ctx, ComboWork& w) {
  sg_ClearBatch(ctx, Batch::kLocal);
  Query& lines = w.lines;
  const std::string stamps = sg_DTOSet(ctx);
  LiteralWriter lit;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    double cost_excl = 0, cost_incl = 0, sell_excl = 0, sell_incl = 0;
    const std::string stock_code = lines.Str("StockCode");
    const std::string link_code = lines.Str("LinkCode");
    const std::string variant = lines.Str("VariantCode");
    bool ok = true;
    if (!IsBlank(stock_code)) {
      ok = scmb_GetCosts(ctx, w, stock_code, link_code, &cost_excl, &cost_incl) &&
           scmb_GetSellPrice(ctx, w, stock_code, link_code, &sell_excl, &sell_incl);
    }
    if (ok && !IsBlank(variant)) {
      ok = scmb_Get_VariantCosts(ctx, w, variant, &cost_excl, &cost_incl, &sell_excl, &sell_incl);
    }
    if (!ok) {
      sg_ClearBatch(ctx, Batch::kLocal);
      return false;
    }
    const double qty = lines.Dbl("Quantity");
    sg_AddSQL(ctx, "UPDATE STKComboDet SET "
                   "[CostExcl] = " + lit.Number(cost_excl, "CostExcl") + "," +
                   "[CostIncl] = " + lit.Number(cost_incl, "CostIncl") + "," +
                   "[TotCostExcl] = " + lit.Number(sg_Round(2, qty * cost_excl), "TotCostExcl") + "," +
                   "[TotCostIncl] = " + lit.Number(sg_Round(2, qty * cost_incl), "TotCostIncl") + "," +
                   "[SellExcl] = " + lit.Number(sell_excl, "SellExcl") + "," +
                   "[SellIncl] = " + lit.Number(sell_incl, "SellIncl") + "," +
                   "[TotalExcl] = " + lit.Number(sg_Round(2, qty * sell_excl), "TotalExcl") + "," +
                   "[TotalIncl] = " + lit.Number(sg_Round(2, qty * sell_incl), "TotalIncl") + "," +
                   "[DefSellExcl] = " + lit.Number(sell_excl, "DefSellExcl") + "," +
                   "[DefSellIncl] = " + lit.Number(sell_incl, "DefSellIncl") + "," + stamps +
                   " WHERE [RecID] = " + QuotedStr(std::to_string(lines.Int("RecID"))));
  }
  if (!lit.ok()) {
    sg_ClearBatch(ctx, Batch::kLocal);
    return ComboFail(ctx, w, "[STKComboDet] " + lit.error());
  }
  // A failed batch has logged its reason already.
  if (!sg_ExecSQL(ctx, Batch::kLocal)) {
    w.outcome.ErrorText = ctx.LastError;
    return false;
  }
  return true;
}

// Spreads the header's price over the lines by their share of the total and
// writes the summed costs and values onto the header.
bool scmb_Sum_Details(Context& ctx, ComboWork& w) {
  Query q(&ctx.data.Corvane);
  Status s = q.Open("SELECT "
                    " SUM(TotCostExcl) AS [TotCostExcl], SUM(TotCostIncl) AS [TotCostIncl], "
                    " SUM(TotalExcl) AS [TotalExcl], SUM(TotalIncl) AS [TotalIncl] "
                    " FROM STKComboDet WITH (NOLOCK)" + ComboKeys(ctx, w));
  if (!s.ok()) return ComboFail(ctx, w, "[scmb_Sum_Details] SQL Error on Table: STKComboDet :-\r" + s.message());
  const double tot_cost_excl = q.Dbl("TotCostExcl"), tot_cost_incl = q.Dbl("TotCostIncl");
  const double total_excl = q.Dbl("TotalExcl"), total_incl = q.Dbl("TotalIncl");
  s = q.Open(ReadLinesSQL(ctx, w));
  if (!s.ok()) return ComboFail(ctx, w, "[scmb_Sum_Details] SQL Error on Table: STKComboDet :-\r" + s.message());
  if (q.Eof()) return ComboFail(ctx, w, "System Error : Combo DETAILS NOT FOUND : " + w.number);
  sg_ClearBatch(ctx, Batch::kLocal);
  const std::string stamps = sg_DTOSet(ctx);
  LiteralWriter lit;
  for (; !q.Eof(); q.Next()) {
    // Lines of a combo worth nothing get no share.
    const double perc = total_excl != 0 ? sg_Round(2, q.Dbl("TotalExcl") / total_excl * 100) : 0;
    sg_AddSQL(ctx, "UPDATE STKComboDet SET "
                   "[PercOfTotal] = " + lit.Number(perc, "PercOfTotal") + "," +
                   "[SellExcl] = " + lit.Number(sg_Round(2, perc / 100 * w.SellExcl), "SellExcl") + "," +
                   "[SellIncl] = " + lit.Number(sg_Round(2, perc / 100 * w.SellIncl), "SellIncl") + "," + stamps +
                   " WHERE [RecID] = " + QuotedStr(std::to_string(q.Int("RecID"))));
  }
  sg_AddSQL(ctx, "UPDATE STKComboHdr SET "
                 "[CostExcl] = " + lit.Number(tot_cost_excl, "CostExcl") + "," +
                 "[CostIncl] = " + lit.Number(tot_cost_incl, "CostIncl") + "," +
                 "[DefsellExcl] = " + lit.Number(total_excl, "DefsellExcl") + "," +
                 "[DefsellIncl] = " + lit.Number(total_incl, "DefsellIncl") + ComboKeys(ctx, w));
  if (!lit.ok()) {
    sg_ClearBatch(ctx, Batch::kLocal);
    return ComboFail(ctx, w, "[STKComboDet] " + lit.error());
  }
  // A failed batch has logged its reason already.
  if (!sg_ExecSQL(ctx, Batch::kLocal)) {
    w.outcome.ErrorText = ctx.LastError;
    return false;
  }
  return true;
}

}  // namespace

ComboCosting scmb_CalcComboPerc(Context& ctx, int64_t combo_no) {
  ComboWork w;
  w.combo_no = combo_no;
  w.number = std::to_string(combo_no);
  w.today = sg_LocalDate(ctx);
  if (!scmb_Read_ComboData(ctx, w)) return w.outcome;
  w.price_code = GetModuleParameter(ctx, ctx.DefCO(), ctx.DefBranch(), "", "6");
  // An item of a variant passed over for want of a price leaves its text
  // in the outcome; it is no failure of the calculation.
  w.outcome.ok = scmb_UpdateDetails(ctx, w) && scmb_Sum_Details(ctx, w);
  return w.outcome;
}

}  // namespace bs
