-- Tables of the suite database. The same definitions serve the HQ database
-- and every branch database.

-- ===================================================================== triggers

-- Server trigger queue. At HQ the suite's programs insert rows with Status 0
-- for a branch, the branch server processes them in RecID order and writes
-- Status, ReturnMsg and the Process columns back. At a branch the branch server
-- writes rows here for branch programs (STKBDT, POSDST, OTLSVR).
-- Status: 0 pending, 1 no TxTp, 2 handler failure, 3 GRV copy failed,
-- 5 document handler failure, 9 processed.
CREATE TABLE [dbo].[SVRTrig] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Status] varchar(5) NOT NULL DEFAULT '',
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [PriceCode] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(20) NOT NULL DEFAULT '',
    [SubAccount] varchar(20) NOT NULL DEFAULT '',
    [DocNo] varchar(30) NOT NULL DEFAULT '',
    [TillNo] varchar(10) NOT NULL DEFAULT '',
    [Text1] varchar(250) NOT NULL DEFAULT '',
    [Text2] varchar(250) NOT NULL DEFAULT '',
    [Text3] varchar(250) NOT NULL DEFAULT '',
    [CreateDate] varchar(10) NOT NULL DEFAULT '',
    [CreateTime] varchar(8) NOT NULL DEFAULT '',
    [CreateUser] varchar(20) NOT NULL DEFAULT '',
    [CreateMacID] varchar(50) NOT NULL DEFAULT '',
    [ProcessDate] varchar(10) NOT NULL DEFAULT '',
    [ProcessTime] varchar(8) NOT NULL DEFAULT '',
    [ProcessUser] varchar(20) NOT NULL DEFAULT '',
    [ProcessMacID] varchar(50) NOT NULL DEFAULT '',
    [ReturnMsg] varchar(1000) NOT NULL DEFAULT '',
    [RetryCnt] int NOT NULL DEFAULT 0,
    [APIRequest] varchar(max) NOT NULL DEFAULT '',
    [APIResponse] varchar(max) NOT NULL DEFAULT '',
    [SAPRetnCode] varchar(20) NOT NULL DEFAULT '',
    [SAPRetnMsg] varchar(250) NOT NULL DEFAULT '',
    [SAPKey] varchar(50) NOT NULL DEFAULT '',
    [Priority] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_SVRTrig_Queue] ON [dbo].[SVRTrig] ([CO], [Branch], [Status], [RecID]);

-- Online-store notifications at the branch, one row per active store
-- application (AppID), read by the program that feeds the store.
CREATE TABLE [dbo].[OnlineSvrTrig] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Status] varchar(5) NOT NULL DEFAULT '',
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [PriceCode] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(20) NOT NULL DEFAULT '',
    [SubAccount] varchar(20) NOT NULL DEFAULT '',
    [DocNo] varchar(30) NOT NULL DEFAULT '',
    [Text1] varchar(250) NOT NULL DEFAULT '',
    [Text2] varchar(250) NOT NULL DEFAULT '',
    [Text3] varchar(250) NOT NULL DEFAULT '',
    [CreateDate] varchar(10) NOT NULL DEFAULT '',
    [CreateTime] varchar(8) NOT NULL DEFAULT '',
    [CreateUser] varchar(20) NOT NULL DEFAULT '',
    [CreateMacID] varchar(50) NOT NULL DEFAULT '',
    [ProcessDate] varchar(10) NOT NULL DEFAULT '',
    [ProcessTime] varchar(8) NOT NULL DEFAULT '',
    [ProcessUser] varchar(20) NOT NULL DEFAULT '',
    [ProcessMacID] varchar(50) NOT NULL DEFAULT '',
    [ReturnMsg] varchar(1000) NOT NULL DEFAULT '',
    [APIRequest] varchar(max) NOT NULL DEFAULT '',
    [APIResponse] varchar(max) NOT NULL DEFAULT '',
    [AppID] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_OnlineSvrTrig_Queue] ON [dbo].[OnlineSvrTrig] ([CO], [Branch], [Status]);

-- Transfer trigger table.
CREATE TABLE [dbo].[XFERTRIG] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Status] varchar(5) NOT NULL DEFAULT '',
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [DocNo] varchar(30) NOT NULL DEFAULT '',
    [CreateDate] varchar(10) NOT NULL DEFAULT '',
    [CreateTime] varchar(8) NOT NULL DEFAULT '',
    [CreateUser] varchar(20) NOT NULL DEFAULT '',
    [CreateMacID] varchar(50) NOT NULL DEFAULT '',
    [RetnMsg] varchar(1000) NOT NULL DEFAULT '',
    [ProcessedDate] varchar(10) NOT NULL DEFAULT '',
    [ProcessedTime] varchar(8) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_XFERTRIG_Queue] ON [dbo].[XFERTRIG] ([CO], [Branch], [Status]);

-- ===================================================================== system lookups

-- Branches of a company. TradingBranch Y for trading branches, BranchCategory H
-- for head office, Online Y when the branch sells through the online store.
CREATE TABLE [dbo].[SysBranch] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [BRName] varchar(100) NOT NULL DEFAULT '',
    [ShortName] varchar(20) NOT NULL DEFAULT '',
    [BRBusAddress1] varchar(100) NOT NULL DEFAULT '',
    [BRBusAddress2] varchar(100) NOT NULL DEFAULT '',
    [BRBusAddress3] varchar(100) NOT NULL DEFAULT '',
    [BRBusAddress4] varchar(100) NOT NULL DEFAULT '',
    [BRPostAddress1] varchar(100) NOT NULL DEFAULT '',
    [BRPostAddress2] varchar(100) NOT NULL DEFAULT '',
    [BRPostAddress3] varchar(100) NOT NULL DEFAULT '',
    [BRPostAddress4] varchar(100) NOT NULL DEFAULT '',
    [BRTel] varchar(30) NOT NULL DEFAULT '',
    [BRFax] varchar(30) NOT NULL DEFAULT '',
    [BREmail] varchar(100) NOT NULL DEFAULT '',
    [TradingBranch] varchar(1) NOT NULL DEFAULT '',
    [BranchCategory] varchar(10) NOT NULL DEFAULT '',
    [BranchType] varchar(10) NOT NULL DEFAULT '',
    [Online] varchar(1) NOT NULL DEFAULT '',
    [Licence] varchar(50) NOT NULL DEFAULT '',
    [BRWebSite] varchar(250) NOT NULL DEFAULT '',
    [Loyalty] varchar(10) NOT NULL DEFAULT '',
    [BRBankName] varchar(50) NOT NULL DEFAULT '',
    [BRBranchName] varchar(50) NOT NULL DEFAULT '',
    [BRBranchCode] varchar(20) NOT NULL DEFAULT '',
    [BRAccNo] varchar(30) NOT NULL DEFAULT '',
    [BRAccName] varchar(100) NOT NULL DEFAULT '',
    [BRRegNo] varchar(50) NOT NULL DEFAULT '',
    [BRVATNo] varchar(30) NOT NULL DEFAULT '',
    [DisplaySeq] int NOT NULL DEFAULT 0,
    [DCBranch] varchar(10) NOT NULL DEFAULT '',
    [BRStatusBarColor] varchar(20) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_SysBranch_Key] ON [dbo].[SysBranch] ([CO], [Branch]);

-- Share settings of a branch: the branches under which shared stock, creditor,
-- debtor, ledger, purchasing and VIP data are kept.
CREATE TABLE [dbo].[SYSBrShare] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [SHSTK] varchar(10) NOT NULL DEFAULT '',
    [SHCRD] varchar(10) NOT NULL DEFAULT '',
    [SHDEB] varchar(10) NOT NULL DEFAULT '',
    [SHGLG] varchar(10) NOT NULL DEFAULT '',
    [SHPUR] varchar(10) NOT NULL DEFAULT '',
    [SHVIP] varchar(10) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_SYSBrShare_Key] ON [dbo].[SYSBrShare] ([CO], [Branch]);

-- Accounting periods of a company (dates yyyy/mm/dd).
CREATE TABLE [dbo].[SYSAP] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [AP] int NOT NULL DEFAULT 0,
    [FromDate] varchar(10) NOT NULL DEFAULT '',
    [ToDate] varchar(10) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_SYSAP_Key] ON [dbo].[SYSAP] ([CO], [AP]);

-- Module parameters by company, branch (may be empty), module code (may be empty)
-- and parameter number.
CREATE TABLE [dbo].[SYSParameter] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [ModCode] varchar(10) NOT NULL DEFAULT '',
    [ParamNo] varchar(10) NOT NULL DEFAULT '',
    [ParamDesc] varchar(100) NOT NULL DEFAULT '',
    [ParamValue] varchar(250) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_SYSParameter_Key] ON [dbo].[SYSParameter] ([CO], [Branch], [ModCode], [ParamNo]);

-- Tax codes with their rate in percent.
CREATE TABLE [dbo].[SYSTAX] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [TaxCode] varchar(10) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [TaxRate] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_SYSTAX_TaxCode] ON [dbo].[SYSTAX] ([TaxCode]);

-- Online-store applications by platform (WC = the store platform fed by the
-- stock handlers). AppActive Y when active.
CREATE TABLE [dbo].[SysAppSettings] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [Platform] varchar(10) NOT NULL DEFAULT '',
    [AppID] int NOT NULL DEFAULT 0,
    [AppName] varchar(100) NOT NULL DEFAULT '',
    [AppActive] varchar(5) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_SysAppSettings_Platform] ON [dbo].[SysAppSettings] ([Platform], [AppActive]);

-- Audit trail of changes applied at the branch.
CREATE TABLE [dbo].[SYSAUDIT] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [ModCode] varchar(10) NOT NULL DEFAULT '',
    [FormCode] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(50) NOT NULL DEFAULT '',
    [FieldName] varchar(50) NOT NULL DEFAULT '',
    [Fielddesc] varchar(50) NOT NULL DEFAULT '',
    [Oldtext] varchar(50) NOT NULL DEFAULT '',
    [Newtext] varchar(50) NOT NULL DEFAULT '',
    [OldValue] float NOT NULL DEFAULT 0,
    [NewValue] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(10) NOT NULL DEFAULT '',
    [DTOMacID] varchar(20) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_SYSAUDIT_Stock] ON [dbo].[SYSAUDIT] ([CO], [Branch], [StockCode]);

-- ===================================================================== point of sale

-- Point-of-sale tills. OfflineTill Y for tills that work without a live connection.
CREATE TABLE [dbo].[POSTillMaster] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TillNo] varchar(10) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [OfflineTill] varchar(1) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_POSTillMaster_Key] ON [dbo].[POSTillMaster] ([CO], [Branch], [TillNo]);

-- Daily point-of-sale statistics: one row per company, branch and day.
CREATE TABLE [dbo].[PosDailyStats] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [TranTime] varchar(8) NOT NULL DEFAULT '',
    [SalesExcl] float NOT NULL DEFAULT 0,
    [SalesIncl] float NOT NULL DEFAULT 0,
    [TotalVAT] float NOT NULL DEFAULT 0,
    [ExemptSales] float NOT NULL DEFAULT 0,
    [TaxableSales] float NOT NULL DEFAULT 0,
    [Discount] float NOT NULL DEFAULT 0,
    [SlipCnt] float NOT NULL DEFAULT 0,
    [SlipLines] float NOT NULL DEFAULT 0,
    [AvgSlip] float NOT NULL DEFAULT 0,
    [AvgSlipPrft] float NOT NULL DEFAULT 0,
    [TotalCostExcl] float NOT NULL DEFAULT 0,
    [Profit] float NOT NULL DEFAULT 0,
    [GP] float NOT NULL DEFAULT 0,
    [Rebates] float NOT NULL DEFAULT 0,
    [NettCostExcl] float NOT NULL DEFAULT 0,
    [NettProfit] float NOT NULL DEFAULT 0,
    [NettGP] float NOT NULL DEFAULT 0,
    [RoundingUp] float NOT NULL DEFAULT 0,
    [RoundingDown] float NOT NULL DEFAULT 0,
    [Charity] float NOT NULL DEFAULT 0,
    [RetnExcl] float NOT NULL DEFAULT 0,
    [RetnIncl] float NOT NULL DEFAULT 0,
    [RetnVAT] float NOT NULL DEFAULT 0,
    [RetnPrft] float NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [UX_PosDailyStats_Key] ON [dbo].[PosDailyStats] ([CO], [Branch], [TranDate]);

-- Sales and payment document headers (POS and account documents).
CREATE TABLE [dbo].[DOCHeader] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [TillNo] varchar(10) NOT NULL DEFAULT '',
    [DocNo] varchar(30) NOT NULL DEFAULT '',
    [Account] varchar(20) NOT NULL DEFAULT '',
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [TranTime] varchar(8) NOT NULL DEFAULT '',
    [Name] varchar(100) NOT NULL DEFAULT '',
    [Address1] varchar(100) NOT NULL DEFAULT '',
    [Address2] varchar(100) NOT NULL DEFAULT '',
    [Address3] varchar(100) NOT NULL DEFAULT '',
    [Address4] varchar(100) NOT NULL DEFAULT '',
    [Contact] varchar(100) NOT NULL DEFAULT '',
    [Telephone] varchar(30) NOT NULL DEFAULT '',
    [Fax] varchar(30) NOT NULL DEFAULT '',
    [VATNumber] varchar(30) NOT NULL DEFAULT '',
    [SalesRep] varchar(20) NOT NULL DEFAULT '',
    [Reference] varchar(100) NOT NULL DEFAULT '',
    [BaseType] varchar(10) NOT NULL DEFAULT '',
    [BaseRef] varchar(30) NOT NULL DEFAULT '',
    [VATIndicator] varchar(5) NOT NULL DEFAULT '',
    [DocDiscount] float NOT NULL DEFAULT 0,
    [TotalVAT] float NOT NULL DEFAULT 0,
    [TotalExcl] float NOT NULL DEFAULT 0,
    [TotalIncl] float NOT NULL DEFAULT 0,
    [TotalTaxable] float NOT NULL DEFAULT 0,
    [TotalExempt] float NOT NULL DEFAULT 0,
    [TotalCostExcl] float NOT NULL DEFAULT 0,
    [TotalCostIncl] float NOT NULL DEFAULT 0,
    [Profit] float NOT NULL DEFAULT 0,
    [AP] int NOT NULL DEFAULT 0,
    [WH] varchar(10) NOT NULL DEFAULT '',
    [PaymentDate] varchar(10) NOT NULL DEFAULT '',
    [Details] varchar(250) NOT NULL DEFAULT '',
    [Notes] varchar(max) NOT NULL DEFAULT '',
    [DeliveryMethod] varchar(20) NOT NULL DEFAULT '',
    [DeliveryDate] varchar(10) NOT NULL DEFAULT '',
    [Dispatch] varchar(10) NOT NULL DEFAULT '',
    [Cash] float NOT NULL DEFAULT 0,
    [Cheques] float NOT NULL DEFAULT 0,
    [CreditCards] float NOT NULL DEFAULT 0,
    [Vouchers] float NOT NULL DEFAULT 0,
    [Transfers] float NOT NULL DEFAULT 0,
    [TenderAmount1] float NOT NULL DEFAULT 0,
    [TenderAmount2] float NOT NULL DEFAULT 0,
    [TenderAmount3] float NOT NULL DEFAULT 0,
    [TenderAmount4] float NOT NULL DEFAULT 0,
    [Tendered] float NOT NULL DEFAULT 0,
    [TenderChange] float NOT NULL DEFAULT 0,
    [RoundingDown] float NOT NULL DEFAULT 0,
    [RoundingUp] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [CashUpnumber] int NOT NULL DEFAULT 0,
    [CashUpdate] varchar(10) NOT NULL DEFAULT '',
    [CashUptime] varchar(8) NOT NULL DEFAULT '',
    [UField1] varchar(100) NOT NULL DEFAULT '',
    [UField2] varchar(100) NOT NULL DEFAULT '',
    [UField3] varchar(100) NOT NULL DEFAULT '',
    [UField4] varchar(100) NOT NULL DEFAULT '',
    [UnAllocated] varchar(10) NOT NULL DEFAULT '',
    [ReturnInvoice] varchar(30) NOT NULL DEFAULT '',
    [Deposit] float NOT NULL DEFAULT 0,
    [Paid] float NOT NULL DEFAULT 0,
    [Balance] float NOT NULL DEFAULT 0,
    [RefInv] varchar(30) NOT NULL DEFAULT '',
    [OrderBy] varchar(100) NOT NULL DEFAULT '',
    [PurchaseOrder] varchar(50) NOT NULL DEFAULT '',
    [TermDays] int NOT NULL DEFAULT 0,
    [Status] varchar(5) NOT NULL DEFAULT '',
    [PrintCount] int NOT NULL DEFAULT 0,
    [SBO_TimeStamp] varchar(30) NOT NULL DEFAULT '',
    [DeliveryAddress1] varchar(100) NOT NULL DEFAULT '',
    [DeliveryAddress2] varchar(100) NOT NULL DEFAULT '',
    [DeliveryAddress3] varchar(100) NOT NULL DEFAULT '',
    [DeliveryAddress4] varchar(100) NOT NULL DEFAULT '',
    [EODDate] varchar(10) NOT NULL DEFAULT '',
    [Supervisor] varchar(20) NOT NULL DEFAULT '',
    [SAPDocNo] varchar(30) NOT NULL DEFAULT '',
    [ServerStatus] varchar(10) NOT NULL DEFAULT '',
    [ServerDate] varchar(10) NOT NULL DEFAULT '',
    [ServerTime] varchar(8) NOT NULL DEFAULT '',
    [DCurr] float NOT NULL DEFAULT 0,
    [D030] float NOT NULL DEFAULT 0,
    [D060] float NOT NULL DEFAULT 0,
    [D090] float NOT NULL DEFAULT 0,
    [D120] float NOT NULL DEFAULT 0,
    [D150] float NOT NULL DEFAULT 0,
    [D180] float NOT NULL DEFAULT 0,
    [DOver] float NOT NULL DEFAULT 0,
    [TotalLineDisc] float NOT NULL DEFAULT 0,
    [TotalRebAmnt] float NOT NULL DEFAULT 0,
    [Weight] float NOT NULL DEFAULT 0,
    [Cases] float NOT NULL DEFAULT 0,
    [Pallets] float NOT NULL DEFAULT 0,
    [Dimensions] float NOT NULL DEFAULT 0,
    [DrCr] varchar(5) NOT NULL DEFAULT '',
    [DetailLines] int NOT NULL DEFAULT 0,
    [TotalDiscount] float NOT NULL DEFAULT 0,
    [FinalTotal] float NOT NULL DEFAULT 0,
    [ManProfit] float NOT NULL DEFAULT 0,
    [ManDiscount] float NOT NULL DEFAULT 0,
    [ManVAT] float NOT NULL DEFAULT 0,
    [ManTotal] float NOT NULL DEFAULT 0,
    [Version] varchar(20) NOT NULL DEFAULT '',
    [ScanUser] varchar(20) NOT NULL DEFAULT '',
    [ScanDate] varchar(10) NOT NULL DEFAULT '',
    [ScanTime] varchar(8) NOT NULL DEFAULT '',
    [SourceBranch] varchar(10) NOT NULL DEFAULT '',
    [InUse] varchar(1) NOT NULL DEFAULT '',
    [CellPhone] varchar(30) NOT NULL DEFAULT '',
    [DocDiscVAT] float NOT NULL DEFAULT 0,
    [DropSafe] float NOT NULL DEFAULT 0,
    [DispatchBranch] varchar(10) NOT NULL DEFAULT '',
    [OnlineAccount] varchar(50) NOT NULL DEFAULT '',
    [Wallets] float NOT NULL DEFAULT 0,
    [LoyaltyPnts] int NOT NULL DEFAULT 0,
    [LicenseNo] varchar(50) NOT NULL DEFAULT '',
    [LicenseExpDate] varchar(10) NOT NULL DEFAULT '',
    [CashierID] varchar(20) NOT NULL DEFAULT '',
    [ExportDoc] varchar(10) NOT NULL DEFAULT '',
    [Transport] float NOT NULL DEFAULT 0,
    [CCYSale] varchar(10) NOT NULL DEFAULT '',
    [RegNo] varchar(50) NOT NULL DEFAULT '',
    [SallyDiscExcl] float NOT NULL DEFAULT 0,
    [SallyDiscIncl] float NOT NULL DEFAULT 0,
    [SallyDiscVAT] float NOT NULL DEFAULT 0,
    [InUsePick] varchar(10) NOT NULL DEFAULT '',
    [DocOrigin] varchar(10) NOT NULL DEFAULT '',
    [DocOriginRef] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_DOCHeader_Date] ON [dbo].[DOCHeader] ([CO], [Branch], [TranDate]);
CREATE INDEX [IX_DOCHeader_Doc] ON [dbo].[DOCHeader] ([CO], [SourceBranch], [TxTp], [DocNo]);

-- ===================================================================== stock

-- Stock master: one stock item of a company and branch (key CO, Branch,
-- StockCode, LinkCode). Flags are one-letter Y/N texts, Status A active,
-- D pending delete, StockType K kit item, SizeItem Y size item,
-- IntegrationFlags fifteen one-letter flags.
CREATE TABLE [dbo].[STKMaster] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockType] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [Description2] varchar(100) NOT NULL DEFAULT '',
    [VATCode] varchar(10) NOT NULL DEFAULT '',
    [DeptCode] varchar(20) NOT NULL DEFAULT '',
    [SubDept] varchar(20) NOT NULL DEFAULT '',
    [Category1] varchar(20) NOT NULL DEFAULT '',
    [Category2] varchar(20) NOT NULL DEFAULT '',
    [Category3] varchar(20) NOT NULL DEFAULT '',
    [Category4] varchar(20) NOT NULL DEFAULT '',
    [Supplier] varchar(20) NOT NULL DEFAULT '',
    [SuppCode] varchar(50) NOT NULL DEFAULT '',
    [BarCode] varchar(50) NOT NULL DEFAULT '',
    [Variant] varchar(25) NOT NULL DEFAULT '',
    [Units] int NOT NULL DEFAULT 0,
    [Singles] int NOT NULL DEFAULT 0,
    [PackCase] int NOT NULL DEFAULT 0,
    [CasePall] int NOT NULL DEFAULT 0,
    [Weight] float NOT NULL DEFAULT 0,
    [Binlocation] varchar(25) NOT NULL DEFAULT '',
    [GRVBinLocation] varchar(25) NOT NULL DEFAULT '',
    [ItemLength] float NOT NULL DEFAULT 0,
    [ItemBreadth] float NOT NULL DEFAULT 0,
    [ItemHeight] float NOT NULL DEFAULT 0,
    [SerialTrack] varchar(1) NOT NULL DEFAULT '',
    [LinkedSerial] varchar(1) NOT NULL DEFAULT '',
    [KitFunction] varchar(10) NOT NULL DEFAULT '',
    [NegativeQty] varchar(10) NOT NULL DEFAULT '',
    [PurchaseItem] varchar(1) NOT NULL DEFAULT '',
    [SaleItem] varchar(1) NOT NULL DEFAULT '',
    [InventoryItem] varchar(1) NOT NULL DEFAULT '',
    [PrintLabel] varchar(1) NOT NULL DEFAULT '',
    [MiscGP] float NOT NULL DEFAULT 0,
    [QtyDecimal] int NOT NULL DEFAULT 0,
    [CostDecimal] int NOT NULL DEFAULT 0,
    [SellDecimal] int NOT NULL DEFAULT 0,
    [SqmBox] float NOT NULL DEFAULT 0,
    [TileSize] varchar(20) NOT NULL DEFAULT '',
    [TileGrade] varchar(20) NOT NULL DEFAULT '',
    [SCTemplate] varchar(25) NOT NULL DEFAULT '',
    [LengthColor] int NOT NULL DEFAULT 0,
    [LengthSize] int NOT NULL DEFAULT 0,
    [Descriptions] varchar(100) NOT NULL DEFAULT '',
    [Food] varchar(10) NOT NULL DEFAULT '',
    [KVI] varchar(1) NOT NULL DEFAULT '',
    [DivertCode] varchar(25) NOT NULL DEFAULT '',
    [ScaleType] varchar(10) NOT NULL DEFAULT '',
    [Status] varchar(5) NOT NULL DEFAULT '',
    [WTCaseStart] int NOT NULL DEFAULT 0,
    [WTCaseLength] int NOT NULL DEFAULT 0,
    [WTCaseFactor] int NOT NULL DEFAULT 0,
    [LastCostExcl] float NOT NULL DEFAULT 0,
    [LastCostIncl] float NOT NULL DEFAULT 0,
    [AvgCostExcl] float NOT NULL DEFAULT 0,
    [AvgCostIncl] float NOT NULL DEFAULT 0,
    [BuyCostExcl] float NOT NULL DEFAULT 0,
    [BuyCostIncl] float NOT NULL DEFAULT 0,
    [RebateAvgExcl] float NOT NULL DEFAULT 0,
    [RebateLastExcl] float NOT NULL DEFAULT 0,
    [CostCode] varchar(20) NOT NULL DEFAULT '',
    [Property01] varchar(25) NOT NULL DEFAULT '',
    [Property02] varchar(25) NOT NULL DEFAULT '',
    [Property03] varchar(25) NOT NULL DEFAULT '',
    [Property04] varchar(25) NOT NULL DEFAULT '',
    [Property05] varchar(25) NOT NULL DEFAULT '',
    [Property06] varchar(25) NOT NULL DEFAULT '',
    [Property07] varchar(25) NOT NULL DEFAULT '',
    [Property08] varchar(25) NOT NULL DEFAULT '',
    [Property09] varchar(25) NOT NULL DEFAULT '',
    [Property10] varchar(25) NOT NULL DEFAULT '',
    [PromFDate] varchar(10) NOT NULL DEFAULT '',
    [PromTDate] varchar(10) NOT NULL DEFAULT '',
    [PromFTime] varchar(8) NOT NULL DEFAULT '',
    [PromTTime] varchar(8) NOT NULL DEFAULT '',
    [PromMaxQty] float NOT NULL DEFAULT 0,
    [PromQtySold] float NOT NULL DEFAULT 0,
    [PromMCust] float NOT NULL DEFAULT 0,
    [PromPerm] varchar(10) NOT NULL DEFAULT '',
    [SugSell] float NOT NULL DEFAULT 0,
    [MinQty] float NOT NULL DEFAULT 0,
    [MaxQty] float NOT NULL DEFAULT 0,
    [ReOrderType] varchar(10) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [CreateDate] varchar(10) NOT NULL DEFAULT '',
    [CreateTime] varchar(8) NOT NULL DEFAULT '',
    [CreateUser] varchar(20) NOT NULL DEFAULT '',
    [CreateMacID] varchar(50) NOT NULL DEFAULT '',
    [CustomsGroup] varchar(20) NOT NULL DEFAULT '',
    [CustomsRate] float NOT NULL DEFAULT 0,
    [DefaultWH] varchar(10) NOT NULL DEFAULT '',
    [ForeignBuyCost] float NOT NULL DEFAULT 0,
    [ForeignCCY] varchar(10) NOT NULL DEFAULT '',
    [Manufacturer] varchar(100) NOT NULL DEFAULT '',
    [LastCountedDate] varchar(10) NOT NULL DEFAULT '',
    [LastSaleDate] varchar(10) NOT NULL DEFAULT '',
    [LeadTimeDays] int NOT NULL DEFAULT 0,
    [GLSalesAcc] varchar(25) NOT NULL DEFAULT '',
    [GLExpenseAcc] varchar(25) NOT NULL DEFAULT '',
    [PackSize] varchar(20) NOT NULL DEFAULT '',
    [PurCardPrty] int NOT NULL DEFAULT 0,
    [AverageSTK] int NOT NULL DEFAULT 0,
    [CostPlusExcl] float NOT NULL DEFAULT 0,
    [CostPlusIncl] float NOT NULL DEFAULT 0,
    [DCItem] varchar(1) NOT NULL DEFAULT '',
    [TDSS] varchar(1) NOT NULL DEFAULT '',
    [SeasonCode] varchar(20) NOT NULL DEFAULT '',
    [ChangeSelling] varchar(1) NOT NULL DEFAULT '',
    [PurCardRule] varchar(20) NOT NULL DEFAULT '',
    [KitPrint] varchar(10) NOT NULL DEFAULT '',
    [KitBuildPer] int NOT NULL DEFAULT 0,
    [ItemID] int NOT NULL DEFAULT 0,
    [Frequency] varchar(10) NOT NULL DEFAULT '',
    [StockTakeDate] varchar(10) NOT NULL DEFAULT '',
    [OrdCase] varchar(10) NOT NULL DEFAULT '',
    [Express] varchar(1) NOT NULL DEFAULT '',
    [IgnorePallet] varchar(10) NOT NULL DEFAULT '',
    [Template] varchar(25) NOT NULL DEFAULT '',
    [SellBelowCost] varchar(1) NOT NULL DEFAULT '',
    [ExclGRVDisc] varchar(10) NOT NULL DEFAULT '',
    [Version] varchar(20) NOT NULL DEFAULT '',
    [ExpressItem] varchar(1) NOT NULL DEFAULT '',
    [ScaleItem] varchar(1) NOT NULL DEFAULT '',
    [BCAdjFactor] float NOT NULL DEFAULT 0,
    [BCAdjFrom] varchar(10) NOT NULL DEFAULT '',
    [BCAdjTo] varchar(10) NOT NULL DEFAULT '',
    [BCPriceIncr] varchar(10) NOT NULL DEFAULT '',
    [BaseCostExcl] float NOT NULL DEFAULT 0,
    [BaseCostIncl] float NOT NULL DEFAULT 0,
    [BCAdjFactorPerc] float NOT NULL DEFAULT 0,
    [BCAdjFactorVal] float NOT NULL DEFAULT 0,
    [Description3] varchar(100) NOT NULL DEFAULT '',
    [OutSesnOrd] varchar(10) NOT NULL DEFAULT '',
    [DefaultGP] float NOT NULL DEFAULT 0,
    [AllowReturns] varchar(1) NOT NULL DEFAULT '',
    [VirtualCard] varchar(10) NOT NULL DEFAULT '',
    [KitCostDesc1] varchar(100) NOT NULL DEFAULT '',
    [KitCostDesc2] varchar(100) NOT NULL DEFAULT '',
    [KitCostDesc3] varchar(100) NOT NULL DEFAULT '',
    [KitCost1] float NOT NULL DEFAULT 0,
    [KitCost2] float NOT NULL DEFAULT 0,
    [KitCost3] float NOT NULL DEFAULT 0,
    [KitWastePerc] float NOT NULL DEFAULT 0,
    [BinlocMin] float NOT NULL DEFAULT 0,
    [BinLocMax] float NOT NULL DEFAULT 0,
    [BinlocRate] float NOT NULL DEFAULT 0,
    [ReportingItem] varchar(1) NOT NULL DEFAULT '',
    [SaleGroup] varchar(20) NOT NULL DEFAULT '',
    [LastRecvSupp] varchar(20) NOT NULL DEFAULT '',
    [AvgSalesQty] float NOT NULL DEFAULT 0,
    [ScalePrice] varchar(10) NOT NULL DEFAULT '',
    [KitWeightTol] float NOT NULL DEFAULT 0,
    [GLPostGroup] varchar(20) NOT NULL DEFAULT '',
    [OnlineRange] varchar(1) NOT NULL DEFAULT '',
    [FabricItem] varchar(1) NOT NULL DEFAULT '',
    [TileItem] varchar(1) NOT NULL DEFAULT '',
    [WeightedItem] varchar(1) NOT NULL DEFAULT '',
    [BestBeforeCode] varchar(20) NOT NULL DEFAULT '',
    [PalletItem] varchar(1) NOT NULL DEFAULT '',
    [SplitCodeItem] varchar(10) NOT NULL DEFAULT '',
    [TareWeight] float NOT NULL DEFAULT 0,
    [LoyaltyPnts] int NOT NULL DEFAULT 0,
    [KitCostFactor] float NOT NULL DEFAULT 0,
    [SellByDays] int NOT NULL DEFAULT 0,
    [UNIPin] varchar(50) NOT NULL DEFAULT '',
    [DispatchItem] varchar(1) NOT NULL DEFAULT '',
    [DispatchWH] varchar(10) NOT NULL DEFAULT '',
    [ShelfLifeDays] int NOT NULL DEFAULT 0,
    [ListCostExcl] float NOT NULL DEFAULT 0,
    [ListCostIncl] float NOT NULL DEFAULT 0,
    [CustomVATRate] float NOT NULL DEFAULT 0,
    [Notes] varchar(max) NOT NULL DEFAULT '',
    [TileBatchTrack] varchar(1) NOT NULL DEFAULT '',
    [SizeItem] varchar(1) NOT NULL DEFAULT '',
    [BOMItem] varchar(1) NOT NULL DEFAULT '',
    [OEMNumber] varchar(50) NOT NULL DEFAULT '',
    [WooID] int NOT NULL DEFAULT 0,
    [OnlineURL] varchar(max) NOT NULL DEFAULT '',
    [AutoPurOrder] varchar(10) NOT NULL DEFAULT '',
    [BeverageItem] varchar(10) NOT NULL DEFAULT '',
    [AlcoholVolume] float NOT NULL DEFAULT 0,
    [BrandID] varchar(25) NOT NULL DEFAULT '',
    [CasingTemplate] varchar(25) NOT NULL DEFAULT '',
    [ContainerID] varchar(25) NOT NULL DEFAULT '',
    [CountryOfOrigin] varchar(50) NOT NULL DEFAULT '',
    [DefaultLanguage] varchar(20) NOT NULL DEFAULT '',
    [BriefDescription] varchar(250) NOT NULL DEFAULT '',
    [IsEnabled] varchar(10) NOT NULL DEFAULT '',
    [IsHidden] varchar(10) NOT NULL DEFAULT '',
    [IsAlcoholic] varchar(10) NOT NULL DEFAULT '',
    [IsNarcotic] varchar(10) NOT NULL DEFAULT '',
    [FriendlyName] varchar(100) NOT NULL DEFAULT '',
    [PackageID] varchar(25) NOT NULL DEFAULT '',
    [PalletQuantity] int NOT NULL DEFAULT 0,
    [SubBrandID] varchar(25) NOT NULL DEFAULT '',
    [VariableWeight] varchar(10) NOT NULL DEFAULT '',
    [IsVariant] varchar(10) NOT NULL DEFAULT '',
    [IntegrationFlags] varchar(15) NOT NULL DEFAULT '',
    [MiscBuyoutItem] varchar(1) NOT NULL DEFAULT '',
    [MiscReserved] varchar(1) NOT NULL DEFAULT '',
    [MiscCostInput] varchar(1) NOT NULL DEFAULT '',
    [DeliveryItem] varchar(1) NOT NULL DEFAULT '',
    [FabricGramsSQM] float NOT NULL DEFAULT 0,
    [FabricWidth] float NOT NULL DEFAULT 0,
    [FabricGramsMeter] float NOT NULL DEFAULT 0,
    [FabricCoreWeight] float NOT NULL DEFAULT 0,
    [BalerItem] varchar(1) NOT NULL DEFAULT '',
    [PackBale] int NOT NULL DEFAULT 0,
    [TilePieces] int NOT NULL DEFAULT 0,
    [ScaleVerify] varchar(1) NOT NULL DEFAULT '',
    [ScaleTolerance] float NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [UX_STKMaster_Key] ON [dbo].[STKMaster] ([CO], [Branch], [StockCode], [LinkCode]);
-- Combo lines priced by variant look the items up by Variant.
CREATE INDEX [IX_STKMaster_Variant] ON [dbo].[STKMaster] ([CO], [Branch], [Variant]);

-- Components of a kit item (StockCode = the kit, KitStockCode = a component).
-- KitProdItem Y marks a production item.
CREATE TABLE [dbo].[STKKitMaster] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [KitStockCode] varchar(25) NOT NULL DEFAULT '',
    [KitLinkCode] varchar(25) NOT NULL DEFAULT '',
    [KitQty] float NOT NULL DEFAULT 0,
    [KitLinkQty] float NOT NULL DEFAULT 0,
    [KitUnits] int NOT NULL DEFAULT 0,
    [KitFixedCost] varchar(20) NOT NULL DEFAULT '',
    [KitWaste] varchar(20) NOT NULL DEFAULT '',
    [KitProdItem] varchar(1) NOT NULL DEFAULT '',
    [KitPrintPrice] varchar(10) NOT NULL DEFAULT '',
    [KitPriceExcl] float NOT NULL DEFAULT 0,
    [KitPriceIncl] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKKitMaster_Kit] ON [dbo].[STKKitMaster] ([CO], [Branch], [StockCode]);
CREATE INDEX [IX_STKKitMaster_Component] ON [dbo].[STKKitMaster] ([CO], [Branch], [KitStockCode]);

-- Sizes of a size item.
CREATE TABLE [dbo].[STKMstSizes] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Seq] int NOT NULL DEFAULT 0,
    [SizeCode] varchar(20) NOT NULL DEFAULT '',
    [Quantity] float NOT NULL DEFAULT 0,
    [CostExcl] float NOT NULL DEFAULT 0,
    [CostIncl] float NOT NULL DEFAULT 0,
    [SellExcl] float NOT NULL DEFAULT 0,
    [SellIncl] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_STKMstSizes_Key] ON [dbo].[STKMstSizes] ([CO], [Branch], [StockCode], [LinkCode], [SizeCode]);

-- Stock balances per stock code and warehouse (one row serves all link codes).
CREATE TABLE [dbo].[STKBalance] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [WH] varchar(10) NOT NULL DEFAULT '',
    [Onhand] float NOT NULL DEFAULT 0,
    [SalesOrder] float NOT NULL DEFAULT 0,
    [PurOrder] float NOT NULL DEFAULT 0,
    [Laybye] float NOT NULL DEFAULT 0,
    [Dispatch] float NOT NULL DEFAULT 0,
    [Consignment] float NOT NULL DEFAULT 0,
    [Unpacked] float NOT NULL DEFAULT 0,
    [Intransit] float NOT NULL DEFAULT 0,
    [LastSupplier] varchar(20) NOT NULL DEFAULT '',
    [LastQuantity] float NOT NULL DEFAULT 0,
    [LastCostExcl] float NOT NULL DEFAULT 0,
    [LastInvoiceNo] varchar(30) NOT NULL DEFAULT '',
    [LastGRVNo] int NOT NULL DEFAULT 0,
    [BinLoc1] varchar(25) NOT NULL DEFAULT '',
    [BinLoc2] varchar(25) NOT NULL DEFAULT '',
    [Binloc3] varchar(25) NOT NULL DEFAULT '',
    [Binloc4] varchar(25) NOT NULL DEFAULT '',
    [Binloc5] varchar(25) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [Onhand01] float NOT NULL DEFAULT 0,
    [Onhand02] float NOT NULL DEFAULT 0,
    [Onhand03] float NOT NULL DEFAULT 0,
    [Onhand04] float NOT NULL DEFAULT 0,
    [Onhand05] float NOT NULL DEFAULT 0,
    [Onhand06] float NOT NULL DEFAULT 0,
    [Onhand07] float NOT NULL DEFAULT 0,
    [Onhand08] float NOT NULL DEFAULT 0,
    [Onhand09] float NOT NULL DEFAULT 0,
    [Onhand10] float NOT NULL DEFAULT 0,
    [Onhand11] float NOT NULL DEFAULT 0,
    [Onhand12] float NOT NULL DEFAULT 0,
    [Onhand13] float NOT NULL DEFAULT 0,
    [Onhand14] float NOT NULL DEFAULT 0,
    [Onhand15] float NOT NULL DEFAULT 0,
    [Onhand16] float NOT NULL DEFAULT 0,
    [Onhand17] float NOT NULL DEFAULT 0,
    [Onhand18] float NOT NULL DEFAULT 0,
    [Onhand19] float NOT NULL DEFAULT 0,
    [Onhand20] float NOT NULL DEFAULT 0,
    [Onhand21] float NOT NULL DEFAULT 0,
    [Onhand22] float NOT NULL DEFAULT 0,
    [Onhand23] float NOT NULL DEFAULT 0,
    [Onhand24] float NOT NULL DEFAULT 0,
    [Onhand25] float NOT NULL DEFAULT 0,
    [Onhand26] float NOT NULL DEFAULT 0,
    [Onhand27] float NOT NULL DEFAULT 0,
    [Onhand28] float NOT NULL DEFAULT 0,
    [Onhand29] float NOT NULL DEFAULT 0,
    [Onhand30] float NOT NULL DEFAULT 0,
    [Onhand31] float NOT NULL DEFAULT 0,
    [Damaged] float NOT NULL DEFAULT 0,
    [Cases] float NOT NULL DEFAULT 0,
    [Weight] float NOT NULL DEFAULT 0,
    [SplitQty] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKBalance_Key] ON [dbo].[STKBalance] ([CO], [Branch], [StockCode], [WH]);

-- Pictures of stock items, per company (no branch), stock code, link code and name.
CREATE TABLE [dbo].[STKMstImages] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ImageType] varchar(50) NOT NULL DEFAULT '',
    [ImageNo] int NOT NULL DEFAULT 0,
    [Uploaded] varchar(20) NOT NULL DEFAULT '',
    [Src] varchar(max) NOT NULL DEFAULT '',
    [Name] varchar(255) NOT NULL DEFAULT '',
    [Alt] varchar(255) NOT NULL DEFAULT '',
    [ImageData] varbinary(max) NULL
);
CREATE INDEX [IX_STKMstImages_Key] ON [dbo].[STKMstImages] ([CO], [StockCode], [LinkCode], [Name]);

-- Selling prices of a stock item, one row per price code.
CREATE TABLE [dbo].[STKPrice] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [PriceCode] varchar(10) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [FromDate] varchar(10) NOT NULL DEFAULT '',
    [ToDate] varchar(10) NOT NULL DEFAULT '',
    [Excl] float NOT NULL DEFAULT 0,
    [Incl] float NOT NULL DEFAULT 0,
    [MUP] float NOT NULL DEFAULT 0,
    [GP] float NOT NULL DEFAULT 0,
    [DiscP] float NOT NULL DEFAULT 0,
    [DiscV] float NOT NULL DEFAULT 0,
    [MaxDiscP] float NOT NULL DEFAULT 0,
    [MaxDiscV] float NOT NULL DEFAULT 0,
    [MinGP] float NOT NULL DEFAULT 0,
    [PriceRule] varchar(10) NOT NULL DEFAULT '',
    [Rounding] varchar(10) NOT NULL DEFAULT '',
    [DefaultMUP] float NOT NULL DEFAULT 0,
    [DefaultGP] float NOT NULL DEFAULT 0,
    [CCYExcl] float NOT NULL DEFAULT 0,
    [CCYIncl] float NOT NULL DEFAULT 0,
    [CCYCode] varchar(10) NOT NULL DEFAULT '',
    [CCYRateDate] varchar(10) NOT NULL DEFAULT '',
    [CCYRate] float NOT NULL DEFAULT 0,
    [Version] varchar(20) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_STKPrice_Key] ON [dbo].[STKPrice] ([CO], [Branch], [StockCode], [LinkCode], [PriceCode]);

-- Stock transactions.
CREATE TABLE [dbo].[STKTxan] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [AP] int NOT NULL DEFAULT 0,
    [DocNo] varchar(30) NOT NULL DEFAULT '',
    [RefNo] int NOT NULL DEFAULT 0,
    [Qty] float NOT NULL DEFAULT 0,
    [LinkQty] float NOT NULL DEFAULT 0,
    [Price] float NOT NULL DEFAULT 0,
    [Amount] float NOT NULL DEFAULT 0,
    [DrCr] varchar(5) NOT NULL DEFAULT '',
    [TaxAmount] float NOT NULL DEFAULT 0,
    [TaxRate] float NOT NULL DEFAULT 0,
    [TaxIndicator] varchar(5) NOT NULL DEFAULT '',
    [LastCostExcl] float NOT NULL DEFAULT 0,
    [LastCostIncl] float NOT NULL DEFAULT 0,
    [AvgCostExcl] float NOT NULL DEFAULT 0,
    [AvgCostIncl] float NOT NULL DEFAULT 0,
    [Adjustment] varchar(10) NOT NULL DEFAULT '',
    [Details] varchar(250) NOT NULL DEFAULT '',
    [Onhand] float NOT NULL DEFAULT 0,
    [WH] varchar(10) NOT NULL DEFAULT '',
    [RebateAmnt] float NOT NULL DEFAULT 0,
    [Supervisor] varchar(20) NOT NULL DEFAULT '',
    [BatchNo] varchar(30) NOT NULL DEFAULT '',
    [KitQty] float NOT NULL DEFAULT 0,
    [Version] varchar(20) NOT NULL DEFAULT '',
    [Units] int NOT NULL DEFAULT 0,
    [RebateAvgExcl] float NOT NULL DEFAULT 0,
    [LineNo] int NOT NULL DEFAULT 0,
    [Cases] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKTxan_Stock] ON [dbo].[STKTxan] ([CO], [Branch], [StockCode]);

-- Stock balance history per accounting period.
CREATE TABLE [dbo].[STKBalHist] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [WH] varchar(10) NOT NULL DEFAULT '',
    [AP] int NOT NULL DEFAULT 0,
    [Onhand] float NOT NULL DEFAULT 0,
    [CostExcl] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKBalHist_Stock] ON [dbo].[STKBalHist] ([CO], [Branch], [StockCode]);

-- Stock balances per bin location.
CREATE TABLE [dbo].[STKBalBins] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [WH] varchar(10) NOT NULL DEFAULT '',
    [BinLoc] varchar(25) NOT NULL DEFAULT '',
    [Onhand] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKBalBins_Stock] ON [dbo].[STKBalBins] ([CO], [Branch], [StockCode]);

-- Stock balance history per bin location and accounting period.
CREATE TABLE [dbo].[STKBalHistBins] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [WH] varchar(10) NOT NULL DEFAULT '',
    [BinLoc] varchar(25) NOT NULL DEFAULT '',
    [AP] int NOT NULL DEFAULT 0,
    [Onhand] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKBalHistBins_Stock] ON [dbo].[STKBalHistBins] ([CO], [Branch], [StockCode]);

-- Alternate bar codes of a stock item.
CREATE TABLE [dbo].[STKAltBarcodes] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [BarCode] varchar(50) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKAltBarcodes_Stock] ON [dbo].[STKAltBarcodes] ([CO], [Branch], [StockCode]);

-- Alternate stock codes of a stock item.
CREATE TABLE [dbo].[STKAltStockCodes] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [AltStockCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [AltLinkCode] varchar(25) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKAltStockCodes_Stock] ON [dbo].[STKAltStockCodes] ([CO], [Branch], [StockCode]);
CREATE INDEX [IX_STKAltStockCodes_Alt] ON [dbo].[STKAltStockCodes] ([CO], [Branch], [AltStockCode]);

-- Alternate suppliers of a stock item.
CREATE TABLE [dbo].[STKAltSuppliers] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Account] varchar(20) NOT NULL DEFAULT '',
    [Name] varchar(100) NOT NULL DEFAULT '',
    [SuppCode] varchar(50) NOT NULL DEFAULT '',
    [Units] float NOT NULL DEFAULT 0,
    [PackSize] varchar(20) NOT NULL DEFAULT '',
    [Packcase] float NOT NULL DEFAULT 0,
    [Casepall] float NOT NULL DEFAULT 0,
    [ReOrderType] varchar(10) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [PinruleCode] varchar(20) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKAltSuppliers_Stock] ON [dbo].[STKAltSuppliers] ([CO], [Branch], [StockCode]);

-- Combo promotion headers: a set of items sold at one price.
CREATE TABLE [dbo].[STKComboHdr] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [ComboNo] int NOT NULL DEFAULT 0,
    [Description] varchar(100) NOT NULL DEFAULT '',
    [FromDate] varchar(10) NOT NULL DEFAULT '',
    [ToDate] varchar(10) NOT NULL DEFAULT '',
    [SellExcl] float NOT NULL DEFAULT 0,
    [SellIncl] float NOT NULL DEFAULT 0,
    [CostExcl] float NOT NULL DEFAULT 0,
    [CostIncl] float NOT NULL DEFAULT 0,
    [DefSellExcl] float NOT NULL DEFAULT 0,
    [DefSellIncl] float NOT NULL DEFAULT 0,
    [MaxCust] int NOT NULL DEFAULT 0,
    [Status] varchar(5) NOT NULL DEFAULT '',
    [CostOverride] varchar(10) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [PromoColour] varchar(20) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_STKComboHdr_Key] ON [dbo].[STKComboHdr] ([CO], [Branch], [ComboNo]);

-- Combo promotion lines.
CREATE TABLE [dbo].[STKComboDet] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [ComboNo] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [VariantCode] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [Quantity] float NOT NULL DEFAULT 0,
    [CostExcl] float NOT NULL DEFAULT 0,
    [CostIncl] float NOT NULL DEFAULT 0,
    [TotCostExcl] float NOT NULL DEFAULT 0,
    [TotCostIncl] float NOT NULL DEFAULT 0,
    [PercOfTotal] float NOT NULL DEFAULT 0,
    [SellExcl] float NOT NULL DEFAULT 0,
    [SellIncl] float NOT NULL DEFAULT 0,
    [TotalExcl] float NOT NULL DEFAULT 0,
    [TotalIncl] float NOT NULL DEFAULT 0,
    [DefSellExcl] float NOT NULL DEFAULT 0,
    [DefSellIncl] float NOT NULL DEFAULT 0,
    [CostOverride] varchar(10) NOT NULL DEFAULT '',
    [OverCostExcl] float NOT NULL DEFAULT 0,
    [OverCostIncl] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKComboDet_Combo] ON [dbo].[STKComboDet] ([CO], [Branch], [ComboNo]);

-- Account-returns pre-authorisations of stock, per account and transaction date.
CREATE TABLE [dbo].[STKDocPreAuth] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [Status] varchar(1) NOT NULL DEFAULT '',
    [Account] varchar(20) NOT NULL DEFAULT '',
    [Name] varchar(60) NOT NULL DEFAULT '',
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [Amount] float NOT NULL DEFAULT 0,
    [Reason] varchar(100) NOT NULL DEFAULT '',
    [GRVNo] int NOT NULL DEFAULT 0,
    [GRVDate] varchar(10) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [GRVTotal] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKDocPreAuth_Key] ON [dbo].[STKDocPreAuth] ([CO], [Branch], [Account], [TranDate], [Status], [TxTp]);

-- Price-change documents: a header with the cost and sell dates ...
CREATE TABLE [dbo].[STKPrChgHdr] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [BRANCH] varchar(10) NOT NULL DEFAULT '',
    [PRCHGNO] varchar(20) NOT NULL DEFAULT '',
    [DESCRIPTION] varchar(100) NOT NULL DEFAULT '',
    [ACCOUNT] varchar(20) NOT NULL DEFAULT '',
    [NAME] varchar(60) NOT NULL DEFAULT '',
    [DATECOSTUPD] varchar(10) NOT NULL DEFAULT '',
    [DATESELLUPD] varchar(10) NOT NULL DEFAULT '',
    [COSTSTATUS] varchar(1) NOT NULL DEFAULT '',
    [SELLSTATUS] varchar(1) NOT NULL DEFAULT '',
    [DTODATE] varchar(10) NOT NULL DEFAULT '',
    [DTOTIME] varchar(8) NOT NULL DEFAULT '',
    [DTOUSER] varchar(20) NOT NULL DEFAULT '',
    [DTOMACID] varchar(50) NOT NULL DEFAULT '',
    [DEBCOMPANY] varchar(10) NOT NULL DEFAULT '',
    [DEBBRANCH] varchar(10) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_STKPrChgHdr_Key] ON [dbo].[STKPrChgHdr] ([CO], [BRANCH], [PRCHGNO]);

-- ... and one line per item with its old and new costs and prices.
CREATE TABLE [dbo].[STKPrChgDet] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [PRChgNo] varchar(20) NOT NULL DEFAULT '',
    [Account] varchar(20) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [OldCostExcl] float NOT NULL DEFAULT 0,
    [NewCostExcl] float NOT NULL DEFAULT 0,
    [OldSellExcl] float NOT NULL DEFAULT 0,
    [NewSellExcl] float NOT NULL DEFAULT 0,
    [PRCode] varchar(10) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [OlddealExcl] float NOT NULL DEFAULT 0,
    [NewdealExcl] float NOT NULL DEFAULT 0,
    [DealprCode] varchar(10) NOT NULL DEFAULT '',
    [Variant] varchar(25) NOT NULL DEFAULT '',
    [OldRebate] float NOT NULL DEFAULT 0,
    [NewRebate] float NOT NULL DEFAULT 0,
    [OldCostIncl] float NOT NULL DEFAULT 0,
    [NewCostIncl] float NOT NULL DEFAULT 0,
    [OldsellIncl] float NOT NULL DEFAULT 0,
    [NewsellIncl] float NOT NULL DEFAULT 0,
    [OlddealIncl] float NOT NULL DEFAULT 0,
    [NewdealIncl] float NOT NULL DEFAULT 0,
    [VATCode] varchar(5) NOT NULL DEFAULT '',
    [VATRate] float NOT NULL DEFAULT 0,
    [Units] int NOT NULL DEFAULT 0,
    [Purchaseitem] varchar(1) NOT NULL DEFAULT '',
    [ExpprCode] varchar(10) NOT NULL DEFAULT '',
    [OldexpExcl] float NOT NULL DEFAULT 0,
    [OldexpIncl] float NOT NULL DEFAULT 0,
    [NewexpExcl] float NOT NULL DEFAULT 0,
    [NewexpIncl] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKPrChgDet_Key] ON [dbo].[STKPrChgDet] ([CO], [Branch], [PRChgNo]);

-- Debtor deals: special prices of an item for an account.
CREATE TABLE [dbo].[DEBDeals] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [DealNo] varchar(20) NOT NULL DEFAULT '',
    [DebtorType] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(20) NOT NULL DEFAULT '',
    [Name] varchar(60) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [PriceExcl] float NOT NULL DEFAULT 0,
    [PriceIncl] float NOT NULL DEFAULT 0,
    [FromDate] varchar(10) NOT NULL DEFAULT '',
    [ToDate] varchar(10) NOT NULL DEFAULT '',
    [ProductionDate] varchar(10) NOT NULL DEFAULT '',
    [ReasonCode] varchar(10) NOT NULL DEFAULT '',
    [DealRangeDays] int NOT NULL DEFAULT 0,
    [MinimumBuy] float NOT NULL DEFAULT 0,
    [LastCostExcl] float NOT NULL DEFAULT 0,
    [LastCostIncl] float NOT NULL DEFAULT 0,
    [AvgCostExcl] float NOT NULL DEFAULT 0,
    [AvgCostIncl] float NOT NULL DEFAULT 0,
    [RebAmnt] float NOT NULL DEFAULT 0,
    [RebAvgAmnt] float NOT NULL DEFAULT 0,
    [CreatedDate] varchar(10) NOT NULL DEFAULT '',
    [CreatedTime] varchar(8) NOT NULL DEFAULT '',
    [CreatedUser] varchar(20) NOT NULL DEFAULT '',
    [CreatedMacID] varchar(50) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_DEBDeals_Key] ON [dbo].[DEBDeals] ([CO], [Branch], [Account], [StockCode], [LinkCode]);
CREATE INDEX [IX_DEBDeals_Stock] ON [dbo].[DEBDeals] ([CO], [StockCode]);

-- ===================================================================== debtors
-- Customer accounts (debtors), one row per company, debtor branch and account.
CREATE TABLE [dbo].[DEBMaster] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(10) NOT NULL DEFAULT '',
    [DebtorType] varchar(1) NOT NULL DEFAULT '',
    [Name] varchar(50) NOT NULL DEFAULT '',
    [TradeName] varchar(50) NOT NULL DEFAULT '',
    [BusAddress1] varchar(40) NOT NULL DEFAULT '',
    [BusAddress2] varchar(40) NOT NULL DEFAULT '',
    [BusAddress3] varchar(40) NOT NULL DEFAULT '',
    [BusAddress4] varchar(40) NOT NULL DEFAULT '',
    [BusPostCode] varchar(6) NOT NULL DEFAULT '',
    [PostAddress1] varchar(40) NOT NULL DEFAULT '',
    [PostAddress2] varchar(40) NOT NULL DEFAULT '',
    [PostAddress3] varchar(40) NOT NULL DEFAULT '',
    [PostAddress4] varchar(40) NOT NULL DEFAULT '',
    [PostCode] varchar(6) NOT NULL DEFAULT '',
    [Telephone2] varchar(40) NOT NULL DEFAULT '',
    [Fax] varchar(20) NOT NULL DEFAULT '',
    [Email] varchar(70) NOT NULL DEFAULT '',
    [CellPhone] varchar(20) NOT NULL DEFAULT '',
    [IdNo] varchar(20) NOT NULL DEFAULT '',
    [Contact] varchar(30) NOT NULL DEFAULT '',
    [AccountType] varchar(2) NOT NULL DEFAULT '',
    [SaleType] varchar(1) NOT NULL DEFAULT '',
    [VATIndicator] varchar(1) NOT NULL DEFAULT '',
    [Interest] varchar(1) NOT NULL DEFAULT '',
    [Status] varchar(1) NOT NULL DEFAULT '',
    [MainAccount] varchar(10) NOT NULL DEFAULT '',
    [Reason] varchar(250) NOT NULL DEFAULT '',
    [CreditLimit] float NOT NULL DEFAULT 0,
    [LimitChk] varchar(1) NOT NULL DEFAULT '',
    [TermCode] varchar(1) NOT NULL DEFAULT '',
    [Area] varchar(50) NOT NULL DEFAULT '',
    [Region] varchar(50) NOT NULL DEFAULT '',
    [Route] varchar(50) NOT NULL DEFAULT '',
    [Salesrep] varchar(10) NOT NULL DEFAULT '',
    [Category2] varchar(10) NOT NULL DEFAULT '',
    [Balance] float NOT NULL DEFAULT 0,
    [PriceCat] varchar(5) NOT NULL DEFAULT '',
    [CostPlus] float NOT NULL DEFAULT 0,
    [CostPlusF] float NOT NULL DEFAULT 0,
    [AllowPromo] varchar(1) NOT NULL DEFAULT '',
    [SellPlus] float NOT NULL DEFAULT 0,
    [SellPlusPromo] varchar(1) NOT NULL DEFAULT '',
    [SellMinus] float NOT NULL DEFAULT 0,
    [SellMinusPromo] varchar(1) NOT NULL DEFAULT '',
    [DeptPrice] varchar(1) NOT NULL DEFAULT '',
    [LastPrice] varchar(1) NOT NULL DEFAULT '',
    [AltCode] varchar(1) NOT NULL DEFAULT '',
    [CgsLimit] float NOT NULL DEFAULT 0,
    [CgsExpDT] varchar(10) NOT NULL DEFAULT '',
    [CGSFile] varchar(20) NOT NULL DEFAULT '',
    [CreateDate] varchar(10) NOT NULL DEFAULT '',
    [CreateTime] varchar(8) NOT NULL DEFAULT '',
    [CreateUser] varchar(10) NOT NULL DEFAULT '',
    [CreateMacID] varchar(20) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(10) NOT NULL DEFAULT '',
    [DTOMacID] varchar(20) NOT NULL DEFAULT '',
    [Notepad] varchar(max) NOT NULL DEFAULT '',
    [Telephone] varchar(40) NOT NULL DEFAULT '',
    [VATNumber] varchar(20) NOT NULL DEFAULT '',
    [GroupType] varchar(1) NOT NULL DEFAULT '',
    [PayMthd] varchar(20) NOT NULL DEFAULT '',
    [Currency] varchar(3) NOT NULL DEFAULT '',
    [Category] varchar(10) NOT NULL DEFAULT '',
    [GroupCode] varchar(10) NOT NULL DEFAULT '',
    [PartialOrders] varchar(1) NOT NULL DEFAULT '',
    [BankName] varchar(50) NOT NULL DEFAULT '',
    [BankBranchName] varchar(50) NOT NULL DEFAULT '',
    [BankBranchCode] varchar(20) NOT NULL DEFAULT '',
    [BankAccNo] varchar(50) NOT NULL DEFAULT '',
    [BankAccName] varchar(50) NOT NULL DEFAULT '',
    [CommsMthd] varchar(1) NOT NULL DEFAULT '',
    [BankCheqLimit] float NOT NULL DEFAULT 0,
    [Inhouse] varchar(1) NOT NULL DEFAULT '',
    [VIP] varchar(1) NOT NULL DEFAULT '',
    [TermFromValue] int NOT NULL DEFAULT 0,
    [TermFromType] varchar(1) NOT NULL DEFAULT '',
    [TermFrom] varchar(1) NOT NULL DEFAULT '',
    [TermDiscount] float NOT NULL DEFAULT 0,
    [MonthEnd] int NOT NULL DEFAULT 0,
    [DefBranch] varchar(10) NOT NULL DEFAULT '',
    [PDCs] float NOT NULL DEFAULT 0,
    [RentalIncl] float NOT NULL DEFAULT 0,
    [Website] varchar(1024) NOT NULL DEFAULT '',
    [DestCO] varchar(5) NOT NULL DEFAULT '',
    [DestBranch] varchar(10) NOT NULL DEFAULT '',
    [CRDAccount] varchar(20) NOT NULL DEFAULT '',
    [Version] varchar(20) NOT NULL DEFAULT '',
    [Consolidate] varchar(1) NOT NULL DEFAULT '',
    [ItemPrice] varchar(1) NOT NULL DEFAULT '',
    [CrmCode] varchar(10) NOT NULL DEFAULT '',
    [MailInd] varchar(1) NOT NULL DEFAULT '',
    [VendorNo] varchar(30) NOT NULL DEFAULT '',
    [CGSLimGranted] varchar(10) NOT NULL DEFAULT '',
    [CORegNo] varchar(20) NOT NULL DEFAULT '',
    [DebDeal] varchar(1) NOT NULL DEFAULT '',
    [SMSInd] varchar(1) NOT NULL DEFAULT '',
    [BlockReturns] varchar(1) NOT NULL DEFAULT '',
    [ECommInd] varchar(1) NOT NULL DEFAULT '',
    [StokvelInd] varchar(1) NOT NULL DEFAULT '',
    [StokvelPswd] int NOT NULL DEFAULT 0,
    [Distribution] varchar(1) NOT NULL DEFAULT '',
    [Longitude] varchar(20) NOT NULL DEFAULT '',
    [Latitude] varchar(20) NOT NULL DEFAULT '',
    [Grading] varchar(1) NOT NULL DEFAULT '',
    [TempCRLimit] float NOT NULL DEFAULT 0,
    [TempCRLimitDate] varchar(10) NOT NULL DEFAULT '',
    [CRMAccNo] varchar(20) NOT NULL DEFAULT '',
    [LicenseNo] varchar(20) NOT NULL DEFAULT '',
    [LicenseExpDate] varchar(20) NOT NULL DEFAULT '',
    [ECommPswd] varchar(10) NOT NULL DEFAULT '',
    [TravelDistance] float NOT NULL DEFAULT 0,
    [StmtFreq] varchar(1) NOT NULL DEFAULT '',
    [StmtFreqDOW] int NOT NULL DEFAULT 0,
    [PreAuthInd] varchar(1) NOT NULL DEFAULT '',
    [LicenseExpAction] varchar(1) NOT NULL DEFAULT '',
    [COstPlusCode] varchar(1) NOT NULL DEFAULT '',
    [CityCode] varchar(50) NOT NULL DEFAULT '',
    [BPNumber] varchar(20) NOT NULL DEFAULT '',
    [InterCompany] varchar(1) NOT NULL DEFAULT '',
    [ICCompanyCode] varchar(10) NOT NULL DEFAULT '',
    [ICBranchCode] varchar(10) NOT NULL DEFAULT '',
    [ICCrdAccount] varchar(10) NOT NULL DEFAULT '',
    [InterComp] varchar(1) NOT NULL DEFAULT '',
    [ContraCRDAccount] varchar(10) NOT NULL DEFAULT '',
    [CustOrderNo] varchar(1) NOT NULL DEFAULT '',
    [BeesAccountID] varchar(50) NOT NULL DEFAULT '',
    [Channel] varchar(50) NOT NULL DEFAULT '',
    [HasEmptiesLoan] varchar(1) NOT NULL DEFAULT '',
    [PickupAllowed] varchar(1) NOT NULL DEFAULT '',
    [LicenseType] varchar(10) NOT NULL DEFAULT '',
    [LicenseDescription] varchar(255) NOT NULL DEFAULT '',
    [BEESInd] varchar(1) NOT NULL DEFAULT '',
    [DeliveryScheduleId] varchar(20) NOT NULL DEFAULT '',
    [ReasonCode] varchar(20) NOT NULL DEFAULT '',
    [LegalName] varchar(50) NOT NULL DEFAULT '',
    [Corvane_API_Client] varchar(30) NOT NULL DEFAULT '',
    [Corvane_API_ShopCode] varchar(10) NOT NULL DEFAULT '',
    [Corvane_API_CO] varchar(10) NOT NULL DEFAULT '',
    [Corvane_API_Branch] varchar(10) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_DEBMaster_Key] ON [dbo].[DEBMaster] ([CO], [Branch], [Account]);

-- Contact persons of an account, one per title.
CREATE TABLE [dbo].[DEBContacts] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [DebtorType] varchar(1) NOT NULL DEFAULT '',
    [Account] varchar(10) NOT NULL DEFAULT '',
    [Title] varchar(60) NOT NULL DEFAULT '',
    [Name] varchar(60) NOT NULL DEFAULT '',
    [Surname] varchar(60) NOT NULL DEFAULT '',
    [Birthday] varchar(60) NOT NULL DEFAULT '',
    [Designation] varchar(60) NOT NULL DEFAULT '',
    [ResTelCode1] varchar(60) NOT NULL DEFAULT '',
    [ResTelPhone1] varchar(60) NOT NULL DEFAULT '',
    [ResTelCode2] varchar(60) NOT NULL DEFAULT '',
    [ResTelPhone2] varchar(60) NOT NULL DEFAULT '',
    [BizTelCode1] varchar(60) NOT NULL DEFAULT '',
    [BizTelPhone1] varchar(60) NOT NULL DEFAULT '',
    [BizFaxCode1] varchar(60) NOT NULL DEFAULT '',
    [BizFax] varchar(60) NOT NULL DEFAULT '',
    [CellPhone] varchar(60) NOT NULL DEFAULT '',
    [Telphone] varchar(60) NOT NULL DEFAULT '',
    [Fax] varchar(60) NOT NULL DEFAULT '',
    [Department] varchar(60) NOT NULL DEFAULT '',
    [Email] varchar(60) NOT NULL DEFAULT '',
    [Website] varchar(60) NOT NULL DEFAULT '',
    [MailStmt] varchar(60) NOT NULL DEFAULT '',
    [MailInv] varchar(60) NOT NULL DEFAULT '',
    [MailOTP] varchar(60) NOT NULL DEFAULT '',
    [SMSOTP] varchar(60) NOT NULL DEFAULT '',
    [Status] varchar(1) NOT NULL DEFAULT '',
    [PrtySeq] int NOT NULL DEFAULT 0,
    [SMSTxans] varchar(60) NOT NULL DEFAULT '',
    [SMSMarketing] varchar(60) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_DEBContacts_Key] ON [dbo].[DEBContacts] ([CO], [Branch], [Account], [Title]);

-- Delivery and billing addresses of an account, one per description.
CREATE TABLE [dbo].[DEBMstAddresses] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(10) NOT NULL DEFAULT '',
    [Description] varchar(60) NOT NULL DEFAULT '',
    [Surname] varchar(60) NOT NULL DEFAULT '',
    [FirstName] varchar(60) NOT NULL DEFAULT '',
    [Company] varchar(60) NOT NULL DEFAULT '',
    [Telephone] varchar(60) NOT NULL DEFAULT '',
    [Cellphone] varchar(60) NOT NULL DEFAULT '',
    [Address1] varchar(60) NOT NULL DEFAULT '',
    [Address2] varchar(60) NOT NULL DEFAULT '',
    [Address3] varchar(60) NOT NULL DEFAULT '',
    [Address4] varchar(60) NOT NULL DEFAULT '',
    [PostCode] varchar(60) NOT NULL DEFAULT '',
    [CityCode] varchar(60) NOT NULL DEFAULT '',
    [VATNumber] varchar(60) NOT NULL DEFAULT '',
    [RegNo] varchar(60) NOT NULL DEFAULT '',
    [Longitude] varchar(60) NOT NULL DEFAULT '',
    [Latitude] varchar(60) NOT NULL DEFAULT '',
    [TravelDistance] float NOT NULL DEFAULT 0,
    [BillingAddr] varchar(1) NOT NULL DEFAULT '',
    [ShippingAddr] varchar(1) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_DEBMstAddresses_Key] ON [dbo].[DEBMstAddresses] ([CO], [Branch], [Account], [Description]);

-- The ledger of the accounts: one row per transaction.
CREATE TABLE [dbo].[DEBTxan] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [DebtorType] varchar(1) NOT NULL DEFAULT '',
    [Account] varchar(10) NOT NULL DEFAULT '',
    [SubAccount] varchar(10) NOT NULL DEFAULT '',
    [SourceBranch] varchar(50) NOT NULL DEFAULT '',
    [TxNo] int NOT NULL DEFAULT 0,
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [AP] int NOT NULL DEFAULT 0,
    [DocType] varchar(50) NOT NULL DEFAULT '',
    [DocNo] varchar(50) NOT NULL DEFAULT '',
    [Reference] varchar(50) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [Details] varchar(50) NOT NULL DEFAULT '',
    [Amount] float NOT NULL DEFAULT 0,
    [DrCr] varchar(1) NOT NULL DEFAULT '',
    [VATAmount] float NOT NULL DEFAULT 0,
    [VATRate] float NOT NULL DEFAULT 0,
    [VATCode] varchar(50) NOT NULL DEFAULT '',
    [Balance] float NOT NULL DEFAULT 0,
    [DCurr] float NOT NULL DEFAULT 0,
    [D030] float NOT NULL DEFAULT 0,
    [D060] float NOT NULL DEFAULT 0,
    [D090] float NOT NULL DEFAULT 0,
    [D120] float NOT NULL DEFAULT 0,
    [D150] float NOT NULL DEFAULT 0,
    [D180] float NOT NULL DEFAULT 0,
    [DOver] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [BaseDocType] varchar(50) NOT NULL DEFAULT '',
    [BaseDocNo] varchar(50) NOT NULL DEFAULT '',
    [BaseDocDate] varchar(50) NOT NULL DEFAULT '',
    [Discount] float NOT NULL DEFAULT 0,
    [DiscVATRate] float NOT NULL DEFAULT 0,
    [DiscVATAmount] float NOT NULL DEFAULT 0,
    [TermCode] varchar(50) NOT NULL DEFAULT '',
    [PaymentDue] varchar(50) NOT NULL DEFAULT '',
    [PaymentMethod] varchar(50) NOT NULL DEFAULT '',
    [PaymentRef] varchar(50) NOT NULL DEFAULT '',
    [PaidAmount] float NOT NULL DEFAULT 0,
    [PaymentStatus] varchar(50) NOT NULL DEFAULT '',
    [Previouspost] varchar(50) NOT NULL DEFAULT '',
    [Gltrace] int NOT NULL DEFAULT 0,
    [TargetdocType] varchar(50) NOT NULL DEFAULT '',
    [TargetDocNo] varchar(50) NOT NULL DEFAULT '',
    [PaymentDate] varchar(50) NOT NULL DEFAULT '',
    [Notepad] varchar(max) NOT NULL DEFAULT '',
    [PaymentBank] varchar(50) NOT NULL DEFAULT '',
    [GLAccNo] int NOT NULL DEFAULT 0,
    [PostingDate] varchar(50) NOT NULL DEFAULT '',
    [ProductionDate] varchar(50) NOT NULL DEFAULT '',
    [ReasonCode] varchar(50) NOT NULL DEFAULT '',
    [DealRangeDays] int NOT NULL DEFAULT 0,
    [GLSubAccNo] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_DEBTxan_Account] ON [dbo].[DEBTxan] ([CO], [Branch], [Account], [AP]);
CREATE INDEX [IX_DEBTxan_Doc] ON [dbo].[DEBTxan] ([CO], [Branch], [Account], [TxTp], [DocNo]);

-- Aged balances of an account per accounting period (D: unsettled debits by
-- age, B: ledger balances by period).
CREATE TABLE [dbo].[DEBBalance] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [DebtorType] varchar(1) NOT NULL DEFAULT '',
    [Account] varchar(10) NOT NULL DEFAULT '',
    [AP] int NOT NULL DEFAULT 0,
    [DCurr] float NOT NULL DEFAULT 0,
    [D030] float NOT NULL DEFAULT 0,
    [D060] float NOT NULL DEFAULT 0,
    [D090] float NOT NULL DEFAULT 0,
    [D120] float NOT NULL DEFAULT 0,
    [D150] float NOT NULL DEFAULT 0,
    [D180] float NOT NULL DEFAULT 0,
    [Dover] float NOT NULL DEFAULT 0,
    [PDC] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [BCurr] float NOT NULL DEFAULT 0,
    [B030] float NOT NULL DEFAULT 0,
    [B060] float NOT NULL DEFAULT 0,
    [B090] float NOT NULL DEFAULT 0,
    [B120] float NOT NULL DEFAULT 0,
    [B150] float NOT NULL DEFAULT 0,
    [B180] float NOT NULL DEFAULT 0,
    [BOver] float NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX [UX_DEBBalance_Key] ON [dbo].[DEBBalance] ([CO], [Branch], [Account], [AP]);

-- Allocations between two ledger documents of an account, each written twice
-- (the second mirrors the first).
CREATE TABLE [dbo].[DebTxanDetail] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(10) NOT NULL DEFAULT '',
    [SourceBranch] varchar(10) NOT NULL DEFAULT '',
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [SourceTxTp] varchar(10) NOT NULL DEFAULT '',
    [SourceDocNo] varchar(50) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [DocNo] varchar(50) NOT NULL DEFAULT '',
    [Reference] varchar(50) NOT NULL DEFAULT '',
    [Details] varchar(100) NOT NULL DEFAULT '',
    [Amount] float NOT NULL DEFAULT 0,
    [VATAmount] float NOT NULL DEFAULT 0,
    [Discount] float NOT NULL DEFAULT 0,
    [DiscVATAmount] float NOT NULL DEFAULT 0,
    [DrCr] varchar(1) NOT NULL DEFAULT '',
    [Status] varchar(5) NOT NULL DEFAULT '',
    [GLTrace] int NOT NULL DEFAULT 0,
    [DocDate] varchar(10) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_DebTxanDetail_Doc] ON [dbo].[DebTxanDetail] ([CO], [Branch], [Account], [SourceTxTp], [SourceDocNo]);

-- ===================================================================== stock documents
-- Stock documents: the header ...
CREATE TABLE [dbo].[STKDocHdr] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [DocNo] int NOT NULL DEFAULT 0,
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [Reference] varchar(100) NOT NULL DEFAULT '',
    [Details] varchar(100) NOT NULL DEFAULT '',
    [TotalExcl] float NOT NULL DEFAULT 0,
    [TotalIncl] float NOT NULL DEFAULT 0,
    [DocVAT] float NOT NULL DEFAULT 0,
    [FromBranch] varchar(25) NOT NULL DEFAULT '',
    [ToBranch] varchar(25) NOT NULL DEFAULT '',
    [Fromwh] varchar(25) NOT NULL DEFAULT '',
    [Towh] varchar(25) NOT NULL DEFAULT '',
    [PrintPrice] varchar(25) NOT NULL DEFAULT '',
    [Pricecat] varchar(25) NOT NULL DEFAULT '',
    [Status] varchar(5) NOT NULL DEFAULT '',
    [CreateUser] varchar(25) NOT NULL DEFAULT '',
    [CreateDate] varchar(10) NOT NULL DEFAULT '',
    [CreateTime] varchar(8) NOT NULL DEFAULT '',
    [CreateMacID] varchar(25) NOT NULL DEFAULT '',
    [Authuser] varchar(25) NOT NULL DEFAULT '',
    [AuthDate] varchar(10) NOT NULL DEFAULT '',
    [Authtime] varchar(8) NOT NULL DEFAULT '',
    [AuthMacID] varchar(25) NOT NULL DEFAULT '',
    [Stocktake] varchar(25) NOT NULL DEFAULT '',
    [BaseTxTp] varchar(25) NOT NULL DEFAULT '',
    [Basedoc] varchar(25) NOT NULL DEFAULT '',
    [Baseref] varchar(100) NOT NULL DEFAULT '',
    [AP] int NOT NULL DEFAULT 0,
    [Detaillines] int NOT NULL DEFAULT 0,
    [IbtRebate] float NOT NULL DEFAULT 0,
    [Version] varchar(25) NOT NULL DEFAULT '',
    [AdjReason] varchar(25) NOT NULL DEFAULT '',
    [Notes] varchar(100) NOT NULL DEFAULT '',
    [IBTType] varchar(25) NOT NULL DEFAULT '',
    [SourceIBT] int NOT NULL DEFAULT 0,
    [IBTReqNo] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKDocHdr_Key] ON [dbo].[STKDocHdr] ([CO], [Branch], [TxTp], [DocNo]);

-- ... its lines ...
CREATE TABLE [dbo].[STKDocDet] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [DocNo] int NOT NULL DEFAULT 0,
    [LineNo] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [StockType] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [Description2] varchar(100) NOT NULL DEFAULT '',
    [Quantity] float NOT NULL DEFAULT 0,
    [Price] float NOT NULL DEFAULT 0,
    [TotalExcl] float NOT NULL DEFAULT 0,
    [TotalIncl] float NOT NULL DEFAULT 0,
    [TotalVAT] float NOT NULL DEFAULT 0,
    [VATCode] varchar(25) NOT NULL DEFAULT '',
    [VATRate] float NOT NULL DEFAULT 0,
    [CaptureQty] float NOT NULL DEFAULT 0,
    [AdjustType] varchar(25) NOT NULL DEFAULT '',
    [SuppCode] varchar(25) NOT NULL DEFAULT '',
    [BarCode] varchar(25) NOT NULL DEFAULT '',
    [LastCostExcl] float NOT NULL DEFAULT 0,
    [LastCostIncl] float NOT NULL DEFAULT 0,
    [AvgCostExcl] float NOT NULL DEFAULT 0,
    [AvgCostIncl] float NOT NULL DEFAULT 0,
    [SellIncl] float NOT NULL DEFAULT 0,
    [SellExcl] float NOT NULL DEFAULT 0,
    [Onhand] float NOT NULL DEFAULT 0,
    [RebAmnt] float NOT NULL DEFAULT 0,
    [Sqmbox] float NOT NULL DEFAULT 0,
    [Cases] float NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [LinkQty] float NOT NULL DEFAULT 0,
    [AP] int NOT NULL DEFAULT 0,
    [LineibtRebate] float NOT NULL DEFAULT 0,
    [Rebavgamnt] float NOT NULL DEFAULT 0,
    [Units] int NOT NULL DEFAULT 0,
    [Onhand2] float NOT NULL DEFAULT 0,
    [Virtualcard] varchar(25) NOT NULL DEFAULT '',
    [Status] varchar(5) NOT NULL DEFAULT '',
    [CaptureType] varchar(25) NOT NULL DEFAULT '',
    [TileItem] varchar(25) NOT NULL DEFAULT '',
    [TileBatchTrack] varchar(25) NOT NULL DEFAULT '',
    [SizeItem] varchar(25) NOT NULL DEFAULT '',
    [RecvQty] float NOT NULL DEFAULT 0,
    [IBTType] varchar(25) NOT NULL DEFAULT '',
    [NoOfBox] int NOT NULL DEFAULT 0,
    [SerialTrack] varchar(25) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKDocDet_Key] ON [dbo].[STKDocDet] ([CO], [Branch], [TxTp], [DocNo]);

-- ... the size breakdown of a line ...
CREATE TABLE [dbo].[STKDocSizes] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(25) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [DocNo] int NOT NULL DEFAULT 0,
    [LineNo] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Seq] int NOT NULL DEFAULT 0,
    [SizeCode] varchar(25) NOT NULL DEFAULT '',
    [Quantity] float NOT NULL DEFAULT 0,
    [OldQty] float NOT NULL DEFAULT 0,
    [CostExcl] float NOT NULL DEFAULT 0,
    [CostIncl] float NOT NULL DEFAULT 0,
    [SellExcl] float NOT NULL DEFAULT 0,
    [SellIncl] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKDocSizes_Key] ON [dbo].[STKDocSizes] ([CO], [Branch], [TxTp], [DocNo]);

-- ... the serial numbers of a line ...
CREATE TABLE [dbo].[STKDocSerials] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [DocNo] int NOT NULL DEFAULT 0,
    [LineNo] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Serialno] varchar(25) NOT NULL DEFAULT '',
    [Linkedserial] varchar(25) NOT NULL DEFAULT '',
    [Noofbox] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKDocSerials_Key] ON [dbo].[STKDocSerials] ([CO], [Branch], [TxTp], [DocNo]);

-- ... and the bin locations of a line.
CREATE TABLE [dbo].[STKDocBins] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [Account] varchar(25) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [DocNo] int NOT NULL DEFAULT 0,
    [LineNo] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Binloc] varchar(25) NOT NULL DEFAULT '',
    [Quantity] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKDocBins_Key] ON [dbo].[STKDocBins] ([CO], [Branch], [TxTp], [DocNo]);

-- Serial numbers with the document that last moved each.
CREATE TABLE [dbo].[STKSerialMst] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [SerialNo] varchar(25) NOT NULL DEFAULT '',
    [Status] varchar(5) NOT NULL DEFAULT '',
    [DEBDocNo] int NOT NULL DEFAULT 0,
    [DEBDocDate] varchar(10) NOT NULL DEFAULT '',
    [DEBDocLineNo] int NOT NULL DEFAULT 0,
    [DOCTxTp] varchar(25) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKSerialMst_Key] ON [dbo].[STKSerialMst] ([CO], [Branch], [StockCode], [SerialNo]);

-- Inter-branch transfer requests: the header ...
CREATE TABLE [dbo].[STKIBTReqHdr] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [IBRReqno] int NOT NULL DEFAULT 0,
    [TranDate] varchar(10) NOT NULL DEFAULT '',
    [ToBranch] varchar(25) NOT NULL DEFAULT '',
    [Status] varchar(5) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [Reference] varchar(100) NOT NULL DEFAULT '',
    [ToWH] varchar(25) NOT NULL DEFAULT '',
    [FromBranch] varchar(25) NOT NULL DEFAULT '',
    [FromWH] varchar(25) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKIBTReqHdr_Key] ON [dbo].[STKIBTReqHdr] ([CO], [Branch], [TxTp], [IBRReqno]);

-- ... and its lines.
CREATE TABLE [dbo].[STKIBTReqDetl] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [IBRReqno] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [Description2] varchar(100) NOT NULL DEFAULT '',
    [Quantity] float NOT NULL DEFAULT 0,
    [Onhand] float NOT NULL DEFAULT 0,
    [Bronhand] float NOT NULL DEFAULT 0,
    [Ibtno] int NOT NULL DEFAULT 0,
    [IbtQty] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKIBTReqDetl_Key] ON [dbo].[STKIBTReqDetl] ([CO], [Branch], [TxTp], [IBRReqno]);

-- Goods received vouchers, copied whole from HQ (every value as read).
CREATE TABLE [dbo].[STKGRVHEAD] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [SUBACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [GRVDATE] varchar(10) NULL DEFAULT '',
    [DOCNO] varchar(25) NULL DEFAULT '',
    [DOCDATE] varchar(10) NULL DEFAULT '',
    [DOCTYPE] varchar(25) NULL DEFAULT '',
    [DOCREFERENCE] varchar(100) NULL DEFAULT '',
    [DOCTOTALINCL] float NULL DEFAULT 0,
    [DOCTOTALEXCL] float NULL DEFAULT 0,
    [DOCTAX] float NULL DEFAULT 0,
    [GRVTOTALEXCL] float NULL DEFAULT 0,
    [GRVTOTALINCL] float NULL DEFAULT 0,
    [GRVTAX] float NULL DEFAULT 0,
    [GRVDISCOUNT] float NULL DEFAULT 0,
    [CREDITORPOST] varchar(25) NULL DEFAULT '',
    [TAXINDICATOR] varchar(25) NULL DEFAULT '',
    [CURRENCY] varchar(25) NULL DEFAULT '',
    [RATE] float NULL DEFAULT 0,
    [ORDERNO] varchar(25) NULL DEFAULT '',
    [WH] varchar(25) NULL DEFAULT '',
    [DRIVER] varchar(25) NULL DEFAULT '',
    [TRUCKREGNO] varchar(25) NULL DEFAULT '',
    [GRVSTATUS] varchar(25) NULL DEFAULT '',
    [CREATEDATE] varchar(10) NULL DEFAULT '',
    [CREATETIME] varchar(10) NULL DEFAULT '',
    [CREATEUSER] varchar(20) NULL DEFAULT '',
    [CREATEMACID] varchar(50) NULL DEFAULT '',
    [AUTHUSER] varchar(20) NULL DEFAULT '',
    [AUTHDATE] varchar(10) NULL DEFAULT '',
    [AUTHTIME] varchar(10) NULL DEFAULT '',
    [AUTHMACID] varchar(50) NULL DEFAULT '',
    [INVTOTAL] float NULL DEFAULT 0,
    [INVTAX] float NULL DEFAULT 0,
    [POSTDATE] varchar(10) NULL DEFAULT '',
    [DUEDATE] varchar(10) NULL DEFAULT '',
    [INVDATE] varchar(10) NULL DEFAULT '',
    [AP] int NULL DEFAULT 0,
    [DETAILLINES] int NULL DEFAULT 0
);
CREATE INDEX [IX_STKGRVHEAD_Key] ON [dbo].[STKGRVHEAD] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVDETL] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [SUBACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [LINENO] int NULL DEFAULT 0,
    [STOCKCODE] varchar(25) NULL DEFAULT '',
    [LINKCODE] varchar(25) NULL DEFAULT '',
    [DESCRIPTION1] varchar(100) NULL DEFAULT '',
    [DESCRIPTION2] varchar(100) NULL DEFAULT '',
    [STOCKTYPE] varchar(25) NULL DEFAULT '',
    [WH] varchar(25) NULL DEFAULT '',
    [RECVQTY] float NULL DEFAULT 0,
    [RECVFREEQTY] float NULL DEFAULT 0,
    [RECVPRICE] float NULL DEFAULT 0,
    [RECVDISCOUNT] float NULL DEFAULT 0,
    [RECVTOTAL] float NULL DEFAULT 0,
    [RECVTAX] float NULL DEFAULT 0,
    [RECVNETUNIT] float NULL DEFAULT 0,
    [RECVNNET] float NULL DEFAULT 0,
    [TAXRATE] float NULL DEFAULT 0,
    [UNITS] int NULL DEFAULT 0,
    [RECVTAXCODE] varchar(25) NULL DEFAULT '',
    [RECVTOTALINCL] float NULL DEFAULT 0,
    [RECVDOCCHARGES] float NULL DEFAULT 0,
    [RECVDOCDISC] float NULL DEFAULT 0,
    [PACKSIZE] varchar(25) NULL DEFAULT '',
    [SUPPCODE] varchar(25) NULL DEFAULT '',
    [BARCODE] varchar(25) NULL DEFAULT '',
    [ORDERQTY] float NULL DEFAULT 0,
    [ORDERFREEQTY] float NULL DEFAULT 0,
    [ORDERPRICE] float NULL DEFAULT 0,
    [INVQTY] float NULL DEFAULT 0,
    [INVFREEQTY] float NULL DEFAULT 0,
    [INVPRICE] float NULL DEFAULT 0,
    [INVTOTAL] float NULL DEFAULT 0,
    [INVDISCOUNT] float NULL DEFAULT 0,
    [INVTAX] float NULL DEFAULT 0,
    [SQMBOX] float NULL DEFAULT 0,
    [CASES] float NULL DEFAULT 0,
    [FOREIGNCCY] varchar(25) NULL DEFAULT '',
    [RATE] float NULL DEFAULT 0,
    [REBATECOST] float NULL DEFAULT 0,
    [REBATENCOST] float NULL DEFAULT 0,
    [INPUTRTOTAL] float NULL DEFAULT 0,
    [INPUTITOTAL] float NULL DEFAULT 0,
    [LINKQTY] float NULL DEFAULT 0,
    [LINKCODENETCOST] float NULL DEFAULT 0,
    [DTODATE] varchar(10) NULL DEFAULT '',
    [DTOTIME] varchar(10) NULL DEFAULT '',
    [DTOUSER] varchar(20) NULL DEFAULT '',
    [DTOMACID] varchar(50) NULL DEFAULT '',
    [BASETYPE] varchar(25) NULL DEFAULT '',
    [BASEREF] varchar(25) NULL DEFAULT '',
    [BASELINE] int NULL DEFAULT 0,
    [AP] int NULL DEFAULT 0,
    [GRVDATE] varchar(10) NULL DEFAULT '',
    [TAXINDICATOR] varchar(25) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVDETL_Key] ON [dbo].[STKGRVDETL] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVDCLM] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [LINENO] int NULL DEFAULT 0,
    [STOCKCODE] varchar(25) NULL DEFAULT '',
    [LINKCODE] varchar(25) NULL DEFAULT '',
    [DESCRIPTION1] varchar(100) NULL DEFAULT '',
    [DESCRIPTION2] varchar(100) NULL DEFAULT '',
    [SUPPCODE] varchar(25) NULL DEFAULT '',
    [BARCODE] varchar(25) NULL DEFAULT '',
    [CLAIMCODE] varchar(25) NULL DEFAULT '',
    [CLAIMDESC] varchar(100) NULL DEFAULT '',
    [QUANTITY] float NULL DEFAULT 0,
    [PRICE] float NULL DEFAULT 0,
    [PRICE1] float NULL DEFAULT 0,
    [PRICE2] float NULL DEFAULT 0,
    [NETPRICE] float NULL DEFAULT 0,
    [DISCOUNT] float NULL DEFAULT 0,
    [TOTAL] float NULL DEFAULT 0,
    [TAXAMOUNT] float NULL DEFAULT 0,
    [TAXRATE] float NULL DEFAULT 0,
    [GLACNO] varchar(25) NULL DEFAULT '',
    [VATCODE] varchar(25) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVDCLM_Key] ON [dbo].[STKGRVDCLM] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVDDISC] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [LINENO] int NULL DEFAULT 0,
    [STOCKCODE] varchar(25) NULL DEFAULT '',
    [LINKCODE] varchar(25) NULL DEFAULT '',
    [SEQNO] int NULL DEFAULT 0,
    [DESCRIPTION] varchar(100) NULL DEFAULT '',
    [DISCMETHOD] varchar(25) NULL DEFAULT '',
    [DISCTYPE] varchar(25) NULL DEFAULT '',
    [DISCVALUE] float NULL DEFAULT 0,
    [DISCOUNT] float NULL DEFAULT 0,
    [RECVPRICE] float NULL DEFAULT 0,
    [COSTED] varchar(25) NULL DEFAULT '',
    [GLACNO] varchar(25) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVDDISC_Key] ON [dbo].[STKGRVDDISC] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVDREB] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [SUBACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [LINENO] int NULL DEFAULT 0,
    [STOCKCODE] varchar(25) NULL DEFAULT '',
    [LINKCODE] varchar(25) NULL DEFAULT '',
    [SEQUENCENO] int NULL DEFAULT 0,
    [REBATENO] int NULL DEFAULT 0,
    [REBATECODE] varchar(25) NULL DEFAULT '',
    [DESCRIPTION] varchar(100) NULL DEFAULT '',
    [REBATEPERC] float NULL DEFAULT 0,
    [REBATEVALUE] float NULL DEFAULT 0,
    [REBATE] float NULL DEFAULT 0,
    [QUANTITY] float NULL DEFAULT 0,
    [REBATETOTAL] float NULL DEFAULT 0,
    [REBATEVAT] float NULL DEFAULT 0,
    [CLAIMMETHOD] varchar(25) NULL DEFAULT '',
    [CLAIMFREQ] varchar(25) NULL DEFAULT '',
    [COSTED] varchar(25) NULL DEFAULT '',
    [SETTLEMENT] varchar(25) NULL DEFAULT '',
    [PROFITCALC] varchar(25) NULL DEFAULT '',
    [DTODATE] varchar(10) NULL DEFAULT '',
    [DTOTIME] varchar(10) NULL DEFAULT '',
    [DTOUSER] varchar(20) NULL DEFAULT '',
    [DTOMACID] varchar(50) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVDREB_Key] ON [dbo].[STKGRVDREB] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVDSER] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [LINENO] int NULL DEFAULT 0,
    [STOCKCODE] varchar(25) NULL DEFAULT '',
    [STSUBCODE] varchar(25) NULL DEFAULT '',
    [SERIALNO] varchar(25) NULL DEFAULT '',
    [RECVDATE] varchar(10) NULL DEFAULT '',
    [PERIOD] int NULL DEFAULT 0,
    [EXPIREDATE] varchar(10) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVDSER_Key] ON [dbo].[STKGRVDSER] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVHCHG] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [CHGDESC] varchar(100) NULL DEFAULT '',
    [CHGTYPE] varchar(25) NULL DEFAULT '',
    [CHGVALUE] float NULL DEFAULT 0,
    [CHGTOTAL] float NULL DEFAULT 0,
    [COSTED] varchar(25) NULL DEFAULT '',
    [GLACNO] varchar(25) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVHCHG_Key] ON [dbo].[STKGRVHCHG] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVHDISC] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [SEQNO] int NULL DEFAULT 0,
    [DESCRIPTION] varchar(100) NULL DEFAULT '',
    [DISCMETHOD] varchar(25) NULL DEFAULT '',
    [DISCTYPE] varchar(25) NULL DEFAULT '',
    [DISCVALUE] float NULL DEFAULT 0,
    [DISCOUNT] float NULL DEFAULT 0,
    [COSTED] varchar(25) NULL DEFAULT '',
    [GLACNO] varchar(25) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVHDISC_Key] ON [dbo].[STKGRVHDISC] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVHINV] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [DOCNO] varchar(25) NULL DEFAULT '',
    [DOCGRV] varchar(25) NULL DEFAULT '',
    [DOCDATE] varchar(10) NULL DEFAULT '',
    [DOCTOTAL] float NULL DEFAULT 0,
    [RETURNTOTAL] float NULL DEFAULT 0
);
CREATE INDEX [IX_STKGRVHINV_Key] ON [dbo].[STKGRVHINV] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVHPORD] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [ORDERNO] varchar(25) NULL DEFAULT '',
    [IMPORTED] varchar(25) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVHPORD_Key] ON [dbo].[STKGRVHPORD] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVHSUPP] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [SUPPLIER] varchar(25) NULL DEFAULT '',
    [NAME] varchar(100) NULL DEFAULT '',
    [DOCNO] varchar(25) NULL DEFAULT '',
    [DOCTOTALINCL] float NULL DEFAULT 0,
    [DOCTOTALEXCL] float NULL DEFAULT 0,
    [DOCTAX] float NULL DEFAULT 0,
    [CLAIMREASON] varchar(100) NULL DEFAULT '',
    [CLAIMTOTAL] float NULL DEFAULT 0
);
CREATE INDEX [IX_STKGRVHSUPP_Key] ON [dbo].[STKGRVHSUPP] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGRVPRICE] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [LINENO] int NULL DEFAULT 0,
    [STOCKCODE] varchar(25) NULL DEFAULT '',
    [LINKCODE] varchar(25) NULL DEFAULT '',
    [PRICECODE] varchar(25) NULL DEFAULT '',
    [DESCRIPTION] varchar(100) NULL DEFAULT '',
    [FROMDATE] varchar(10) NULL DEFAULT '',
    [TODATE] varchar(10) NULL DEFAULT '',
    [EXCL] float NULL DEFAULT 0,
    [INCL] float NULL DEFAULT 0,
    [MUP] float NULL DEFAULT 0,
    [GP] float NULL DEFAULT 0,
    [DISCP] float NULL DEFAULT 0,
    [DISCV] float NULL DEFAULT 0,
    [MAXDISCP] float NULL DEFAULT 0,
    [MAXDISCV] float NULL DEFAULT 0,
    [MINGP] float NULL DEFAULT 0,
    [PRICERULE] varchar(25) NULL DEFAULT '',
    [ROUNDING] varchar(25) NULL DEFAULT '',
    [DEFAULTMUP] float NULL DEFAULT 0,
    [DEFAULTGP] float NULL DEFAULT 0,
    [OLDINCLPRICE] float NULL DEFAULT 0,
    [OLDEXCLPRICE] float NULL DEFAULT 0,
    [DTODATE] varchar(10) NULL DEFAULT '',
    [DTOTIME] varchar(10) NULL DEFAULT '',
    [DTOUSER] varchar(20) NULL DEFAULT '',
    [DTOMACID] varchar(50) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGRVPRICE_Key] ON [dbo].[STKGRVPRICE] ([CO], [BRANCH], [GRVNO]);

CREATE TABLE [dbo].[STKGLOG] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(25) NULL DEFAULT '',
    [BRANCH] varchar(25) NULL DEFAULT '',
    [ACCOUNT] varchar(25) NULL DEFAULT '',
    [SUBACCOUNT] varchar(25) NULL DEFAULT '',
    [GRVNO] int NULL DEFAULT 0,
    [GRVDATE] varchar(10) NULL DEFAULT '',
    [DOCTYPE] varchar(25) NULL DEFAULT '',
    [RECVDATE] varchar(10) NULL DEFAULT '',
    [RECVTIME] varchar(10) NULL DEFAULT '',
    [RECVUSER] varchar(20) NULL DEFAULT '',
    [RECVMACID] varchar(50) NULL DEFAULT '',
    [PRINTDATE] varchar(10) NULL DEFAULT '',
    [PRINTTIME] varchar(10) NULL DEFAULT '',
    [PRINTUSER] varchar(20) NULL DEFAULT '',
    [PRINTMACID] varchar(50) NULL DEFAULT '',
    [RECONDATE] varchar(10) NULL DEFAULT '',
    [RECONTIME] varchar(10) NULL DEFAULT '',
    [RECONUSER] varchar(20) NULL DEFAULT '',
    [RECONMACID] varchar(50) NULL DEFAULT '',
    [AUTHDATE] varchar(10) NULL DEFAULT '',
    [AUTHTIME] varchar(10) NULL DEFAULT '',
    [AUTHUSER] varchar(20) NULL DEFAULT '',
    [AUTHMACID] varchar(50) NULL DEFAULT '',
    [POSTDATE] varchar(10) NULL DEFAULT '',
    [POSTTIME] varchar(10) NULL DEFAULT '',
    [POSTUSER] varchar(20) NULL DEFAULT '',
    [POSTMACID] varchar(50) NULL DEFAULT '',
    [GRVTYPE] varchar(25) NULL DEFAULT '',
    [TXTP] varchar(25) NULL DEFAULT ''
);
CREATE INDEX [IX_STKGLOG_Key] ON [dbo].[STKGLOG] ([CO], [BRANCH], [GRVNO]);

-- ===================================================================== stock reference tables
-- Category level 0 of the stock items of a company.
CREATE TABLE [dbo].[STKCategory0] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Category0] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [GLAccNo] int NOT NULL DEFAULT 0,
    [GLSubAccNo] int NOT NULL DEFAULT 0,
    [GLPostGroupCode] varchar(25) NOT NULL DEFAULT '',
    [OnlineID] int NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKCategory0_Key] ON [dbo].[STKCategory0] ([CO], [Category0]);

-- Category level 1.
CREATE TABLE [dbo].[STKCategory1] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Category1] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [Foodlink] varchar(25) NOT NULL DEFAULT '',
    [DeptCode] varchar(25) NOT NULL DEFAULT '',
    [OnlineID] int NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKCategory1_Key] ON [dbo].[STKCategory1] ([CO], [Category1]);

-- Category level 2, under a level 1 category.
CREATE TABLE [dbo].[STKCategory2] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Category2] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [Category1] varchar(25) NOT NULL DEFAULT '',
    [OnlineID] int NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKCategory2_Key] ON [dbo].[STKCategory2] ([CO], [Category2]);

-- Category level 3, under a level 2 category.
CREATE TABLE [dbo].[STKCategory3] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Category3] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [Category2] varchar(25) NOT NULL DEFAULT '',
    [OnlineID] int NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKCategory3_Key] ON [dbo].[STKCategory3] ([CO], [Category3]);

-- Category level 4, under a level 3 category.
CREATE TABLE [dbo].[STKCategory4] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Category4] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [Category3] varchar(25) NOT NULL DEFAULT '',
    [CostPlus] float NOT NULL DEFAULT 0,
    [OnlineID] int NOT NULL DEFAULT 0,
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKCategory4_Key] ON [dbo].[STKCategory4] ([CO], [Category4]);

-- Departments.
CREATE TABLE [dbo].[STKDept] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [DeptCode] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [DefGP] float NOT NULL DEFAULT 0,
    [PriceRounding] varchar(25) NOT NULL DEFAULT '',
    [GLSubAccNo] int NOT NULL DEFAULT 0,
    [StockCodeSeq] int NOT NULL DEFAULT 0,
    [StockCodePrefix] varchar(25) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKDept_Key] ON [dbo].[STKDept] ([CO], [DeptCode]);

-- Sub-departments of a department.
CREATE TABLE [dbo].[STKSubDept] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [DeptCode] varchar(25) NOT NULL DEFAULT '',
    [SubDept] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKSubDept_Key] ON [dbo].[STKSubDept] ([CO], [DeptCode], [SubDept]);

-- Pack sizes.
CREATE TABLE [dbo].[STKPack] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [PackSize] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [Units] float NOT NULL DEFAULT 0,
    [Prefix] varchar(25) NOT NULL DEFAULT '',
    [Suffix] varchar(25) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT '',
    [DescPrefix] varchar(100) NOT NULL DEFAULT '',
    [DescSuffix] varchar(100) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKPack_Key] ON [dbo].[STKPack] ([CO], [PackSize]);

-- Item properties.
CREATE TABLE [dbo].[STKProperty] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [PropNo] int NOT NULL DEFAULT 0,
    [PropCode] varchar(25) NOT NULL DEFAULT '',
    [PropDescription] varchar(100) NOT NULL DEFAULT '',
    [OnlineID] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKProperty_Key] ON [dbo].[STKProperty] ([CO], [PropCode]);

-- Variants.
CREATE TABLE [dbo].[StkVariant] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [VariantCode] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_StkVariant_Key] ON [dbo].[StkVariant] ([CO], [VariantCode]);

-- Variant promotions: the header ...
CREATE TABLE [dbo].[STKVarPromHdr] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [VarPromNo] int NOT NULL DEFAULT 0,
    [Description] varchar(100) NOT NULL DEFAULT '',
    [FromDate] varchar(10) NOT NULL DEFAULT '',
    [ToDate] varchar(10) NOT NULL DEFAULT '',
    [VIPProgressLevel] varchar(25) NOT NULL DEFAULT '',
    [VarPromType] varchar(25) NOT NULL DEFAULT '',
    [Status] varchar(25) NOT NULL DEFAULT '',
    [PromoColour] varchar(25) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKVarPromHdr_Key] ON [dbo].[STKVarPromHdr] ([CO], [Branch], [VarPromNo]);

-- ... and one line per variant and quantity band.
CREATE TABLE [dbo].[STKVarPromDet] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [Varpromno] int NOT NULL DEFAULT 0,
    [VariantCode] varchar(25) NOT NULL DEFAULT '',
    [FromQty] float NOT NULL DEFAULT 0,
    [ToQty] float NOT NULL DEFAULT 0,
    [PriceCode] varchar(25) NOT NULL DEFAULT '',
    [Excl] float NOT NULL DEFAULT 0,
    [Incl] float NOT NULL DEFAULT 0,
    [VATCode] varchar(25) NOT NULL DEFAULT '',
    [OnlineRange] varchar(25) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKVarPromDet_Key] ON [dbo].[STKVarPromDet] ([CO], [Branch], [Varpromno]);

-- Seasons.
CREATE TABLE [dbo].[STKSEASON] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [SEASONCODE] varchar(25) NOT NULL DEFAULT '',
    [DESCRIPTION] varchar(100) NOT NULL DEFAULT '',
    [SEASONSTART] varchar(10) NOT NULL DEFAULT '',
    [SEASONEND] varchar(10) NOT NULL DEFAULT '',
    [DTODATE] varchar(10) NOT NULL DEFAULT '',
    [DTOTIME] varchar(8) NOT NULL DEFAULT '',
    [DTOUSER] varchar(20) NOT NULL DEFAULT '',
    [DTOMACID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKSEASON_Key] ON [dbo].[STKSEASON] ([CO], [SEASONCODE]);

-- Items associated with a stock item.
CREATE TABLE [dbo].[STKMstAssItems] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [AssStockCode] varchar(25) NOT NULL DEFAULT '',
    [AssLinkCode] varchar(25) NOT NULL DEFAULT '',
    [AssDescription1] varchar(100) NOT NULL DEFAULT '',
    [OEMNumber] varchar(25) NOT NULL DEFAULT '',
    [OEMBrand] varchar(25) NOT NULL DEFAULT '',
    [EANNumber] varchar(25) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKMstAssItems_Key] ON [dbo].[STKMstAssItems] ([CO], [Branch], [StockCode], [LinkCode]);

-- Bills of material: the header ...
CREATE TABLE [dbo].[STKBOMHdr] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [BOMCode] varchar(25) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [TotalQty] float NOT NULL DEFAULT 0,
    [TotalWeight] float NOT NULL DEFAULT 0,
    [TotalCostExcl] float NOT NULL DEFAULT 0,
    [TotalCostIncl] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKBOMHdr_Key] ON [dbo].[STKBOMHdr] ([CO], [Branch], [StockCode], [BOMCode]);

-- ... and its lines.
CREATE TABLE [dbo].[STKBOMDet] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [BOMCode] varchar(25) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [Quantity] float NOT NULL DEFAULT 0,
    [Weight] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKBOMDet_Key] ON [dbo].[STKBOMDet] ([CO], [Branch], [BOMCode]);

-- Product brands.
CREATE TABLE [dbo].[STKBrands] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [BrandID] varchar(25) NOT NULL DEFAULT '',
    [ParentID] varchar(25) NOT NULL DEFAULT '',
    [BrandName] varchar(100) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKBrands_Key] ON [dbo].[STKBrands] ([CO], [BrandID]);

-- Units of measure.
CREATE TABLE [dbo].[STKUOMUnits] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [UnitID] varchar(25) NOT NULL DEFAULT '',
    [UnitName] varchar(100) NOT NULL DEFAULT '',
    [MinDecimals] int NOT NULL DEFAULT 0,
    [MaxDecimals] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKUOMUnits_Key] ON [dbo].[STKUOMUnits] ([CO], [UnitID]);

-- Conversions between units of measure.
CREATE TABLE [dbo].[STKUOMConversion] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [ConversionID] varchar(25) NOT NULL DEFAULT '',
    [FromUnitID] varchar(25) NOT NULL DEFAULT '',
    [ToUnitID] varchar(25) NOT NULL DEFAULT '',
    [ConversionRate] float NOT NULL DEFAULT 0
);
CREATE INDEX [IX_STKUOMConversion_Key] ON [dbo].[STKUOMConversion] ([CO], [ConversionID]);

-- Product containers (Returnable is a flag).
CREATE TABLE [dbo].[STKUOMContainer] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [ContainerID] varchar(25) NOT NULL DEFAULT '',
    [Material] varchar(25) NOT NULL DEFAULT '',
    [Name] varchar(100) NOT NULL DEFAULT '',
    [Returnable] bit NOT NULL DEFAULT 0,
    [Size] float NOT NULL DEFAULT 0,
    [UnitOfMeasurement] varchar(25) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKUOMContainer_Key] ON [dbo].[STKUOMContainer] ([CO], [ContainerID]);

-- Product packages.
CREATE TABLE [dbo].[STKUOMPackage] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [PackageID] varchar(25) NOT NULL DEFAULT '',
    [Count] int NOT NULL DEFAULT 0,
    [ItemCount] int NOT NULL DEFAULT 0,
    [Name] varchar(100) NOT NULL DEFAULT '',
    [Pack] varchar(25) NOT NULL DEFAULT '',
    [Size] float NOT NULL DEFAULT 0,
    [UnitOfMeasurement] varchar(25) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_STKUOMPackage_Key] ON [dbo].[STKUOMPackage] ([CO], [PackageID]);

-- ===================================================================== online store
-- Store-side product data per store application (AppId). Rows are copied from
-- HQ as they stand and carry no stamp columns.

-- Items published by the online store.
CREATE TABLE [dbo].[WooProducts] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppID] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ProductId] int NOT NULL DEFAULT 0,
    [ParentId] int NOT NULL DEFAULT 0,
    [Name] varchar(255) NOT NULL DEFAULT '',
    [Slug] varchar(255) NOT NULL DEFAULT '',
    [ProductType] varchar(20) NOT NULL DEFAULT '',
    [Status] varchar(20) NOT NULL DEFAULT '',
    [Sku] varchar(100) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_WooProducts_Stock] ON [dbo].[WooProducts] ([AppID], [StockCode]);

CREATE TABLE [dbo].[WooProductAttributes] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppId] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ProductId] int NOT NULL DEFAULT 0,
    [AttributeId] int NOT NULL DEFAULT 0,
    [Position] int NOT NULL DEFAULT 0,
    [Visible] bit NOT NULL DEFAULT 0,
    [Variation] bit NOT NULL DEFAULT 0,
    [Options] varchar(max) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_WooProductAttributes_Stock] ON [dbo].[WooProductAttributes] ([AppId], [StockCode]);

CREATE TABLE [dbo].[WooProductAttributeTerms] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppID] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ProductId] int NOT NULL DEFAULT 0,
    [AttributeID] int NOT NULL DEFAULT 0,
    [TermID] int NOT NULL DEFAULT 0,
    [IsDefault] bit NOT NULL DEFAULT 0
);
CREATE INDEX [IX_WooProductAttributeTerms_Stock] ON [dbo].[WooProductAttributeTerms] ([AppID], [StockCode]);

CREATE TABLE [dbo].[WooProductDefaultAttributes] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppID] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ProductId] int NOT NULL DEFAULT 0,
    [AttributeID] int NOT NULL DEFAULT 0,
    [Name] varchar(255) NOT NULL DEFAULT '',
    [Option] varchar(255) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_WooProductDefaultAttributes_Stock] ON [dbo].[WooProductDefaultAttributes] ([AppID], [StockCode]);

CREATE TABLE [dbo].[WooProductCategories] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppID] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [CategoryID] int NOT NULL DEFAULT 0,
    [Name] varchar(255) NOT NULL DEFAULT '',
    [Slug] varchar(255) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_WooProductCategories_Stock] ON [dbo].[WooProductCategories] ([AppID], [StockCode]);

CREATE TABLE [dbo].[WooProductTags] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppId] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ProductId] int NOT NULL DEFAULT 0,
    [TagId] int NOT NULL DEFAULT 0,
    [Name] varchar(255) NOT NULL DEFAULT '',
    [Slug] varchar(255) NOT NULL DEFAULT '',
    [Description] varchar(max) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_WooProductTags_Stock] ON [dbo].[WooProductTags] ([AppId], [StockCode]);

CREATE TABLE [dbo].[WooRelatedProducts] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppId] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ProductId] int NOT NULL DEFAULT 0,
    [RelatedId] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_WooRelatedProducts_Stock] ON [dbo].[WooRelatedProducts] ([AppId], [StockCode]);

CREATE TABLE [dbo].[WooUpSellProducts] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppId] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ProductId] int NOT NULL DEFAULT 0,
    [UpSellId] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_WooUpSellProducts_Stock] ON [dbo].[WooUpSellProducts] ([AppId], [StockCode]);

CREATE TABLE [dbo].[WooCrossSellProducts] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AppId] int NOT NULL DEFAULT 0,
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [ProductId] int NOT NULL DEFAULT 0,
    [CrossSellId] int NOT NULL DEFAULT 0
);
CREATE INDEX [IX_WooCrossSellProducts_Stock] ON [dbo].[WooCrossSellProducts] ([AppId], [StockCode]);
