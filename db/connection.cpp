#include "db/connection.h"

#include "db/odbc_connection.h"
#include "db/sql_trace.h"
#include "db/sqlite_connection.h"

namespace bs {
namespace {

Status NotOpen() { return Status::Error("Connection is not open"); }

}  // namespace

Status Connection::Traced(Status s) {
  if (!s.ok() && trace_ != nullptr) trace_->Failed(trace_name_, s.message());
  return s;
}

Status Connection::Query(std::string_view sql, const std::vector<Param>& params, RowSet* out) {
  out->clear();
  if (!IsOpen()) return NotOpen();
  if (recorder_ != nullptr) recorder_->RecordCommand(recorder_tag_, sql);
  if (trace_ != nullptr) trace_->Command(trace_name_, sql);
  return Traced(DoQuery(sql, params, out));
}

Status Connection::Execute(std::string_view sql, const std::vector<Param>& params) {
  if (!IsOpen()) return NotOpen();
  if (recorder_ != nullptr) recorder_->RecordCommand(recorder_tag_, sql);
  if (trace_ != nullptr) trace_->Command(trace_name_, sql);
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

std::unique_ptr<Connection> MakeConnection(const DbSettings& settings, const Clock& server_clock) {
  if (IsEmbeddedConnector(settings.connector)) {
    return MakeSqliteConnection(ResolvePath(settings.base_dir, settings.database), server_clock);
  }
  return MakeOdbcConnection(settings, server_clock);
}

}  // namespace bs
