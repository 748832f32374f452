-- PIN database (HQ and branch): virtual-card serial numbers with their PINs.

-- One row per virtual-card serial number with its PIN and sale reference.
-- SaleTxTp/SaleDocNo name the document that moved or sold it.
CREATE TABLE [dbo].[PinMaster] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [StockCode] varchar(25) NOT NULL DEFAULT '',
    [LinkCode] varchar(25) NOT NULL DEFAULT '',
    [Description1] varchar(100) NOT NULL DEFAULT '',
    [SuppCode] varchar(50) NOT NULL DEFAULT '',
    [StkValue] float NOT NULL DEFAULT 0,
    [ExpireDays] int NOT NULL DEFAULT 0,
    [CreditTime] float NOT NULL DEFAULT 0,
    [ExpireDate] varchar(10) NOT NULL DEFAULT '',
    [SerialNo] varchar(50) NOT NULL DEFAULT '',
    [SerialPin] varchar(50) NOT NULL DEFAULT '',
    [BoxNo] varchar(30) NOT NULL DEFAULT '',
    [GRVNo] varchar(30) NOT NULL DEFAULT '',
    [GRVDate] varchar(10) NOT NULL DEFAULT '',
    [SuppAcc] varchar(20) NOT NULL DEFAULT '',
    [SaleTxTp] varchar(10) NOT NULL DEFAULT '',
    [SaleAcc] varchar(20) NOT NULL DEFAULT '',
    [SaleDocNo] int NOT NULL DEFAULT 0,
    [SaleDate] varchar(10) NOT NULL DEFAULT '',
    [Status] varchar(5) NOT NULL DEFAULT '',
    [Batchno] int NOT NULL DEFAULT 0,
    [BatchSeq] int NOT NULL DEFAULT 0,
    [DTOIn] varchar(10) NOT NULL DEFAULT '',
    [DTOOut] varchar(10) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_PinMaster_Serial] ON [dbo].[PinMaster] ([CO], [Branch], [SerialNo], [StockCode]);
CREATE INDEX [IX_PinMaster_Sale] ON [dbo].[PinMaster] ([CO], [Branch], [SaleTxTp], [SaleDocNo]);
