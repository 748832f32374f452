/*
 * Builds a demo suite of SQLite databases in one folder. CreateDemoSuite stops before touching
 * anything if any of its files already exists. It has CreateEmbeddedSuite make the suite's files
 * and limits each to its owner, then fills each file through FillDemoDatabase, and writes last a
 * settings file that points at the common database. DemoStatements chooses the statements for each
 * database: fixed lists, accounting periods and till slips built from today's date, and a
 * version-registry row for the running program. The common list's vcSubDatabases rows find their
 * parent by selecting the vcSettings RecID, so the vcSettings inserts must come before them.
 */
#include "app/core/demo_suite.h"

#include <cstdio>

#include "db/embedded_suite.h"
#include "db/sqlite_connection.h"
#include "db/text.h"
#include "platform/platform.h"

namespace bs {
namespace {

// ---- The demo's data, one list per database -------------------------------
// Plain statements; rows that depend on the day of creation are added by
// DemoStatements below.

const char* const kCommonRows[] = {
    "INSERT INTO vcServices ([Suite], [SvrName], [DefCO], [DefBranch], [Description], [LocDBConnector], [LocDBHost], "
    "[LocDBDBase], [RemDBConnector], [RemDBHost], [RemDBDBase], [StartTime], [EndTime], [RunInterval0], "
    "[RunInterval1], [AppType], [AppActive], [AppID], [AutoStart]) VALUES ('CORVANE', 'BRSVR', '01', '001', "
    "'Demo branch server', 'SQLite', '', 'branch.db', 'SQLite', '', 'hq.db', '00:00:00', '23:59:59', 10, 60, '', "
    "'N', 0, 'N')",
    "INSERT INTO vcSettings ([DBDBase], [Description], [DBConnector]) VALUES ('branch.db', 'Demo branch', 'SQLite')",
    "INSERT INTO vcSettings ([DBDBase], [Description], [DBConnector]) VALUES ('hq.db', 'Demo head office', 'SQLite')",
    "INSERT INTO vcSubDatabases ([MainRecID], [ModCode], [Description], [DBConnector], [DBDBase]) "
    "SELECT [RecID], 'VPN', 'Demo branch PIN', 'SQLite', 'branch_pin.db' FROM vcSettings WHERE [DBDBase] = 'branch.db'",
    "INSERT INTO vcSubDatabases ([MainRecID], [ModCode], [Description], [DBConnector], [DBDBase]) "
    "SELECT [RecID], 'VPN', 'Demo head office PIN', 'SQLite', 'hq_pin.db' FROM vcSettings WHERE [DBDBase] = 'hq.db'",
};

// Rows both the HQ and the branch database hold.
const char* const kSuiteRows[] = {
    "INSERT INTO SysBranch ([CO], [Branch], [BRName], [ShortName], [Online]) VALUES ('01', '000', 'Head Office', "
    "'HQ', 'N')",
    "INSERT INTO SysBranch ([CO], [Branch], [BRName], [ShortName], [Online]) VALUES ('01', '001', 'Demo Branch "
    "Kenilworth', 'KENILWORTH', 'N')",
    "INSERT INTO SYSBrShare ([CO], [Branch], [SHSTK], [SHCRD], [SHDEB], [SHGLG], [SHPUR], [SHVIP]) VALUES ('01', "
    "'001', '001', '001', '001', '001', '001', '001')",
    "INSERT INTO SYSTAX ([TaxCode], [Description], [TaxRate]) VALUES ('S', 'Standard rate', 15)",
    "INSERT INTO SYSTAX ([TaxCode], [Description], [TaxRate]) VALUES ('Z', 'Zero rated', 0)",
};

// Head office rows. Every SVRTrig row is inserted with Status '0', and all but the last one are
// for branch 001. The keys in each trigger match rows inserted beside it: for example, DocNo 7001
// names the STKIBI header. That header's totals are the sum of its lines: one mug at 20 excl (23
// incl) plus two airtime at 25 (50 excl, 57.5 incl) gives 70 excl and 80.5 incl. The UPDATE of
// DEMO002 needs the STKMaster insert above it, and its 9.66 incl is 8.4 plus 15 percent.
const char* const kHqRows[] = {
    // Stock at head office: a mug with a picture and a price, a saucer the
    // branch has under an older description, a kit of the two and a shirt
    // in three sizes.
    "INSERT INTO STKMaster ([CO], [Branch], [StockType], [StockCode], [LinkCode], [Description1], [VATCode], [Units], "
    "[LastCostExcl], [AvgCostExcl], [BuyCostExcl], [SizeItem], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES "
    "('01', '001', 'S', 'DEMO001', '', 'Coffee mug', 'S', 1, 20, 19.5, 20, 'N', '2024/01/02', '07:55:00', 'HQUSER', "
    "'HQPC'), "
    "('01', '001', 'S', 'DEMO002', '', 'Saucer', 'S', 1, 8, 8, 8, 'N', '2024/01/02', '07:55:10', 'HQUSER', 'HQPC'), "
    "('01', '001', 'K', 'DEMOKIT', '', 'Mug and saucer', 'S', 1, 0, 0, 0, 'N', '2024/01/02', '07:55:20', 'HQUSER', "
    "'HQPC'), "
    "('01', '001', 'S', 'DEMOSZ', '', 'Branch T-shirt', 'S', 1, 55, 55, 55, 'Y', '2024/01/02', '07:55:30', 'HQUSER', "
    "'HQPC')",
    "INSERT INTO STKKitMaster ([CO], [Branch], [StockCode], [KitStockCode], [KitLinkCode], [KitQty]) VALUES "
    "('01', '001', 'DEMOKIT', 'DEMO001', '', 1), ('01', '001', 'DEMOKIT', 'DEMO002', '', 1)",
    "INSERT INTO STKMstSizes ([CO], [Branch], [StockCode], [LinkCode], [Seq], [SizeCode], [Quantity], [CostExcl], "
    "[CostIncl], [SellExcl], [SellIncl]) VALUES "
    "('01', '001', 'DEMOSZ', '', 1, 'S', 4, 55, 63.25, 99, 113.85), "
    "('01', '001', 'DEMOSZ', '', 2, 'M', 6, 55, 63.25, 99, 113.85), "
    "('01', '001', 'DEMOSZ', '', 3, 'L', 2, 60, 69, 109, 125.35)",
    "INSERT INTO STKMstImages ([CO], [StockCode], [LinkCode], [ImageType], [ImageNo], [Uploaded], [Src], [Name], "
    "[Alt], [ImageData]) VALUES ('01', 'DEMO001', '', 'png', 1, 'Y', 'images/mug.png', 'mug.png', 'Coffee mug', "
    "X'89504E470D0A1A0A')",
    // Pending triggers for branch 001: the four items, an item HQ removed,
    // a customer account, prices and costs, reference data, a transfer, a
    // goods received voucher, and a transaction type no rule knows.
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], [CreateDate], "
    "[CreateTime], [CreateUser], [CreateMacID]) VALUES "
    "('0', '01', '001', 'STKMST', 'DEMO001', '', 'Coffee mug', '2024/01/02', '08:00:00', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKMST', 'DEMO002', '', 'Saucer', '2024/01/02', '08:00:01', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKMST', 'DEMOKIT', '', 'Mug and saucer', '2024/01/02', '08:00:02', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKMST', 'DEMOSZ', '', 'Branch T-shirt', '2024/01/02', '08:00:03', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKMSD', 'DEMOOLD', '', 'Discontinued item', '2024/01/02', '08:00:04', 'HQUSER', 'HQPC')",
    // The customer account of the DEBMST trigger, with a contact person and
    // a delivery address.
    "INSERT INTO DEBMaster ([CO], [Branch], [Account], [DebtorType], [Name], [TradeName], [BusAddress1], "
    "[Telephone], [Email], [AccountType], [Status], [CreditLimit], [TermCode], [PriceCat], [DTODate], [DTOTime], "
    "[DTOUser], [DTOMacID]) VALUES ('01', '001', 'C0001', 'D', 'Demo customer', 'Demo Café', '12 Main Road', "
    "'021 555 0101', 'accounts@demo.example', 'OA', 'A', 5000, '1', '01', '2024/01/02', '07:54:00', 'HQUSER', "
    "'HQPC')",
    "INSERT INTO DEBContacts ([CO], [Branch], [Account], [Title], [Name], [Surname], [Email], [PrtySeq], [DTODate], "
    "[DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', '001', 'C0001', 'MS', 'Thandi', 'Demo', "
    "'thandi@demo.example', 1, '2024/01/02', '07:54:10', 'HQUSER', 'HQPC')",
    "INSERT INTO DEBMstAddresses ([CO], [Branch], [Account], [Description], [Address1], [PostCode], [ShippingAddr], "
    "[DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', '001', 'C0001', 'DELIVERY', '12 Main Road', "
    "'7708', 'Y', '2024/01/02', '07:54:20', 'HQUSER', 'HQPC')",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [Account], [CreateDate], [CreateTime], [CreateUser], "
    "[CreateMacID]) VALUES ('0', '01', '001', 'DEBMST', 'C0001', '2024/01/02', '08:00:05', 'HQUSER', 'HQPC')",
    // Prices and costs: the mug's retail price, the saucer's new last cost,
    // a customer's returns pre-authorisation and a price change for the
    // saucer whose dates have come.
    "INSERT INTO STKPrice ([CO], [Branch], [StockCode], [LinkCode], [PriceCode], [Description], [Excl], [Incl], "
    "[MUP], [GP], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', '001', 'DEMO001', '', '01', 'Retail', "
    "39.13, 45, 95.65, 48.89, '2024/01/02', '07:56:00', 'HQUSER', 'HQPC')",
    "UPDATE STKMaster SET [LastCostExcl] = 8.4, [LastCostIncl] = 9.66 WHERE [StockCode] = 'DEMO002'",
    "INSERT INTO STKDocPreAuth ([CO], [Branch], [TxTp], [Status], [Account], [Name], [TranDate], [Amount], [Reason], "
    "[DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', '001', 'STKSRA', '0', 'C0001', 'Demo customer', "
    "'2024/01/02', 120, 'Chipped on delivery', '2024/01/02', '07:57:00', 'HQUSER', 'HQPC')",
    "INSERT INTO STKPrChgHdr ([CO], [BRANCH], [PRCHGNO], [DESCRIPTION], [ACCOUNT], [NAME], [DATECOSTUPD], "
    "[DATESELLUPD], [COSTSTATUS], [SELLSTATUS], [DTODATE], [DTOTIME], [DTOUSER], [DTOMACID]) VALUES ('01', '001', "
    "'PC0001', 'New year prices', 'S001', 'Demo supplier', '2024/01/01', '2024/01/01', 'O', 'O', '2024/01/02', "
    "'07:58:00', 'HQUSER', 'HQPC')",
    "INSERT INTO STKPrChgDet ([CO], [Branch], [PRChgNo], [Account], [StockCode], [LinkCode], [Description1], "
    "[OldCostExcl], [NewCostExcl], [OldCostIncl], [NewCostIncl], [PRCode], [OldSellExcl], [NewSellExcl], "
    "[OldsellIncl], [NewsellIncl], [VATCode], [VATRate], [Units], [Purchaseitem], [DTODate], [DTOTime], [DTOUser], "
    "[DTOMacID]) VALUES ('01', '001', 'PC0001', 'S001', 'DEMO002', '', 'Saucer', 8, 8.5, 9.2, 9.775, '01', 15, 16, "
    "17.25, 18.4, 'S', 15, 1, 'Y', '2024/01/02', '07:58:00', 'HQUSER', 'HQPC')",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [PriceCode], [Account], "
    "[DocNo], [Text1], [CreateDate], [CreateTime], [CreateUser], [CreateMacID]) VALUES "
    "('0', '01', '001', 'STKSPU', 'DEMO001', '', '01', '', '', '', '2024/01/02', '08:00:06', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKLCU', 'DEMO002', '', '', '', '', '', '2024/01/02', '08:00:07', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKSRA', '', '', '', 'C0001', '', '2024/01/02', '2024/01/02', '08:00:08', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKXCA', '', '', '', '', 'PC0001', '', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC')",
    // Reference data: a category, a department with its sub-departments, a
    // pack size and the mug's alternate bar code.
    "INSERT INTO STKCategory1 ([CO], [Category1], [Description], [Foodlink], [DeptCode], [OnlineID]) VALUES "
    "('01', 'TABLE', 'Tableware', 'N', 'HOME', 0)",
    "INSERT INTO STKDept ([CO], [DeptCode], [Description], [DefGP], [PriceRounding], [GLSubAccNo], [StockCodeSeq], "
    "[StockCodePrefix]) VALUES ('01', 'HOME', 'Home and kitchen', 35, '9', 0, 0, 'H')",
    "INSERT INTO STKSubDept ([CO], [DeptCode], [SubDept], [Description]) VALUES ('01', 'HOME', 'CUPS', 'Cups and "
    "mugs'), ('01', 'HOME', 'PLATES', 'Plates and saucers')",
    "INSERT INTO STKPack ([CO], [PackSize], [Description], [Units], [Prefix], [Suffix], [DTODate], [DTOTime], "
    "[DTOUser], [DTOMacID]) VALUES ('01', 'BOX6', 'Box of six', 6, '6x', '', '2024/01/02', '07:59:00', 'HQUSER', "
    "'HQPC')",
    "INSERT INTO STKAltBarcodes ([CO], [Branch], [StockCode], [LinkCode], [BarCode], [Description1], [DTODate], "
    "[DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', '001', 'DEMO001', '', '6001234500017', 'Coffee mug', "
    "'2024/01/02', '07:59:10', 'HQUSER', 'HQPC')",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], [CreateDate], "
    "[CreateTime], [CreateUser], [CreateMacID]) VALUES "
    "('0', '01', '001', 'STKC1U', '', '', '', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKDEP', 'HOME', '', '', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKPSU', 'BOX6', '', '', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKABU', 'DEMO001', '', 'Coffee mug', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC')",
    // An incoming transfer from branch 002: a boxed mug with its serial
    // number and a line of airtime vouchers whose PINs wait in HQ's PIN
    // database; and a goods received voucher for saucers.
    "INSERT INTO STKDocHdr ([CO], [Branch], [TxTp], [DocNo], [TranDate], [Reference], [TotalExcl], [TotalIncl], "
    "[FromBranch], [ToBranch], [Fromwh], [Towh], [Status], [CreateUser], [CreateDate], [AP], [Detaillines]) VALUES "
    "('01', '001', 'STKIBI', 7001, '2024/01/02', 'From Kenilworth', 70, 80.5, '002', '001', 'WH1', 'WH1', 'P', "
    "'HQUSER', '2024/01/02', 1, 2)",
    "INSERT INTO STKDocDet ([CO], [Branch], [TxTp], [DocNo], [LineNo], [StockCode], [LinkCode], [Description1], "
    "[Quantity], [Price], [TotalExcl], [TotalIncl], [RecvQty], [Units], [Virtualcard], [SerialTrack], [Status], "
    "[DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES "
    "('01', '001', 'STKIBI', 7001, 1, 'DEMO001', '', 'Coffee mug', 1, 20, 20, 23, 0, 1, 'N', 'Y', 'P', "
    "'2024/01/02', '07:59:20', 'HQUSER', 'HQPC'), "
    "('01', '001', 'STKIBI', 7001, 2, 'AIR50', '', 'Airtime 50', 2, 25, 50, 57.5, 0, 1, 'Y', 'N', 'P', "
    "'2024/01/02', '07:59:20', 'HQUSER', 'HQPC')",
    "INSERT INTO STKDocSerials ([CO], [Branch], [TxTp], [DocNo], [LineNo], [StockCode], [LinkCode], [Serialno]) "
    "VALUES ('01', '001', 'STKIBI', 7001, 1, 'DEMO001', '', 'MUG-000123')",
    "INSERT INTO STKGRVHEAD ([CO], [BRANCH], [ACCOUNT], [TXTP], [GRVNO], [GRVDATE], [DOCNO], [DOCDATE], "
    "[DOCTOTALINCL], [DOCTOTALEXCL], [DOCTAX], [GRVSTATUS], [CREATEUSER], [CREATEDATE], [AP], [DETAILLINES]) VALUES "
    "('01', '001', 'S001', 'STKGRV', 8001, '2024/01/02', 'INV-778', '2024/01/01', 92, 80, 12, 'P', 'HQUSER', "
    "'2024/01/02', 1, 1)",
    "INSERT INTO STKGRVDETL ([CO], [BRANCH], [ACCOUNT], [TXTP], [GRVNO], [LINENO], [STOCKCODE], [LINKCODE], "
    "[DESCRIPTION1], [WH], [RECVQTY], [RECVPRICE], [RECVTOTAL], [RECVTAX], [UNITS], [DTODATE], [DTOTIME], "
    "[DTOUSER], [DTOMACID]) VALUES ('01', '001', 'S001', 'STKGRV', 8001, 1, 'DEMO002', '', 'Saucer', 'WH1', 10, 8, "
    "80, 12, 1, '2024/01/02', '07:59:30', 'HQUSER', 'HQPC')",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [DocNo], [CreateDate], [CreateTime], [CreateUser], "
    "[CreateMacID]) VALUES ('0', '01', '001', 'STKIBI', '7001', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'STKGRV', '8001', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC')",
    // The regular customer's POS account sale of two mugs and a payment
    // (first period of this year).
    "INSERT INTO DocHeader ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [SourceBranch], [TranDate], "
    "[TranTime], [AP], [Name], [Reference], [Details], [DrCr], [TotalExcl], [TotalVAT], [TotalIncl], [Balance], "
    "[DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES "
    "('01', '001', 'C0002', 'POSASL', 'T01', 'A-5001', '001', '2024/01/02', '10:15:00', 13, 'Regular customer', "
    "'Till 1', 'Account sale', 'D', 40, 6, 46, 46, '2024/01/02', '10:15:00', 'CASHIER', 'TILL01'), "
    "('01', '001', 'C0002', 'DEBPMT', 'T01', 'P-6001', '001', '2024/01/02', '11:00:00', 13, 'Regular customer', "
    "'EFT', 'Payment', 'C', 100, 0, 100, 0, '2024/01/02', '11:00:00', 'CLERK', 'HQPC')",
    "INSERT INTO DocDetails ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [TranDate], [LineNo], "
    "[StockCode], [Description1], [Quantity], [PriceExcl], [PriceIncl], [LineVAT], [LineTotalExcl], [LineTotalIncl]) "
    "VALUES ('01', '001', 'C0002', 'POSASL', 'T01', 'A-5001', '2024/01/02', 1, 'DEMO001', 'Coffee mug', 2, 20, 23, "
    "6, 40, 46)",
    "INSERT INTO DocPayments ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [TranDate], [LineNo], "
    "[PayCode], [Amount]) VALUES ('01', '001', 'C0002', 'POSASL', 'T01', 'A-5001', '2024/01/02', 1, 'ACC', 46)",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [Account], [DocNo], [CreateDate], [CreateTime], "
    "[CreateUser], [CreateMacID]) VALUES ('0', '01', '001', 'POSASL', 'C0002', 'A-5001', '2024/01/02', '10:16:00', "
    "'HQUSER', 'HQPC'), ('0', '01', '001', 'DEBPMT', 'C0002', 'P-6001', '2024/01/02', '11:01:00', 'HQUSER', 'HQPC')",
    // System and customer reference data: a customer group, a cashier and a
    // GL account.
    "INSERT INTO DEBGROUP ([CO], [Custgroup], [Description], [SapCode], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) "
    "VALUES ('01', 'RETAIL', 'Retail customers', 100, '2024/01/02', '07:53:00', 'HQUSER', 'HQPC')",
    "INSERT INTO SysUser ([UserCode], [Username], [Status], [DefCO], [DefBranch], [UserGroup], [AllowCash], "
    "[LimitCash], [Email]) VALUES ('CASH01', 'Demo cashier', 'A', '01', '001', 'TILLS', 'Y', 2000, "
    "'cashier@demo.example')",
    "INSERT INTO SysUserAccess ([CO], [Branch], [UserCode], [ModCode], [AccessNo], [AccessName], [Options]) VALUES "
    "('01', '001', 'CASH01', 'POS', 1, 'Point of sale', 'Y')",
    "INSERT INTO GLGAccMaster ([CO], [GLAccNo], [AccType], [GLCategory], [Description], [AllowJnls], [AllowVAT], "
    "[VATCode]) VALUES ('01', 1000, 'A', 'BANK', 'Bank account', 'Y', 'N', 'Z')",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [Account], [Text1], [CreateDate], [CreateTime], "
    "[CreateUser], [CreateMacID]) VALUES ('0', '01', '001', 'DEBGRP', '', '', '2024/01/02', '08:00:09', 'HQUSER', "
    "'HQPC'), ('0', '01', '001', 'SYSUSR', 'CASH01', 'CASH01', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'GLGMST', '', '', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC')",
    // A gift voucher and a cheque taken at a till, and goods of branch 002's
    // invoice that this branch is asked to dispatch.
    "INSERT INTO POSVouchers ([CO], [VoucherBranch], [VoucherNo], [VoucherType], [Datecreated], [VoucherexpDate], "
    "[Amount], [Status], [TillNo], [Name], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', '001', "
    "'GV-0001', 'G', '2024/01/02', '2025/01/01', 250, 'O', '01', 'Gift voucher', '2024/01/02', '07:55:00', "
    "'HQUSER', 'HQPC')",
    "INSERT INTO POSCheqMst ([CO], [Branch], [TranDate], [Account], [Name], [CheqDate], [CheqNo], [Cheqbank], "
    "[Amount], [DocTxTp], [DocNo], [TillNo], [Status], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', "
    "'001', '2024/01/02', 'C0002', 'Regular customer', '2024/01/02', '100234', 'First Demo Bank', 480, 'POSPAY', "
    "'PAY-2001', '01', 'O', '2024/01/02', '07:56:00', 'HQUSER', 'HQPC')",
    "INSERT INTO DocHeader ([CO], [Branch], [SourceBranch], [TxTp], [DocNo], [TranDate], [Account], [Name], "
    "[Telephone], [TotalExcl], [TotalIncl]) VALUES ('01', '002', '002', 'POSASL', 'D-7001', '2024/01/02', 'C0002', "
    "'Regular customer', '021 555 0199', 30, 34.5)",
    "INSERT INTO DocDetails ([CO], [Branch], [SourceBranch], [TxTp], [DocNo], [Account], [LineNo], [StockCode], "
    "[LinkCode], [Description1], [Quantity], [Price], [PriceExcl], [PriceIncl]) VALUES ('01', '002', '002', "
    "'POSASL', 'D-7001', 'C0002', 1, 'DEMO002', '', 'Saucer', 2, 15, 15, 17.25)",
    "INSERT INTO DEBBRDispHdr ([CO], [Branch], [Account], [Name], [TxTp], [DocNo], [DispatchNo], [DispDate], [WH], "
    "[FromBranch], [ToBranch], [DetailLines], [Status]) VALUES ('01', '001', 'C0002', 'Regular customer', 'POSASL', "
    "'D-7001', 1, '2024/01/02', 'WH1', '002', '001', 1, 'O')",
    "INSERT INTO DEBBRDispDet ([CO], [Branch], [Account], [TxTp], [DocNo], [DispatchNo], [LineNo], [StockCode], "
    "[LinkCode], [Description1], [Quantity], [Units], [WH], [DispatchQty]) VALUES ('01', '001', 'C0002', 'POSASL', "
    "'D-7001', 1, 1, 'DEMO002', '', 'Saucer', 2, 1, 'WH1', 2)",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [SubAccount], [Description1], [Account], [DocNo], "
    "[StockCode], [LinkCode], [Text1], [Text2], [CreateDate], [CreateTime], [CreateUser], [CreateMacID]) VALUES "
    "('0', '01', '001', 'POSVCA', '', '', '', 'GV-0001', '', '', '', '', '2024/01/02', '08:00:09', 'HQUSER', "
    "'HQPC'), ('0', '01', '001', 'POSCQA', '', '', '', '', '', '', '480', '', '2024/01/02', '08:00:09', 'HQUSER', "
    "'HQPC'), ('0', '01', '001', 'DEBDSP', '002', '002', 'C0002', 'D-7001', 'DEMO002', '', '1', '2', '2024/01/02', "
    "'08:00:09', 'HQUSER', 'HQPC')",
    // A supplier with a contact person and a rebate agreement.
    "INSERT INTO CRDMaster ([CO], [Branch], [Account], [Name], [BusAddress1], [Telephone], [EMail], [Contact], "
    "[CRLimit], [Currency], [BankName], [BankAccNo], [VATNumber], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) "
    "VALUES ('01', '001', 'S0001', 'Cape Tea Merchants', '4 Harbour Road', '021 555 0101', 'orders@capetea.example', "
    "'Lindiwe Dube', 50000, 'ZAR', 'First Demo Bank', '62001234567', '4010203040', '2024/01/02', '07:40:00', "
    "'HQUSER', 'HQPC')",
    "INSERT INTO CRDCONTACTS ([CO], [BRANCH], [ACCOUNT], [CONTACTNAME], [DESIGNATION], [TELEPHONE], [EMAIL], "
    "[DTODATE], [DTOTIME], [DTOUSER], [DTOMACID]) VALUES ('01', '001', 'S0001', 'Lindiwe Dube', 'Sales manager', "
    "'021 555 0102', 'lindiwe@capetea.example', '2024/01/02', '07:41:00', 'HQUSER', 'HQPC')",
    "INSERT INTO CRDRebateMst ([CO], [Account], [SubAccount], [RebateNo], [Description], [FromDate], [ToDate], "
    "[STATUS], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', 'S0001', '', '1', 'Volume rebate 2024', "
    "'2024/01/01', '2024/12/31', 'A', '2024/01/02', '07:42:00', 'HQUSER', 'HQPC')",
    "INSERT INTO CRDRebateDet ([CO], [Account], [SubAccount], [RebateNo], [SeqNo], [FromDate], [ToDate], "
    "[RebateCode], [Description], [RebatePerc], [ValueType], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES "
    "('01', 'S0001', '', 1, 1, '2024/01/01', '2024/12/31', 'VOL', 'Volume rebate', 2.5, 'P', '2024/01/02', "
    "'07:42:00', 'HQUSER', 'HQPC')",
    "INSERT INTO CRDRebateScale ([CO], [RebateNo], [SeqNo], [FromAmount], [ToValue], [RebatePerc], [ValueType], "
    "[Account]) VALUES ('01', '1', 1, 0, 99999.99, 2.5, 'P', 'S0001'), ('01', '1', 2, 100000, 0, 3.5, 'P', 'S0001')",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [Account], [SubAccount], [DocNo], [Text1], "
    "[CreateDate], [CreateTime], [CreateUser], [CreateMacID]) VALUES ('0', '01', '001', 'CRDMSA', 'S0001', '', '', "
    "'', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC'), ('0', '01', '001', 'CRDACA', 'S0001', '', '', "
    "'Lindiwe Dube', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC'), ('0', '01', '001', 'CRDXAA', 'S0001', '', '1', "
    "'', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC')",
    // A winter contract price on the mug with its picture, the supplier's
    // deal sheet and a purchase order.
    "INSERT INTO STKCPRHdr ([CO], [Branch], [CPRNo], [CPRType], [Description], [FromDate], [ToDate], [Status], "
    "[DTODate], [DTOTime], [DTOUser], [DTOMacID], [PromoImage]) VALUES ('01', '001', 'CP001', 'D', 'Winter mugs', "
    "'2024/06/01', '2024/08/31', 'A', '2024/01/02', '07:50:00', 'HQUSER', 'HQPC', X'89504E470D0A1A0A')",
    "INSERT INTO STKCPRDet ([CO], [Branch], [CPRNo], [StockCode], [LinkCode], [Description1], [PriceExcl], "
    "[PriceIncl], [Units], [VATCode]) VALUES ('01', '001', 'CP001', 'DEMO001', '', 'Coffee mug', 35, 40.25, 1, 'S')",
    "INSERT INTO PURDealHdr ([CO], [Branch], [Account], [Name], [DEALNO], [Description], [FromDate], [ToDate], "
    "[DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', '001', 'S0001', 'Cape Tea Merchants', 301, "
    "'Tea deal sheet', '2024/06/01', '2024/06/30', '2024/01/02', '07:51:00', 'HQUSER', 'HQPC')",
    "INSERT INTO PURDealDet ([CO], [Branch], [Account], [DEALNO], [STOCKCODE], [LINKCODE], [DESCRIPTION1], "
    "[UNITS], [COSTEXCL], [COSTINCL], [DISCOUNT]) VALUES ('01', '001', 'S0001', 301, 'DEMO002', '', 'Saucer', 1, "
    "9.5, 10.93, 5)",
    "INSERT INTO PUROrdHdr ([CO], [Branch], [Account], [OrderNo], [OrderDate], [DeliveryDate], [Name], [Status], "
    "[TotalExcl], [TotalVAT], [TotalIncl], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', '001', "
    "'S0001', 5001, '2024/01/02', '2024/01/09', 'Cape Tea Merchants', 'O', 190, 28.5, 218.5, '2024/01/02', "
    "'07:52:00', 'HQUSER', 'HQPC')",
    "INSERT INTO PUROrdDet ([CO], [Branch], [Account], [OrderNo], [LineNo], [StockCode], [LinkCode], "
    "[Description1], [Quantity], [PriceExcl], [TotalExcl], [TotalIncl], [Units], [VATCode], [VATRate]) VALUES "
    "('01', '001', 'S0001', 5001, 1, 'DEMO002', '', 'Saucer', 20, 9.5, 190, 218.5, 1, 'S', 15)",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [Account], [DocNo], [CreateDate], [CreateTime], "
    "[CreateUser], [CreateMacID]) VALUES ('0', '01', '001', 'STKXAA', '', 'CP001', '2024/01/02', '08:00:09', "
    "'HQUSER', 'HQPC'), ('0', '01', '001', 'STKXBA', '', '301', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC'), "
    "('0', '01', '001', 'PURORD', 'S0001', '5001', '2024/01/02', '08:00:09', 'HQUSER', 'HQPC')",
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], [CreateUser], "
    "[CreateMacID]) VALUES ('0', '01', '001', 'ZZZTST', '2024/01/02', '08:00:10', 'HQUSER', 'HQPC')",
    // Another branch's trigger stays where it is.
    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [StockCode], [CreateDate], [CreateTime], [CreateUser], "
    "[CreateMacID]) VALUES ('0', '01', '002', 'STKMST', 'DEMO001', '2024/01/02', '08:00:00', 'HQUSER', 'HQPC')",
};

// HQ's PIN database: the two airtime PINs the transfer moves.
const char* const kHqPinRows[] = {
    "INSERT INTO PinMaster ([CO], [Branch], [StockCode], [Description1], [SuppCode], [StkValue], [ExpireDays], "
    "[SerialNo], [SerialPin], [SaleTxTp], [SaleDocNo], [SaleDate], [Status], [DTOIn]) VALUES "
    "('01', '001', 'AIR50', 'Airtime 50', 'AIR', 50, 365, 'AIR-0001', '4711-0815-1', 'STKIBO', 7001, '2024/01/02', "
    "'9', '2023/12/01'), "
    "('01', '001', 'AIR50', 'Airtime 50', 'AIR', 50, 365, 'AIR-0002', '4711-0815-2', 'STKIBO', 7001, '2024/01/02', "
    "'9', '2023/12/01')",
};

// The branch's own rows before any head office trigger. DEMO002 has an older description and 12 on
// hand, and DEMOOLD has 0 on hand; these are the codes of the STKMST and STKMSD triggers in
// kHqRows. C0002's ledger holds a 480 invoice and a 300 part payment, which leaves the 180 balance
// on the invoice line.
const char* const kBranchRows[] = {
    // The periodic stock trigger every 15 minutes; the default warehouse.
    "INSERT INTO SYSParameter ([CO], [Branch], [ModCode], [ParamNo], [ParamDesc], [ParamValue]) VALUES ('01', "
    "'001', 'SVR', '100', 'STKBDT period (minutes)', '15'), ('01', '001', '', '1', 'Default warehouse', 'WH1')",
    // The branch's saucer under its old description, with a price; an item
    // head office has since removed.
    "INSERT INTO STKMaster ([CO], [Branch], [StockType], [StockCode], [LinkCode], [Description1], [VATCode], [Units], "
    "[LastCostExcl], [AvgCostExcl], [BuyCostExcl], [SizeItem]) VALUES "
    "('01', '001', 'S', 'DEMO002', '', 'Saucer white', 'S', 1, 8, 8, 8, 'N'), "
    "('01', '001', 'S', 'DEMOOLD', '', 'Discontinued item', 'S', 1, 3, 3, 3, 'N')",
    "INSERT INTO STKPrice ([CO], [Branch], [StockCode], [LinkCode], [PriceCode], [Description], [Excl], [Incl]) "
    "VALUES ('01', '001', 'DEMO002', '', '01', 'Retail', 15, 17.25)",
    // A customer account the branch already has, with an invoice and a
    // part payment in its ledger.
    "INSERT INTO DEBMaster ([CO], [Branch], [Account], [DebtorType], [Name], [AccountType], [Status], "
    "[CreditLimit]) VALUES ('01', '001', 'C0002', 'D', 'Regular customer', 'OA', 'A', 2000)",
    "INSERT INTO DEBTxan ([CO], [Branch], [DebtorType], [Account], [TranDate], [AP], [DocType], [DocNo], [TxTp], "
    "[Details], [Amount], [DrCr], [Balance], [PostingDate]) VALUES "
    "('01', '001', 'D', 'C0002', '2024/01/02', 1, 'INV', 'INV-1001', 'POSASL', 'Account sale', 480, 'D', 180, "
    "'2024/01/02'), "
    "('01', '001', 'D', 'C0002', '2024/01/02', 1, 'PAY', 'PAY-2001', 'POSPAY', 'Part payment', 300, 'C', 0, "
    "'2024/01/02')",
    "INSERT INTO STKBalance ([CO], [Branch], [StockCode], [LinkCode], [WH], [Onhand]) VALUES "
    "('01', '001', 'DEMO002', '', 'WH1', 12), ('01', '001', 'DEMOOLD', '', 'WH1', 0)",
};

// Month must be 1 to 12 to index the table. February gets 29 in years divisible by 4, except years
// divisible by 100 but not by 400, which keep 28.
int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Monthly periods of company 01 from January of last year to December of this one.
std::vector<std::string> PeriodRows(const LocalDateTime& today) {
  std::vector<std::string> rows;
  // ap runs on across both years. January of last year is 1, December 12, January of this year 13
  // and December 24. AP 13 on the head office POS documents therefore falls in this year's first
  // period.
  int ap = 1;
  for (int year = today.year - 1; year <= today.year; ++year) {
    for (int month = 1; month <= 12; ++month, ++ap) {
      // Sixteen bytes hold the ten characters of YYYY/MM/DD plus the terminator for any four-digit
      // year.
      char from[16], to[16];
      std::snprintf(from, sizeof from, "%04d/%02d/01", year, month);
      // The last day comes from DaysIn, so February of a leap year ends on YYYY/02/29 and April on
      // YYYY/04/30.
      std::snprintf(to, sizeof to, "%04d/%02d/%02d", year, month, DaysIn(year, month));
      // Each period is described by its first day, such as "Period YYYY/03/01"; the 24 rows go in
      // oldest first.
      rows.push_back("INSERT INTO SYSAP ([CO], [AP], [FromDate], [ToDate], [Description]) VALUES (" + QuotedStr("01") +
                     ", " + std::to_string(ap) + ", " + QuotedStr(from) + ", " + QuotedStr(to) + ", " +
                     QuotedStr(std::string("Period ") + from) + ")");
    }
  }
  return rows;
}

// N is deduced from the array, so a whole fixed list is copied into strings in its written order.
// That order matters where a later statement reads rows inserted by an earlier one.
template <size_t N>
void Append(std::vector<std::string>& out, const char* const (&rows)[N]) {
  for (const char* r : rows) out.emplace_back(r);
}

}  // namespace

// Returns the statements for one database name. Names other than common, hq, branch and hq_pin
// give an empty list; branch_pin is one of them.
std::vector<std::string> DemoStatements(const std::string& db, const LocalDateTime& today,
                                        const std::string& program_name, const std::string& program_version) {
  std::vector<std::string> out;
  if (db == "common") {
    Append(out, kCommonRows);
    // The registry row holds the running program's own name and version, so comparing the program
    // with it never finds the program older. LastUpd is today's date.
    out.push_back("INSERT INTO vcVersions ([PgmName], [Version], [LastPCName], [LastUpd]) VALUES (" +
                  QuotedStr(program_name) + ", " + QuotedStr(program_version) + ", " + QuotedStr("DEMO") + ", " +
                  QuotedStr(today.DateText()) + ")");
  } else if (db == "hq" || db == "branch") {
    // Head office and branch both get the same branch, share, tax and period rows before their own
    // lists.
    Append(out, kSuiteRows);
    for (auto& r : PeriodRows(today)) out.push_back(std::move(r));
    if (db == "hq") {
      Append(out, kHqRows);
    } else {
      Append(out, kBranchRows);
      // Today's till slips, for the daily statistics: two sales and a return.
      const std::string date = QuotedStr(today.DateText());
      // The till slips carry today's date so a run for today sees them. S-9001 is 100 excl plus 15
      // VAT, making 115, and cost 70 leaves a profit of 30. S-9002 is 50 plus 7.5, making 57.5,
      // with profit 20. The return R-9003 is 20 plus 3, making 23, with profit 5.
      out.push_back(
          "INSERT INTO DOCHeader ([CO], [Branch], [SourceBranch], [TxTp], [TillNo], [DocNo], [TranDate], [TotalExcl], "
          "[TotalIncl], [TotalVAT], [TotalTaxable], [TotalCostExcl], [Profit], [DetailLines]) VALUES ('01', '001', "
          "'001', 'POSCSH', '01', 'S-9001', " + date + ", 100, 115, 15, 100, 70, 30, 3), ('01', '001', '001', "
          "'POSCSH', '01', 'S-9002', " + date + ", 50, 57.5, 7.5, 50, 30, 20, 2), ('01', '001', '001', 'POSCSR', "
          "'01', 'R-9003', " + date + ", 20, 23, 3, 20, 15, 5, 1)");
    }
  } else if (db == "hq_pin") {
    // Both PINs carry SaleDocNo 7001, the transfer in kHqRows whose airtime line asks for quantity
    // 2.
    Append(out, kHqPinRows);
  }
  return out;
}

Status FillDemoDatabase(const EmbeddedSuite& suite, const std::string& db, const Clock& clock,
                        const std::string& program_name, const std::string& program_version) {
  // Maps each database name to the EmbeddedSuite member that holds its file name. All five names
  // are listed, so branch_pin is found even though it gets no rows.
  static const std::pair<const char*, std::string EmbeddedSuite::*> kFiles[] = {
      {"common", &EmbeddedSuite::common}, {"hq", &EmbeddedSuite::hq}, {"branch", &EmbeddedSuite::branch},
      {"hq_pin", &EmbeddedSuite::hq_pin}, {"branch_pin", &EmbeddedSuite::branch_pin}};
  const std::string* file = nullptr;
  for (const auto& [name, member] : kFiles) {
    // The names are distinct, so at most one entry matches and sets the file.
    if (db == name) file = &(suite.*member);
  }
  // An unknown name fails before any file is opened.
  if (file == nullptr) return Status::Error("no demo database " + db);
  // Now is read once, so the periods, the till slips and the registry row share the same today.
  const std::vector<std::string> rows = DemoStatements(db, clock.Now(), program_name, program_version);
  // A database with nothing to insert, such as branch_pin, is never opened and counts as filled.
  if (rows.empty()) return Status::OK();
  auto conn = MakeSqliteConnection(suite.Path(*file), clock);
  Status s = conn->Open();
  // All statements run in one transaction. The loop stops at the first failing statement, and
  // Commit is reached only when every statement and Begin succeeded.
  if (s.ok()) s = conn->Begin();
  for (size_t i = 0; s.ok() && i < rows.size(); ++i) s = conn->Execute(rows[i]);
  if (s.ok()) s = conn->Commit();
  // Any failure, whether Open, Begin, a statement or Commit, is returned with the database's file
  // name in front of the driver's message.
  if (!s.ok()) return Status::Error(*file + ": " + s.message());
  return Status::OK();
}

Status WriteDemoSettingsFile(const EmbeddedSuite& suite) {
  // Written beside the databases. It names the common file with the SQLite connector and leaves
  // Host, User and Pswd blank.
  const std::string path = suite.Path(kDemoSettingsFile);
  const std::string text =
      "; Local settings of the branch server: where the suite's common database is.\n"
      "[Common]\n"
      "Connector=SQLite\n"
      "Host=\n"
      "DBName=" + suite.common + "\n"
      "User=\n"
      "Pswd=\n";
  // The file is written readable by its owner only, like the database files.
  if (!platform::WriteOwnerOnlyFile(path, text)) return Status::Error("Cannot write " + path);
  return Status::OK();
}

Status CreateDemoSuite(const std::string& folder, const Clock& clock, const std::string& program_name,
                       const std::string& program_version) {
  // Every name is looked at first: a suite is made whole or not at all.
  EmbeddedSuite names;
  names.folder = folder;
  // One existing file of the six, database or settings, stops everything before the folder is
  // created or any file is made.
  for (const std::string& file : {names.common, names.hq, names.branch, names.hq_pin, names.branch_pin,
                                  std::string(kDemoSettingsFile)}) {
    const std::string path = names.Path(file);
    if (platform::FileExists(path)) return Status::Error(path + " already exists: nothing was created");
  }
  // A folder made here is its owner's only, whatever the umask.
  std::string why;
  // An existing folder is used as it is; only a missing folder is created private, and any failure
  // is reported with its reason.
  if (!platform::FileExists(folder) && !platform::EnsurePrivateFolder(folder, &why)) {
    return Status::Error("Cannot create folder " + folder + ": " + why);
  }
  EmbeddedSuite suite;
  // The loops below run even if creation failed, but each step is skipped once s holds an error,
  // so the first failure is the one returned.
  Status s = CreateEmbeddedSuite(folder, clock, &suite);
  // The databases hold connection settings with passwords: their owner's
  // only, before any row goes in. SQLite gives the -wal and -shm files it
  // makes beside a database the database file's rights.
  for (const std::string* file : {&suite.common, &suite.hq, &suite.branch, &suite.hq_pin, &suite.branch_pin}) {
    // Rights are set on every file before FillDemoDatabase puts any row in.
    if (s.ok() && !platform::MakeOwnerOnly(suite.Path(*file))) {
      s = Status::Error("Cannot make " + suite.Path(*file) + " readable by its owner only");
    }
  }
  // The databases are filled in this fixed order, common first; a failure leaves the later ones
  // unfilled.
  for (const char* db : {"common", "hq", "branch", "hq_pin", "branch_pin"}) {
    if (s.ok()) s = FillDemoDatabase(suite, db, clock, program_name, program_version);
  }
  // The settings file comes last, so it exists only when every database was made private and
  // filled.
  if (s.ok()) s = WriteDemoSettingsFile(suite);
  return s;
}

}  // namespace bs
