// SysDebMaster: one customer account of the served company and shared debtor
// branch kept equal to HQ's ("DEBMS" family). A new account is inserted
// whole; an existing one is rewritten (except the columns only an insert
// sets), with audit rows for the fields that matter; its contacts and
// addresses are upserted. Everything of one trigger runs in one
// transaction. "DEBMSD" deletes the account, or archives it ('X') when it
// has ledger rows.
//
// The dispatcher runs the contacts refresh (debcontacts_Process) after every
// trigger of the family.
#pragma once

#include "db/context.h"
#include "db/rowset.h"

namespace bs {

// Working state of one trigger; made afresh by debms_Process.
struct DebmsWork {
  bool found = false;   // the branch has the account
  int64_t rec_id = 0;   // its RecID
  RowSet branch;        // the branch row as it was
  RowSet account, contacts, addresses, balance;  // HQ's rows
};

bool debms_Process(Context& ctx);

bool debms_GetSourceData(Context& ctx, DebmsWork& w);
bool debms_FindTargetData(Context& ctx, DebmsWork& w);
bool debms_InsertAccount(Context& ctx, DebmsWork& w);
bool debms_UpdateAccount(Context& ctx, DebmsWork& w);
bool debms_AuditChanges(Context& ctx, DebmsWork& w);
bool debms_UpsertContacts(Context& ctx, DebmsWork& w);
bool debms_UpsertAddresses(Context& ctx, DebmsWork& w);
bool debms_DeleteAccount(Context& ctx);

// The contacts refresh (DEBACT): the account's contacts replaced by HQ's,
// with HQ's stamps. HQ without contacts fails with "Source Data NOT FOUND"
// and leaves the branch's.
bool debcontacts_Process(Context& ctx);

}  // namespace bs
