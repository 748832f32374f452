// The stock master record (table STKMaster): one stock item of one company
// and branch, keyed by CO, Branch, StockCode and LinkCode. The stock master
// sync uses it to add a new item at the branch; changes to an existing item
// are written by the sync as an UPDATE.
#pragma once

#include <string>

#include "records/record_builder.h"

namespace bs {

struct Context;

// 217 fields, one per column, with a property of the column's name (except
// GRVBinlocation for GRVBinLocation and BinlocMax for BinLocMax). Prepare
// sets the flags SerialTrack, LinkedSerial, PrintLabel, KVI, DCItem, TDSS,
// Express, ExpressItem, ScaleItem, OnlineRange, FabricItem, TileItem,
// WeightedItem, PalletItem, DispatchItem, TileBatchTrack, BOMItem,
// MiscBuyoutItem, MiscReserved, MiscCostInput, DeliveryItem, BalerItem and
// ScaleVerify to "N"; PurchaseItem, SaleItem, InventoryItem, ChangeSelling,
// SellBelowCost, AllowReturns and ReportingItem to "Y"; Status to "A";
// IntegrationFlags to fifteen "N"; CostDecimal to 3 and SellDecimal to 2;
// every other text empty and every other number 0.
class TSTKMaster : public RecordBuilder {
 public:
  TSTKMaster();

  // "0" with the INSERT in ReturnSQL(), or code + " - " + message, the first
  // failing test winning: 1 Stock Code is Blank, 2 Description is Blank,
  // 5 Units/Pack is Blank (only Units 0 fails). On success a blank DTODate /
  // DTOTime becomes the local date / time. On failure ReturnSQL() keeps the
  // statement of the last successful call. Every value is a quoted literal;
  // texts are written whole (an over-long value fails when the batch runs).
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();
};

}  // namespace bs
