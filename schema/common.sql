-- Common database of the suite: service rows, database registry,
-- sub-databases of a registered database and the program version registry.

-- One row per suite, server name, company and branch: which branch and HQ
-- databases a server uses, its working hours, run intervals and online-store link.
CREATE TABLE [dbo].[vcServices] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Suite] varchar(20) NOT NULL DEFAULT '',
    [SvrName] varchar(20) NOT NULL DEFAULT '',
    [DefCO] varchar(10) NOT NULL DEFAULT '',
    [DefBranch] varchar(10) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [LocDBConnector] varchar(50) NOT NULL DEFAULT '',
    [LocDBHost] varchar(128) NOT NULL DEFAULT '',
    [LocDBDBase] varchar(128) NOT NULL DEFAULT '',
    [LocDBUser] varchar(128) NOT NULL DEFAULT '',
    [LocDBPswd] varchar(128) NOT NULL DEFAULT '',
    [RemDBConnector] varchar(50) NOT NULL DEFAULT '',
    [RemDBHost] varchar(128) NOT NULL DEFAULT '',
    [RemDBDBase] varchar(128) NOT NULL DEFAULT '',
    [RemDBUser] varchar(128) NOT NULL DEFAULT '',
    [RemDBPswd] varchar(128) NOT NULL DEFAULT '',
    [StartTime] varchar(8) NOT NULL DEFAULT '',
    [EndTime] varchar(8) NOT NULL DEFAULT '',
    [RunInterval0] int NOT NULL DEFAULT 0,
    [RunInterval1] int NOT NULL DEFAULT 0,
    [AppType] varchar(10) NOT NULL DEFAULT '',
    [AppActive] varchar(5) NOT NULL DEFAULT '',
    [AppID] int NOT NULL DEFAULT 0,
    [AutoStart] varchar(1) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_vcServices_Key] ON [dbo].[vcServices] ([Suite], [SvrName], [DefCO], [DefBranch]);

-- Database registry: one row per database of the suite, found by its name.
CREATE TABLE [dbo].[vcSettings] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DBDBase] varchar(128) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [DBConnector] varchar(50) NOT NULL DEFAULT '',
    [DBHost] varchar(128) NOT NULL DEFAULT '',
    [DBUser] varchar(128) NOT NULL DEFAULT '',
    [DBPswd] varchar(128) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_vcSettings_DBDBase] ON [dbo].[vcSettings] ([DBDBase]);

-- Databases belonging to a registered database (MainRecID = vcSettings.RecID),
-- module code VPN is the PIN database.
CREATE TABLE [dbo].[vcSubDatabases] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [MainRecID] int NOT NULL DEFAULT 0,
    [ModCode] varchar(10) NOT NULL DEFAULT '',
    [Description] varchar(100) NOT NULL DEFAULT '',
    [DBConnector] varchar(50) NOT NULL DEFAULT '',
    [DBHost] varchar(128) NOT NULL DEFAULT '',
    [DBDBase] varchar(128) NOT NULL DEFAULT '',
    [DBUser] varchar(128) NOT NULL DEFAULT '',
    [DBPswd] varchar(128) NOT NULL DEFAULT '',
    [DTODate] varchar(10) NOT NULL DEFAULT '',
    [DTOTime] varchar(8) NOT NULL DEFAULT '',
    [DTOUser] varchar(20) NOT NULL DEFAULT '',
    [DTOMacID] varchar(50) NOT NULL DEFAULT ''
);
CREATE INDEX [IX_vcSubDatabases_Main] ON [dbo].[vcSubDatabases] ([MainRecID], [ModCode]);

-- Program version registry: the version each program must run at, by program name.
CREATE TABLE [dbo].[vcVersions] (
    [RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [PgmName] varchar(100) NOT NULL DEFAULT '',
    [Version] varchar(20) NOT NULL DEFAULT '',
    [LastPCName] varchar(100) NOT NULL DEFAULT '',
    [LastUpd] varchar(10) NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX [UX_vcVersions_PgmName] ON [dbo].[vcVersions] ([PgmName]);
