// One branch server per branch database: a second one started on the same
// branch (a service beside a run by hand, two services after a copy) must
// neither apply a row twice nor touch anything; it says who works the
// branch and stops.
//
// A branch database that is a file (the embedded engine, or the SQLite ODBC
// driver) is locked through the file "<database>.lock" beside it, which
// names the holder (process, host, since when). A SQL Server branch
// database is locked with an application lock held by a session of its own
// ("sp_getapplock", owner Session), named after the company and branch. The
// system drops either lock when its process ends, however it ends, so a
// killed server never leaves one behind. `--status` takes no lock.
#pragma once

#include <memory>
#include <string>

#include "db/connection.h"
#include "platform/platform.h"

namespace bs {

class Clock;

class BranchLock {
 public:
  enum class Result {
    kLocked,  // this process works the branch now
    kHeld,    // another server does: `message` names it where known
    kFailed,  // the lock could not be taken: `message` says why
  };

  BranchLock() = default;
  ~BranchLock();
  BranchLock(const BranchLock&) = delete;
  BranchLock& operator=(const BranchLock&) = delete;

  // Takes the lock of company `co`, branch `branch` on the branch database
  // `settings`; `holder` says who asks ("process 12 on host X since ...").
  Result Acquire(const DbSettings& settings, const std::string& co, const std::string& branch,
                 const std::string& holder, const Clock& server_clock);
  // The lock is still this process's: a SQL Server session may have been
  // lost with its connection, and is taken again when no other server took
  // it meanwhile. A file lock cannot be lost.
  Result Keep();
  const std::string& message() const { return message_; }

  // The statements of the SQL Server lock, for the named resource.
  static std::string TakeSql(const std::string& resource);
  static std::string HeldSql(const std::string& resource);
  // "BranchServer/<co>/<branch>".
  static std::string Resource(const std::string& co, const std::string& branch);
  // Whether the branch database of `settings` is a file.
  static bool IsFile(const DbSettings& settings);

 private:
  Result TakeSession();

  platform::ProcessLock file_;
  std::unique_ptr<Connection> session_;  // SQL Server: the session that holds the lock
  std::string resource_, who_, message_;
};

}  // namespace bs
