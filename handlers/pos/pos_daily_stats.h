// The daily statistics run of the statistics timer: today's POS documents of
// the branch summed into its PosDailyStats row (inserted by the day's first
// run, rewritten by every later one), with a POSDST trigger for the branch's
// programs, written together through the statistics connection. Called by
// the statistics tick after ConnectToPosDailyStats succeeded.
#pragma once

#include "db/context.h"

namespace bs {

// The day's sums of the sales (POSCSH, POSASL) and returns (POSCSR,
// POSART) of DefCO / DefBranch. Averages and margins over nothing are 0.
struct PosDailySums {
  double SalesExcl = 0, SalesIncl = 0, TotalVAT = 0, ExemptSales = 0, TaxableSales = 0, Discount = 0, SlipCnt = 0,
         SlipLines = 0, AvgSlip = 0, AvgSlipPrft = 0, TotalCostExcl = 0, Profit = 0, GP = 0, Rebates = 0,
         NettCostExcl = 0, NettProfit = 0, NettGP = 0, RoundingUp = 0, RoundingDown = 0, Charity = 0, RetnExcl = 0,
         RetnIncl = 0, RetnVAT = 0, RetnPrft = 0;
};

// False when the documents cannot be read or the row cannot be written
// (logged; a failed write is rolled back whole and its text kept in
// POSDSError.TXT). A day without documents writes nothing and is true.
bool posds_Run(Context& ctx);

// Runs the local batch on the statistics connection in one transaction; an
// empty batch is true. The batch is not emptied.
bool posds_ExecSQL(Context& ctx);

}  // namespace bs
