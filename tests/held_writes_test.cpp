// Held writes: inside a transaction the branch's commands wait and go in one
// exchange with its next read or its commit; what a caller can observe is
// what it would observe with each command sent at once, except that a
// failing command is known only when the exchange fails. Run on both
// engines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/transaction.h"
#include "support/test_support.h"

namespace bs {
namespace {

// The command texts sent over the connections.
class Exchanges : public StatementRecorder {
 public:
  void Record(std::string_view, std::string_view, const std::vector<Param>&) override {}
  void RecordCommand(std::string_view, std::string_view text) override { sent.emplace_back(text); }
  bool WantsValues() const override { return false; }
  std::vector<std::string> sent;
};

class HeldWrites : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::EngineAvailable(GetParam()));
    f = std::make_unique<test::SuiteFixture>(GetParam());
    f->OpenBranchAndHq();
    data().SetRecorder(&exchanges);
  }
  void TearDown() override {
    data().HoldBranchWrites(false);
    data().SetRecorder(nullptr);
  }
  TvData& data() { return f->ctx->data; }
  Connection& branch() { return *data().Corvane; }
  std::string Taxes() {
    std::string out;
    for (const auto& r : f->Rows("branch", "SELECT TaxCode FROM SYSTAX ORDER BY TaxCode").rows) out += r[0].AsText();
    return out;
  }
  static std::string Insert(const std::string& code) {
    return "INSERT INTO SYSTAX ([TaxCode]) VALUES ('" + code + "')";
  }

  std::unique_ptr<test::SuiteFixture> f;
  Exchanges exchanges;
};

TEST_P(HeldWrites, CommandsGoTogetherWithTheNextReadAndTheCommit) {
  data().HoldBranchWrites(true);
  {
    Transaction tx(data().Corvane);
    ASSERT_TRUE(tx.Execute(Insert("A")).ok());
    {
      Transaction batch(data().Corvane);  // a savepoint, committed
      ASSERT_TRUE(batch.Execute(Insert("B")).ok());
      ASSERT_TRUE(batch.Commit().ok());
    }
    EXPECT_TRUE(exchanges.sent.empty());
    RowSet rs;
    ASSERT_TRUE(branch().Query("SELECT COUNT(*) FROM SYSTAX", &rs).ok());
    EXPECT_EQ(rs.rows[0][0].AsInt(), 2) << "a read sees what is held";
    ASSERT_EQ(exchanges.sent.size(), 2u);
    EXPECT_EQ(exchanges.sent[0].rfind("INSERT", 0), 0u) << "both inserts in one exchange";
    ASSERT_TRUE(tx.Execute(Insert("C")).ok());
    ASSERT_TRUE(tx.Execute(Insert("D")).ok());
    ASSERT_TRUE(tx.Commit().ok());
  }
  EXPECT_EQ(exchanges.sent.size(), 3u) << "C and D with the commit";
  EXPECT_EQ(Taxes(), "ABCD");
}

TEST_P(HeldWrites, RollingBackToASavepointDropsWhatWasHeldAfterIt) {
  data().HoldBranchWrites(true);
  Transaction tx(data().Corvane);
  ASSERT_TRUE(tx.Execute(Insert("A")).ok());
  {
    Transaction batch(data().Corvane);
    ASSERT_TRUE(batch.Execute(Insert("B")).ok());
  }  // rolled back, nothing sent
  {
    // A savepoint with reads inside: it must exist in the database.
    Transaction batch(data().Corvane);
    ASSERT_TRUE(batch.Execute(Insert("C")).ok());
    RowSet rs;
    ASSERT_TRUE(branch().Query("SELECT COUNT(*) FROM SYSTAX", &rs).ok());
    EXPECT_EQ(rs.rows[0][0].AsInt(), 2);
    ASSERT_TRUE(batch.Execute(Insert("D")).ok());
  }  // rolled back: C in the database, D held
  ASSERT_TRUE(tx.Execute(Insert("E")).ok());
  ASSERT_TRUE(tx.Commit().ok());
  EXPECT_EQ(Taxes(), "AE");
}

TEST_P(HeldWrites, AFailureInTheExchangeHoldsTheTransactionUntilItEnds) {
  f->Exec("branch", Insert("A"));
  data().HoldBranchWrites(true);
  {
    Transaction tx(data().Corvane);
    ASSERT_TRUE(tx.Execute(Insert("B")).ok());
    ASSERT_TRUE(tx.Execute("INSERT INTO NoSuchTable ([X]) VALUES ('1')").ok()) << "held: not known yet";
    RowSet rs;
    EXPECT_FALSE(branch().Query("SELECT COUNT(*) FROM SYSTAX", &rs).ok());
    EXPECT_FALSE(branch().HeldFailure().ok());
    EXPECT_FALSE(tx.Execute(Insert("C")).ok());
    // Another connection's write waits for the branch's: it fails too.
    EXPECT_FALSE(data().RemoteDB->Execute("UPDATE SVRTrig SET [Status] = '0'").ok());
    EXPECT_FALSE(tx.Commit().ok());
  }
  EXPECT_TRUE(branch().HeldFailure().ok()) << "a new transaction starts clean";
  EXPECT_EQ(Taxes(), "A");
  Transaction tx(data().Corvane);
  ASSERT_TRUE(tx.Execute(Insert("B")).ok());
  ASSERT_TRUE(tx.Commit().ok());
  EXPECT_EQ(Taxes(), "AB");
}

// A write elsewhere could not be undone with the branch's transaction: the
// branch sends what it holds first, and holds nothing more in it.
TEST_P(HeldWrites, AWriteElsewhereSendsTheBranchsFirstAndEndsHolding) {
  f->Exec("hq", "INSERT INTO SVRTrig ([Status],[CO],[Branch],[TxTp]) VALUES ('0','01','001','X')");
  data().HoldBranchWrites(true);
  Transaction tx(data().Corvane);
  ASSERT_TRUE(tx.Execute(Insert("A")).ok());
  ASSERT_TRUE(data().RemoteDB->Execute("UPDATE SVRTrig SET [Status] = '9'").ok());
  ASSERT_EQ(exchanges.sent.size(), 2u);
  EXPECT_EQ(exchanges.sent[0].rfind("INSERT", 0), 0u);
  EXPECT_EQ(exchanges.sent[1].rfind("UPDATE SVRTrig", 0), 0u) << "then HQ's";
  EXPECT_FALSE(tx.Execute("INSERT INTO NoSuchTable ([X]) VALUES ('1')").ok()) << "sent at once now";
  tx.Rollback();
}

INSTANTIATE_TEST_SUITE_P(Engines, HeldWrites, ::testing::ValuesIn(test::kBothEngines), test::EngineTestName);

}  // namespace
}  // namespace bs
