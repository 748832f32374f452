/*
 * Copies one STKDocPreAuth row from HQ to the branch through a declarative copy plan. The plan's
 * keys join this server's company and branch, the trigger's account and Text1 date, and two
 * handler arguments for status and type. ssra_Process reads HQ, keeps one row and upserts it by
 * way of the local batch.
 */
#include "handlers/stock/sys_stk_doc_pre_auth.h"

#include <string>

#include "db/sysgen.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "records/stk_columns.h"

namespace bs {
namespace {

constexpr CopyKey kPreAuthKeys[] = {{"CO", kKeyDefCO},
                                    {"Branch", kKeyDefBranch},
                                    {"Account", KeyTrigger(&TriggerRow::Account)},
                                    {"TranDate", KeyTrigger(&TriggerRow::Text1)},
                                    {"Status", KeyArg(0)},
                                    {"TxTp", KeyArg(1)}};
constexpr const char* kPreAuthUpdate[] = {"Amount", "Reason"};

const CopyPlan kPreAuth{
    .columns = STKDocPreAuthColumns,
    .keys = kPreAuthKeys,
    .mode = CopyMode::kUpsert,
    .read_error = "SQL ERROR - Reading STKDocPreAuth : {Account}\r\n{}",
    .not_found = "[{TxTp}] - Source Data not Found : {Account}",
    .nolock = false,
    .update = kPreAuthUpdate,
};

}  // namespace

bool ssra_Process(Context& ctx) {
  // Only a pending one is copied.
  const std::string pending[] = {"0", "STKSRA"};
  RowSet hq;
  if (!ReadCopy(ctx, kPreAuth, &hq, pending)) return false;
  hq.rows.resize(1);  // the first HQ row; later ones for the same key are not looked at
  // Cleared first so that only this copy's statements run in the batch below.
  sg_ClearBatch(ctx, Batch::kLocal);
  if (!AddCopyOf(ctx, kPreAuth, hq, pending)) return false;
  return sg_ExecSQL(ctx, Batch::kLocal);
}

void SysStkDocPreAuthCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"sys_stk_doc_pre_auth: kPreAuth", &kPreAuth}});
}

}  // namespace bs
