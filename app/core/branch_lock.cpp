/*
 * Makes sure one process at a time works a branch. A branch database that is a file is locked
 * through a lock file beside it; any other is locked by a SQL Server application lock owned by a
 * connection of its own. Acquire picks the kind with IsFile and records the resource and the name
 * used in messages. It then either locks the file or makes the connection and calls TakeSession.
 * Keep confirms the lock later and takes a lost session lock again, and the destructor's Close
 * ends the session that owns the lock.
 */
#include "app/core/branch_lock.h"

#include "db/sql_literal.h"
#include "db/sqlite_connection.h"
#include "db/text.h"

namespace bs {
namespace {

std::string Who(const std::string& co, const std::string& branch) { return "branch " + co + "/" + branch; }

}  // namespace

BranchLock::~BranchLock() {
  if (session_ != nullptr) session_->Close();  // ends the session, and its lock
}

bool BranchLock::IsFile(const DbSettings& settings) {
  return IsEmbeddedConnector(settings.connector) || ContainsNoCase(settings.connector, "SQLite");
}

std::string BranchLock::Resource(const std::string& co, const std::string& branch) {
  return "BranchServer/" + co + "/" + branch;
}

// With LockTimeout 0, sp_getapplock gives up at once instead of waiting for another holder.
std::string BranchLock::TakeSql(const std::string& resource) {
  return "EXEC sp_getapplock @Resource = " + QuotedStr(resource) +
         ", @LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0";
}

std::string BranchLock::HeldSql(const std::string& resource) {
  return "SELECT APPLOCK_MODE('public', " + QuotedStr(resource) + ", 'Session') AS [Mode]";
}

BranchLock::Result BranchLock::Acquire(const DbSettings& settings, const std::string& co, const std::string& branch,
                                       const std::string& holder, const Clock& server_clock) {
  who_ = Who(co, branch);
  resource_ = Resource(co, branch);
  message_.clear();
  if (IsFile(settings)) {
    const std::string path = ResolvePath(settings.base_dir, settings.database) + ".lock";
    std::string detail;
    switch (file_.Acquire(path, holder, &detail)) {
      case platform::ProcessLock::Result::kLocked: return Result::kLocked;
      case platform::ProcessLock::Result::kHeld:
        message_ = "Another branch server works " + who_ +
                   (IsBlank(detail) ? std::string() : " (" + Trim(detail) + ")") +
                   ": this one stops and changes nothing (" + path + " is locked)";
        return Result::kHeld;
      case platform::ProcessLock::Result::kFailed:
        message_ = "Cannot make sure no other branch server works " + who_ + ": " + detail;
        return Result::kFailed;
    }
    // Reached only if ProcessLock returns a value outside the three cases handled above.
    return Result::kFailed;
  }
  session_ = MakeConnection(settings, server_clock);
  return TakeSession();
}

BranchLock::Result BranchLock::TakeSession() {
  Status s = session_->IsOpen() ? Status::OK() : session_->Open();
  RowSet mode;
  // sp_getapplock reports a refused lock through its return value rather than an error, so the
  // mode is read back with HeldSql to learn the outcome.
  if (s.ok()) s = session_->Execute(TakeSql(resource_));
  if (s.ok()) s = session_->Query(HeldSql(resource_), &mode);
  if (!s.ok()) {
    message_ = "Cannot make sure no other branch server works " + who_ + ": " + s.message();
    return Result::kFailed;
  }
  // Any mode other than Exclusive, including no row at all, is taken to mean another session holds
  // the lock.
  if (!mode.empty() && EqualsNoCase(Trim(mode.At(0, "Mode").AsText()), "Exclusive")) return Result::kLocked;
  message_ = "Another branch server works " + who_ + " (a session on the branch database holds its lock " +
             resource_ + "): this one stops and changes nothing";
  return Result::kHeld;
}

BranchLock::Result BranchLock::Keep() {
  if (file_.held()) return Result::kLocked;
  // No session means the SQL Server path was never taken, for example when the file lock is not
  // held or Acquire was never called.
  if (session_ == nullptr) return Result::kFailed;
  if (session_->IsOpen()) {
    RowSet mode;
    if (session_->Query(HeldSql(resource_), &mode).ok() && !mode.empty() &&
        EqualsNoCase(Trim(mode.At(0, "Mode").AsText()), "Exclusive")) {
      return Result::kLocked;
    }
    session_->Close();  // the session is gone or lost its lock: a new one asks again
  }
  // A closed session is reopened by TakeSession. It then fails, locks again, or reports kHeld if
  // another server took the lock in the meantime.
  return TakeSession();
}

}  // namespace bs
