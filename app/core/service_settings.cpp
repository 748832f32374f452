/*
 * Reads a branch server's settings from the common database and checks its version there.
 * GetServiceSettings opens the vcServices row for the suite, server user and codes, takes the
 * branch and HQ connection settings and the timer values from it, then for each of the two
 * databases finds its vcSettings row by name and the VPN row of vcSubDatabases under that RecID.
 * Every query runs on cmnQuery1, so each value is read before the next Open on it. sg_CheckVersion
 * reads vcVersions and compares through sg_CompareVersions, which may record a newer program's
 * version.
 */
#include "app/core/service_settings.h"

#include <algorithm>

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {
namespace {

// A timer interval in seconds as the service row holds it, kept within what
// a timer's milliseconds can hold (about 24 days either way).
int IntervalSeconds(int64_t seconds) {
  // 2147483 seconds are 2147483000 ms, just under the int maximum 2147483647: 3000000 becomes
  // 2147483 and -5 stays -5.
  constexpr int64_t kMax = 2147483;
  return static_cast<int>(std::clamp<int64_t>(seconds, -kMax, kMax));
}

const char kLineBreak[] = "\r\n";

// Reads the five connection columns the caller names from the current row and adds the common base
// folder; one helper serves the Loc, Rem and PIN column sets.
DbSettings SettingsOf(const Query& q, const char* connector, const char* host, const char* database, const char* user,
                      const char* password, const std::string& base_dir) {
  DbSettings d;
  d.connector = q.Str(connector);
  d.host = q.Str(host);
  d.database = q.Str(database);
  d.user = q.Str(user);
  d.password = q.Str(password);
  d.base_dir = base_dir;
  return d;
}

// What to correct when the common database holds no service row for the
// codes: the row's table and key columns with the values looked for.
std::string ServiceRowHint(const Context& ctx, const std::string& co, const std::string& branch) {
  // Quotes the key as the query compared it, so the operator can find or add that row.
  return "The common database needs a vcServices row with Suite = " + QuotedStr(ctx.Suite) +
         ", SvrName = " + QuotedStr(ctx.ServerUser) + ", DefCO = " + QuotedStr(co) + " and DefBranch = " +
         QuotedStr(branch) + " (or give the codes of an existing row).";
}

// What to correct when the database a service row names has no registry row.
std::string RegistryRowHint(const char* column, const std::string& database) {
  return std::string("vcServices.") + column + " names the database " + QuotedStr(database) +
         ", which no vcSettings row holds in DBDBase: correct vcServices." + column +
         " or add a vcSettings row with DBDBase = " + QuotedStr(database) + ".";
}

}  // namespace

bool GetServiceSettings(Context& ctx, const std::string& co, const std::string& branch) {
  const std::string base_dir = ctx.data.common_settings.base_dir;
  // Cleared first, so a database without a VPN row ends with empty settings rather than those of
  // an earlier call.
  ctx.data.branch_vpn_settings = DbSettings{};
  ctx.data.hq_vpn_settings = DbSettings{};
  int64_t sMainRecID = 0;
  Query& q = ctx.data.cmnQuery1;

  Status s = q.Open(std::string("SELECT * FROM vcServices WITH (NOLOCK)") + kLineBreak +
                    " WHERE [Suite] = " + QuotedStr(ctx.Suite) + kLineBreak +
                    " AND [SvrName] = " + QuotedStr(ctx.ServerUser) + kLineBreak +
                    " AND [DefCO] = " + QuotedStr(co) + kLineBreak +
                    " AND [DefBranch] = " + QuotedStr(branch));
  if (!s.ok()) {
    ctx.ui.ShowError("SQL Error on Table: vsServices :-\r" + s.message());
    return false;
  }
  if (q.Eof()) {
    q.Close();
    ctx.ui.ShowError("[VBIS000-GetServiceSettings] Branch Settings NOT FOUND on vcServices\r Company : " + co +
                     " - Branch: " + branch + "\r" + ServiceRowHint(ctx, co, branch));
    return false;
  }
  // All service columns are read before Close, as the same query is opened again below.
  ctx.data.branch_settings =
      SettingsOf(q, "LocDBConnector", "LocDBHost", "LocDBDBase", "LocDBUser", "LocDBPswd", base_dir);
  ctx.data.hq_settings = SettingsOf(q, "RemDBConnector", "RemDBHost", "RemDBDBase", "RemDBUser", "RemDBPswd", base_dir);
  ServiceSettings& svc = ctx.svc;
  svc.StartTime = q.Str("StartTime");
  svc.EndTime = q.Str("EndTime");
  svc.RunInterval0 = IntervalSeconds(q.Int("RunInterval0"));
  svc.RunInterval1 = IntervalSeconds(q.Int("RunInterval1"));
  svc.AppType = q.Str("AppType");
  svc.AppActive = q.Str("AppActive");
  svc.AppID = static_cast<int>(q.Int("AppID"));
  svc.DefCO = q.Str("DefCO");
  svc.DefBranch = q.Str("DefBranch");
  svc.AutoStart = q.Str("AutoStart");
  q.Close();

  // The steps shared by the branch and HQ databases; they differ only in the database name, the
  // RecID and the error texts.
  const auto registry_row = [&](const std::string& dbase) {
    return q.Open(std::string("SELECT [RecID] FROM vcSettings WITH (NOLOCK) ") + kLineBreak +
                  " WHERE [DBDBase] = " + QuotedStr(dbase));
  };
  // MainRecID is compared with the number as quoted text, e.g. '17'.
  const auto pin_row = [&](int64_t main_rec_id) {
    return q.Open(std::string("SELECT * FROM vcSubDatabases WITH (NOLOCK) ") + kLineBreak +
                  " WHERE [MainRecID] = " + QuotedStr(std::to_string(main_rec_id)) + kLineBreak +
                  " AND [ModCode] = " + QuotedStr("VPN"));
  };
  const auto pin_settings = [&] {
    return SettingsOf(q, "DBConnector", "DBHost", "DBDBase", "DBUser", "DBPswd", base_dir);
  };

  // The branch database's registry row and its PIN database.
  s = registry_row(ctx.data.branch_settings.database);
  if (!s.ok()) {
    ctx.ui.ShowError("SQL Error on Table: vcSettings :-\r" + s.message());
    return false;
  }
  if (q.Eof()) {
    q.Close();
    ctx.ui.ShowError("[VBIS000-GetServiceSettings] Database Settings NOT FOUND for : " +
                     ctx.data.branch_settings.database + "\r" +
                     RegistryRowHint("LocDBDBase", ctx.data.branch_settings.database));
    return false;
  }
  // The registry RecID links the database to its PIN row in vcSubDatabases.
  sMainRecID = q.Int("RecID");
  s = pin_row(sMainRecID);
  if (!s.ok()) {
    ctx.ui.ShowError("SQL Error on Table: vcSettings :-\r" + s.message());
    return true;
  }
  // With no VPN row branch_vpn_settings stays as cleared at the start.
  if (!q.Eof()) ctx.data.branch_vpn_settings = pin_settings();

  // The HQ database's registry row and its PIN database.
  s = registry_row(ctx.data.hq_settings.database);
  if (!s.ok()) {
    ctx.ui.ShowError("[VBIS000-GetServiceSettings] SQL Error on Table: vcSettings :-\r" + s.message());
    return false;
  }
  if (q.Eof()) {
    q.Close();
    ctx.ui.ShowError("[VBIS000-GetServiceSettings] HQ Remote Settings NOT FOUND Common vcSettngs\r" +
                     RegistryRowHint("RemDBDBase", ctx.data.hq_settings.database));
    return false;
  }
  sMainRecID = q.Int("RecID");
  s = pin_row(sMainRecID);
  if (!s.ok()) {
    ctx.ui.ShowError("[VBIS000-GetServiceSettings] SQL Error on Table: vcSettings :-\r" + s.message());
    return true;
  }
  if (!q.Eof()) ctx.data.hq_vpn_settings = pin_settings();
  q.Close();
  return true;
}

bool VersionNumber(const std::string& version, int64_t* out) {
  const std::string t = Trim(version);
  int64_t n = 0;
  int digits = 0;
  for (char c : t) {
    // Dots are skipped wherever they stand, so "3.05.12" and "30.512" both give 30512, and ".."
    // has no digit and fails.
    if (c == '.') continue;
    if (c < '0' || c > '9') return false;
    // At most 18 digits keep n below 10^18, inside int64.
    if (++digits > 18) return false;
    n = n * 10 + (c - '0');
  }
  if (digits == 0) return false;
  *out = n;
  return true;
}

int sg_CompareVersions(Context& ctx, const std::string& program_version, const std::string& registry_version,
                       const std::string& program_name) {
  int64_t program = 0, registry = 0;
  if (!VersionNumber(program_version, &program) || !VersionNumber(registry_version, &registry)) return -1;
  // An older or equal program returns before anything is written.
  if (program < registry) return 0;
  if (program == registry) return 1;
  // A newer program updates the registry row of program_name with its version, ComputerName and
  // local date; a failed execution returns 0, a mismatch.
  sg_AddSQL(ctx,
            "UPDATE vcVersions SET [Version] = " + QuotedStr(program_version) + "," +
                "[LastPCName] = " + QuotedStr(ctx.ComputerName) + "," +
                "[LastUpd] = " + QuotedStr(sg_LocalDate(ctx)) + " WHERE [PgmName] = " + QuotedStr(program_name),
            "NEW");
  return sg_Exec_COmmonSQL(ctx) ? 1 : 0;
}

std::string ProgramName(const std::string& program_file_name) {
  // "branch-server.exe" gives "branch-server"; a name without a dot stays whole.
  return program_file_name.substr(0, program_file_name.find('.'));
}

bool sg_CheckVersion(Context& ctx, bool* terminate) {
  *terminate = false;
  const std::string name = ProgramName(ctx.ProgramFileName);
  Query& q = ctx.data.cmnQuery1;
  Status s = q.Open(std::string("SELECT * FROM vcVersions WITH (NOLOCK)  ") + kLineBreak +
                    " WHERE PgmName = " + QuotedStr(name));
  if (!s.ok()) {
    ctx.ui.ShowError("SQL Error on Table: vcVersions :-\r" + s.message());
    return false;
  }
  // A missing row compares as 0.0.0, so any program version above 0 counts as newer.
  const std::string registry = q.Eof() ? std::string("0.0.0") : q.Str("Version");
  q.Close();
  const int r = sg_CompareVersions(ctx, ctx.ProgramVersion, registry, name);
  if (r < 0) {
    // Not a dotted number: the conversion fails and start-up stops.
    std::string digits;
    // The message shows the registry text with its dots removed.
    for (char c : Trim(registry)) {
      if (c != '.') digits += c;
    }
    ctx.ui.ShowError("'" + digits + "' is not a valid integer value");
    return false;
  }
  // 0: the program is older or its version could not be recorded; *terminate tells the caller to
  // end the application.
  if (r != 1) {
    ctx.ui.ShowError("BRANCH SERVER - Progam Version Mismatch\r\rProgram Version : " + ctx.ProgramVersion + "\r\r" +
                     "System Version : " + registry + "\r\r" + "Application Terminating");
    *terminate = true;
    return false;
  }
  return true;
}

}  // namespace bs
