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

// The outcome of one combo calculation. The text holds the reason of a
// failure, or, after a success, the text of an item of a variant that was
// passed over for want of a price.
struct ComboCosting {
  bool ok = false;
  std::string ErrorText;
};

// Recalculates combo `combo_no`. It stops at the first failing step, with
// the reason in the outcome and the activity log; the lines' update is
// committed before the spreading step runs.
ComboCosting scmb_CalcComboPerc(Context& ctx, int64_t combo_no);

}  // namespace bs
