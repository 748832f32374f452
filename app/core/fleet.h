// branch-server --fleet [--json | --html FILE] CO: every branch server of a
// company as HQ sees it, for the people who watch a site of many branches
// from head office. For each branch found in HQ's trigger queue (SVRTrig) or
// heartbeat table (SVRHeartbeat): the pending rows and the age of the oldest,
// the rows that failed over the last 24 hours with the most frequent
// message, the last heartbeat and its age, and the health verdict
// (app/core/health.h). A handful of grouped reads serve the whole company,
// whatever the number of branches.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/core/health.h"
#include "app/core/vbis000.h"
#include "db/context.h"
#include "db/status.h"
#include "platform/clock.h"

namespace bs {

struct FleetBranch {
  std::string branch;
  int64_t pending = 0;
  std::string oldest;        // CreateDate CreateTime of the oldest pending row
  int64_t oldest_age_s = 0;  // its age (0 when none, or the stamp is not a date and time)
  int64_t failures = 0;      // rows that failed (status 1, 2, 3, 5) over the last 24 hours
  std::string top_message;   // the most frequent message among them
  int64_t top_message_rows = 0;
  // The heartbeat row, when HQ holds one for the branch.
  bool heartbeat = false;
  std::string last_tick, host, version, last_error;
  std::optional<int64_t> tick_age_s;  // empty without a heartbeat, or a LastTick that is no date and time
  Verdict verdict = Verdict::kOk;
  std::string why;  // the verdict's reasons, empty when OK
  // The server stopped sending heartbeats: none at HQ, or the last one at
  // least the warning age old (only with the heartbeat table).
  bool stopped = false;
};

struct Fleet {
  std::string co;
  std::string at;  // when it was read, "yyyy/mm/dd HH:mm:ss"
  // HQ's heartbeat table could be read; when not, why (said once, and the
  // last ticks are not judged).
  bool heartbeat_table = true;
  std::string heartbeat_problem;
  // Report order: servers that stopped sending heartbeats first (none at all,
  // then the oldest heartbeat), then the worst verdict, then the branch code.
  std::vector<FleetBranch> branches;
  Verdict worst = Verdict::kOk;
};

// Reads the fleet of company `co` from the open HQ connection (ctx.data.RemoteDB)
// at `now`, judged against `limits`. A failed read of the trigger queue
// fails; a heartbeat table that cannot be read (other than for a failure of
// the moment) leaves heartbeat_table false.
Status ReadFleet(Context& ctx, const std::string& co, const LocalDateTime& now, const HealthThresholds& limits,
                 Fleet* out);

// The report as text for a person, as one JSON object for a monitoring tool,
// and as one self-contained HTML page (no resource from elsewhere: inline
// style and a small inline script sorting the table by the header clicked).
std::string FleetText(const Fleet& f);
std::string FleetJson(const Fleet& f);
std::string FleetHtml(const Fleet& f);

// The command: finds HQ's connection from the company's service rows in the
// common database the settings file names, reads the fleet, judged against
// `limits`, and prints it to `out` (as JSON with `json`; with `html_file` not
// empty the page is written there and a one-line summary printed). Returns
// the worst verdict (0, 1, 2), or 3 with the reason on `err` when HQ cannot
// be read.
int RunFleet(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes, bool json,
             const std::string& html_file, const HealthThresholds& limits, std::ostream& out, std::ostream& err);

}  // namespace bs
