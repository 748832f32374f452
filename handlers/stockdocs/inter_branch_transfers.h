// Inter-branch transfers: the branch's copies of HQ's transfer documents and
// requests, and the stock effects that belong to the branch.
//
//   STKIBI  SysStkIBI  an incoming transfer copied (header "8", lines,
//                      sizes, serial numbers, bins); then the serial
//                      master, then the virtual-card PINs from HQ's PIN
//                      database. Text1 "REBATEFIX": only the lines' rebates.
//   STKIBC  SysStkIBC  a transfer copied with header and lines at "2"
//   STKIBB  SysStkIBB  the branch's STKIBC document set to "9"
//   STKIBA  SysStkIBA  the in-transit quantity of an STKIBO document taken
//                      off the source warehouse's balances
//   STKIRI  SysStkIRI  a transfer request copied
//
// A copy reads every HQ table first, then replaces the branch's copy in one
// transaction: a failed read or write leaves the branch as it was.
#pragma once

#include "db/context.h"

namespace bs {

bool stkibi_Process(Context& ctx);
bool stkibc_Process(Context& ctx);
bool stkibb_Process(Context& ctx);
bool stkiba_Process(Context& ctx);
bool stkiri_Process(Context& ctx);

}  // namespace bs
