// vcWriteGRV: a goods received voucher (STKGRV or STKRTD trigger) copied
// whole from HQ into the branch: its thirteen tables, from the header and
// lines to the voucher's log. Every table is read at HQ first; then, in one
// transaction on the branch connection, the branch's copy of the voucher
// (if any) is removed and HQ's rows are inserted, each value as HQ holds it.
// A voucher without its header or lines at HQ, a failed read or a failed
// write leaves the branch as it was.
#pragma once

#include <memory>
#include <string>

#include "db/context.h"

namespace bs {

class TWriteGRV {
 public:
  // Keeps the voucher's key and the branch connection (used, never owned);
  // opens nothing.
  TWriteGRV(Context& ctx, std::string co, std::string branch, std::string txtp, std::string docno,
            std::unique_ptr<Connection>* myDB);

  // Copies the voucher; true on success. The GRV message (ctx.GRVMessage)
  // is set either way: "Create GRV Record", "No Records Found to Process",
  // "Error reading REMOTE <TABLE> Table<message>", or the reason a write
  // failed.
  bool CreateNow();

 private:
  Context& ctx_;
  std::string grv_co, grv_branch, grv_txtp, grv_docno;
  std::unique_ptr<Connection>* grv_db;
};

// The dispatcher's entry: TWriteGRV for the trigger's voucher.
bool grv_CopyVoucher(Context& ctx, const std::string& co, const std::string& branch, const std::string& txtp,
                     const std::string& docno);

}  // namespace bs
