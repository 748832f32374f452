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
  Sending(sql);
  return Traced(DoQuery(sql, params, out));
}

Status Connection::Execute(std::string_view sql, const std::vector<Param>& params) {
  if (!IsOpen()) return NotOpen();
  Sending(sql);
  return Traced(DoExecute(sql, params));
}

Status Connection::Begin() {
  if (!IsOpen()) return NotOpen();
  if (trace_ != nullptr) trace_->Begin(trace_name_);
  return Traced(DoBegin());
}

Status Connection::Commit() {
  if (!IsOpen()) return NotOpen();
  if (trace_ != nullptr) trace_->Commit(trace_name_);
  return Traced(DoCommit());
}

Status Connection::Rollback() {
  if (!IsOpen()) return NotOpen();
  if (!InTransaction()) return Status::OK();
  if (trace_ != nullptr) trace_->Rollback(trace_name_);
  return Traced(DoRollback());
}

Status Connection::Savepoint(std::string* name) {
  if (!IsOpen()) return NotOpen();
  if (!InTransaction()) return Status::Error("No transaction is open");
  *name = "bs_sp" + std::to_string(++savepoints_);
  if (trace_ != nullptr) trace_->Savepoint(trace_name_, *name);
  return Traced(DoSavepoint(*name));
}

Status Connection::RollbackTo(const std::string& name) {
  if (!IsOpen()) return NotOpen();
  if (!InTransaction()) return Status::Error("No transaction is open");
  if (trace_ != nullptr) trace_->RollbackTo(trace_name_, name);
  return Traced(DoRollbackTo(name));
}

std::unique_ptr<Connection> MakeConnection(const DbSettings& settings, const Clock& server_clock) {
  if (IsEmbeddedConnector(settings.connector)) {
    return MakeSqliteConnection(ResolvePath(settings.base_dir, settings.database), server_clock,
                                settings.lock_wait_ms);
  }
  return MakeOdbcConnection(settings, server_clock);
}

}  // namespace bs
