// The drift check underneath the command: the row checksum the embedded
// engines compute, the table list every comparison stands on, the chunks
// that keep a large table's comparison to the rows that differ (on both
// engines), the branch's lock that keeps a repair away from a running
// server, and the demo suite in step once its queue ran.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/core/branch_lock.h"
#include "app/core/commands.h"
#include "app/core/demo_suite.h"
#include "app/core/drift.h"
#include "app/core/drift_tables.h"
#include "app/core/headless.h"
#include "app/core/service_settings.h"
#include "db/row_checksum.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/registry.h"
#include "support/test_support.h"

namespace bs {
namespace {

int64_t Sum(std::initializer_list<Value> values) {
  RowChecksum c;
  for (const Value& v : values) {
    switch (v.kind) {
      case Value::Kind::kNull: c.Null(); break;
      case Value::Kind::kInt: c.Integer(v.i); break;
      case Value::Kind::kFloat: c.Real(v.d); break;
      case Value::Kind::kText: c.Text(v.s); break;
      case Value::Kind::kBlob: c.Blob(v.s); break;
    }
  }
  return c.Result();
}

// A value counts by what it is, not by how the column stores it; and every
// difference of kind, content or position changes the checksum.
TEST(RowChecksum, CountsValuesNotStorage) {
  EXPECT_EQ(Sum({Value::Int(12)}), Sum({Value::Float(12.0)}));
  EXPECT_EQ(Sum({Value::Float(0.0)}), Sum({Value::Float(-0.0)}));
  const std::vector<int64_t> distinct = {
      Sum({Value::Null()}),          Sum({Value::Text("")}),          Sum({Value::Int(0)}),
      Sum({Value::Text("0")}),       Sum({Value::Blob("0")}),         Sum({Value::Float(0.5)}),
      Sum({Value::Text("ab"), Value::Text("c")}), Sum({Value::Text("a"), Value::Text("bc")}),
      Sum({Value::Text("Mug")}),     Sum({Value::Text("mug")}),       Sum({Value::Text("12345678x")}),
      Sum({Value::Text("12345678y")}), Sum({Value::Int(1), Value::Int(2)}), Sum({Value::Int(2), Value::Int(1)}),
  };
  EXPECT_EQ(std::set<int64_t>(distinct.begin(), distinct.end()).size(), distinct.size());
}

// Every compared table stands on a plan of the catalogue, names its key in
// the plan's column list, takes every key the plan reads from a trigger row
// as part of its own key, and removes rows only through a trigger type the
// rule table runs.
TEST(DriftTables, EachTableStandsOnItsCopyPlan) {
  std::set<std::string> names;
  for (const DriftTable& t : DriftTables()) {
    SCOPED_TRACE(t.plan);
    const CopyPlan* plan = DriftPlan(t);
    ASSERT_NE(plan, nullptr);
    const ColumnTable& columns = plan->columns();
    EXPECT_TRUE(names.insert(Upper(columns.table())).second) << "compared twice: " << columns.table();
    EXPECT_EQ(FindDriftTable(Upper(columns.table())), &t);
    ASSERT_FALSE(t.identity.empty());
    for (const char* c : t.identity) EXPECT_GE(columns.FindColumn(c), 0) << c;
    for (const CopyKey& k : plan->keys) {
      const bool own_value = k.value.from == KeyValue::From::kDefCO || k.value.from == KeyValue::From::kDefBranch ||
                             k.value.from == KeyValue::From::kShare || k.value.from == KeyValue::From::kAppID ||
                             (k.value.from == KeyValue::From::kTrigger && k.value.trigger == &TriggerRow::CO);
      const bool in_key = std::any_of(t.identity.begin(), t.identity.end(),
                                      [&](const char* c) { return EqualsNoCase(c, k.column); });
      EXPECT_TRUE(own_value || in_key) << "key " << k.column << " has no value in a comparison";
    }
    if (t.removal != DriftTable::Removal::kKept) {
      ASSERT_NE(t.remover, nullptr);
      EXPECT_TRUE(std::any_of(RuleTable().begin(), RuleTable().end(),
                              [&](const Rule& r) { return RuleMatches(r, t.remover); }))
          << t.remover;
    }
  }
}

class DriftChunks : public ::testing::TestWithParam<const char*> {};

// 20,000 prices in 40 chunks: in step, the figures alone are read; a few
// differences spread over the table fetch about their own parts' rows (a
// chunk's worth at most), whatever else the table holds. A float HQ holds
// beyond the copy's fifteen digits is not a difference, nor is the other
// branch's row. Mended, the table is in step.
TEST_P(DriftChunks, FetchOnlyWhatDiffers) {
  ASSERT_TRUE(test::EngineAvailable(GetParam()));
  test::SuiteFixture f(GetParam());
  constexpr int kRows = 20000;
  for (const char* db : {"hq", "branch"}) {
    f.Exec(db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows - 1) +
                   ") INSERT INTO STKPrice ([CO], [Branch], [StockCode], [LinkCode], [PriceCode], [Description], "
                   "[Excl], [Incl]) SELECT '01', '001', 'ITEM' + CAST(i AS VARCHAR(10)), '', '01', 'Retail', "
                   "(i % 97) + 0.25, (i % 97) * 1.15 FROM n");
  }
  f.Exec("hq", "UPDATE STKPrice SET [Excl] = 0.30000000000000004 WHERE [StockCode] = 'ITEM7'");
  f.Exec("branch", "UPDATE STKPrice SET [Excl] = 0.3 WHERE [StockCode] = 'ITEM7'");
  f.Exec("hq", "INSERT INTO STKPrice ([CO], [Branch], [StockCode], [LinkCode], [PriceCode], [Excl]) VALUES "
               "('01', '002', 'ITEM1', '', '01', 5)");
  f.OpenBranchAndHq();
  DriftOptions options;
  options.chunk_rows = 500;
  options.leaf_rows = 16;
  const DriftTable* prices = FindDriftTable("STKPrice");
  ASSERT_NE(prices, nullptr);

  TableDrift same = CompareTable(*f.ctx, *prices, options);
  ASSERT_EQ(same.error, "");
  EXPECT_FALSE(same.differs());
  EXPECT_EQ(same.hq_rows, kRows);
  EXPECT_EQ(same.chunks, kRows / 500);
  EXPECT_EQ(same.rows_fetched, 0);
  EXPECT_EQ(same.figure_rows, 2 * same.chunks);

  f.Exec("branch", "UPDATE STKPrice SET [Excl] = 1 WHERE [StockCode] IN ('ITEM10', 'ITEM5000', 'ITEM19999')");
  f.Exec("branch", "UPDATE STKPrice SET [Description] = 'retail' WHERE [StockCode] = 'ITEM12345'");
  f.Exec("branch", "DELETE FROM STKPrice WHERE [StockCode] IN ('ITEM3', 'ITEM15000')");
  f.Exec("branch", "INSERT INTO STKPrice ([CO], [Branch], [StockCode], [LinkCode], [PriceCode]) VALUES "
                   "('01', '001', 'EXTRA1', '', '01'), ('01', '001', 'ITEM10', '', '02')");
  TableDrift drift = CompareTable(*f.ctx, *prices, options);
  ASSERT_EQ(drift.error, "");
  const auto keys = [](const std::vector<DriftKey>& ks) {
    std::vector<std::string> out;
    for (const DriftKey& k : ks) out.push_back(KeyText(k));
    return out;
  };
  EXPECT_EQ(keys(drift.missing), (std::vector<std::string>{"ITEM15000 / '' / 01", "ITEM3 / '' / 01"}));
  EXPECT_EQ(keys(drift.extra), (std::vector<std::string>{"EXTRA1 / '' / 01", "ITEM10 / '' / 02"}));
  std::vector<std::string> different;
  for (const DriftDifferent& d : drift.different) different.push_back(KeyText(d.key) + " " + d.columns[0]);
  EXPECT_EQ(different, (std::vector<std::string>{"ITEM10 / '' / 01 Excl", "ITEM12345 / '' / 01 Description",
                                                 "ITEM19999 / '' / 01 Excl", "ITEM5000 / '' / 01 Excl"}));
  EXPECT_GT(drift.rows_fetched, 0);
  EXPECT_LE(drift.rows_fetched, options.chunk_rows) << "rows fetched for 9 differences";

  options.repair = true;
  const TableDrift mended = CompareTable(*f.ctx, *prices, options);
  EXPECT_EQ(mended.repair_error, "");
  EXPECT_EQ(mended.written, 6);
  EXPECT_EQ(mended.removed, 2);
  EXPECT_EQ(mended.log.size(), 8u);
  options.repair = false;
  const TableDrift after = CompareTable(*f.ctx, *prices, options);
  EXPECT_FALSE(after.differs());
  EXPECT_EQ(after.rows_fetched, 0);
  EXPECT_EQ(f.Rows("branch", "SELECT COUNT(*) FROM STKPrice WHERE [Branch] = '002'").rows[0][0].AsInt(), 0);

  // A branch table left empty: every row missing, and the branch, which
  // holds none of them, is not read for them.
  f.Exec("branch", "DELETE FROM STKPrice");
  const TableDrift empty = CompareTable(*f.ctx, *prices, options);
  EXPECT_EQ(empty.missing.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(empty.rows_fetched, kRows);
}

INSTANTIATE_TEST_SUITE_P(Engines, DriftChunks, ::testing::ValuesIn(test::kBothEngines), test::EngineTestName);

int RunProgram(test::SuiteFixture& f, std::vector<std::string> args, std::string* text) {
  args.insert(args.begin(), {"--settings", f.suite.Path(kDemoSettingsFile)});
  return test::RunProgram(args, f.clock, f.dir.path(), text);
}

// A repair writes to the branch: beside a server that holds the branch's
// lock it is refused and changes nothing, while a comparison still runs.
TEST(DriftRepair, RefusedBesideARunningServer) {
  test::SuiteFixture f;
  ASSERT_TRUE(FillDemoDatabase(f.suite, "common", f.clock, "branch-server", sg_GetProgramVersion()).ok());
  ASSERT_TRUE(WriteDemoSettingsFile(f.suite).ok());
  f.Exec("hq", "INSERT INTO STKSEASON ([CO], [SEASONCODE], [DESCRIPTION]) VALUES ('01', 'WINTER', 'Winter')");
  const DbSettings branch = f.suite.Settings(f.suite.branch);
  BranchLock server;
  ASSERT_EQ(server.Acquire(branch, "01", "001", "process 1 on TESTPC since then", f.clock), BranchLock::Result::kLocked)
      << server.message();
  std::string text;
  EXPECT_EQ(RunProgram(f, {"--repair", "STKSEASON", "01", "001"}, &text), 2);
  EXPECT_NE(text.find("A branch server is running for 01/001: stop it before a repair"), std::string::npos) << text;
  EXPECT_EQ(f.Rows("branch", "SELECT COUNT(*) FROM STKSEASON").rows[0][0].AsInt(), 0);
  EXPECT_EQ(RunProgram(f, {"--compare", "STKSEASON", "01", "001"}, &text), 1) << text;
  EXPECT_NE(text.find("STKSEASON: 1 at HQ, 0 at the branch: 1 missing at the branch"), std::string::npos) << text;
}

// The demo suite once its queue ran: every compared table is in step but
// for the two rows the demo's branch held before and HQ never had (a price
// and a customer account); the repair removes the price (its delete type
// exists) and keeps the account (no trigger type removes one).
TEST(DriftDemo, InStepOnceTheQueueRan) {
  test::TempDir dir;
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  ASSERT_TRUE(test::CreatePreparedDemoSuite(dir.path(), clock).ok());
  const MachineIdentity machine{dir.File("branch-server"), "00-1A-2B-3C-4D-5E", "TESTPC"};
  {
    test::CaptureUi ui;
    Context ctx(clock, ui);
    CycleConfig config;
    config.machine = machine;
    config.settings_path = dir.File(kDemoSettingsFile);
    TfrmVBIS000 form(ctx, config);
    ASSERT_EQ(RunHeadless(form, ctx, {.args = {"01", "001"}, .once = true}), 0);
  }
  const auto run = [&](std::vector<std::string> args, std::string* text) {
    args.insert(args.begin(), {"--settings", dir.File(kDemoSettingsFile)});
    args.insert(args.end(), {"01", "001"});
    return test::RunProgram(args, clock, dir.path(), text);
  };
  std::string text;
  EXPECT_EQ(run({"--compare"}, &text), 1);
  std::vector<std::string> not_in_step;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == ' ' || line.ends_with(": in step")) continue;
    not_in_step.push_back(line);
  }
  EXPECT_EQ(not_in_step,
            (std::vector<std::string>{
                "STKPrice: 1 at HQ, 2 at the branch: 0 missing at the branch, 1 extra at the branch, 0 different",
                "DEBMaster: 1 at HQ, 2 at the branch: 0 missing at the branch, 1 extra at the branch, 0 different",
                std::to_string(DriftTables().size()) + " tables compared: 2 with differences."}))
      << text;
  EXPECT_EQ(run({"--repair", "STKPrice", "DEBMaster"}, &text), 1);
  EXPECT_NE(text.find("kept (no trigger type removes them, or its handler kept them): C0002"), std::string::npos)
      << text;
  EXPECT_EQ(run({"--compare", "STKPrice"}, &text), 0) << text;
}

}  // namespace
}  // namespace bs
