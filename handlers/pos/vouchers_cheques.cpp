#include "handlers/pos/vouchers_cheques.h"

#include <string>

#include "db/rowset.h"
#include "db/sysgen.h"
#include "handlers/common/copy_plan.h"
#include "handlers/common/handler_steps.h"
#include "records/pos_columns.h"

namespace bs {
namespace {

constexpr CopyKey kVoucherKey[] = {{"CO", KeyTrigger(&TriggerRow::CO)},
                                   {"VoucherBranch", KeyTrigger(&TriggerRow::Branch)},
                                   {"VoucherNo", KeyTrigger(&TriggerRow::DocNo)}};
constexpr const char* kVoucherUpdate[] = {
    "VoucherType", "DateCreated", "VoucherExpDate", "Amount", "Vat", "VoucherTxTp", "Status", "DocTxTp", "DocNo",
    "TillNo", "Account", "Name", "Address1", "Address2", "Address3", "Address4", "Phone", "IDNo", "Description",
    "PaidDate", "PaidTillNo", "PaidTxTp", "PaidDocNo", "Cashed", "BaseBranch", "BaseVoucherNo", "BaseVoucherAmnt",
    "TargetBranch", "TargetVoucherNo", "TargetVoucherAmnt", "DTODate", "DTOTime", "DTOUser", "DTOMacID",
    "VoucherKey", "PensionNo", "ExternalNo", "HandlingFee", "RetnCounterNo", "OrigInvoiceNo", "PickupDate",
    "PickupTime", "CashUpNo", "PickupTill", "EmptiesVerified", "ReferenceNo", "EMail", "OrderNo", "BufferPeriod",
    "CCYCode", "CCYRateDate", "CCYRate", "CCYAmount"};
static_assert(std::size(kVoucherUpdate) == 53);
const CopyPlan kVoucher{.columns = POSVouchersColumns, .keys = kVoucherKey, .mode = CopyMode::kUpsert,
                        .read_error = "[SysUpPosVoucher - sud_ReadSourceRec] Error Reading POSVouchers\r{}",
                        .nolock = false, .update = kVoucherUpdate, .key_columns = KeyColumns::kAsRead};

// The cheques of one amount (the handler's value 0, the number in Text1)
// and date; each is matched at the branch by its number too, so two cheques
// of one amount and day stay two.
constexpr CopyKey kChequeKey[] = {{"CO", KeyTrigger(&TriggerRow::CO)},
                                  {"Branch", KeyTrigger(&TriggerRow::Branch)},
                                  {"Amount", KeyArg(0)},
                                  {"TranDate", KeyTrigger(&TriggerRow::CreateDate)}};
constexpr const char* kChequeMatch[] = {"CO", "Branch", "Amount", "TranDate", "CheqNo"};
constexpr const char* kChequeUpdate[] = {
    "Account", "Name",   "CheqDate",    "CheqNo",   "CheqAccNo", "CheqName",      "CheqBank", "Phone",
    "IDNo",    "Supervisor", "DocTxTp", "DocNo",    "TillNo",    "DepositDate",   "Status",   "ReScheduleDate",
    "DTODate", "DTOTime", "DTOUser",    "DTOMacID", "Comment",   "PDCIndicator",  "DepositSlipNo"};
static_assert(std::size(kChequeUpdate) == 23);
const CopyPlan kCheque{.columns = POSCheqMstColumns, .keys = kChequeKey, .mode = CopyMode::kUpsert,
                       .read_error = "[SysUpPosCheque - sud_ReadSourceRec] Error Reading POSCheqMst\r{}",
                       .nolock = false, .match = kChequeMatch, .update = kChequeUpdate,
                       .key_columns = KeyColumns::kAsRead};

bool Copied(Context& ctx) {
  ctx.trig.Status = "9";
  sg_SetLastError(ctx, "Transaction Successfull");
  return true;
}

}  // namespace

bool posvc_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  RowSet hq;
  if (!ReadCopy(ctx, kVoucher, &hq)) return false;
  if (hq.empty()) return RefuseDocument(ctx, "NO POSVouchers Record Found");
  hq.rows.resize(1);
  return RunCopyOf(ctx, {{&kVoucher, &hq}}) && Copied(ctx);
}

bool poscq_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::optional<double> amount = FieldNumber(ctx.trig.Text1);
  if (!amount) return RefuseTrigger(ctx, "The cheque amount (Text1) is not a number : \"" + ctx.trig.Text1 + "\"");
  const std::string key[] = {FormatDouble(*amount)};
  RowSet hq;
  if (!ReadCopy(ctx, kCheque, &hq, key)) return false;
  if (hq.empty()) return RefuseDocument(ctx, "NO PosCheque Record Found");
  return RunCopyOf(ctx, {{&kCheque, &hq}}, key) && Copied(ctx);
}

}  // namespace bs
