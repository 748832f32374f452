-- The branch servers' heartbeat, at HQ: each server writes its branch's row
-- after every main tick (with the statuses of that tick's poll where there
-- are any), so a server that stopped is told from one that has nothing to
-- do. Read by the health check and the fleet report.
--
-- Part of every embedded HQ database. On SQL Server, run this script once on
-- the HQ database; a branch server that finds no such table works as before
-- and says so once in its log.
CREATE TABLE [dbo].[SVRHeartbeat] (
    [CO] varchar(10) NOT NULL,
    [Branch] varchar(10) NOT NULL,
    -- The server's local time at the end of the tick, "yyyy/mm/dd hh:nn:ss".
    [LastTick] varchar(19) NOT NULL DEFAULT '',
    -- The machine the server runs on and the program's version.
    [Host] varchar(50) NOT NULL DEFAULT '',
    [Version] varchar(20) NOT NULL DEFAULT '',
    -- Rows of the branch still pending at HQ after the tick.
    [Pending] int NOT NULL DEFAULT 0,
    -- The last error of the tick; empty when it ended without one.
    [LastError] varchar(1000) NOT NULL DEFAULT '',
    PRIMARY KEY ([CO], [Branch])
);
