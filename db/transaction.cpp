#include "db/transaction.h"

namespace bs {

Transaction::Transaction(std::unique_ptr<Connection>& slot) : slot_(&slot) {
  if (slot == nullptr || !slot->IsOpen()) {
    status_ = Status::Error("Connection is not open");
    return;
  }
  status_ = slot->InTransaction() ? slot->Savepoint(&savepoint_) : slot->Begin();
  if (status_.ok()) conn_ = slot.get();
}

Transaction::~Transaction() { Rollback(); }

Connection* Transaction::Live() {
  // Replaced by a reconnect, or closed: the transaction went with it.
  if (conn_ != nullptr && (slot_->get() != conn_ || !conn_->IsOpen() || !conn_->InTransaction())) conn_ = nullptr;
  return conn_;
}

Status Transaction::Execute(std::string_view sql) {
  Connection* c = Live();
  if (c == nullptr) return status_.ok() ? Status::Error("The transaction has ended") : status_;
  Status s = c->Execute(sql);
  if (!s.ok() && status_.ok()) status_ = s;
  return s;
}

Status Transaction::Commit() {
  Connection* c = Live();
  if (c == nullptr) return status_.ok() ? Status::Error("The transaction has ended") : status_;
  // A statement of it failed: committing the others would leave it half done.
  if (!status_.ok()) {
    Rollback();
    return status_;
  }
  if (!savepoint_.empty()) {  // the enclosing transaction commits it
    c->Release(savepoint_);
    conn_ = nullptr;
    return Status::OK();
  }
  const Status s = c->Commit();
  if (!s.ok()) {
    Rollback();
    return s;
  }
  conn_ = nullptr;
  return s;
}

void Transaction::Rollback() {
  Connection* c = Live();
  if (c == nullptr) return;
  // A rollback that fails ends the transaction all the same (the connection
  // leaves it): there is nothing left to undo it with.
  if (savepoint_.empty()) {
    static_cast<void>(c->Rollback());
  } else if (!c->RollbackTo(savepoint_).ok()) {
    // The enclosing transaction cannot be kept half undone: end it.
    static_cast<void>(c->Rollback());
  }
  conn_ = nullptr;
}

}  // namespace bs
