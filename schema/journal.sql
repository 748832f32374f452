-- The triggers the branch server has applied to this branch database. Each
-- trigger row's branch work and its entry here commit together, so a trigger
-- whose work is in the branch database is never applied a second time: when
-- its status did not reach HQ (the program stopped between the two), only the
-- recorded status is written to HQ. HQ sending a row again on purpose
-- (Status set back to '0' after the status arrived) runs it again.
--
-- Part of every embedded branch database. On SQL Server, run this script once
-- on an existing branch database to add it (journal_upgrade.sql brings the
-- table of an earlier release to this shape); without it the branch server
-- logs a warning at start-up and works without the journal.
CREATE TABLE [dbo].[SVRTrigJournal] (
    -- The HQ SVRTrig row: its RecID, and what tells a re-used RecID apart: a
    -- fingerprint of the row's CO, Branch, TxTp, CreateDate and CreateTime as
    -- HQ holds them, whatever their length or bytes.
    [RecID] int NOT NULL,
    [RowKey] varchar(16) NOT NULL DEFAULT '',
    -- Those columns, to read (cut to these widths).
    [CO] varchar(10) NOT NULL DEFAULT '',
    [Branch] varchar(10) NOT NULL DEFAULT '',
    [TxTp] varchar(10) NOT NULL DEFAULT '',
    [CreateDate] varchar(10) NOT NULL DEFAULT '',
    [CreateTime] varchar(8) NOT NULL DEFAULT '',
    -- The outcome as written (or to be written) to the HQ row, with the
    -- process date and time written beside it: an HQ row that holds them
    -- has received this status.
    [Status] varchar(5) NOT NULL DEFAULT '',
    [ReturnMsg] varchar(1000) NOT NULL DEFAULT '',
    [ProcessDate] varchar(10) NOT NULL DEFAULT '',
    [ProcessTime] varchar(8) NOT NULL DEFAULT '',
    -- When the branch work committed (the branch server's local time).
    [AppliedDate] varchar(10) NOT NULL DEFAULT '',
    [AppliedTime] varchar(8) NOT NULL DEFAULT '',
    -- 'Y' once the status is known to have reached HQ.
    [Reported] varchar(1) NOT NULL DEFAULT 'N'
);
CREATE UNIQUE INDEX [UX_SVRTrigJournal_Row] ON [dbo].[SVRTrigJournal] ([RecID], [RowKey]);
CREATE INDEX [IX_SVRTrigJournal_Reported] ON [dbo].[SVRTrigJournal] ([Reported], [AppliedDate]);
