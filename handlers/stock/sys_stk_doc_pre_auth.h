// SysSTKDocPreAuth: a pending account-returns pre-authorisation
// (STKDocPreAuth, status '0', type 'STKSRA') copied from HQ for the
// trigger's account and transaction date (Text1): the branch row's amount
// and reason are replaced, or the row is inserted with all its columns.
#pragma once

#include "db/context.h"

namespace bs {

bool ssra_Process(Context& ctx);

}  // namespace bs
