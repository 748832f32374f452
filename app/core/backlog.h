// The backlog of this branch's trigger queue, for the people who watch a
// site: what HQ holds pending for the branch (by type, with the age of the
// oldest row), what was finished over the last day (by final status), the
// last failures with their messages, and what the branch applied whose
// status has not reached HQ yet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/context.h"
#include "db/status.h"
#include "platform/clock.h"

namespace bs {

struct Backlog {
  std::string co, branch;
  std::string at;  // when it was read, "yyyy/mm/dd HH:mm:ss"

  struct Pending {
    std::string txtp;
    int64_t rows = 0;
    std::string oldest;        // CreateDate CreateTime of the oldest row
    int64_t oldest_age_s = 0;  // its age in seconds (0 when the stamp is not a date and time)
  };
  std::vector<Pending> pending;  // by type
  int64_t pending_rows = 0;
  int64_t oldest_age_s = 0;      // of the oldest pending row of any type

  // Rows finished over the last 24 hours, by final status, in the order
  // "1", "2", "3", "5", "9" (every one listed, 0 when none).
  std::vector<std::pair<std::string, int64_t>> finished;

  struct Failure {
    int64_t rec_id = 0;
    std::string txtp, status, message, processed;  // processed: ProcessDate ProcessTime
  };
  std::vector<Failure> failures;  // the last ones, newest first

  // Rows applied at the branch whose status has not reached HQ yet; -1 when
  // the branch database has no applied-trigger journal.
  int64_t unreported = -1;
};

// Reads the backlog of ctx's company and branch from the open HQ connection
// (and, when open, the branch connection) at `now`; at most `failures` of
// the last failures.
Status ReadBacklog(Context& ctx, const LocalDateTime& now, Backlog* out, size_t failures = 10);

// The backlog as text for a person, as one JSON object for a monitoring
// tool, and as the one line the window shows under its log.
std::string BacklogText(const Backlog& b);
std::string BacklogJson(const Backlog& b);
std::string BacklogLine(const Backlog& b);

// The pending count and the last failure only (two small reads at HQ), for
// the line the window refreshes after every tick.
Status ReadBacklogSummary(Context& ctx, Backlog* out);

}  // namespace bs
