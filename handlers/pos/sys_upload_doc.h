// SysUploadDoc and SysPOSCSH: a document that charges or pays a customer
// account, copied from HQ into the branch (sud_UploadDoc), and a POS account
// document posted to the customer ledger there (poscsh_Process).
//
// The copy reads the document (header, lines, tenders) and the account's
// balance row of the current period at HQ first; then, in one transaction,
// the branch's earlier copy goes and HQ's is written. The posting checks the
// account and the document's totals, writes the ledger rows (a sale or
// credit, and for POSCSH/POSCSR its settlement) and, for account sales and
// returns, recalculates the account's aged balances. A document already in
// the ledger is not posted again. Both set the trigger's status themselves:
// "9" posted (or posted before), "5" refused.
#pragma once

#include "db/context.h"
#include "db/rowset.h"

namespace bs {

// One document of the current trigger: its key and HQ's rows.
struct UploadDocWork {
  std::string co, branch, account, txtp, docno;
  RowSet header, lines, tenders, balance;
};

bool sud_UploadDoc(Context& ctx);
bool sud_ReadSourceDoc(Context& ctx, UploadDocWork& w);
// Whether the branch holds an earlier copy of the document (in *found).
bool sud_Validation(Context& ctx, UploadDocWork& w, bool* found);
bool sud_WriteDoc(Context& ctx, UploadDocWork& w, bool replace);

bool poscsh_Process(Context& ctx);

}  // namespace bs
