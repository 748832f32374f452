// The status update of an HQ SVRTrig row: Status, ReturnMsg (first 200
// characters), ProcessDate, ProcessTime, ProcessUser "SYSTEM" and
// ProcessMacID, in one HQ transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/context.h"
#include "db/status.h"

namespace bs {

// What this branch writes onto an HQ row with its status.
struct StatusWrite {
  std::string Status, ReturnMsg, ProcessDate, ProcessTime;
};

// The write of `status` and `message` now: the message cut to 200
// characters (a NUL, which no statement can carry, shown as "\x00"), the
// server date and the local time.
StatusWrite MakeStatusWrite(Context& ctx, const std::string& status, const std::string& message);

// Writes `write` onto HQ row `recid` (ProcessUser "SYSTEM", ProcessMacID
// this machine's MAC address). A failure is logged and returned.
Status WriteTriggerStatus(Context& ctx, const StatusWrite& write, int64_t recid);

// The statement WriteTriggerStatus runs.
std::string TriggerStatusSQL(Context& ctx, const StatusWrite& write, int64_t recid);

// The HQ writes of a poll's rows, sent together: HQ pays one transaction and
// one command for them instead of one of each per row. Only rows whose
// branch work is journaled may wait here (the journal answers for a status
// lost with a stop); the dispatcher writes the others at once.
class StatusGroup {
 public:
  struct Entry {
    TriggerRow row;           // the row as HQ sent it (its RecID and identity)
    StatusWrite write;        // its status
    std::string first_write;  // a statement to run on HQ before it (the
                              // goods-received voucher's own write), or empty
    bool journaled = false;   // its journal entry waits for this write
  };

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  // The RecID of the first entry waiting (0 when none).
  int64_t first_recid() const { return entries_.empty() ? 0 : entries_.front().row.RecID; }
  // When the first entry waiting was added, on the clock's timer count.
  int64_t since_ms() const { return since_ms_; }
  void Add(Entry e, int64_t now_ms);
  // A statement sent after the entries at the next Flush, in their
  // transaction (the heartbeat). When HQ refuses the entries sent together it
  // is dropped (the rows then go one by one): tail_sent() tells.
  void SetTail(std::string sql) { tail_ = std::move(sql); }
  bool tail_sent() const { return tail_sent_; }

  // Writes every entry to HQ in one transaction, one command. When HQ refuses
  // that command for what a row holds (no failure of the moment), the rows go
  // one transaction each, as a lone row goes: a first write HQ refuses is
  // logged and passed over, and a message HQ refuses is replaced by one
  // saying so, the status kept. `*reported` receives the journaled rows whose
  // status HQ now holds, also when a failure ends the writing part-way (that
  // failure is logged and returned; the rest are left to the journal). The
  // group is empty afterwards.
  Status Flush(Context& ctx, std::vector<TriggerRow>* reported);

 private:
  std::vector<Entry> entries_;
  std::string tail_;
  bool tail_sent_ = false;
  int64_t since_ms_ = 0;
};

}  // namespace bs
