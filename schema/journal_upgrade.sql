-- Brings an SVRTrigJournal table made by an earlier release to the shape of
-- journal.sql (run once, on SQL Server, while no branch server runs). The
-- entries already reported go; those whose status has still to reach HQ stay
-- and are known by their five identity columns, as before.
DELETE FROM [dbo].[SVRTrigJournal] WHERE [Reported] = 'Y';
DROP INDEX [UX_SVRTrigJournal_Row] ON [dbo].[SVRTrigJournal];
ALTER TABLE [dbo].[SVRTrigJournal] ADD [RowKey] varchar(16) NOT NULL DEFAULT '';
ALTER TABLE [dbo].[SVRTrigJournal] ADD [ProcessDate] varchar(10) NOT NULL DEFAULT '';
ALTER TABLE [dbo].[SVRTrigJournal] ADD [ProcessTime] varchar(8) NOT NULL DEFAULT '';
CREATE UNIQUE INDEX [UX_SVRTrigJournal_Row] ON [dbo].[SVRTrigJournal] ([RecID], [RowKey]);
