/*
 * Copies one item's cost pair, exclusive and inclusive, from HQ's STKMaster row into the branch's
 * row. A CostCopy supplies the queries, column names and audit labels for either the last or the
 * average cost. CopyCost reads HQ and then the branch, both on this server's company and branch
 * and the trigger's stock and link codes. It builds one UPDATE keyed by the branch RecID and runs
 * it together with an audit row in the local batch. A failed read or literal stops it before the
 * batch runs.
 */
#include "handlers/stock/sys_stk_last_cost_upd.h"

#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "records/vt_sys_audit.h"

namespace bs {
namespace {

// What tells the two cost copies apart.
struct CostCopy {
  // Both selects end before the WHERE clause, which CopyCost appends.
  const char* hq_select;
  // Also reads RecID, because the UPDATE targets the branch row by RecID and not by its codes.
  const char* branch_select;
  // Column names used in the SET clause, to read HQ's values, and as the audit's old and new cost.
  const char* excl;
  const char* incl;
  const char* field_name;
  const char* field_desc;
};

// The last-cost reads run without NOLOCK; the average-cost reads use it.
constexpr CostCopy kLastCost{"SELECT LastCostExcl, LastCostIncl FROM STKMaster ",
                             "SELECT RecID, LastCostExcl, LastCostIncl FROM STKMaster ",
                             "LastCostExcl",
                             "LastCostIncl",
                             "LastCost Update",
                             "Updating last cost"};

constexpr CostCopy kAverageCost{"SELECT AvgCostExcl, AvgCostIncl FROM STKMaster WITH (NOLOCK)  ",
                                "SELECT RecID, AvgCostExcl, AvgCostIncl FROM STKMaster WITH (NOLOCK)  ",
                                "AvgCostExcl",
                                "AvgCostIncl",
                                "AvgCost Update",
                                "Updating average cost"};

bool CopyCost(Context& ctx, const CostCopy& cost) {
  const TriggerRow& t = ctx.trig;
  const std::string item = t.StockCode + "/" + t.LinkCode;
  const std::string where = " WHERE CO = " + QuotedStr(ctx.DefCO()) + " AND BRANCH = " + QuotedStr(ctx.DefBranch()) +
                            " AND STOCKCODE = " + QuotedStr(t.StockCode) + " AND LINKCODE = " +
                            QuotedStr(t.LinkCode);
  Query hq(&ctx.data.RemoteDB);
  Status s = hq.Open(cost.hq_select + where);
  // A read error is logged here and then also fails as "Source Data not Found" on the next line,
  // so the trigger's error text is the same as for an empty result.
  if (!s.ok()) sg_WriteLog(ctx, "[" + t.TxTp + "] ASTA ERROR - Reading STKMaster : " + item + "\r\n" + s.message());
  if (!s.ok() || hq.IsEmpty()) return Fail(ctx, "[" + t.TxTp + "] - Source Data not Found : " + item);

  Query branch(&ctx.data.Corvane);
  s = branch.Open(cost.branch_select + std::string(" WHERE CO = ") + QuotedStr(ctx.DefCO()) +
                  " AND Branch = " + QuotedStr(ctx.DefBranch()) + " AND StockCode = " + QuotedStr(t.StockCode) +
                  " AND LinkCode = " + QuotedStr(t.LinkCode));
  if (!s.ok()) return Fail(ctx, "[" + t.TxTp + "] SQL Error Reading : STKMaster\r\n" + s.message());
  if (branch.IsEmpty()) return Fail(ctx, "[" + t.TxTp + "] - Stock item not found at this branch : " + item);

  // The writer collects literal errors, such as a value Number rejects, and they are checked once
  // after both numbers are built.
  LiteralWriter w;
  const std::string update = std::string("UPDATE STKMaster SET [") + cost.excl + "] = " +
                             w.Number(hq.Dbl(cost.excl), cost.excl) + ",[" + cost.incl + "] = " +
                             w.Number(hq.Dbl(cost.incl), cost.incl) + " WHERE [RecID] = " +
                             QuotedStr(std::to_string(branch.Int("RecID")));
  // Fails before anything is added to the batch.
  if (!w.ok()) return Fail(ctx, "[" + t.TxTp + "] " + w.error());
  // Cleared so the batch holds only this update and its audit row.
  sg_ClearBatch(ctx, Batch::kLocal);
  sg_AddSQL(ctx, update);
  // The audit row's old value is HQ's cost and its new value the branch's
  // cost before the update, as the suite's audit reports read them.
  if (!WriteSysAudit(ctx, {.MODCode = "STK",
                           .FormCode = "vsBranchIn",
                           .StockCode = t.StockCode,
                           .LinkCode = t.LinkCode,
                           .Description1 = t.Description1,
                           .FieldName = cost.field_name,
                           .FieldDesc = cost.field_desc,
                           .OldValue = hq.Dbl(cost.excl),
                           .NewValue = branch.Dbl(cost.excl)})) {
    // Clears the already added UPDATE so a failed audit leaves nothing pending in the batch.
    sg_ClearBatch(ctx, Batch::kLocal);
    return false;
  }
  // The update and the audit row run together or fail together in one batch execution.
  return sg_ExecSQL(ctx, Batch::kLocal);
}

}  // namespace

bool slcu_Process(Context& ctx) { return CopyCost(ctx, kLastCost); }
bool sacu_Process(Context& ctx) { return CopyCost(ctx, kAverageCost); }

}  // namespace bs
