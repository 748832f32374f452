// Every copy plan the handlers declare, by module, for the checks that hold
// for each of them (HQ's spelling of a key, a plan that says what it means).
// Each module lists its own plans beside their declarations.
#pragma once

#include <vector>

#include "handlers/common/copy_plan.h"

namespace bs {

struct NamedPlan {
  const char* name;  // "<module>: <constant>"
  const CopyPlan* plan;
};

std::vector<NamedPlan> AllCopyPlans();

void CrdReferenceTablesCopyPlans(std::vector<NamedPlan>* out);  // handlers/creditors/crd_reference_tables.cpp
void PurchasingCopyPlans(std::vector<NamedPlan>* out);  // handlers/creditors/purchasing.cpp
void DebtorReferenceTablesCopyPlans(std::vector<NamedPlan>* out);  // handlers/debtors/debtor_reference_tables.cpp
void SysDebMasterCopyPlans(std::vector<NamedPlan>* out);  // handlers/debtors/sys_deb_master.cpp
void SysCrdMasterCopyPlans(std::vector<NamedPlan>* out);  // handlers/creditors/sys_crd_master.cpp
void SysDebPostingsCopyPlans(std::vector<NamedPlan>* out);  // handlers/debtors/sys_deb_postings.cpp
void SysBrDispatchCopyPlans(std::vector<NamedPlan>* out);  // handlers/pos/sys_br_dispatch.cpp
void VouchersChequesCopyPlans(std::vector<NamedPlan>* out);  // handlers/pos/vouchers_cheques.cpp
void StockReferenceTablesCopyPlans(std::vector<NamedPlan>* out);  // handlers/stock/stock_reference_tables.cpp
void SysStkDocPreAuthCopyPlans(std::vector<NamedPlan>* out);  // handlers/stock/sys_stk_doc_pre_auth.cpp
void SysStkMasterCopyPlans(std::vector<NamedPlan>* out);  // handlers/stock/sys_stk_master.cpp
void SysStkOnlineDataCopyPlans(std::vector<NamedPlan>* out);  // handlers/stock/sys_stk_online_data.cpp
void SysStkPriceCopyPlans(std::vector<NamedPlan>* out);  // handlers/stock/sys_stk_price.cpp
void InterBranchTransfersCopyPlans(std::vector<NamedPlan>* out);  // handlers/stockdocs/inter_branch_transfers.cpp
void PromotionsCopyPlans(std::vector<NamedPlan>* out);  // handlers/stockdocs/promotions.cpp
void SysStkPriceChangesCopyPlans(std::vector<NamedPlan>* out);  // handlers/stockdocs/sys_stk_price_changes.cpp
void SystemTablesCopyPlans(std::vector<NamedPlan>* out);  // handlers/system/system_tables.cpp

}  // namespace bs
