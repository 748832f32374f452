#include "db/transaction.h"

namespace bs {

Transaction::Transaction(std::unique_ptr<Connection>& slot) {
  if (slot == nullptr || !slot->IsOpen()) {
    status_ = Status::Error("Connection is not open");
    return;
  }
  if (slot->InTransaction()) {
    status_ = Status::Error("A transaction is already open on this connection");
    return;
  }
  status_ = slot->Begin();
  if (status_.ok()) conn_ = slot.get();
}

Transaction::~Transaction() { Rollback(); }

Status Transaction::Execute(std::string_view sql) {
  if (conn_ == nullptr) return status_.ok() ? Status::Error("The transaction has ended") : status_;
  return conn_->Execute(sql);
}

Status Transaction::Commit() {
  if (conn_ == nullptr) return status_.ok() ? Status::Error("The transaction has ended") : status_;
  const Status s = conn_->Commit();
  if (!s.ok()) {
    Rollback();
    return s;
  }
  conn_ = nullptr;
  return s;
}

void Transaction::Rollback() {
  if (conn_ == nullptr) return;
  if (conn_->IsOpen() && conn_->InTransaction()) conn_->Rollback();
  conn_ = nullptr;
}

}  // namespace bs
