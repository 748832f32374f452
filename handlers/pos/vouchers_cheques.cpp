/*
 * Copies a till voucher, or the cheques of one amount and date, from HQ into the branch. Each
 * handler reads HQ's rows through its CopyPlan with ReadCopy and refuses the document when none
 * come back. Otherwise it passes the same rows to RunCopyOf and, only if that succeeds, marks the
 * trigger done through Copied. The cheque handler first turns Text1 into a number and hands the
 * formatted value, as key argument 0, to both the read and the copy. VouchersChequesCopyPlans
 * exposes both plans by name.
 */
#include "handlers/pos/vouchers_cheques.h"

#include <string>

#include "db/rowset.h"
#include "db/sysgen.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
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
// Pins the column count at 53, so adding or dropping a name above fails to compile until this
// number changes with it.
static_assert(std::size(kVoucherUpdate) == 53);
const CopyPlan kVoucher{.columns = POSVouchersColumns, .keys = kVoucherKey, .mode = CopyMode::kUpsert,
                        .read_error = "[SysUpPosVoucher - sud_ReadSourceRec] Error Reading POSVouchers\r{}",
                        .nolock = false, .update = kVoucherUpdate};

// The cheques of one amount (the handler's value 0, the number in Text1)
// and date: the branch's are replaced by every HQ cheque of the key in one
// transaction, so the branch mirrors HQ for the key. Two cheques of one
// amount and day stay two, and a number HQ corrected replaces the old one.
constexpr CopyKey kChequeKey[] = {{"CO", KeyTrigger(&TriggerRow::CO)},
                                  {"Branch", KeyTrigger(&TriggerRow::Branch)},
                                  {"Amount", KeyArg(0)},
                                  {"TranDate", KeyTrigger(&TriggerRow::CreateDate)}};
const CopyPlan kCheque{.columns = POSCheqMstColumns, .keys = kChequeKey,
                       .read_error = "[SysUpPosCheque - sud_ReadSourceRec] Error Reading POSCheqMst\r{}",
                       .nolock = false};

// Always returns true so it can close a && chain; it is reached only after the copy succeeded.
bool Copied(Context& ctx) {
  ctx.trig.Status = "9";
  sg_SetLastError(ctx, "Transaction Successfull");
  return true;
}

}  // namespace

bool posvc_Process(Context& ctx) {
  // Clears the last error so text left by an earlier trigger is not reported for this one.
  sg_SetLastError(ctx, "");
  RowSet hq;
  if (!ReadCopy(ctx, kVoucher, &hq)) return false;
  if (hq.empty()) return RefuseDocument(ctx, "NO POSVouchers Record Found");
  // Only the first HQ row is copied; any further rows HQ returns for the key are dropped.
  hq.rows.resize(1);
  return RunCopyOf(ctx, {{&kVoucher, &hq}}) && Copied(ctx);
}

bool poscq_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const std::optional<double> amount = FieldNumber(ctx.trig.Text1);
  if (!amount) return RefuseTrigger(ctx, "The cheque amount (Text1) is not a number : \"" + ctx.trig.Text1 + "\"");
  // The read and the copy get the same text, so the branch rows replaced are those of the amount
  // HQ was read with.
  const std::string key[] = {FormatDouble(*amount)};
  RowSet hq;
  if (!ReadCopy(ctx, kCheque, &hq, key)) return false;
  if (hq.empty()) return RefuseDocument(ctx, "NO PosCheque Record Found");
  return RunCopyOf(ctx, {{&kCheque, &hq}}, key) && Copied(ctx);
}

void VouchersChequesCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"vouchers_cheques: kVoucher", &kVoucher},
                            {"vouchers_cheques: kCheque", &kCheque}});
}

}  // namespace bs
