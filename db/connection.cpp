#include "db/connection.h"

#include "db/odbc_connection.h"
#include "db/sql_trace.h"
#include "db/sqlite_connection.h"

namespace bs {
namespace {

Status NotOpen() { return Status::Error("Connection is not open"); }

}  // namespace

std::vector<Param> Connection::WithLiterals(const std::vector<Param>& params,
                                            const std::vector<std::string>& literals) {
  std::vector<Param> all = params;
  for (size_t k = 0; k < literals.size(); ++k) all.push_back(Param{"_bs" + std::to_string(k), Value::Text(literals[k])});
  return all;
}

Status Connection::Traced(Status s) {
  if (s.ok()) return s;
  if (trace_ != nullptr) trace_->Failed(trace_name_, s.message());
  if (latch_ != nullptr && s.transient()) latch_->Note(trace_name_, s);
  return s;
}

void Connection::Sending(std::string_view sql) {
  if (recorder_ != nullptr) recorder_->RecordCommand(recorder_tag_, sql);
  if (trace_ != nullptr) trace_->Command(trace_name_, sql);
}

Status Connection::Query(std::string_view sql, const std::vector<Param>& params, RowSet* out) {
  out->clear();
  if (!IsOpen()) return NotOpen();
  if (Status s = FlushHeld(); !s.ok()) return s;
  Sending(sql);
  return Traced(DoQuery(sql, params, out));
}

Status Connection::Execute(std::string_view sql, const std::vector<Param>& params) {
  if (!IsOpen()) return NotOpen();
  if (!held_failure_.ok() && InTransaction()) return held_failure_;
  if (hold_writes_ && params.empty() && InTransaction()) {
    held_.emplace_back(sql);
    return Status::OK();
  }
  if (Status s = FlushHeld(); !s.ok()) return s;
  if (Status s = BeforeWrite(); !s.ok()) return s;
  Sending(sql);
  return Traced(DoExecute(sql, params));
}

Status Connection::Begin() {
  if (!IsOpen()) return NotOpen();
  TransactionEnded();
  if (trace_ != nullptr) trace_->Begin(trace_name_);
  return Traced(DoBegin());
}

Status Connection::Commit() {
  if (!IsOpen()) return NotOpen();
  Status s = FlushHeld();
  if (s.ok()) s = BeforeWrite();
  if (!s.ok()) return s;
  if (trace_ != nullptr) trace_->Commit(trace_name_);
  s = Traced(DoCommit());
  if (!InTransaction()) TransactionEnded();
  return s;
}

Status Connection::Rollback() {
  if (!IsOpen()) return NotOpen();
  TransactionEnded();
  if (!InTransaction()) return Status::OK();
  if (trace_ != nullptr) trace_->Rollback(trace_name_);
  return Traced(DoRollback());
}

Status Connection::Savepoint(std::string* name) {
  if (!IsOpen()) return NotOpen();
  if (!InTransaction()) return Status::Error("No transaction is open");
  if (!held_failure_.ok()) return held_failure_;
  *name = "bs_sp" + std::to_string(++savepoints_);
  if (hold_writes_) {
    marks_.push_back({*name, held_.size(), false});
    return Status::OK();
  }
  if (trace_ != nullptr) trace_->Savepoint(trace_name_, *name);
  return Traced(DoSavepoint(*name));
}

Status Connection::RollbackTo(const std::string& name) {
  if (!IsOpen()) return NotOpen();
  if (!InTransaction()) return Status::Error("No transaction is open");
  for (size_t i = marks_.size(); i-- > 0;) {
    if (marks_[i].name != name) continue;
    const HeldMark mark = marks_[i];
    marks_.resize(i);
    if (!mark.in_database) {
      // Nothing of it reached the database yet.
      held_.resize(mark.at);
      return held_failure_;
    }
    held_.clear();  // all after the savepoint
    break;
  }
  if (trace_ != nullptr) trace_->RollbackTo(trace_name_, name);
  return Traced(DoRollbackTo(name));
}

void Connection::Release(const std::string& name) {
  for (size_t i = marks_.size(); i-- > 0;) {
    if (marks_[i].name == name) {
      marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void Connection::SetHoldWrites(bool on) {
  // A failed exchange is kept (HeldFailure): the transaction's next command
  // or commit fails with it.
  if (!on) static_cast<void>(FlushHeld());
  hold_writes_ = on;
}

Status Connection::FlushHeld() {
  if (!IsOpen() || !InTransaction()) {
    TransactionEnded();  // what was held went with the transaction
    return Status::OK();
  }
  if (!held_failure_.ok()) return held_failure_;
  if (held_.empty()) {
    // Savepoints taken since the last exchange exist in the database now
    // only as far as anything was sent after them: nothing was.
    for (HeldMark& m : marks_) m.at = 0;
    return Status::OK();
  }
  if (Status s = BeforeWrite(); !s.ok()) return held_failure_ = s;
  // The commands go in as few exchanges as the savepoints that may still be
  // rolled back to allow: each of those is set where it was taken.
  std::string text;
  size_t next = 0;
  auto send = [&]() -> Status {
    if (text.empty()) return Status::OK();
    Sending(text);
    Status s = Traced(DoExecute(text, {}));
    text.clear();
    return s;
  };
  // Each command ends on a line of its own, so that a comment closing one
  // cannot take in the separator.
  auto add = [&](const std::string& command) { text += (text.empty() ? "" : "\r\n;\r\n") + command; };
  Status s;
  for (HeldMark& m : marks_) {
    // One with nothing after it need not exist until something is.
    if (m.in_database || m.at >= held_.size()) continue;
    for (; next < m.at && next < held_.size(); ++next) add(held_[next]);
    if (s = send(); !s.ok()) break;
    if (trace_ != nullptr) trace_->Savepoint(trace_name_, m.name);
    if (s = Traced(DoSavepoint(m.name)); !s.ok()) break;
    m.in_database = true;
  }
  if (s.ok()) {
    for (; next < held_.size(); ++next) add(held_[next]);
    s = send();
  }
  held_.clear();
  for (HeldMark& m : marks_) m.at = 0;
  if (!s.ok()) held_failure_ = s;
  return s;
}

Status Connection::BeforeWrite() {
  if (barrier_ == nullptr || barrier_ == this) return Status::OK();
  if (Status s = barrier_->FlushHeld(); !s.ok()) return s;
  // From here the barrier's transaction cannot be run again alone.
  if (barrier_->InTransaction()) barrier_->hold_writes_ = false;
  return Status::OK();
}

void Connection::TransactionEnded() {
  held_.clear();
  marks_.clear();
  held_failure_ = Status::OK();
}

std::string QueryTimeoutMessage(int seconds, std::string_view reason) {
  return "The statement was ended after " + std::to_string(seconds) + " seconds (Database/QueryTimeout): " +
         std::string(reason);
}

std::unique_ptr<Connection> MakeConnection(const DbSettings& settings, const Clock& server_clock) {
  if (IsEmbeddedConnector(settings.connector)) {
    return MakeSqliteConnection(ResolvePath(settings.base_dir, settings.database), server_clock,
                                settings.lock_wait_ms, settings.query_timeout_s);
  }
  return MakeOdbcConnection(settings, server_clock);
}

}  // namespace bs
