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

// The outcome of one kit costing: error code "0" and no text, or "1" and
// the reason.
struct KitCosting {
  std::string ErrorCode = "0";
  std::string ErrorText;
  bool ok() const { return ErrorCode == "0"; }
};

// Costs the kit `kit_stock_code`. With write flag "Y" the results are written
// (kit row, audit row and, for VAT code "C", the kit's prices, in one
// transaction); with any other flag the costing only calculates. A kit that
// cannot be costed or written gives code "1" with the reason; a failed read
// stops the costing before anything is written.
KitCosting skit_CalcKitCosts(Context& ctx, const std::string& kit_stock_code, const std::string& write_flag);

}  // namespace bs
