// One transaction on one connection, rolled back when it goes out of scope
// without a successful Commit. Every writer of the program runs its
// statements inside one, so no path can leave a transaction open or half a
// change committed.
//
// Begun while the connection is already inside a transaction (the one that
// holds a whole trigger row's branch work), it is a savepoint of that one:
// a rollback undoes only its own statements, and its commit leaves them to
// the enclosing transaction's commit.
//
//   Transaction tx(ctx.data.Corvane);
//   Status s = tx.status();
//   if (s.ok()) s = tx.Execute(text);
//   if (s.ok()) s = tx.Commit();
//   // any early return rolls back
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "db/connection.h"
#include "db/status.h"

namespace bs {

class Transaction {
 public:
  // Begins a transaction (or a savepoint, see above) on the connection in
  // `slot` (a slot of the data module, which must outlive this object). A
  // missing or closed connection gives a failed status(). Should the
  // slot be given a new connection meanwhile (a reconnect), the transaction
  // has ended with the old one: Execute and Commit fail, nothing is rolled
  // back twice.
  explicit Transaction(std::unique_ptr<Connection>& slot);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Whether the transaction began and, after a failed Execute, the first
  // such failure.
  const Status& status() const { return status_; }
  // Runs a command text inside the transaction; fails when it did not begin.
  Status Execute(std::string_view sql);
  // Commits; afterwards the destructor does nothing. A failed commit rolls
  // back at once, and so does a commit after a failed Execute: it returns
  // that failure and commits nothing.
  Status Commit();
  // Rolls back now; afterwards the destructor does nothing.
  void Rollback();

 private:
  // The connection the transaction began on, while it is still the slot's;
  // null once finished or replaced.
  Connection* Live();

  std::unique_ptr<Connection>* slot_;
  Connection* conn_ = nullptr;  // null once finished
  std::string savepoint_;       // set when nested in an enclosing transaction
  Status status_;
};

}  // namespace bs
