// The version check against a real version registry, and the service row
// with the database registry behind it, on the common database of a demo
// suite.
#include <gtest/gtest.h>

#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "support/test_support.h"

namespace bs {
namespace {

class ServiceSettingsTest : public ::testing::Test, public test::SuiteFixture {
 protected:
  ServiceSettingsTest() {
    const Status s = FillDemoDatabase(suite, "common", clock, "branch-server", "3.05.12");
    EXPECT_TRUE(s.ok()) << s.message();
    ctx->ProgramFileName = "branch-server";
    // Registry lookups below go through the common connection, so it is opened here; the log is
    // cleared so the demo fill's output stays out of each test.
    EXPECT_TRUE(ctx->data.Connect_Common(*ctx).ok());
    ui.log.clear();
  }
  // Joins each vcVersions row as PgmName|Version|LastPCName|LastUpd, so a whole row compares as
  // one string.
  std::vector<std::string> Registry() {
    std::vector<std::string> out;
    for (const auto& r : Rows("common", "SELECT PgmName, Version, LastPCName, LastUpd FROM vcVersions").rows) {
      out.push_back(r[0].AsText() + "|" + r[1].AsText() + "|" + r[2].AsText() + "|" + r[3].AsText());
    }
    return out;
  }
};

// Each case rewrites the single registry row to its version, stamped DEMO and 2024/05/31, then
// runs the check. A newer program rewrites the row with its own version, TESTPC and the clock's
// date; an equal one leaves it alone. An older one also leaves it, shows one box and asks to
// terminate.
TEST_F(ServiceSettingsTest, VersionCheckAgainstTheRegistry) {
  // The digits of each side read as one number: 10.00.01 (100001) is newer
  // than 9.99.99 (99999), and 3.5.12 (3512) older than 3.05.12 (30512).
  const std::string demo_row = "branch-server|3.05.12|DEMO|2024/05/31";
  const std::string updated = "|TESTPC|2024/05/31";
  struct Case {
    const char* program;
    const char* registry;
    bool ok;
    std::string row_after;
  } cases[] = {
      {"3.05.12", "3.05.12", true, demo_row},
      {"3.05.13", "3.05.12", true, "branch-server|3.05.13" + updated},
      {"3.05.12", "3.06.01", false, "branch-server|3.06.01|DEMO|2024/05/31"},
      {"10.00.01", "9.99.99", true, "branch-server|10.00.01" + updated},
      {"3.05.12", "3.5.12", true, "branch-server|3.05.12" + updated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " against " + c.registry);
    Exec("common", std::string("UPDATE vcVersions SET [Version] = '") + c.registry +
                       "', [LastPCName] = 'DEMO', [LastUpd] = '2024/05/31'");
    ui.boxes.clear();
    ctx->ProgramVersion = c.program;
    // Preset to true so each case shows whether the check itself sets the flag, not just leaves
    // it.
    bool terminate = true;
    EXPECT_EQ(sg_CheckVersion(*ctx, &terminate), c.ok);
    EXPECT_EQ(terminate, !c.ok);
    // Registry() returns every row, so this also proves the check never adds a second row.
    EXPECT_EQ(Registry(), std::vector<std::string>{c.row_after});
    if (c.ok) {
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      EXPECT_EQ(ui.boxes, std::vector<std::string>{
                              "BRANCH SERVER - Progam Version Mismatch\r\rProgram Version : 3.05.12\r\r"
                              "System Version : 3.06.01\r\rApplication Terminating"});
    }
  }
}

// With no registry row the check passes, clears terminate and leaves the table empty rather than
// inserting the program's version.
TEST_F(ServiceSettingsTest, NoRegistryRowCountsAsVersionZeroAndAddsNone) {
  Exec("common", "DELETE FROM vcVersions");
  ctx->ProgramVersion = "3.05.12";
  bool terminate = true;
  EXPECT_TRUE(sg_CheckVersion(*ctx, &terminate));
  EXPECT_FALSE(terminate);
  EXPECT_TRUE(Registry().empty());
}

// An unparsable registry version fails the check yet leaves terminate false, and the only box is
// the conversion message.
TEST_F(ServiceSettingsTest, RegistryVersionThatIsNoNumberStopsStartUp) {
  Exec("common", "UPDATE vcVersions SET [Version] = ''");
  ctx->ProgramVersion = "3.05.12";
  bool terminate = true;
  EXPECT_FALSE(sg_CheckVersion(*ctx, &terminate));
  EXPECT_FALSE(terminate);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "'' is not a valid integer value");
}

// Codes 01 and 001 match the demo service row. Its times and intervals come back as stored, and
// its four database names each resolve through a registry row.
TEST_F(ServiceSettingsTest, ServiceRowAndRegistryGiveEveryConnection) {
  ASSERT_TRUE(GetServiceSettings(*ctx, "01", "001"));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ctx->svc.StartTime, "00:00:00");
  EXPECT_EQ(ctx->svc.EndTime, "23:59:59");
  EXPECT_EQ(ctx->svc.RunInterval0, 10);
  EXPECT_EQ(ctx->svc.RunInterval1, 60);
  EXPECT_EQ(ctx->svc.DefCO, "01");
  EXPECT_EQ(ctx->svc.DefBranch, "001");
  EXPECT_EQ(ctx->data.branch_settings.database, "branch.db");
  EXPECT_EQ(ctx->data.hq_settings.database, "hq.db");
  EXPECT_EQ(ctx->data.branch_vpn_settings.database, "branch_pin.db");
  EXPECT_EQ(ctx->data.hq_vpn_settings.database, "hq_pin.db");
}

// 2147483 is 2147483647, the largest 32-bit int, divided by 1000 and truncated. Out-of-range
// values on either side are clamped to it, keeping the sign.
TEST_F(ServiceSettingsTest, RunIntervalsStayWithinATimersReach) {
  Exec("common", "UPDATE vcServices SET [RunInterval0] = 99999999999, [RunInterval1] = -99999999999");
  ASSERT_TRUE(GetServiceSettings(*ctx, "01", "001"));
  EXPECT_EQ(ctx->svc.RunInterval0, 2147483);
  EXPECT_EQ(ctx->svc.RunInterval1, -2147483);
}

// The scopes run in order on one database, so each later scope still sees the rows that earlier
// ones changed or deleted.
TEST_F(ServiceSettingsTest, MissingRowsShowTheirBoxesOrLeaveThePinSettingsEmpty) {
  {
    SCOPED_TRACE("no service row");
    // Branch 002 has no vcServices row, so the lookup fails at its first step with one box.
    EXPECT_FALSE(GetServiceSettings(*ctx, "01", "002"));
    EXPECT_EQ(ui.boxes, std::vector<std::string>{
                            "[VBIS000-GetServiceSettings] Branch Settings NOT FOUND on vcServices\r Company : 01 - "
                            "Branch: 002\rThe common database needs a vcServices row with Suite = 'CORVANE', SvrName = "
                            "'BRSVR', DefCO = '01' and DefBranch = '002' (or give the codes of an existing row)."});
  }
  {
    SCOPED_TRACE("no PIN sub-database for the branch: start-up goes on");
    ui.boxes.clear();
    // A missing PIN sub-database is not an error: only branch_vpn_settings goes empty, while the
    // HQ PIN name still resolves.
    Exec("common", "DELETE FROM vcSubDatabases WHERE [DBDBase] = 'branch_pin.db'");
    EXPECT_TRUE(GetServiceSettings(*ctx, "01", "001"));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ctx->data.branch_vpn_settings.database, "");
    EXPECT_EQ(ctx->data.hq_vpn_settings.database, "hq_pin.db");
  }
  {
    SCOPED_TRACE("no registry row for the HQ database");
    // The boxes are not cleared first; the previous scope asserted them empty.
    Exec("common", "UPDATE vcSettings SET [DBDBase] = 'elsewhere.db' WHERE [DBDBase] = 'hq.db'");
    EXPECT_FALSE(GetServiceSettings(*ctx, "01", "001"));
    EXPECT_EQ(ui.boxes,
              std::vector<std::string>{"[VBIS000-GetServiceSettings] HQ Remote Settings NOT FOUND Common vcSettngs\r"
                                       "vcServices.RemDBDBase names the database 'hq.db', which no vcSettings row "
                                       "holds in DBDBase: correct vcServices.RemDBDBase or add a vcSettings row with "
                                       "DBDBase = 'hq.db'."});
  }
  {
    SCOPED_TRACE("no registry row for the branch database");
    ui.boxes.clear();
    // The HQ row is still renamed from the last scope, yet only the branch box appears. With both
    // rows gone, the branch database's failure is the one reported.
    Exec("common", "DELETE FROM vcSettings WHERE [DBDBase] = 'branch.db'");
    EXPECT_FALSE(GetServiceSettings(*ctx, "01", "001"));
    EXPECT_EQ(ui.boxes,
              std::vector<std::string>{"[VBIS000-GetServiceSettings] Database Settings NOT FOUND for : branch.db\r"
                                       "vcServices.LocDBDBase names the database 'branch.db', which no vcSettings row "
                                       "holds in DBDBase: correct vcServices.LocDBDBase or add a vcSettings row with "
                                       "DBDBase = 'branch.db'."});
  }
}

}  // namespace
}  // namespace bs
