// Customer ledger postings (DEBTxan) with their balances (DEBBalance):
//
//   DEBJ...          SysDebJournals       debj_Process    HQ's journal rows copied
//   DEBR...          SysDebRefund         debr_Process    HQ's refund rows copied
//   DEBMIN           SysDEBManualInvoice  debmin_Process  HQ's document replaces the branch's
//   DEBMCR           SysDEBManualCrNote   debmcr_Process  likewise
//   DEBPMT, DEBPMX   SysPayments          spm_Process     a payment from the branch copy of its document
//   DEBPMR, DEBPXR   SysPayments          spr_Process     a payment reversal, likewise
//
// Journals and refunds add each row's amount to the balance bucket of its
// age; the other postings recalculate the account's aged balances from the
// document's period. Every row of a document is written, in one transaction
// with its balance change; a document already in the ledger is not posted
// again (manual documents are overwritten). A read or lookup that fails
// fails the trigger with its reason: nothing is posted on a guess.
#pragma once

#include "db/context.h"

namespace bs {

bool debj_Process(Context& ctx);
bool debr_Process(Context& ctx);
bool debmin_Process(Context& ctx);
bool debmcr_Process(Context& ctx);
bool spm_Process(Context& ctx);
bool spr_Process(Context& ctx);

}  // namespace bs
