#include "handlers/stock/sys_stk_calc_kit_costs.h"

#include "db/context.h"

namespace bs {

bool skit_CalcKitCosts(Context& ctx, const std::string& kit_stock_code, const std::string& write_flag) {
  (void)kit_stock_code;
  (void)write_flag;
  ctx.costing.KitErrorCode = "1";
  ctx.costing.KitErrorText = "Kit costing not available";
  return false;
}

}  // namespace bs
