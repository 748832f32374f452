-- The statements that take and check the branch's lock on a SQL Server
-- branch database (app/core/branch_lock.cpp); a unit test keeps this file
-- equal to what the program sends.
EXEC sp_getapplock @Resource = 'BranchServer/01/001', @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0;
SELECT APPLOCK_MODE('public', 'BranchServer/01/001', 'Session') AS [Mode];
