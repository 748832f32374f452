#include "db/data_module.h"

#include <fmt/format.h>

#include "db/context.h"
#include "db/sqlite_connection.h"
#include "db/sysgen.h"
#include "db/text.h"

namespace bs {

TvData::TvData(const Clock& server_clock) : sql_trace(server_clock), clock_(server_clock) {}

void TvData::SetRecorder(StatementRecorder* r) {
  recorder_ = r;
  for (auto* slot : {&Corvane, &VPN, &RemoteDB, &RemoteVPN, &CorvaneCommon, &PosDailyStats}) {
    if (*slot) (*slot)->SetRecorder(r);  // tags come with the next open
  }
}

std::string sg_BuildConnectString(const std::string& server, const std::string& database, const std::string& user,
                                  const std::string& password, const std::string& /*provider*/, bool force_encrypt,
                                  const std::string& cloud_host_marker) {
  std::string s = "Provider Name=SQL Server;Server=" + server + ";" + "Database=" + database + ";" + "User ID=" + user +
                  ";" + "Password=" + password + ";" + "Login Prompt=False;";
  if ((!cloud_host_marker.empty() && server.find(cloud_host_marker) != std::string::npos) || force_encrypt) {
    s += "Encrypt=True;TrustServerCertificate=False;MultiSubnetFailover=True;Authentication=SqlPassword;";
  }
  return s;
}

void TvData::HoldBranchWrites(bool on) {
  if (Corvane) Corvane->SetHoldWrites(on);
  for (auto* other : {&VPN, &RemoteDB, &RemoteVPN, &CorvaneCommon, &PosDailyStats}) {
    if (*other) (*other)->SetBarrier(on ? Corvane.get() : nullptr);
  }
}

Status TvData::OpenOne(Context& ctx, std::unique_ptr<Connection>* slot, const char* name, const DbSettings& s,
                       const char* operation, const char* first_line) {
  sg_WriteLog(ctx, std::string(first_line) + s.host + "] " + s.database + "...");
  // The branch's connection may be replaced: no barrier may point at it.
  if (slot == &Corvane) HoldBranchWrites(false);
  if (*slot && (*slot)->IsOpen()) (*slot)->Close();
  DbSettings eff = s;
  eff.encrypt = !ctx.CloudHostMarker.empty() && s.host.find(ctx.CloudHostMarker) != std::string::npos;
  eff.query_timeout_s = query_timeout_s;
  if (*slot == nullptr || made_for_[slot] != eff) {
    *slot = MakeConnection(eff, clock_);
    made_for_[slot] = eff;
  }
  (*slot)->SetRecorder(recorder_, IsEmbeddedConnector(s.connector) ? ResolvePath(s.base_dir, s.database) : s.database);
  sql_trace.AddSecret(s.password);
  (*slot)->SetTrace(&sql_trace, name);
  // Only the two main connections hold the queue: a failure of the moment
  // there leaves the row pending. A database one trigger needs (the PIN
  // databases) fails that trigger instead, with its handler's text.
  const bool main_connection = slot == &Corvane || slot == &RemoteDB;
  (*slot)->SetFaultLatch(main_connection ? &faults : nullptr);
  // One opened while the branch holds writes waits for them like the rest.
  (*slot)->SetBarrier(slot != &Corvane && Corvane && Corvane->HoldsWrites() ? Corvane.get() : nullptr);
  sql_trace.Connect(name, "[" + s.host + "] " + s.database);
  Status st = (*slot)->Open();
  if (st.ok()) {
    sg_WriteLog(ctx, "Connected to : [" + s.host + "] " + s.database + "...");
    sg_WriteLog(ctx, " ");
    return st;
  }
  sql_trace.Failed(name, st.message());
  if (st.transient() && main_connection) faults.Note(name, st);
  // The attempt goes to the error list with its password masked (built
  // masked, so no character of the password can reach the list); while an
  // outage goes on, once, when it began. A database file of the embedded
  // engine is named by its path: no server is involved.
  if (ctx.Outage.empty()) {
    ctx.ErrorList.push_back(
        IsEmbeddedConnector(s.connector)
            ? "Database file: " + ResolvePath(s.base_dir, s.database)
            : sg_BuildConnectString(s.host, s.database, s.user, "*****", ctx.ProviderName, false, ctx.CloudHostMarker));
  }
  return Status::Error(
      fmt::format("{}.{} - Failed to connect to database [{}]. Reason: {}", "DataUMod", operation, s.database, st.message()));
}

Status TvData::Connect_Common(Context& ctx) {
  return OpenOne(ctx, &CorvaneCommon, "CorvaneCommon", common_settings, "Connect_Common", "Connecting to Common Database: [");
}
Status TvData::Connect_Branch_Corvane(Context& ctx) {
  return OpenOne(ctx, &Corvane, "Corvane", branch_settings, "Connect_Branch_Corvane", "Connecting to Branch CORVANE Database: [");
}
Status TvData::Connect_Branch_VPN(Context& ctx) {
  return OpenOne(ctx, &VPN, "VPN", branch_vpn_settings, "Connect_Branch_VPN", "Connecting to Branch VPN Database: [");
}
Status TvData::Connect_HQ_Corvane(Context& ctx) {
  return OpenOne(ctx, &RemoteDB, "RemoteDB", hq_settings, "Connect_HQ_Corvane", "Connecting to HQ Corvane Database: [");
}
Status TvData::ConnectToPosDailyStats(Context& ctx) {
  return OpenOne(ctx, &PosDailyStats, "PosDailyStats", branch_settings, "ConnectToPosDailyStats",
                 "Connecting to PosDailyStats Database: [");
}

Status TvData::Connect_HQ_VPN(Context& ctx, bool* opened) {
  *opened = false;
  if (IsBlank(hq_vpn_settings.host) && !IsEmbeddedConnector(hq_vpn_settings.connector)) {
    sg_WriteLog(ctx, "Connecting to HQ VPN Database: [" + hq_vpn_settings.host + "] " + hq_vpn_settings.database + "...");
    return Status::OK();
  }
  Status s = OpenOne(ctx, &RemoteVPN, "RemoteVPN", hq_vpn_settings, "Connect_HQ_VPN", "Connecting to HQ VPN Database: [");
  *opened = s.ok();
  return s;
}

bool TvData::CloseALLDatabases(Context& ctx, CloseDisplay display) {
  if (display == CloseDisplay::kLogged) {
    sg_WriteLog(ctx, " ");
    sg_WriteLog(ctx, "Disconnecting from : " + branch_settings.database + " and " + hq_settings.database);
    sg_WriteLog(ctx, " ");
  }
  for (auto* slot : {&Corvane, &VPN, &RemoteDB, &RemoteVPN, &CorvaneCommon, &PosDailyStats}) {
    if (*slot) (*slot)->Close();
  }
  ctx.ForgetTickReads();  // the next tick reads them again
  return true;
}

}  // namespace bs
