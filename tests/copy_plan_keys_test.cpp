// Every copy plan of the handlers, run with a trigger (and served company,
// branch, share settings, handler values) naming each text key in other
// letters than HQ holds it: HQ's row is found and written with HQ's
// spelling in every key column. One HQ row per plan, made from the plan's
// own column list.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/plan_catalogue.h"
#include "support/test_support.h"

namespace bs {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

class CopyPlanKeys : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::EngineAvailable(GetParam()));
    f_.OpenBranchAndHq();
  }
  Context& c() { return *f_.ctx; }

  // Gives the key's source the value; false when the source takes none
  // (the store application's number, set at start-up).
  bool SetSource(const KeyValue& k, const std::string& value, std::vector<std::string>* args) {
    switch (k.from) {
      case KeyValue::From::kDefCO: c().svc.DefCO = value; return true;
      case KeyValue::From::kDefBranch: c().svc.DefBranch = value; return true;
      case KeyValue::From::kTrigger: c().trig.*k.trigger = value; return true;
      case KeyValue::From::kShare: c().share.*k.share = value; return true;
      case KeyValue::From::kArg:
        if (args->size() <= k.arg) args->resize(k.arg + 1, "0");
        (*args)[k.arg] = value;
        return true;
      case KeyValue::From::kServerUser: c().ServerUser = value; return true;
      case KeyValue::From::kComputerName: c().ComputerName = value; return true;
      case KeyValue::From::kAppID: return false;
    }
    return false;
  }

  test::SuiteFixture f_{GetParam()};
};

TEST_P(CopyPlanKeys, KeyColumnsKeepHqSpellingWhateverTheTriggerSays) {
  const std::vector<NamedPlan> plans = AllCopyPlans();
  ASSERT_GT(plans.size(), 100u);
  size_t checked = 0;
  for (const NamedPlan& named : plans) {
    const CopyPlan& plan = *named.plan;
    if (plan.mode == CopyMode::kDeleteOnly || !plan.read_hq || plan.keys.empty()) continue;
    SCOPED_TRACE(named.name);
    const ColumnTable& table = plan.columns();
    const std::string branch_table = table.table();
    const std::string hq_table = plan.hq_table != nullptr ? plan.hq_table : branch_table;

    const RowSet hq_columns = f_.Rows("hq", "SELECT * FROM " + hq_table + " WHERE 1 = 0");
    // Each key's value: a text key one lower case letter (a column may be
    // one character wide), the others (numbers at HQ too) a number.
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> hq_keys;  // column, HQ's value
    std::vector<std::string> text_keys;                         // the columns to check
    for (size_t i = 0; i < plan.keys.size(); ++i) {
      const CopyKey& k = plan.keys[i];
      const int f = table.FindColumn(k.column);
      ASSERT_GE(f, 0) << "no column " << k.column;
      const int h = hq_columns.Find(k.column);
      const ColumnKind hq_kind = h < 0 ? ColumnKind::kUnknown : hq_columns.kinds[static_cast<size_t>(h)];
      const bool text = table[static_cast<size_t>(f)].kind == ColKind::kText &&
                        (hq_kind == ColumnKind::kText || hq_kind == ColumnKind::kUnknown);
      const std::string value = text ? std::string(1, static_cast<char>('a' + i)) : std::to_string(7 + i);
      if (!SetSource(k.value, value, &args)) {
        hq_keys.emplace_back(table[static_cast<size_t>(f)].column, std::to_string(c().svc.AppID));
        continue;
      }
      hq_keys.emplace_back(table[static_cast<size_t>(f)].column, text ? Upper(value) : value);
      bool fixed = false;
      for (const FixedColumn& c : plan.fixed) fixed = fixed || EqualsNoCase(c.column, k.column);
      if (text && !fixed) text_keys.push_back(table[static_cast<size_t>(f)].column);
    }
    if (text_keys.empty()) continue;

    // One HQ row: the keys in upper case, every other column of the list
    // that HQ's table has a plain value of its kind.
    std::string names, values;
    for (size_t f = 0; f < table.size(); ++f) {
      const ColumnDef& def = table[f];
      if (def.column == nullptr || hq_columns.Find(def.column) < 0 || EqualsNoCase(def.column, "RecID")) continue;
      std::string value = def.kind == ColKind::kText ? "t" : def.kind == ColKind::kBareFlag ? "0" : "1";
      for (const auto& [column, v] : hq_keys) {
        if (EqualsNoCase(column, def.column)) value = v;
      }
      names += std::string(names.empty() ? "" : ", ") + "[" + def.column + "]";
      values += (values.empty() ? "" : ", ") + Quoted(value);
    }
    f_.Exec("hq", "DELETE FROM " + hq_table);
    f_.Exec("branch", "DELETE FROM " + branch_table);
    f_.Exec("hq", "INSERT INTO " + hq_table + " (" + names + ") VALUES (" + values + ")");

    ASSERT_TRUE(RunCopy(c(), {&plan}, args)) << c().LastError;
    std::string select;
    for (const std::string& k : text_keys) select += std::string(select.empty() ? "" : ", ") + "[" + k + "]";
    const RowSet branch = f_.Rows("branch", "SELECT " + select + " FROM " + branch_table);
    ASSERT_EQ(branch.size(), 1u);
    for (size_t i = 0; i < text_keys.size(); ++i) {
      for (const auto& [column, v] : hq_keys) {
        if (column == text_keys[i]) {
          EXPECT_EQ(branch.rows[0][i].AsText(), v) << text_keys[i];
        }
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 80u);
}

// The server date is "yyyy/mm/dd" on both engines, whatever form the
// driver gives a datetime in (the ODBC driver: "2024-05-31 14:02:11").
TEST_P(CopyPlanKeys, ServerDateIsSlashedOnEveryEngine) {
  c().ServerDateRead.clear();
  const std::string date = sg_GetServerDate(c());
  ASSERT_EQ(date.size(), 10u) << date;
  EXPECT_EQ(date[4], '/') << date;
  EXPECT_EQ(date[7], '/') << date;
}

INSTANTIATE_TEST_SUITE_P(Engines, CopyPlanKeys, ::testing::ValuesIn(test::kBothEngines), test::EngineTestName);

}  // namespace
}  // namespace bs
