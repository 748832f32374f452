/*
 * Sums today's POS document headers of the default company and branch, then writes them as the
 * day's PosDailyStats row together with a POSDST trigger. posds_Run reads the headers, Sum
 * accumulates them and derives averages and margins, and Write puts an INSERT or UPDATE plus the
 * trigger into the local batch. posds_ExecSQL then runs that batch on the PosDailyStats connection
 * in one transaction. kColumns ties each accumulator to its column, so the INSERT and the UPDATE
 * list the same values in the same order.
 */
#include "handlers/pos/pos_daily_stats.h"

#include <string>
#include <vector>

#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"
#include "handlers/common/handler_steps.h"
#include "records/vt_svr_trig.h"

namespace bs {
namespace {

// The accumulators in the order the row is written.
constexpr std::pair<const char*, double PosDailySums::*> kColumns[] = {
    {"SalesExcl", &PosDailySums::SalesExcl},       {"SalesIncl", &PosDailySums::SalesIncl},
    {"TotalVAT", &PosDailySums::TotalVAT},         {"ExemptSales", &PosDailySums::ExemptSales},
    {"TaxableSales", &PosDailySums::TaxableSales}, {"Discount", &PosDailySums::Discount},
    {"SlipCnt", &PosDailySums::SlipCnt},           {"SlipLines", &PosDailySums::SlipLines},
    {"AvgSlip", &PosDailySums::AvgSlip},           {"AvgSlipPrft", &PosDailySums::AvgSlipPrft},
    {"TotalCostExcl", &PosDailySums::TotalCostExcl}, {"Profit", &PosDailySums::Profit},
    {"GP", &PosDailySums::GP},                     {"Rebates", &PosDailySums::Rebates},
    {"NettCostExcl", &PosDailySums::NettCostExcl}, {"NettProfit", &PosDailySums::NettProfit},
    {"NettGP", &PosDailySums::NettGP},             {"RoundingUp", &PosDailySums::RoundingUp},
    {"RoundingDown", &PosDailySums::RoundingDown}, {"Charity", &PosDailySums::Charity},
    {"RetnExcl", &PosDailySums::RetnExcl},         {"RetnIncl", &PosDailySums::RetnIncl},
    {"RetnVAT", &PosDailySums::RetnVAT},           {"RetnPrft", &PosDailySums::RetnPrft},
};

// a / b, 0 when b is 0.
double Ratio(double a, double b) { return b == 0 ? 0 : a / b; }

// Logs the wait until the next run as RunInterval1 divided by 60; for example, 900 gives 15.
void NextExtract(Context& ctx) {
  sg_WriteLog(ctx, "[POSDailyStats] - Next Extract in : " + std::to_string(ctx.svc.RunInterval1 / 60) + " Minutes");
}

// Adds one document: sign +1 for a sale, -1 for a return.
void Add(PosDailySums& d, const RowSet& docs, size_t r, double sign) {
  // v applies the sign to every column read, so one Add serves sales and returns alike.
  auto v = [&](const char* column) { return sign * docs.At(r, column).AsFloat(); };
  d.SalesExcl += v("TOTALEXCL");
  d.SalesIncl += v("TOTALINCL");
  d.TotalVAT += v("TOTALVAT");
  d.ExemptSales += v("TOTALEXEMPT");
  d.TaxableSales += v("TOTALTAXABLE");
  d.TotalCostExcl += v("TOTALCOSTEXCL");
  d.Discount += v("TOTALEXEMPT");
  d.Profit += v("PROFIT");
  d.Rebates += v("TOTALREBAMNT");
  d.RoundingUp += v("ROUNDINGUP");
  d.RoundingDown += v("ROUNDINGDOWN");
}

// TXTP is trimmed before comparing; a document of any other type adds nothing.
PosDailySums Sum(const RowSet& docs) {
  PosDailySums d;
  for (size_t r = 0; r < docs.size(); ++r) {
    const std::string txtp = Trim(docs.At(r, "TXTP").AsText());
    if (txtp == "POSCSH" || txtp == "POSASL") {
      // Only sales count as slips and add detail lines; returns leave SlipCnt and SlipLines alone.
      d.SlipCnt += 1;
      d.SlipLines += docs.At(r, "DETAILLINES").AsFloat();
      Add(d, docs, r, 1);
    } else if (txtp == "POSCSR" || txtp == "POSART") {
      Add(d, docs, r, -1);
      // A return is also kept in the Retn fields as a negative. A return with TOTALEXCL 50 takes
      // 50 off SalesExcl and makes RetnExcl -50.
      d.RetnExcl -= docs.At(r, "TOTALEXCL").AsFloat();
      d.RetnIncl -= docs.At(r, "TOTALINCL").AsFloat();
      d.RetnVAT -= docs.At(r, "TOTALVAT").AsFloat();
      d.RetnPrft -= docs.At(r, "PROFIT").AsFloat();
    }
  }
  // Derived once from the finished totals. For example, 7 lines over 2 slips gives 3.5 before
  // rounding to 0 decimals, and profit 25 on sales excl. 100 gives GP 25.00. With no sales slips,
  // AvgSlip and AvgSlipPrft stay 0.
  d.AvgSlip = sg_Round(0, Ratio(d.SlipLines, d.SlipCnt));
  d.AvgSlipPrft = sg_Round(2, Ratio(d.Profit, d.SlipCnt));
  d.GP = sg_Round(2, Ratio(d.Profit, d.SalesExcl) * 100);
  // NettCostExcl takes the rebates off the cost, and NettProfit adds them to the profit.
  d.NettCostExcl = d.TotalCostExcl - d.Rebates;
  d.NettProfit = d.Rebates + d.Profit;
  d.NettGP = sg_Round(2, Ratio(d.NettProfit, d.SalesExcl) * 100);
  // Charity is the sum of both rounding totals.
  d.Charity = d.RoundingUp + d.RoundingDown;
  return d;
}

// The day's row (inserted or rewritten) and the POSDST trigger, together.
bool Write(Context& ctx, const std::string& date, const PosDailySums& d) {
  // One time value stamps the row, whether it is inserted or updated.
  const std::string time = sg_LocalTime(ctx);
  sg_ClearBatch(ctx, Batch::kLocal);
  RowSet found;
  // The day's row is found by company, branch and date; its RECID directs the UPDATE.
  const Status s = ReadRows(ctx.data.PosDailyStats,
                            "SELECT RECID FROM PosDailyStats  WHERE CO = " + QuotedStr(ctx.DefCO()) +
                                " AND BRANCH = " + QuotedStr(ctx.DefBranch()) + " AND TRANDATE = " + QuotedStr(date),
                            &found);
  if (!s.ok()) {
    sg_WriteLog(ctx, "SQL Error Readding : PosDailyStats : \r" + s.message());
    return false;
  }
  // The sums as literals; a value no column can hold (not finite) is refused.
  LiteralWriter lw;
  std::vector<std::string> values;
  // lw keeps the first failure. Every value is formed before the check, and on failure nothing is
  // added to the batch.
  for (const auto& [column, field] : kColumns) values.push_back(lw.Number(d.*field, column));
  if (!lw.ok()) {
    sg_WriteLog(ctx, "[POSDailyStats] " + lw.error());
    return false;
  }
  std::string sql;
  // No row yet: INSERT the key columns and TranTime, then every sum in kColumns order.
  if (found.empty()) {
    std::string columns = "[CO], [Branch], [TranDate], [TranTime]";
    std::string row = QuotedStr(ctx.DefCO()) + "," + QuotedStr(ctx.DefBranch()) + "," + QuotedStr(date) + "," +
                      QuotedStr(time);
    for (size_t i = 0; i < std::size(kColumns); ++i) {
      columns += std::string(", [") + kColumns[i].first + "]";
      row += "," + values[i];
    }
    sql = "INSERT INTO PosDailyStats ( " + columns + " ) VALUES ( " + row + ")";
  } else {
    // Existing row: only TranTime and the sums are rewritten, on the first RECID found.
    sql = "UPDATE PosDailyStats SET TranTime = " + QuotedStr(time);
    for (size_t i = 0; i < std::size(kColumns); ++i) sql += std::string(",") + kColumns[i].first + " = " + values[i];
    sql += " WHERE RecID = " + QuotedStr(found.At(0, "RECID").AsText());
  }
  sg_AddSQL(ctx, sql);
  TSvrTrig trig(&ctx.data.Corvane);
  trig.Prepare();
  trig.Set("CO", ctx.DefCO());
  trig.Set("Branch", ctx.DefBranch());
  trig.Set("TxTp", "POSDST");
  trig.Set("Text1", date);
  // When the trigger's SQL cannot be generated, the stats row is still written, without the
  // trigger.
  if (trig.GenerateSQL(ctx) == "0") sg_AddSQL(ctx, trig.ReturnSQL());
  // The row and the trigger run in one transaction through posds_ExecSQL.
  return posds_ExecSQL(ctx);
}

}  // namespace

bool posds_Run(Context& ctx) {
  sg_WriteLog(ctx, "[POSDailyStats] - Start...");
  // The local date decides which documents count and which day's row is written.
  const std::string date = sg_LocalDate(ctx);
  RowSet docs;
  const Status s = ReadRows(ctx.data.PosDailyStats,
                            "SELECT * FROM DOCHEADER  WHERE CO = " + QuotedStr(ctx.DefCO()) + " AND BRANCH = " +
                                QuotedStr(ctx.DefBranch()) + " AND TRANDATE = " + QuotedStr(date) + " ORDER BY TXTP ",
                            &docs);
  if (!s.ok()) {
    sg_WriteLog(ctx, "[POSDailyStats] SQL Error Readding : DOCHEADER : \r" + s.message());
    return false;
  }
  // No documents means nothing is written, so a day's row first appears with its first document.
  if (docs.empty()) {
    sg_WriteLog(ctx, "[POSDailyStats] - No Data Found... ");
    NextExtract(ctx);
    return true;
  }
  const PosDailySums sums = Sum(docs);
  if (!Write(ctx, date, sums)) return false;
  sg_WriteLog(ctx, "[POSDailyStats] - " + date + " : " + FormatDouble(sums.SlipCnt) + " slips, sales excl. " +
                       FormatDouble(sums.SalesExcl) + ", profit " + FormatDouble(sums.Profit) + ", GP " +
                       FormatDouble(sums.GP) + "%, returns excl. " + FormatDouble(sums.RetnExcl));
  sg_WriteLog(ctx, "[POSDailyStats] - Start...DONE");
  NextExtract(ctx);
  return true;
}

bool posds_ExecSQL(Context& ctx) {
  const std::string text = sg_BatchText(ctx.batch1);
  // A blank batch has nothing to run and counts as success.
  if (IsBlank(text)) return true;
  Transaction tx(ctx.data.PosDailyStats);
  Status s = tx.status();
  if (s.ok()) s = tx.Execute(text);
  if (s.ok()) s = tx.Commit();
  if (s.ok()) return true;
  // The rollback covers a failure at opening, executing or committing; the logged message is the
  // first failing step's.
  tx.Rollback();
  sg_WriteWorkFile(ctx, "POSDSError.TXT", text);
  sg_WriteLog(ctx, "[PosDailyStats] Error Executing SQL. Check POSDSError.TXT\r" + s.message());
  return false;
}

}  // namespace bs
