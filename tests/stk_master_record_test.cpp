// The stock master record: defaults, validation codes and the exact
// statement, which the branch database must accept as it stands.
#include <gtest/gtest.h>

#include <functional>

#include "records/vt_stk_master.h"
#include "support/test_support.h"

namespace bs {
namespace {

// Each test gets its own SuiteFixture with the default "SQLite" connector: a fresh embedded suite
// in a temporary folder, a ManualClock that stands still, and `ctx`, which GenerateSQL is given.
// Exec and Rows reach the suite's database files directly, so a test can run a generated statement
// or seed a row on its own.
class StkMasterRecordTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  // A record that passes validation.
  void Valid(TSTKMaster& r) {
    // Prepare resets every field to its default first, so each case below differs from this
    // baseline only by its own change.
    r.Prepare();
    r.Set("StockCode", "ABC");
    r.Set("Description1", "Widget");
    // Units must be nonzero here, because a Units of exactly 0 fails validation with code 5.
    r.SetInt("Units", 12);
  }
};

// A freshly prepared record with only StockCode, Description1 and Units set:
// every column in order, with Prepare's defaults and the clock's date and time.
const char* const kMinimalInsert =
    "INSERT INTO STKMaster ( [CO], [Branch], [StockType], [StockCode], [LinkCode], [Description1], "
    "[Description2], [VATCode], [DeptCode], [SubDept], [Category1], [Category2], [Category3], "
    "[Category4], [Supplier], [SuppCode], [BarCode], [Variant], [Units], [Singles], [PackCase], "
    "[CasePall], [Weight], [Binlocation], [GRVBinLocation], [ItemLength], [ItemBreadth], [ItemHeight], "
    "[SerialTrack], [LinkedSerial], [KitFunction], [NegativeQty], [PurchaseItem], [SaleItem], "
    "[InventoryItem], [PrintLabel], [MiscGP], [QtyDecimal], [CostDecimal], [SellDecimal], [SqmBox], "
    "[TileSize], [TileGrade], [SCTemplate], [LengthColor], [LengthSize], [Descriptions], [Food], [KVI], "
    "[DivertCode], [ScaleType], [Status], [WTCaseStart], [WTCaseLength], [WTCaseFactor], [LastCostExcl], "
    "[LastCostIncl], [AvgCostExcl], [AvgCostIncl], [BuyCostExcl], [BuyCostIncl], [RebateAvgExcl], "
    "[RebateLastExcl], [CostCode], [Property01], [Property02], [Property03], [Property04], [Property05], "
    "[Property06], [Property07], [Property08], [Property09], [Property10], [PromFDate], [PromTDate], "
    "[PromFTime], [PromTTime], [PromMaxQty], [PromQtySold], [PromMCust], [PromPerm], [SugSell], "
    "[MinQty], [MaxQty], [ReOrderType], [DTODate], [DTOTime], [DTOUser], [DTOMacID], [CreateDate], "
    "[CreateTime], [CreateUser], [CreateMacID], [CustomsGroup], [CustomsRate], [DefaultWH], "
    "[ForeignBuyCost], [ForeignCCY], [Manufacturer], [LastCountedDate], [LastSaleDate], [LeadTimeDays], "
    "[GLSalesAcc], [GLExpenseAcc], [PackSize], [PurCardPrty], [AverageSTK], [CostPlusExcl], "
    "[CostPlusIncl], [DCItem], [TDSS], [SeasonCode], [ChangeSelling], [PurCardRule], [KitPrint], "
    "[KitBuildPer], [ItemID], [Frequency], [StockTakeDate], [OrdCase], [Express], [IgnorePallet], "
    "[Template], [SellBelowCost], [ExclGRVDisc], [Version], [ExpressItem], [ScaleItem], [BCAdjFactor], "
    "[BCAdjFrom], [BCAdjTo], [BCPriceIncr], [BaseCostExcl], [BaseCostIncl], [BCAdjFactorPerc], "
    "[BCAdjFactorVal], [Description3], [OutSesnOrd], [DefaultGP], [AllowReturns], [VirtualCard], "
    "[KitCostDesc1], [KitCostDesc2], [KitCostDesc3], [KitCost1], [KitCost2], [KitCost3], [KitWastePerc], "
    "[BinlocMin], [BinLocMax], [BinlocRate], [ReportingItem], [SaleGroup], [LastRecvSupp], "
    "[AvgSalesQty], [ScalePrice], [KitWeightTol], [GLPostGroup], [OnlineRange], [FabricItem], "
    "[TileItem], [WeightedItem], [BestBeforeCode], [PalletItem], [SplitCodeItem], [TareWeight], "
    "[LoyaltyPnts], [KitCostFactor], [SellByDays], [UNIPin], [DispatchItem], [DispatchWH], "
    "[ShelfLifeDays], [ListCostExcl], [ListCostIncl], [CustomVATRate], [Notes], [TileBatchTrack], "
    "[SizeItem], [BOMItem], [OEMNumber], [WooID], [OnlineURL], [AutoPurOrder], [BeverageItem], "
    "[AlcoholVolume], [BrandID], [CasingTemplate], [ContainerID], [CountryOfOrigin], [DefaultLanguage], "
    "[BriefDescription], [IsEnabled], [IsHidden], [IsAlcoholic], [IsNarcotic], [FriendlyName], "
    "[PackageID], [PalletQuantity], [SubBrandID], [VariableWeight], [IsVariant], [IntegrationFlags], "
    "[MiscBuyoutItem], [MiscReserved], [MiscCostInput], [DeliveryItem], [FabricGramsSQM], [FabricWidth], "
    "[FabricGramsMeter], [FabricCoreWeight], [BalerItem], [PackBale], [TilePieces], [ScaleVerify], "
    "[ScaleTolerance] ) VALUES ( '','','','ABC','','Widget','','','','','','','','','','','','','12','0',"
    "'0','0','0','','','0','0','0','N','N','','','Y','Y','Y','N','0','0','3','2','0','','','','0','0','',"
    "'','N','','','A','0','0','0','0','0','0','0','0','0','0','0','','','','','','','','','','','','','',"
    "'','','0','0','0','','0','0','0','','2024/05/31','14:02:11','','','','','','','','0','','0','','',"
    "'','','0','','','','0','0','0','0','N','N','','Y','','','0','0','','','','N','','','Y','','','N',"
    "'N','0','','','','0','0','0','0','','','0','Y','','','','','0','0','0','0','0','0','0','Y','','',"
    "'0','','0','','N','N','N','N','','N','','0','0','0','0','','N','','0','0','0','0','','N','','N','',"
    "'0','','','','0','','','','','','','','','','','','','0','','','','NNNNNNNNNNNNNNN','N','N','N','N',"
    "'0','0','0','0','N','0','0','N','0' )"
    ;

TEST_F(StkMasterRecordTest, MinimalRecordGivesTheExactStatement) {
  TSTKMaster r;
  Valid(r);
  // GenerateSQL answers "0" when the record is valid and a numbered message when it is not; only
  // on "0" does ReturnSQL hold a new INSERT.
  EXPECT_EQ(r.GenerateSQL(*ctx), "0");
  EXPECT_EQ(r.ReturnSQL(), kMinimalInsert);
  // The count of columns written must agree with the column list of kMinimalInsert, so a column
  // added to or removed from the record changes both together.
  EXPECT_EQ(r.columns().WrittenCount(), 217u);
  // The same values give the same statement again.
  EXPECT_EQ(r.GenerateSQL(*ctx), "0");
  // The clock stands still, so a second generation of unchanged values must repeat the text
  // exactly, stamped date and time included.
  EXPECT_EQ(r.ReturnSQL(), kMinimalInsert);
}

TEST_F(StkMasterRecordTest, ValidationCodes) {
  struct Case {
    const char* name;
    std::function<void(TSTKMaster&)> change;
    const char* result;
  };
  // The cases fix the order of the checks: the stock code (1) before the description (2) before
  // the units (5). Text of spaces or tabs only counts as blank, and Units fails only at exactly 0.
  const Case cases[] = {
      {"valid", [](TSTKMaster&) {}, "0"},
      {"stock code of blanks", [](TSTKMaster& r) { r.Set("StockCode", "   "); }, "1 - Stock Code is Blank"},
      {"description of blanks", [](TSTKMaster& r) { r.Set("Description1", " \t "); }, "2 - Description is Blank"},
      {"both blank: the first check wins",
       [](TSTKMaster& r) {
         r.Set("StockCode", "");
         r.Set("Description1", "");
       },
       "1 - Stock Code is Blank"},
      {"units 0", [](TSTKMaster& r) { r.SetInt("Units", 0); }, "5 - Units/Pack is Blank"},
      {"units 0 and no description", [](TSTKMaster& r) {
         r.SetInt("Units", 0);
         r.Set("Description1", "");
       }, "2 - Description is Blank"},
      {"negative units pass", [](TSTKMaster& r) { r.SetInt("Units", -1); }, "0"},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE puts the case's name on any failing expectation, so a failure shows which row
    // of the table broke.
    SCOPED_TRACE(c.name);
    TSTKMaster r;
    Valid(r);
    c.change(r);
    EXPECT_EQ(r.GenerateSQL(*ctx), c.result);
    // A record that has never generated successfully has no statement, so any failure code must
    // leave ReturnSQL empty.
    if (std::string(c.result) != "0") {
      EXPECT_EQ(r.ReturnSQL(), "");
    }
  }
}

TEST_F(StkMasterRecordTest, FailureKeepsTheLastStatement) {
  TSTKMaster r;
  Valid(r);
  ASSERT_EQ(r.GenerateSQL(*ctx), "0");
  const std::string first = r.ReturnSQL();
  // Units 0 makes the second generation fail with code 5.
  r.SetInt("Units", 0);
  EXPECT_EQ(r.GenerateSQL(*ctx), "5 - Units/Pack is Blank");
  // A failed generation does not replace or clear the statement from the last success.
  EXPECT_EQ(r.ReturnSQL(), first);
  // Only Prepare clears the kept statement.
  r.Prepare();
  EXPECT_EQ(r.ReturnSQL(), "");
}

TEST_F(StkMasterRecordTest, StampsFromTheClockOnlyWhenBlank) {
  TSTKMaster r;
  Valid(r);
  // A date of blanks only and an empty time both count as blank, so GenerateSQL stamps both from
  // the clock into the record itself, as yyyy/mm/dd and HH:MM:SS.
  r.Set("DTODate", "  ");
  r.Set("DTOTime", "");
  clock.Set(LocalDateTime{2025, 1, 2, 3, 4, 5});
  ASSERT_EQ(r.GenerateSQL(*ctx), "0");
  EXPECT_EQ(r.Get("DTODate"), "2025/01/02");
  EXPECT_EQ(r.Get("DTOTime"), "03:04:05");
  // Values that are not blank are kept as given, not restamped from the clock.
  r.Set("DTODate", "2020/12/31");
  r.Set("DTOTime", "23:59:59");
  ASSERT_EQ(r.GenerateSQL(*ctx), "0");
  // This checks that StockCode, LinkCode and Description1 appear side by side in column order,
  // with the blank LinkCode between them.
  EXPECT_NE(r.ReturnSQL().find("'ABC','','Widget'"), std::string::npos);
  EXPECT_NE(r.ReturnSQL().find("'2020/12/31','23:59:59'"), std::string::npos);
}

// Every value reaches its own column: the statement runs on the branch
// database and the row reads back as given, quotes and numbers included.
TEST_F(StkMasterRecordTest, StatementRunsAndEveryValueLandsInItsColumn) {
  TSTKMaster r;
  Valid(r);
  // Each single quote must come out doubled inside the literal (checked below), or the statement
  // would end the string early.
  r.Set("Description1", "O'Brien's 'best'");
  r.Set("GRVBinlocation", "G1");  // property spellings that differ from the column
  r.SetDouble("BinlocMax", 7.25);
  r.SetDouble("KitCost1", 0.125);
  r.SetInt("LoyaltyPnts", -3);
  // A large value with three decimals checks that numbers are written without rounding or exponent
  // form, because the row must read back as the same text.
  r.SetDouble("ScaleTolerance", 1234567.891);
  r.Set("IntegrationFlags", "YNNNNNNNNNNNNNY");
  ASSERT_EQ(r.GenerateSQL(*ctx), "0");
  EXPECT_NE(r.ReturnSQL().find("'O''Brien''s ''best'''"), std::string::npos);
  // This runs the generated statement through the embedded engine on the branch database, whatever
  // the context's connector.
  Exec("branch", r.ReturnSQL());
  const RowSet rs = Rows("branch",
                         "SELECT Description1, GRVBinLocation, BinLocMax, KitCost1, LoyaltyPnts, ScaleTolerance, "
                         "IntegrationFlags, Status, CostDecimal, SellDecimal, PurchaseItem, SerialTrack, Units "
                         "FROM STKMaster");
  ASSERT_EQ(rs.size(), 1u);
  std::vector<std::string> got;
  for (const Value& v : rs.rows[0]) got.push_back(v.AsText());
  // The last six values are not set by the test: they show that Prepare's defaults reach their own
  // columns.
  EXPECT_EQ(got, (std::vector<std::string>{"O'Brien's 'best'", "G1", "7.25", "0.125", "-3", "1234567.891",
                                           "YNNNNNNNNNNNNNY", "A", "3", "2", "Y", "N", "12"}));
}

TEST_F(StkMasterRecordTest, CopyFromAnHqRowKeepsTheExceptedDefaults) {
  // The row is written straight into the HQ database, with values other than Prepare's defaults
  // for the four columns excepted below.
  Exec("hq",
       "INSERT INTO STKMaster ([CO], [Branch], [StockCode], [Description1], [Units], [GRVBinLocation], "
       "[BinlocMin], [MiscBuyoutItem], [DeliveryItem], [AvgCostExcl], [Status]) "
       "VALUES ('01', '001', 'K1', 'Kit', 2, 'X9', 4.5, 'Y', 'Y', 10.5, 'D')");
  const RowSet hq = Rows("hq", "SELECT * FROM STKMaster");
  TSTKMaster r;
  r.Prepare();
  // CopyFrom reads row 0 of the result set. The named columns are skipped, so they keep the values
  // Prepare gave the record rather than the HQ row's.
  r.CopyFrom(hq, 0, {"GRVBinLocation", "BinlocMin", "MiscBuyoutItem", "DeliveryItem"});
  EXPECT_EQ(r.Get("StockCode"), "K1");
  EXPECT_EQ(r.GetInt("Units"), 2);
  EXPECT_EQ(r.GetDouble("AvgCostExcl"), 10.5);
  EXPECT_EQ(r.Get("Status"), "D");
  // The spelling "GRVBinlocation" differs from the column "GRVBinLocation", yet the exception
  // still applies to it.
  EXPECT_EQ(r.Get("GRVBinlocation"), "");
  EXPECT_EQ(r.GetDouble("BinlocMin"), 0);
  EXPECT_EQ(r.Get("MiscBuyoutItem"), "N");
  EXPECT_EQ(r.Get("DeliveryItem"), "N");
}

}  // namespace
}  // namespace bs
