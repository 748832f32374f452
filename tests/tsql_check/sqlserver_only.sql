-- Statements the program sends only to SQL Server, never to the embedded
-- engine, so no trace of the tests holds them: the branch lock
-- (app/core/branch_lock.cpp) and the transactions of the ODBC engine
-- (db/odbc_connection.cpp). A unit test keeps this file equal to what the
-- program sends.
EXEC sp_getapplock @Resource = 'BranchServer/01/001', @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0;
SELECT APPLOCK_MODE('public', 'BranchServer/01/001', 'Session') AS [Mode];
BEGIN TRANSACTION;
SAVE TRANSACTION bs_sp1;
ROLLBACK TRANSACTION bs_sp1;
DECLARE @open int = @@TRANCOUNT; IF @open > 0 COMMIT TRANSACTION; SELECT @open AS [Before], @@TRANCOUNT AS [After];
IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION;
