// Vouchers and cheques taken at the tills, copied from HQ as HQ holds them
// (every type of each family alike; nothing is deleted):
//
//   POSVC  posvc_Process  POSVouchers: the voucher of the trigger's company,
//                         branch and number (DocNo)
//   POSCQ  poscq_Process  POSCheqMst: the cheques of the trigger's company and
//                         branch for the amount in Text1 on the date in
//                         CreateDate, each matched at the branch by its number
//
// A row HQ lacks gives status "5"; an amount that is no number refuses the
// trigger with "2" before anything is read. Success sets status "9" and
// "Transaction Successfull".
#pragma once

#include "db/context.h"

namespace bs {

bool posvc_Process(Context& ctx);
bool poscq_Process(Context& ctx);

}  // namespace bs
