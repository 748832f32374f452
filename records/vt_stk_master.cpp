/*
 * Builds the INSERT that adds one stock item to STKMaster. kColumns lists all 217 columns in
 * statement order with their defaults. Two of them are exposed under property names that differ
 * only in letter case. GenerateSQL runs the three checks of kTests, stopping at the first failure.
 * It then fills a blank DTODate and DTOTime from one reading of the context clock. InsertSQL
 * writes every column into a local string, which replaces zReturnSQL only when it succeeds.
 * ZeroInt is the integer check used for Units, and Table() builds the shared ColumnTable once.
 */
#include "records/vt_stk_master.h"

#include "db/context.h"
#include "db/text.h"

namespace bs {
namespace {

// The columns in the order the statement names them, with Prepare's
// defaults. Two properties differ from their columns in letter case:
// GRVBinlocation and BinlocMax.
constexpr ColumnDef kColumns[] = {
    {"CO", ColKind::kText},  // 1
    {"Branch", ColKind::kText},  // 2
    {"StockType", ColKind::kText},  // 3
    {"StockCode", ColKind::kText},  // 4
    {"LinkCode", ColKind::kText},  // 5
    {"Description1", ColKind::kText},  // 6
    {"Description2", ColKind::kText},  // 7
    {"VATCode", ColKind::kText},  // 8
    {"DeptCode", ColKind::kText},  // 9
    {"SubDept", ColKind::kText},  // 10
    {"Category1", ColKind::kText},  // 11
    {"Category2", ColKind::kText},  // 12
    {"Category3", ColKind::kText},  // 13
    {"Category4", ColKind::kText},  // 14
    {"Supplier", ColKind::kText},  // 15
    {"SuppCode", ColKind::kText},  // 16
    {"BarCode", ColKind::kText},  // 17
    {"Variant", ColKind::kText},  // 18
    {"Units", ColKind::kInt},  // 19
    {"Singles", ColKind::kInt},  // 20
    {"PackCase", ColKind::kInt},  // 21
    {"CasePall", ColKind::kInt},  // 22
    {"Weight", ColKind::kDouble},  // 23
    {"Binlocation", ColKind::kText},  // 24
    {"GRVBinLocation", ColKind::kText, nullptr, 0, "GRVBinlocation"},  // 25
    {"ItemLength", ColKind::kDouble},  // 26
    {"ItemBreadth", ColKind::kDouble},  // 27
    {"ItemHeight", ColKind::kDouble},  // 28
    {"SerialTrack", ColKind::kText, "N"},  // 29
    {"LinkedSerial", ColKind::kText, "N"},  // 30
    {"KitFunction", ColKind::kText},  // 31
    {"NegativeQty", ColKind::kText},  // 32
    {"PurchaseItem", ColKind::kText, "Y"},  // 33
    {"SaleItem", ColKind::kText, "Y"},  // 34
    {"InventoryItem", ColKind::kText, "Y"},  // 35
    {"PrintLabel", ColKind::kText, "N"},  // 36
    {"MiscGP", ColKind::kDouble},  // 37
    {"QtyDecimal", ColKind::kInt},  // 38
    {"CostDecimal", ColKind::kInt, "3"},  // 39
    {"SellDecimal", ColKind::kInt, "2"},  // 40
    {"SqmBox", ColKind::kDouble},  // 41
    {"TileSize", ColKind::kText},  // 42
    {"TileGrade", ColKind::kText},  // 43
    {"SCTemplate", ColKind::kText},  // 44
    {"LengthColor", ColKind::kInt},  // 45
    {"LengthSize", ColKind::kInt},  // 46
    {"Descriptions", ColKind::kText},  // 47
    {"Food", ColKind::kText},  // 48
    {"KVI", ColKind::kText, "N"},  // 49
    {"DivertCode", ColKind::kText},  // 50
    {"ScaleType", ColKind::kText},  // 51
    {"Status", ColKind::kText, "A"},  // 52
    {"WTCaseStart", ColKind::kInt},  // 53
    {"WTCaseLength", ColKind::kInt},  // 54
    {"WTCaseFactor", ColKind::kInt},  // 55
    {"LastCostExcl", ColKind::kDouble},  // 56
    {"LastCostIncl", ColKind::kDouble},  // 57
    {"AvgCostExcl", ColKind::kDouble},  // 58
    {"AvgCostIncl", ColKind::kDouble},  // 59
    {"BuyCostExcl", ColKind::kDouble},  // 60
    {"BuyCostIncl", ColKind::kDouble},  // 61
    {"RebateAvgExcl", ColKind::kDouble},  // 62
    {"RebateLastExcl", ColKind::kDouble},  // 63
    {"CostCode", ColKind::kText},  // 64
    {"Property01", ColKind::kText},  // 65
    {"Property02", ColKind::kText},  // 66
    {"Property03", ColKind::kText},  // 67
    {"Property04", ColKind::kText},  // 68
    {"Property05", ColKind::kText},  // 69
    {"Property06", ColKind::kText},  // 70
    {"Property07", ColKind::kText},  // 71
    {"Property08", ColKind::kText},  // 72
    {"Property09", ColKind::kText},  // 73
    {"Property10", ColKind::kText},  // 74
    {"PromFDate", ColKind::kText},  // 75
    {"PromTDate", ColKind::kText},  // 76
    {"PromFTime", ColKind::kText},  // 77
    {"PromTTime", ColKind::kText},  // 78
    {"PromMaxQty", ColKind::kDouble},  // 79
    {"PromQtySold", ColKind::kDouble},  // 80
    {"PromMCust", ColKind::kDouble},  // 81
    {"PromPerm", ColKind::kText},  // 82
    {"SugSell", ColKind::kDouble},  // 83
    {"MinQty", ColKind::kDouble},  // 84
    {"MaxQty", ColKind::kDouble},  // 85
    {"ReOrderType", ColKind::kText},  // 86
    {"DTODate", ColKind::kText},  // 87
    {"DTOTime", ColKind::kText},  // 88
    {"DTOUser", ColKind::kText},  // 89
    {"DTOMacID", ColKind::kText},  // 90
    {"CreateDate", ColKind::kText},  // 91
    {"CreateTime", ColKind::kText},  // 92
    {"CreateUser", ColKind::kText},  // 93
    {"CreateMacID", ColKind::kText},  // 94
    {"CustomsGroup", ColKind::kText},  // 95
    {"CustomsRate", ColKind::kDouble},  // 96
    {"DefaultWH", ColKind::kText},  // 97
    {"ForeignBuyCost", ColKind::kDouble},  // 98
    {"ForeignCCY", ColKind::kText},  // 99
    {"Manufacturer", ColKind::kText},  // 100
    {"LastCountedDate", ColKind::kText},  // 101
    {"LastSaleDate", ColKind::kText},  // 102
    {"LeadTimeDays", ColKind::kInt},  // 103
    {"GLSalesAcc", ColKind::kText},  // 104
    {"GLExpenseAcc", ColKind::kText},  // 105
    {"PackSize", ColKind::kText},  // 106
    {"PurCardPrty", ColKind::kInt},  // 107
    {"AverageSTK", ColKind::kInt},  // 108
    {"CostPlusExcl", ColKind::kDouble},  // 109
    {"CostPlusIncl", ColKind::kDouble},  // 110
    {"DCItem", ColKind::kText, "N"},  // 111
    {"TDSS", ColKind::kText, "N"},  // 112
    {"SeasonCode", ColKind::kText},  // 113
    {"ChangeSelling", ColKind::kText, "Y"},  // 114
    {"PurCardRule", ColKind::kText},  // 115
    {"KitPrint", ColKind::kText},  // 116
    {"KitBuildPer", ColKind::kInt},  // 117
    {"ItemID", ColKind::kInt},  // 118
    {"Frequency", ColKind::kText},  // 119
    {"StockTakeDate", ColKind::kText},  // 120
    {"OrdCase", ColKind::kText},  // 121
    {"Express", ColKind::kText, "N"},  // 122
    {"IgnorePallet", ColKind::kText},  // 123
    {"Template", ColKind::kText},  // 124
    {"SellBelowCost", ColKind::kText, "Y"},  // 125
    {"ExclGRVDisc", ColKind::kText},  // 126
    {"Version", ColKind::kText},  // 127
    {"ExpressItem", ColKind::kText, "N"},  // 128
    {"ScaleItem", ColKind::kText, "N"},  // 129
    {"BCAdjFactor", ColKind::kDouble},  // 130
    {"BCAdjFrom", ColKind::kText},  // 131
    {"BCAdjTo", ColKind::kText},  // 132
    {"BCPriceIncr", ColKind::kText},  // 133
    {"BaseCostExcl", ColKind::kDouble},  // 134
    {"BaseCostIncl", ColKind::kDouble},  // 135
    {"BCAdjFactorPerc", ColKind::kDouble},  // 136
    {"BCAdjFactorVal", ColKind::kDouble},  // 137
    {"Description3", ColKind::kText},  // 138
    {"OutSesnOrd", ColKind::kText},  // 139
    {"DefaultGP", ColKind::kDouble},  // 140
    {"AllowReturns", ColKind::kText, "Y"},  // 141
    {"VirtualCard", ColKind::kText},  // 142
    {"KitCostDesc1", ColKind::kText},  // 143
    {"KitCostDesc2", ColKind::kText},  // 144
    {"KitCostDesc3", ColKind::kText},  // 145
    {"KitCost1", ColKind::kDouble},  // 146
    {"KitCost2", ColKind::kDouble},  // 147
    {"KitCost3", ColKind::kDouble},  // 148
    {"KitWastePerc", ColKind::kDouble},  // 149
    {"BinlocMin", ColKind::kDouble},  // 150
    {"BinLocMax", ColKind::kDouble, nullptr, 0, "BinlocMax"},  // 151
    {"BinlocRate", ColKind::kDouble},  // 152
    {"ReportingItem", ColKind::kText, "Y"},  // 153
    {"SaleGroup", ColKind::kText},  // 154
    {"LastRecvSupp", ColKind::kText},  // 155
    {"AvgSalesQty", ColKind::kDouble},  // 156
    {"ScalePrice", ColKind::kText},  // 157
    {"KitWeightTol", ColKind::kDouble},  // 158
    {"GLPostGroup", ColKind::kText},  // 159
    {"OnlineRange", ColKind::kText, "N"},  // 160
    {"FabricItem", ColKind::kText, "N"},  // 161
    {"TileItem", ColKind::kText, "N"},  // 162
    {"WeightedItem", ColKind::kText, "N"},  // 163
    {"BestBeforeCode", ColKind::kText},  // 164
    {"PalletItem", ColKind::kText, "N"},  // 165
    {"SplitCodeItem", ColKind::kText},  // 166
    {"TareWeight", ColKind::kDouble},  // 167
    {"LoyaltyPnts", ColKind::kInt},  // 168
    {"KitCostFactor", ColKind::kDouble},  // 169
    {"SellByDays", ColKind::kInt},  // 170
    {"UNIPin", ColKind::kText},  // 171
    {"DispatchItem", ColKind::kText, "N"},  // 172
    {"DispatchWH", ColKind::kText},  // 173
    {"ShelfLifeDays", ColKind::kInt},  // 174
    {"ListCostExcl", ColKind::kDouble},  // 175
    {"ListCostIncl", ColKind::kDouble},  // 176
    {"CustomVATRate", ColKind::kDouble},  // 177
    {"Notes", ColKind::kText},  // 178
    {"TileBatchTrack", ColKind::kText, "N"},  // 179
    {"SizeItem", ColKind::kText},  // 180
    {"BOMItem", ColKind::kText, "N"},  // 181
    {"OEMNumber", ColKind::kText},  // 182
    {"WooID", ColKind::kInt},  // 183
    {"OnlineURL", ColKind::kText},  // 184
    {"AutoPurOrder", ColKind::kText},  // 185
    {"BeverageItem", ColKind::kText},  // 186
    {"AlcoholVolume", ColKind::kDouble},  // 187
    {"BrandID", ColKind::kText},  // 188
    {"CasingTemplate", ColKind::kText},  // 189
    {"ContainerID", ColKind::kText},  // 190
    {"CountryOfOrigin", ColKind::kText},  // 191
    {"DefaultLanguage", ColKind::kText},  // 192
    {"BriefDescription", ColKind::kText},  // 193
    {"IsEnabled", ColKind::kText},  // 194
    {"IsHidden", ColKind::kText},  // 195
    {"IsAlcoholic", ColKind::kText},  // 196
    {"IsNarcotic", ColKind::kText},  // 197
    {"FriendlyName", ColKind::kText},  // 198
    {"PackageID", ColKind::kText},  // 199
    {"PalletQuantity", ColKind::kInt},  // 200
    {"SubBrandID", ColKind::kText},  // 201
    {"VariableWeight", ColKind::kText},  // 202
    {"IsVariant", ColKind::kText},  // 203
    {"IntegrationFlags", ColKind::kText, "NNNNNNNNNNNNNNN"},  // 204
    {"MiscBuyoutItem", ColKind::kText, "N"},  // 205
    {"MiscReserved", ColKind::kText, "N"},  // 206
    {"MiscCostInput", ColKind::kText, "N"},  // 207
    {"DeliveryItem", ColKind::kText, "N"},  // 208
    {"FabricGramsSQM", ColKind::kDouble},  // 209
    {"FabricWidth", ColKind::kDouble},  // 210
    {"FabricGramsMeter", ColKind::kDouble},  // 211
    {"FabricCoreWeight", ColKind::kDouble},  // 212
    {"BalerItem", ColKind::kText, "N"},  // 213
    {"PackBale", ColKind::kInt},  // 214
    {"TilePieces", ColKind::kInt},  // 215
    {"ScaleVerify", ColKind::kText, "N"},  // 216
    {"ScaleTolerance", ColKind::kDouble},  // 217
};

// This has the RecordTest check form, taking the builder and a property name. It is true only when
// GetInt returns exactly 0. So Units -1 passes, and only 0 triggers code 5, even though its
// message says Blank. It tests the integer value, where the text columns use BlankText.
bool ZeroInt(const RecordBuilder& r, const char* property) { return r.GetInt(property) == 0; }

// Checked in this order; the first failure is reported. Codes 3 and 4 are
// not used.
constexpr RecordTest kTests[] = {
    {"1", "Stock Code is Blank", BlankText, "StockCode"},
    {"2", "Description is Blank", BlankText, "Description1"},
    {"5", "Units/Pack is Blank", ZeroInt, "Units"},
};

}  // namespace

// This is built on first call as a function-local static, initialised once even across threads.
// Every TSTKMaster shares it; it names STKMaster and takes the column list above.
const ColumnTable& TSTKMaster::Table() {
  static const ColumnTable table("STKMaster", kColumns);
  return table;
}

// The constructor takes no connection, and GenerateSQL here opens no query. Unlike the trigger
// builders, it only turns the values it holds into a statement.
TSTKMaster::TSTKMaster() : RecordBuilder(Table()) {}

// Example: StockCode "B100" with a blank Description1 and Units 0 returns code 2 with its message,
// and Units is never checked. With all three set and DTODate blank, DTODate becomes the local
// date. DTOTime keeps the caller's value unless it is also blank, in which case it becomes the
// local time.
std::string TSTKMaster::GenerateSQL(Context& ctx) {
  // A failed validation leaves the statement of the last successful call.
  zErrorCode = "0";
  // Only the error fields are reset, so Result() reports this call's outcome alone; without this,
  // a code left by an earlier failed call would still be reported.
  zErrorMessage.clear();
  // Validation runs before the stamps here, the reverse of TSvrTrig and TDocPayments. So a
  // rejected item leaves DTODate and DTOTime as the caller set them.
  if (!RunTests(kTests, TestRule::kStopAtFirstFailure)) return Result();
  // One clock reading feeds both stamps, so the date and time come from the same instant. Two
  // readings taken around midnight could pair one day's date with the next day's time.
  const LocalDateTime now = ctx.clock.Now();
  // Only a blank value is replaced; a stamp the caller set is kept.
  DefaultIfEmpty("DTODate", now.DateText(), true);
  DefaultIfEmpty("DTOTime", now.TimeText(), true);
  std::string sql;
  // The statement is written into a local first. So a failing InsertSQL returns its error through
  // Result(), while zReturnSQL still holds the statement of the last successful call.
  if (!InsertSQL(&sql, " )")) return Result();
  // sql is moved rather than copied, since it is not used again.
  zReturnSQL = std::move(sql);
  return "0";
}

}  // namespace bs
