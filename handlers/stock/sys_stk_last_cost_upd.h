// SysStkLastCostUpd: an item's last cost ("STKLCU", slcu_Process) or average
// cost ("STKACU", sacu_Process) copied from HQ into the branch's item row,
// with an audit row, in one batch. Margins and kit costs are not
// recalculated here. An item the branch lacks, or one HQ lacks, fails the
// trigger without writing.
#pragma once

#include "db/context.h"

namespace bs {

bool slcu_Process(Context& ctx);
bool sacu_Process(Context& ctx);

}  // namespace bs
