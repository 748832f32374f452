/*
 * Collects every module's named copy plans into one list. Each registration function appends to
 * the same vector, so the list follows the call order below.
 */
#include "handlers/plan_catalogue.h"

namespace bs {

// Built afresh on each call.
std::vector<NamedPlan> AllCopyPlans() {
  std::vector<NamedPlan> plans;
  CrdReferenceTablesCopyPlans(&plans);
  PurchasingCopyPlans(&plans);
  DebtorReferenceTablesCopyPlans(&plans);
  SysDebMasterCopyPlans(&plans);
  SysCrdMasterCopyPlans(&plans);
  SysDebPostingsCopyPlans(&plans);
  SysBrDispatchCopyPlans(&plans);
  VouchersChequesCopyPlans(&plans);
  StockReferenceTablesCopyPlans(&plans);
  SysStkDocPreAuthCopyPlans(&plans);
  SysStkMasterCopyPlans(&plans);
  SysStkOnlineDataCopyPlans(&plans);
  SysStkPriceCopyPlans(&plans);
  InterBranchTransfersCopyPlans(&plans);
  PromotionsCopyPlans(&plans);
  SysStkPriceChangesCopyPlans(&plans);
  SystemTablesCopyPlans(&plans);
  return plans;
}

}  // namespace bs
