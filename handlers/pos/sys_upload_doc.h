// SysUploadDoc and SysPOSCSH: a document that charges or pays a customer
// account, copied from HQ into the branch (sud_UploadDoc), and a POS account
// document copied the same way and posted to the customer ledger there
// (poscsh_Process).
//
// The copy reads the document (header, lines, tenders) and the account's
// balance row of the current period at HQ first; then, in one transaction,
// the branch's earlier copy goes and HQ's is written. The posting checks the
// account and the document's totals, writes the ledger rows (a sale or
// credit, and for POSCSH/POSCSR its settlement) and, for account sales and
// returns, recalculates the account's aged balances. It takes the document
// as the copy wrote it, without reading it back, wherever that is exactly
// what the branch then holds (see poscsh_Process). A document already in
// the ledger is not posted again. Both set the trigger's status themselves:
// "9" posted (or posted before), "5" refused.
#pragma once

#include "db/context.h"
#include "db/rowset.h"

namespace bs {

// One document of the current trigger: its key and HQ's rows, and what
// sud_WriteDoc wrote of them: the header and the lines with each value as a
// read of the branch gives it back (AppendWrittenRow), and whether the write
// replaced an earlier copy (every row of the document the branch held
// before went in the same transaction).
struct UploadDocWork {
  std::string co, branch, account, txtp, docno;
  RowSet header, lines, tenders, balance;
  RowSet written_header, written_lines;
  bool replaced = false;
};

bool sud_UploadDoc(Context& ctx);
bool sud_ReadSourceDoc(Context& ctx, UploadDocWork& w);
// Whether the branch holds an earlier copy of the document (in *found).
bool sud_Validation(Context& ctx, UploadDocWork& w, bool* found);
bool sud_WriteDoc(Context& ctx, UploadDocWork& w, bool replace);

// The copy (sud_UploadDoc's steps), then the posting. The posting takes the
// header and lines as the copy wrote them and reads the branch's copy back
// only where that could differ from them: the lines when the copy replaced
// no earlier copy (the branch may hold lines of the document without its
// header, which the copy leaves and the totals check counts), or when two
// of them share a line number (the order the branch gives them in is its
// own); the header or the lines when one of their amounts has more decimals
// than every engine reads back exactly (NumberAsWritten). The tenders are
// never read: the posting does not use them.
bool poscsh_Process(Context& ctx);

}  // namespace bs
