// Combo percentages: a combo (STKComboHdr with its STKComboDet lines) is sold
// at one price. The calculation prices and costs every line from the items'
// average costs and current selling prices, then spreads the combo's price
// over the lines in proportion to each line's value. It works on the branch
// database under DefCO / DefBranch.
#pragma once

#include <cstdint>
#include <string>

namespace bs {

struct Context;

// Recalculates combo `combo_no`. False at the first failing step, with the
// reason in ctx.costing.ComboErrorText and the activity log; the lines' update
// is committed before the spreading step runs.
bool scmb_CalcComboPerc(Context& ctx, int64_t combo_no);

}  // namespace bs
