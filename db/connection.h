// One database connection, whatever the engine behind it. The program builds
// T-SQL text; each engine runs that text unchanged at the call sites (the
// embedded engine translates it, see db/tsql.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/rowset.h"
#include "db/status.h"

namespace bs {

class Clock;

// Where a connection goes. The connector selects the engine: "SQLite" (any
// letter case) is the embedded engine with `database` naming the file
// (relative to `base_dir`); anything else, empty included, is SQL Server
// through ODBC, the connector naming the ODBC driver (empty: FreeTDS).
struct DbSettings {
  std::string connector;
  std::string host;
  std::string database;
  std::string user;
  std::string password;
  std::string base_dir;  // folder of the settings file, for relative paths
  bool encrypt = false;  // SQL Server only: encrypted, certificate checked
  // Embedded engine only: how long a statement waits for a lock another
  // program holds before it fails (as busy, a failure of the moment).
  int lock_wait_ms = 15000;
  // Seconds a statement may run before it is ended (a failure of the
  // moment, see QueryTimeoutMessage); 0: no limit. On SQL Server the ODBC
  // driver's statement timeout.
  int query_timeout_s = 0;
  // SQL Server only: seconds the driver waits for the server to answer the
  // login before the attempt fails. The program always uses 15; a test of the
  // wait may shorten it.
  int login_timeout_s = 15;

  bool operator==(const DbSettings&) const = default;
};

bool IsEmbeddedConnector(std::string_view connector);

// The failure of a statement that was ended because it ran past the
// statement timeout of `seconds` (local setting Database/QueryTimeout):
// "The statement was ended after N seconds (Database/QueryTimeout): " and the
// engine's own text.
std::string QueryTimeoutMessage(int seconds, std::string_view reason);

// A named parameter of a statement (":Name" in the text).
struct Param {
  std::string name;  // without the colon
  Value value;
};

// Receives every statement an engine hands to the database, in the form the
// database runs it (benchmark floor, diagnostics).
class StatementRecorder {
 public:
  virtual ~StatementRecorder() = default;
  // `tag` names the database the connection was given (see SetRecorder).
  virtual void Record(std::string_view tag, std::string_view sql, const std::vector<Param>& params) = 0;
  // The command text as the program handed it to the connection, before any
  // translation (golden translations of the statement shapes).
  virtual void RecordCommand(std::string_view /*tag*/, std::string_view /*text*/) {}
  // Whether Record needs the values of the parameters (a counter does not).
  virtual bool WantsValues() const { return true; }
};

class SqlTrace;

// Remembers the first failure of the moment (Status::transient) that any
// connection given to it met since it was last cleared, whoever called and
// whatever the caller made of the failure: the dispatcher clears it before
// each trigger row and, when it tripped, leaves the row for a later tick.
class FaultLatch {
 public:
  void Note(std::string_view connection, const Status& s) {
    if (tripped_) return;
    tripped_ = true;
    first_ = std::string(connection) + ": " + s.message();
  }
  bool tripped() const { return tripped_; }
  // "<connection>: <message>" of the first failure.
  const std::string& first() const { return first_; }
  void Clear() {
    tripped_ = false;
    first_.clear();
  }

 private:
  bool tripped_ = false;
  std::string first_;
};

// The engines implement the Do* operations; the public ones first refuse a
// closed connection and hand every command and transaction step to the
// recorder and the statement trace, so that both see the same thing for
// every engine.
class Connection {
 public:
  virtual ~Connection() = default;

  // Opens the connection; an open one is closed first.
  virtual Status Open() = 0;
  // Closing a closed connection does nothing. An open transaction is rolled back.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Runs a read and fetches every row. A text of several statements runs them
  // in order and returns the rows of the last one that produced rows.
  Status Query(std::string_view sql, RowSet* out) { return Query(sql, {}, out); }
  Status Query(std::string_view sql, const std::vector<Param>& params, RowSet* out);
  // Runs a command text of one or more statements as one exchange, in order;
  // the first error stops it.
  Status Execute(std::string_view sql) { return Execute(sql, {}); }
  Status Execute(std::string_view sql, const std::vector<Param>& params);

  Status Begin();
  Status Commit();
  // Rolling back without an open transaction does nothing.
  Status Rollback();
  virtual bool InTransaction() const = 0;

  // Marks a point inside the open transaction that RollbackTo can return
  // to; `*name` receives the point's name. Fails without a transaction.
  Status Savepoint(std::string* name);
  // Undoes what was done since the savepoint; the transaction stays open.
  Status RollbackTo(const std::string& name);
  // The savepoint will not be rolled back to: its statements belong to the
  // enclosing transaction now.
  void Release(const std::string& name);

  // Held writes. While on and a transaction is open, a command (without
  // parameters) is not sent when Execute is called: it reports success and
  // waits, with every savepoint taken meanwhile, until the connection reads,
  // commits, is flushed (FlushHeld), or another connection given this one
  // as its barrier writes; the commands then go together as one exchange. A
  // rollback to a savepoint drops the held commands after it.
  //
  // A failure of that exchange cannot be told to the caller whose command
  // failed: it is returned where it happens and kept (HeldFailure), and
  // every later command, read or commit of the transaction, and every write
  // of a connection with this one as its barrier, fails with it until the
  // transaction ends. The owner of the transaction then rolls it back and
  // runs its work again with held writes off.
  //
  // Turning it off sends what is held.
  void SetHoldWrites(bool on);
  bool HoldsWrites() const { return hold_writes_; }
  Status FlushHeld();
  const Status& HeldFailure() const { return held_failure_; }
  // Whether commands are held now.
  bool Holding() const { return !held_.empty(); }
  // Before each write this connection sends, `barrier`'s held commands are
  // sent; when they fail, so does the write. After the write, `barrier`
  // holds no more writes (its transaction could no longer be run again
  // without running this write again). Null: none.
  void SetBarrier(Connection* barrier) { barrier_ = barrier; }

  void SetRecorder(StatementRecorder* r, std::string tag = {}) {
    recorder_ = r;
    recorder_tag_ = std::move(tag);
  }
  // Every command and transaction step goes to `trace` (when not null)
  // under the connection's `name`.
  void SetTrace(SqlTrace* trace, std::string name) {
    trace_ = trace;
    trace_name_ = std::move(name);
  }
  // Every failure of the moment goes to `latch` (when not null).
  void SetFaultLatch(FaultLatch* latch) { latch_ = latch; }

 protected:
  // Called on an open connection only.
  virtual Status DoQuery(std::string_view sql, const std::vector<Param>& params, RowSet* out) = 0;
  virtual Status DoExecute(std::string_view sql, const std::vector<Param>& params) = 0;
  virtual Status DoBegin() = 0;
  virtual Status DoCommit() = 0;
  // Called only while a transaction is open.
  virtual Status DoRollback() = 0;
  virtual Status DoSavepoint(const std::string& name) = 0;
  virtual Status DoRollbackTo(const std::string& name) = 0;

  // Each statement as the database runs it (after any translation).
  void Recorded(std::string_view sql, const std::vector<Param>& params) {
    if (recorder_ != nullptr) recorder_->Record(recorder_tag_, sql, params);
  }
  // As Recorded, for a statement whose literals are bound as the :_bsN
  // parameters (see tsql::Statement::literals).
  void Recorded(std::string_view sql, const std::vector<Param>& params, const std::vector<std::string>& literals) {
    if (recorder_ == nullptr) return;
    recorder_->Record(recorder_tag_, sql, recorder_->WantsValues() ? WithLiterals(params, literals) : params);
  }
  // `params` and the values of the :_bsN parameters, as one list.
  static std::vector<Param> WithLiterals(const std::vector<Param>& params, const std::vector<std::string>& literals);

 private:
  // A command text goes to the recorder and the trace.
  void Sending(std::string_view sql);
  // A failure goes to the trace and, when of the moment, to the latch.
  Status Traced(Status s);

  StatementRecorder* recorder_ = nullptr;
  std::string recorder_tag_;
  SqlTrace* trace_ = nullptr;
  std::string trace_name_;
  FaultLatch* latch_ = nullptr;
  int savepoints_ = 0;  // names the next savepoint

  // What the barrier demands before this connection writes.
  Status BeforeWrite();
  // Ends holding for the transaction that ended.
  void TransactionEnded();

  struct HeldMark {
    std::string name;   // the savepoint
    size_t at = 0;      // held commands before it
    bool in_database = false;
  };
  bool hold_writes_ = false;
  std::vector<std::string> held_;
  std::vector<HeldMark> marks_;
  Status held_failure_;
  Connection* barrier_ = nullptr;
};

// Makes the engine the settings ask for. `server_clock` stands in for the
// database server's clock on the embedded engine (current_timestamp,
// SYSDATETIME()); it must outlive the connection.
std::unique_ptr<Connection> MakeConnection(const DbSettings& settings, const Clock& server_clock);

}  // namespace bs
