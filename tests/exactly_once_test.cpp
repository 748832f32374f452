// Each trigger row is applied to the branch exactly once, whatever stops the
// dispatch part-way: a status HQ does not take, HQ sending a row again, a
// RecID that HQ re-uses, a row cut off in the middle, a locked branch, a
// branch without the journal. Run on both engines, with the stock master
// handler and the offline-till fan-out (the rows that double on a second
// application).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/core/local_settings.h"
#include "db/sqlite_connection.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/registry.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "triggers/sys_control.h"

namespace bs {
namespace {

// Runs SQLite's own statements on a suite file (what the program's dialect
// does not do: triggers, locks).
class RawDb {
 public:
  explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  void Exec(const std::string& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err != nullptr ? err : "") << "\n" << sql;
    sqlite3_free(err);
  }

 private:
  sqlite3* db_ = nullptr;
};

class ExactlyOnce : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::EngineAvailable(GetParam()));
    f = std::make_unique<test::SuiteFixture>(GetParam());
    f->Exec("branch",
            "INSERT INTO SYSBrShare ([CO], [Branch], [SHSTK], [SHCRD], [SHDEB]) VALUES ('01', '001', '001', '001', "
            "'001') ;"
            "INSERT INTO POSTillMaster ([CO], [Branch], [TillNo], [OfflineTill]) VALUES ('01', '001', '5', 'Y') ;"
            "INSERT INTO POSTillMaster ([CO], [Branch], [TillNo], [OfflineTill]) VALUES ('01', '001', '2', 'Y') ;"
            "INSERT INTO SYSParameter ([CO], [Branch], [ModCode], [ParamNo], [ParamValue]) VALUES ('01', '001', '', "
            "'134', 'Y')");
    f->Exec("hq", "INSERT INTO STKMaster ([CO], [Branch], [StockType], [StockCode], [Description1], [Units]) VALUES "
                  "('01', '001', 'S', 'A1', 'Apple', 1)");
  }

  void Queue(const std::string& stock_code, const std::string& create_time = "10:00:00") {
    f->Exec("hq", "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [CreateDate], "
                  "[CreateTime]) VALUES ('0', '01', '001', 'STKMST', '" +
                      stock_code + "', '', '2024/05/31', '" + create_time + "')");
  }

  // One dispatch the way a tick runs it.
  void Dispatch(const std::vector<Rule>& rules = RuleTable()) {
    Context& ctx = *f->ctx;
    f->OpenBranchAndHq();
    sg_SetTodayAndPeriod(ctx);
    if (const Status s = sc_ReadTriggers(ctx, rules); !s.ok()) ctx.TickError = s.message();
    ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
  }

  std::string Hq() { return Text("hq", "SELECT Status, ReturnMsg FROM SVRTrig ORDER BY RecID"); }
  // Till rows the fan-out wrote and audit rows of the stock master handler.
  size_t TillRows() { return f->Rows("branch", "SELECT * FROM SVRTrig WHERE TxTp = 'OTLSVR'").size(); }
  size_t Items() { return f->Rows("branch", "SELECT * FROM STKMaster").size(); }
  std::string Journal() {
    return Text("branch", "SELECT RecID, Status, Reported FROM SVRTrigJournal ORDER BY RecID");
  }
  // The rows of a query, columns joined by "|", rows by ",".
  std::string Text(const std::string& db, const std::string& sql) {
    std::string out;
    for (const auto& row : f->Rows(db, sql).rows) {
      if (!out.empty()) out += ",";
      for (size_t c = 0; c < row.size(); ++c) out += (c > 0 ? "|" : "") + row[c].AsText();
    }
    return out;
  }
  size_t LogCount(const std::string& start) {
    size_t n = 0;
    for (const auto& l : f->ui.all_log) n += l.find("] " + start) != std::string::npos ? 1 : 0;
    return n;
  }

  void LockedBranchWaits();

  std::unique_ptr<test::SuiteFixture> f;
};

TEST_P(ExactlyOnce, BranchWorkWhoseStatusWasLostIsNotAppliedAgain) {
  Queue("A1");
  Queue("A1", "10:00:05");
  RawDb hq(f->suite.Path("hq.db"));
  hq.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON SVRTrig BEGIN SELECT RAISE(ABORT, 'status refused'); END");

  // The branch work of both rows commits; their statuses, sent together
  // at the end of the poll, do not reach HQ.
  Dispatch();
  EXPECT_EQ(Hq(), "0|,0|");
  EXPECT_EQ(TillRows(), 4u);
  EXPECT_EQ(Journal(), "1|9|N,2|9|N");
  Dispatch();  // HQ still refuses: nothing is applied again, the outage is not logged again
  EXPECT_EQ(TillRows(), 4u);
  EXPECT_EQ(LogCount("SQL Error reading SVRTRIG"), 1u);
  EXPECT_EQ(LogCount("[STKMST] - already applied at this branch: writing its status to HQ"), 2u);

  hq.Exec("DROP TRIGGER refuse");
  Dispatch();
  EXPECT_EQ(Hq(), "9|Transaction Successful,9|Transaction Successful");
  EXPECT_EQ(TillRows(), 4u) << "the first row once, the second row once";
  EXPECT_EQ(Journal(), "1|9|Y,2|9|Y");
  EXPECT_EQ(LogCount("The pending rows are applied again"), 1u);
}

TEST_P(ExactlyOnce, RowHqSendsAgainRunsAgainAndOldEntriesArePruned) {
  Queue("A1");
  f->Exec("branch", "INSERT INTO SVRTrigJournal ([RecID], [CO], [Branch], [TxTp], [Status], [AppliedDate], [Reported]) "
                    "VALUES (900, '01', '001', 'STKMST', '9', '2024/04/30', 'Y') ;"
                    "INSERT INTO SVRTrigJournal ([RecID], [CO], [Branch], [TxTp], [Status], [AppliedDate], [Reported]) "
                    "VALUES (901, '01', '001', 'STKMST', '9', '2024/05/01', 'Y') ;"
                    "INSERT INTO SVRTrigJournal ([RecID], [CO], [Branch], [TxTp], [Status], [AppliedDate], [Reported]) "
                    "VALUES (902, '01', '001', 'STKMST', '9', '2024/05/30', 'N')");
  Dispatch();
  EXPECT_EQ(Hq(), "9|Transaction Successful");
  EXPECT_EQ(TillRows(), 2u);
  // Reported entries older than 30 days go; an entry never reported is
  // settled first (its HQ row is gone: nothing is left to report).
  EXPECT_EQ(Journal(), "1|9|Y,901|9|Y,902|9|Y");

  f->Exec("hq", "UPDATE SVRTrig SET Status = '0' WHERE RecID = 1");
  Dispatch();
  EXPECT_EQ(Hq(), "9|Transaction Successful");
  EXPECT_EQ(TillRows(), 4u) << "sent again on purpose: applied again";
  EXPECT_EQ(Journal(), "1|9|Y,901|9|Y,902|9|Y");
}

// A stop after HQ took a row's status but before the branch marked its
// entry, then HQ sends the row again: it runs again, as any row HQ sends
// again does; only a status that never reached HQ is answered from the
// journal.
TEST_P(ExactlyOnce, RowHqSendsAgainAfterAStopBeforeTheMarkRunsAgain) {
  Queue("A1");
  Dispatch();
  f->Exec("branch", "UPDATE SVRTrigJournal SET Reported = 'N'");  // the mark was lost with the stop
  f->Exec("hq", "UPDATE SVRTrig SET Status = '0' WHERE RecID = 1");
  Dispatch();
  EXPECT_EQ(Hq(), "9|Transaction Successful");
  EXPECT_EQ(TillRows(), 4u) << "sent again on purpose: applied again";
  EXPECT_EQ(LogCount("[STKMST] - already applied at this branch"), 0u);
  EXPECT_EQ(Journal(), "1|9|Y");
}

// A goods-received voucher's status goes to HQ twice (the copier's write,
// then the dispatcher's with this program's user and MAC address): a stop
// between the two leaves the second owed, and the next poll writes it,
// whether or not it finds rows.
bool GrvCopied(Context& ctx, const std::string&, const std::string&, const std::string&, const std::string&) {
  ctx.GRVMessage = "GRV Copied";
  return true;
}

TEST_P(ExactlyOnce, SecondStatusWriteOfAVoucherLostWithAStopIsWrittenLater) {
  f->Exec("hq", "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [DocNo], [CreateDate], [CreateTime]) "
                "VALUES ('0', '01', '001', 'TSTGRV', '5', '2024/05/31', '10:00:00')");
  std::vector<Rule> rules = RuleTable();
  rules.insert(rules.begin(), Rule{998, {"TSTGRV"}, MatchTest::kExact, 0, RuleStep::kGrv, nullptr, nullptr, nullptr,
                                   GrvCopied});
  Dispatch(rules);
  EXPECT_EQ(Text("hq", "SELECT Status, ReturnMsg, ProcessUser, ProcessMacID FROM SVRTrig"),
            "9|GRV Copied|SYSTEM|00-1A-2B-3C-4D-5E");
  // As a stop after the copier's write leaves it.
  f->Exec("hq", "UPDATE SVRTrig SET ProcessUser = '', ProcessMacID = ''");
  f->Exec("branch", "UPDATE SVRTrigJournal SET Reported = 'N'");
  Dispatch(rules);
  EXPECT_EQ(Text("hq", "SELECT Status, ReturnMsg, ProcessUser, ProcessMacID FROM SVRTrig"),
            "9|GRV Copied|SYSTEM|00-1A-2B-3C-4D-5E");
  EXPECT_EQ(Journal(), "1|9|Y");
}

TEST_P(ExactlyOnce, ReusedRecIdIsANewRow) {
  // An entry from before HQ emptied its queue: same RecID, another row.
  f->Exec("branch", "INSERT INTO SVRTrigJournal ([RecID], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], "
                    "[Status], [ReturnMsg], [AppliedDate], [Reported]) VALUES (1, '01', '001', 'STKMST', '2024/05/30', "
                    "'10:00:00', '2', 'old', '2024/05/30', 'N')");
  Queue("A1");
  Dispatch();
  EXPECT_EQ(Hq(), "9|Transaction Successful");
  EXPECT_EQ(TillRows(), 2u);
  EXPECT_EQ(Text("branch", "SELECT CreateDate, Status, Reported FROM SVRTrigJournal ORDER BY CreateDate"),
            "2024/05/30|2|Y,2024/05/31|9|Y");
}

// A handler that cuts the row off after the stock master handler wrote its
// batches: the branch connection goes away, as it does when the program or
// the server stops mid-row.
bool CutOff(Context& ctx) {
  ctx.data.Corvane->Close();
  return true;
}

TEST_P(ExactlyOnce, RowCutOffMidWayLeavesNothingAndIsAppliedOnceLater) {
  Queue("A1");
  std::vector<Rule> rules = RuleTable();
  rules.push_back(Rule{999, {"STKMST"}, MatchTest::kExact, 0, RuleStep::kPlain, CutOff, nullptr, nullptr});
  Dispatch(rules);
  EXPECT_EQ(Hq(), "0|");
  EXPECT_EQ(Items(), 0u) << "the stock master batches went with the row";
  EXPECT_EQ(TillRows(), 0u);
  EXPECT_EQ(Journal(), "");

  Dispatch();
  EXPECT_EQ(Hq(), "9|Transaction Successful");
  EXPECT_EQ(Items(), 1u);
  EXPECT_EQ(TillRows(), 2u);
  EXPECT_EQ(Journal(), "1|9|Y");
}

// Two rows queued while another program holds the branch's write lock: both
// stay pending, and the next tick after the lock is gone applies them once.
void ExactlyOnce::LockedBranchWaits() {
  Queue("A1");
  Queue("A1", "10:00:05");
  f->ctx->data.branch_settings.lock_wait_ms = 100;
  {
    RawDb other(f->suite.Path("branch.db"));
    other.Exec("BEGIN EXCLUSIVE");
    Dispatch();
    Dispatch();
    other.Exec("ROLLBACK");
  }
  EXPECT_EQ(Hq(), "0|,0|") << "busy is no failure of the rows";
  EXPECT_EQ(TillRows(), 0u);
  EXPECT_EQ(LogCount("SQL Error reading SVRTRIG"), 1u) << "logged when it starts, not every tick";

  Dispatch();
  EXPECT_EQ(Hq(), "9|Transaction Successful,9|Transaction Successful");
  EXPECT_EQ(TillRows(), 4u);
  EXPECT_EQ(LogCount("The pending rows are applied again"), 1u);
}

TEST_P(ExactlyOnce, LockedBranchLeavesRowsPendingUntilItIsFree) { LockedBranchWaits(); }

TEST_P(ExactlyOnce, LockedBranchWithoutTheJournalLeavesRowsPendingToo) {
  // Without the journal nothing is written before the rows' own work: the
  // busy batch inside the row is what holds the row back.
  RawDb(f->suite.Path("branch.db")).Exec("DROP TABLE SVRTrigJournal");
  LockedBranchWaits();
}

TEST_P(ExactlyOnce, DataErrorStillEndsTheRowWithTwo) {
  // A fan-out row that the branch refuses (a constraint, not a failure of
  // the moment) fails the row for good, as before; the next row goes on.
  RawDb branch(f->suite.Path("branch.db"));
  branch.Exec("CREATE TRIGGER refuse BEFORE INSERT ON SVRTrig WHEN NEW.TillNo = '5' BEGIN SELECT RAISE(ABORT, "
              "'till refused'); END");
  Queue("A1");
  Queue("ZZ");  // not at HQ: the handler's own failure
  Dispatch();
  const std::string hq = Hq();
  EXPECT_EQ(hq.substr(0, 2), "2|") << hq;
  EXPECT_NE(hq.find(",2|"), std::string::npos) << hq;
  EXPECT_EQ(TillRows(), 0u);
  EXPECT_EQ(Journal(), "1|2|Y,2|2|Y");
  // The refusal came with the row's writes sent together: the row ran again
  // with each write on its own, so its message is the fan-out's own.
  EXPECT_EQ(LogCount("[STKMST] - the branch refused one of the row's writes sent together"), 1u);
  EXPECT_NE(hq.find("Offline till triggers not written"), std::string::npos) << hq;
}

TEST_P(ExactlyOnce, BranchWithoutTheJournalWarnsOnceAndWorksAsBefore) {
  RawDb(f->suite.Path("branch.db")).Exec("DROP TABLE SVRTrigJournal");
  Queue("A1");
  Dispatch();
  Queue("A1", "10:00:05");
  Dispatch();
  EXPECT_EQ(Hq(), "9|Transaction Successful,9|Transaction Successful");
  EXPECT_EQ(TillRows(), 4u);
  EXPECT_EQ(LogCount("WARNING: the branch database has no SVRTrigJournal table"), 1u);
}

// Rows HQ holds that the branch cannot take as they are (a site's HQ queue
// may have wider columns than the suite's, and allow NULL: the test's HQ
// queue is made so): each fails alone with "2" and a message naming the
// cause, or is applied when nothing in it is in the way, and the rows
// behind them are applied. No row holds the queue.
TEST_P(ExactlyOnce, NoOddRowHoldsTheQueue) {
  const std::string poison[] = {
      "CreateTime = '08:00:00.123'",                              // longer than the suite's column
      "CreateDate = '2024/05/31 08:00:00.000 +02:00'",            // far longer
      "TxTp = 'STK' || char(0) || 'MST'",                         // a NUL in the type
      "StockCode = 'A' || char(0) || '1'",                        // a NUL in a key
      "StockCode = CAST(x'41C3' AS TEXT)",                        // not UTF-8
      "StockCode = NULL",                                         // no key at all
      "TxTp = NULL",                                              // no type
      "CreateDate = NULL, CreateTime = NULL",                     // no identity
      "StockCode = '" + std::string(300, 'X') + "'",              // longer than any message keeps
  };
  RawDb hq(f->suite.Path("hq.db"));
  std::string columns = "[RecID] integer PRIMARY KEY AUTOINCREMENT";
  for (const char* c : {"Status", "CO", "Branch", "TxTp", "StockCode", "LinkCode", "Description1", "PriceCode",
                        "Account", "SubAccount", "DocNo", "TillNo", "Text1", "Text2", "Text3", "CreateDate",
                        "CreateTime", "CreateUser", "CreateMacID", "ProcessDate", "ProcessTime", "ProcessUser",
                        "ProcessMacID", "ReturnMsg", "APIRequest", "APIResponse"}) {
    columns += std::string(", [") + c + "] varchar(4000) COLLATE NOCASE";
  }
  hq.Exec("DROP TABLE SVRTrig ; CREATE TABLE SVRTrig (" + columns + ", [RetryCnt] int)");
  for (const std::string& set : poison) {
    Queue("A1");
    hq.Exec("UPDATE SVRTrig SET " + set + " WHERE RecID = (SELECT MAX(RecID) FROM SVRTrig)");
  }
  Queue("A1", "11:00:00");  // an ordinary row behind them
  Dispatch();
  const RowSet rows = f->Rows("hq", "SELECT RecID, Status, ReturnMsg FROM SVRTrig ORDER BY RecID");
  ASSERT_EQ(rows.size(), std::size(poison) + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string status = rows.rows[i][1].AsText(), message = rows.rows[i][2].AsText();
    SCOPED_TRACE(i < std::size(poison) ? poison[i] : std::string("the ordinary row"));
    EXPECT_TRUE(status == "9" || status == "2" || status == "1") << status << " " << message;
    EXPECT_FALSE(message.empty());
  }
  EXPECT_EQ(rows.rows.back()[1].AsText(), "9");
  // A second tick finds nothing left: no row is pending, none applied twice.
  const size_t tills = TillRows();
  Dispatch();
  EXPECT_EQ(TillRows(), tills);
  EXPECT_EQ(f->Rows("hq", "SELECT * FROM SVRTrig WHERE Status = '0'").size(), 0u);
}

// Counts the commands that write statuses onto HQ rows.
class StatusWriteCounter : public StatementRecorder {
 public:
  void Record(std::string_view, std::string_view, const std::vector<Param>&) override {}
  void RecordCommand(std::string_view, std::string_view text) override {
    if (text.rfind("UPDATE SvrTrig", 0) == 0) ++commands;
  }
  bool WantsValues() const override { return false; }
  size_t commands = 0;
};

// A poll's statuses go to HQ in one command of one transaction; a row HQ
// refuses it for what it holds (here its message) does not hold the others
// back, and gets a message saying so with its status.
TEST_P(ExactlyOnce, StatusesOfAPollGoToHqTogether) {
  for (const char* time : {"10:00:00", "10:00:01", "10:00:02"}) Queue("A1", time);
  StatusWriteCounter counter;
  f->ctx->data.SetRecorder(&counter);
  Dispatch();
  EXPECT_EQ(counter.commands, 1u);
  EXPECT_EQ(Hq(), "9|Transaction Successful,9|Transaction Successful,9|Transaction Successful");
  EXPECT_EQ(Journal(), "1|9|Y,2|9|Y,3|9|Y");

  for (const char* time : {"11:00:00", "11:00:01", "11:00:02"}) Queue("A1", time);
  RawDb hq(f->suite.Path("hq.db"));
  hq.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON SVRTrig WHEN NEW.RecID = 5 AND NEW.ReturnMsg NOT LIKE 'The row%' "
          "BEGIN SELECT RAISE(ABORT, 'message refused'); END");
  Dispatch();
  f->ctx->data.SetRecorder(nullptr);
  EXPECT_EQ(Text("hq", "SELECT RecID, Status, ReturnMsg FROM SVRTrig WHERE RecID IN (4, 6) ORDER BY RecID"),
            "4|9|Transaction Successful,6|9|Transaction Successful");
  const std::string refused = Text("hq", "SELECT Status, ReturnMsg FROM SVRTrig WHERE RecID = 5");
  EXPECT_EQ(refused.rfind("9|The row's message could not be written: ", 0), 0u) << refused;
  EXPECT_NE(refused.find("message refused"), std::string::npos) << refused;
  EXPECT_EQ(Journal(), "1|9|Y,2|9|Y,3|9|Y,4|9|Y,5|9|Y,6|9|Y");
  EXPECT_EQ(TillRows(), 12u) << "each row once";
}

INSTANTIATE_TEST_SUITE_P(Engines, ExactlyOnce, ::testing::ValuesIn(test::kBothEngines), test::EngineTestName);

TEST(JournalKeepDays, ComesFromTheSettingsFileWithinBounds) {
  test::TempDir dir;
  const std::string ini = dir.File("branchsvr.ini");
  const std::pair<const char*, int> cases[] = {
      {"", 30}, {"[Journal]\nKeepDays = 7\n", 7}, {"[journal]\nkeepdays=3650", 3650}, {"[Journal]\nKeepDays = 0", 30},
      {"[Journal]\nKeepDays = 3651", 30}, {"[Journal]\nKeepDays = 7 days", 30}, {"[Common]\nKeepDays = 7", 30}};
  for (const auto& [text, days] : cases) {
    ASSERT_TRUE(platform::WriteOwnerOnlyFile(ini, std::string("[Common]\nDBName = c.db\n") + text));
    DbSettings common;
    LocalOptions options;
    options.journal_keep_days = -1;
    ASSERT_TRUE(ReadLocalSettings(ini, &common, &options));
    EXPECT_EQ(options.journal_keep_days, days) << text;
  }
}

TEST(TransientFaults, SqliteCodesOfTheMomentAreToldFromFailuresOfTheWork) {
  for (int rc : {SQLITE_BUSY, SQLITE_LOCKED, SQLITE_READONLY, SQLITE_FULL, SQLITE_IOERR, SQLITE_IOERR_WRITE,
                 SQLITE_CANTOPEN, SQLITE_NOMEM, SQLITE_CORRUPT, SQLITE_NOTADB}) {
    EXPECT_TRUE(IsTransientSqliteCode(rc)) << rc;
  }
  for (int rc : {SQLITE_ERROR, SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_UNIQUE, SQLITE_MISMATCH, SQLITE_TOOBIG,
                 SQLITE_RANGE}) {
    EXPECT_FALSE(IsTransientSqliteCode(rc)) << rc;
  }
}

}  // namespace
}  // namespace bs
