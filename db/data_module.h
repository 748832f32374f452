// The data module: the six connections of the branch server and their
// read queries. Connections are opened by start-up and by each tick and are
// all closed at the end of each tick.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "db/connection.h"
#include "db/query.h"
#include "db/sql_trace.h"
#include "db/status.h"

namespace bs {

struct Context;
class Clock;

// Whether closing the connections says so in the activity log.
enum class CloseDisplay { kSilent, kLogged };

class TvData {
 public:
  explicit TvData(const Clock& server_clock);
  TvData(const TvData&) = delete;
  TvData& operator=(const TvData&) = delete;

  // Settings of each connection (loaded at start-up, never re-read).
  DbSettings common_settings, branch_settings, branch_vpn_settings, hq_settings, hq_vpn_settings;
  // The statement timeout of every connection opened (the local settings'
  // Database/QueryTimeout, set at start-up): DbSettings::query_timeout_s.
  int query_timeout_s = 0;

  // The connections. A slot is empty until its first open.
  std::unique_ptr<Connection> Corvane, VPN, RemoteDB, RemoteVPN, CorvaneCommon, PosDailyStats;

  // Read queries, by the connection they belong to. A routine that needs a
  // query of its own for a while makes one (Query q(&Corvane)); these are
  // the ones shared routines keep using across calls.
  Query vLoadQuery1{&Corvane}, vLoadQuery2{&Corvane}, vQuery2{&Corvane}, vQuery3{&Corvane}, vQuery11{&Corvane},
      vQuery12{&Corvane};
  Query rQryTrig{&RemoteDB};
  Query cmnQuery1{&CorvaneCommon};

  // Every statement any connection runs goes to this recorder when set
  // (benchmark floor).
  void SetRecorder(StatementRecorder* r);

  // The statement trace of all six connections, each under its own name
  // ("Corvane", "RemoteDB", ...); it writes nothing until opened. The
  // password of every connection opened is kept out of it.
  SqlTrace sql_trace;
  // Failures of the moment on the branch and HQ connections (Corvane,
  // RemoteDB), opening included: they hold the queue.
  FaultLatch faults;

  // Opens one connection. Success logs "Connected to : [...". Failure adds
  // the masked connection string (for the embedded engine "Database file: "
  // and the file's path) to the error list and returns the error
  // whose message is "DataUMod.<operation> - Failed to connect to database
  // [<db>]. Reason: <driver message>"; nothing is logged for the failure.
  Status Connect_Common(Context& ctx);
  Status Connect_Branch_Corvane(Context& ctx);
  Status Connect_Branch_VPN(Context& ctx);
  Status Connect_HQ_Corvane(Context& ctx);
  Status ConnectToPosDailyStats(Context& ctx);
  // As above, but when the HQ PIN server name is blank it logs its first
  // line and returns OK with *opened false, without trying.
  Status Connect_HQ_VPN(Context& ctx, bool* opened);

  // Holds the branch's writes for the work in hand (Connection::SetHoldWrites
  // on Corvane), every other connection having the branch as its barrier;
  // off sends what is held and takes the barriers away.
  void HoldBranchWrites(bool on);

  // Closes all six; kLogged logs the disconnect lines first.
  bool CloseALLDatabases(Context& ctx, CloseDisplay display);

 private:
  Status OpenOne(Context& ctx, std::unique_ptr<Connection>* slot, const char* name, const DbSettings& s,
                 const char* operation, const char* first_line);
  const Clock& clock_;
  StatementRecorder* recorder_ = nullptr;
  // What each slot's connection was made for: a slot opened again with the
  // same settings reopens its connection (pooled), other settings make a
  // new one.
  std::map<const std::unique_ptr<Connection>*, DbSettings> made_for_;
};

// The connection string of the suite's own form (also what the error list
// shows for a failed attempt). The provider name is accepted and not used.
std::string sg_BuildConnectString(const std::string& server, const std::string& database, const std::string& user,
                                  const std::string& password, const std::string& provider, bool force_encrypt,
                                  const std::string& cloud_host_marker);

}  // namespace bs
