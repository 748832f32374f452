#include "handlers/stock/sys_stk_calc_combo_perc.h"

#include "db/context.h"

namespace bs {

bool scmb_CalcComboPerc(Context& ctx, int64_t combo_no) {
  (void)combo_no;
  ctx.costing.ComboErrorText = "Combo calculation not available";
  return false;
}

}  // namespace bs
