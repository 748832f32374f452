// Kit costing: a kit item (StockType "K") is built from the component items
// listed in STKKitMaster. The costing sums the components' costs, adds the
// kit's own extra costs and waste, decides the kit's VAT code and custom VAT
// rate, writes them onto the kit's STKMaster row and, for a custom VAT rate,
// recalculates the kit's selling prices. It works on the branch database
// under ShareCO / SHSTK.
#pragma once

#include <string>

namespace bs {

struct Context;

// Costs the kit `kit_stock_code`. With write flag "Y" the results are written
// (kit row, audit row and, for VAT code "C", the kit's prices, in one
// transaction); with any other flag the costing only calculates. False when
// the kit cannot be costed or written: ctx.costing.KitErrorCode is then "1" and
// ctx.costing.KitErrorText holds the reason. A failed read stops the costing before
// anything is written.
bool skit_CalcKitCosts(Context& ctx, const std::string& kit_stock_code, const std::string& write_flag);

}  // namespace bs
