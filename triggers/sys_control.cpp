#include "triggers/sys_control.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"
#include "triggers/trigger_journal.h"
#include "triggers/heartbeat.h"
#include "triggers/trigger_status.h"
#include "triggers/vc_write_trigger.h"

namespace bs {
namespace {

void CopyRow(Context& ctx, const RowSet& rs, size_t r) {
  auto text = [&](const char* name) {
    const int c = rs.Find(name);
    return c < 0 ? std::string() : rs.rows[r][static_cast<size_t>(c)].AsText();
  };
  TriggerRow& t = ctx.trig;
  const int rec = rs.Find("RecID");
  t.RecID = rec < 0 ? 0 : rs.rows[r][static_cast<size_t>(rec)].AsInt();
  t.Status = text("Status");
  t.CO = text("CO");
  t.Branch = text("Branch");
  t.TxTp = text("TxTp");
  t.StockCode = text("StockCode");
  t.LinkCode = text("LinkCode");
  t.Description1 = text("Description1");
  t.PriceCode = text("PriceCode");
  t.Account = text("Account");
  t.SubAccount = text("SubAccount");
  t.DocNo = text("DocNo");
  t.Text1 = text("Text1");
  t.Text2 = text("Text2");
  t.Text3 = text("Text3");
  t.CreateDate = text("CreateDate");
  t.CreateTime = text("CreateTime");
  t.CreateUser = text("CreateUser");
  t.CreateMacID = text("CreateMacID");
}

// The branch's writes held (TvData::HoldBranchWrites) while it lives.
class HeldBranchWrites {
 public:
  HeldBranchWrites(TvData& data, bool on) : data_(data) { data_.HoldBranchWrites(on); }
  ~HeldBranchWrites() { data_.HoldBranchWrites(false); }
  HeldBranchWrites(const HeldBranchWrites&) = delete;
  HeldBranchWrites& operator=(const HeldBranchWrites&) = delete;

 private:
  TvData& data_;
};

// A row's outcome so far forgotten: before it runs, and before it runs again.
void ClearRowOutcome(Context& ctx) {
  ctx.trig.Status.clear();
  ctx.LastError.clear();
  ctx.GRVWritePending = false;
  ctx.RefusedData = false;
  ctx.data.faults.Clear();
}

// The text of an error that escaped a handler, for the row's message.
std::string EscapedText(const char* what) { return Left(what, 200); }

// Runs a handler; an error escaping it is turned into a failure of this row.
bool Run(Context& ctx, Handler h, bool* escaped) {
  try {
    return h(ctx);
  } catch (const std::exception& e) {
    sg_SetLastError(ctx, e.what());
  } catch (...) {
    sg_SetLastError(ctx, "unknown error");
  }
  sg_WriteLog(ctx, ctx.LastError);
  *escaped = true;
  return false;
}

// Runs every matching rule for the current row; sets ctx.trig.Status and
// `message`. An error that escaped a handler ends the row with "2" and that
// error as its message; no further rule runs for it.
void DispatchRow(Context& ctx, const std::vector<Rule>& rules, std::string& message) {
  const std::string& txtp = ctx.trig.TxTp;
  bool escaped = false;
  for (const Rule& rule : rules) {
    if (escaped) break;
    if (!RuleMatches(rule, txtp)) continue;
    switch (rule.step) {
      case RuleStep::kPlain:
        for (Handler h : {rule.first, rule.second}) {
          if (h == nullptr || escaped) continue;
          const bool had_status = !ctx.trig.Status.empty();
          if (!Run(ctx, h, &escaped)) {
            ctx.trig.Status = "2";
            message = (rule.failure != nullptr && !escaped && !ctx.RefusedData) ? rule.failure(ctx) : ctx.LastError;
          } else if (!had_status && ctx.trig.Status == "9") {
            // The handler reported its own success ("Successfully
            // Processed!"): its text is the row's message.
            message = ctx.LastError;
          }
        }
        break;
      case RuleStep::kDocUpload: {
        bool ok = Run(ctx, rule.first, &escaped);
        if (ok) ok = Run(ctx, rule.second, &escaped);
        // The handler's own text, on success too ("Transactions
        // Successfull", "Successfully Processed!"); a handler that left no
        // status gets "Transaction Successful" after the rules.
        message = ctx.LastError;
        // A document that failed is never reported as processed.
        if (!ok && (ctx.trig.Status.empty() || escaped)) ctx.trig.Status = escaped ? "2" : "5";
        break;
      }
      case RuleStep::kDocSelf: {
        const bool ok = Run(ctx, rule.first, &escaped);
        message = ctx.LastError;
        if (!ok && (ctx.trig.Status.empty() || escaped)) ctx.trig.Status = escaped ? "2" : "5";
        break;
      }
      case RuleStep::kGrv: {
        sg_WriteLog(ctx, "Processing GRV Document : " + ctx.trig.DocNo);
        bool ok = false;
        try {
          ok = rule.grv != nullptr && rule.grv(ctx, ctx.trig.CO, ctx.trig.Branch, ctx.trig.TxTp, ctx.trig.DocNo);
        } catch (const std::exception& e) {
          ctx.GRVMessage = EscapedText(e.what());
          escaped = true;
        } catch (...) {
          ctx.GRVMessage = EscapedText("unknown error");
          escaped = true;
        }
        if (escaped) sg_WriteLog(ctx, ctx.GRVMessage);
        ctx.trig.Status = ok ? "9" : (escaped ? "2" : "3");
        message = ctx.GRVMessage;
        // Written to the HQ row once the row's branch work has committed
        // (sc_ProcessTriggers): HQ must never hear of a copy the branch
        // could still lose.
        ctx.GRVWritePending = true;
        ctx.GRVMessage.clear();
        sg_WriteLog(ctx, "Processing GRV Document :" + ctx.trig.DocNo + " -- DONE ");
        break;
      }
    }
  }
}

// The queue moves again after an outage: how long it lasted, what it was,
// and how many rows had waited.
void EndOutage(Context& ctx) {
  if (ctx.Outage.empty()) return;
  const int64_t seconds = std::max<int64_t>(0, ctx.clock.Now().SerialSeconds() - ctx.OutageSince);
  const std::string rows = ctx.LastPollRows >= kPollRows ? std::to_string(kPollRows) + " or more"
                                                         : std::to_string(ctx.LastPollRows);
  sg_WriteLog(ctx, "The pending rows are applied again after " + std::to_string(seconds) + " s (they waited for: " +
                       Left(ctx.Outage, 150) + "); " + rows + " rows were waiting");
  ctx.Outage.clear();
  ctx.OutageSince = 0;
}

// The statuses of `n` rows, the first of them `first`, could not be written
// to HQ: the rows after them wait for the next tick (the journal then lets
// that tick write only the statuses).
Status StatusNotWritten(size_t n, int64_t first) {
  if (n <= 1) {
    return Status::Error("The status of SVRTrig row " + std::to_string(first) +
                         " could not be written; the rows after it wait for the next tick");
  }
  return Status::Error("The statuses of " + std::to_string(n) + " SVRTrig rows from row " + std::to_string(first) +
                       " on could not be written; the rows after them wait for the next tick");
}

// A journaled row's status waits for the others of its poll until this many
// rows have gathered or the first of them has waited this long.
constexpr size_t kStatusGroupRows = kPollRows;
constexpr int64_t kStatusGroupMs = 5000;

}  // namespace

bool sc_UpdateTrigger(Context& ctx, const std::string& status, const std::string& message, int64_t recid) {
  return WriteTriggerStatus(ctx, MakeStatusWrite(ctx, status, message), recid).ok();
}

bool sc_GetSharedBranches(Context& ctx) {
  Query& q = ctx.data.vLoadQuery1;
  Status s = q.Open("SELECT * FROM SYSBrShare WITH (NOLOCK)\r\n WHERE [CO] = " + QuotedStr(ctx.DefCO()) +
                    "\r\n AND [Branch] = " + QuotedStr(ctx.DefBranch()));
  if (!s.ok()) {
    sg_WriteLog(ctx, "[SysControl - sc_GetSharedBranches] : SQL Error Reading Host SYSBRSHARE :\r" + s.message());
    return false;
  }
  if (q.Eof()) {
    sg_WriteLog(ctx, "[SysControl-sc_GetSharedBranches] : No Shared Branches for : [" + ctx.DefCO() + "] - " +
                         ctx.DefBranch());
    return false;
  }
  ShareSettings& sh = ctx.share;
  sh.ShareCO = q.Str("CO");
  sh.ShareBranch = q.Str("BRANCH");
  sh.SHSTK = q.Str("SHSTK");
  sh.SHCRD = q.Str("SHCRD");
  sh.SHDEB = q.Str("SHDEB");
  sh.SHGLG = q.Str("SHGLG");
  sh.SHPUR = q.Str("SHPUR");
  sh.SHVIP = q.Str("SHVIP");
  q.Close();
  return true;
}

Status sc_ProcessTriggers(Context& ctx, const std::vector<Rule>& rules) {
  // The rows are taken out of the query: handlers may use every other query.
  const RowSet rows = ctx.data.rQryTrig.rows();
  ctx.data.rQryTrig.Close();
  const size_t total = rows.size();
  if (Status s = jn_Check(ctx); !s.ok()) return s;
  const bool journal = ctx.journal == JournalState::kPresent;
  std::vector<JournalEntry> waiting;  // applied, their status not yet at HQ
  if (journal) {
    if (Status s = jn_Settle(ctx, &waiting); !s.ok()) return s;
  }
  // The statuses of journaled rows go to HQ together (StatusGroup); the
  // marks of the rows whose status reached HQ ride with the next row's
  // journal entry (or go alone at the end), saving a commit and a command.
  StatusGroup group;
  std::string unmarked;
  auto flush_mark = [&] {
    // Unmarked, the rows are settled with HQ again: their statuses are
    // written once more, which changes nothing there.
    if (!unmarked.empty() && ctx.data.Corvane != nullptr) {
      if (const Status s = ctx.data.Corvane->Execute(unmarked); !s.ok()) {
        sg_WriteLog(ctx, "The journal cannot mark the rows HQ has the status of now: " + s.message());
      }
    }
    unmarked.clear();
  };
  auto send = [&]() -> Status {
    const size_t n = group.size();
    const int64_t first = group.first_recid();
    std::vector<TriggerRow> reported;
    const Status s = group.Flush(ctx, &reported);
    if (!reported.empty()) unmarked += (unmarked.empty() ? "" : " ;\r\n") + jn_MarkSQL(reported);
    return s.ok() ? s : StatusNotWritten(n, first);
  };
  // The current row's outcome for HQ. A row without a journal entry is
  // written at once (with whatever waits before it): after a stop nothing
  // would tell that its work is done.
  auto report = [&](const StatusWrite& w, bool journaled, std::string first_write = "") -> Status {
    const int64_t now = ctx.clock.TickMs();
    if (w.Status != "9") {
      ctx.TickError = "[" + ctx.trig.TxTp + "] row " + std::to_string(ctx.trig.RecID) + " ended with status " +
                      w.Status + ": " + w.ReturnMsg;
    }
    group.Add({ctx.trig, w, std::move(first_write), journaled}, now);
    if (journaled && group.size() < kStatusGroupRows && now - group.since_ms() < kStatusGroupMs) return Status::OK();
    return send();
  };
  auto rows_done = [&]() -> Status {
    for (size_t r = 0; r < total; ++r) {
      // Asked to stop: the rows not reached stay pending for the next run.
      if (ctx.ui.StopRequested()) break;
      // HQ gone (its statuses wait for it): the rows wait too.
      if (ctx.data.RemoteDB == nullptr || !ctx.data.RemoteDB->IsOpen()) {
        return Status::Transient("The connection to HQ was lost; the pending rows wait for the next tick");
      }
      CopyRow(ctx, rows, r);
      TriggerRow& t = ctx.trig;
      sg_WriteLog(ctx, "Processing : " + std::to_string(r + 1) + "/" + std::to_string(total) + " - [" + t.TxTp + "]");
      if (!IsBlank(t.DocNo)) sg_WriteLog(ctx, "Processing : Document -  " + t.DocNo);
      if (!IsBlank(t.Account)) sg_WriteLog(ctx, "Processing : Account - " + t.Account);
      if (!IsBlank(t.StockCode)) sg_WriteLog(ctx, "Processing : StockCode - " + t.StockCode);
      ClearRowOutcome(ctx);
      std::string message;

      // Applied before, its status lost on the way: only the status goes to HQ.
      if (const JournalEntry* done = journal ? jn_Waiting(waiting, t) : nullptr; done != nullptr) {
        sg_WriteLog(ctx, "[" + t.TxTp + "] - already applied at this branch: writing its status to HQ");
        if (Status s = report(done->owed, true); !s.ok()) return s;
        continue;
      }

      bool journaled = false;
      StatusWrite outcome;
      std::string first_write;
      if (IsBlank(t.TxTp)) {
        t.Status = "1";
        message = "ERROR - TxTp is Blank";
        outcome = MakeStatusWrite(ctx, t.Status, message);
      } else {
        // All of the row's branch work commits at once, with its journal
        // entry: a stop part-way leaves nothing of it. Each batch inside is a
        // savepoint, so a batch that fails still rolls back alone. The
        // branch's writes are held and go with its next read or with the
        // journal entry at the commit, one exchange; should one of them fail
        // there, which one is not known, and the row runs again with each
        // write sent on its own.
        for (bool hold = true;; hold = false) {
          HeldBranchWrites held(ctx.data, hold);  // ends after `work`
          Transaction work(ctx.data.Corvane);
          if (!work.status().ok()) return work.status();
          DispatchRow(ctx, rules, message);
          if (t.Status.empty()) {
            t.Status = "9";
            message = "Transaction Successful";
          }
          // A failure of the moment anywhere in the row (busy, locked, full,
          // read-only, a lost link) is no outcome of the row: it stays pending.
          if (ctx.data.faults.tripped()) return Status::Transient(ctx.data.faults.first());
          // The row's journal entry (what HQ is owed) and the marks of rows
          // HQ took go in one command, after the row's work.
          outcome = MakeStatusWrite(ctx, t.Status, message);
          std::string entries = unmarked;
          if (journal) entries += (entries.empty() ? "" : " ;\r\n") + jn_RecordSQL(ctx, outcome);
          Status s = ctx.data.Corvane != nullptr ? ctx.data.Corvane->HeldFailure() : Status::OK();
          if (s.ok() && !entries.empty()) s = work.Execute(entries);
          // The branch refusing the entry for what the row holds (the
          // connection and its transaction still there, no failure of the
          // moment) is the row's own failure; anything else ends the dispatch.
          const bool refused = !s.ok() && !s.transient() && !ctx.data.faults.tripped() &&
                               ctx.data.Corvane != nullptr && ctx.data.Corvane->IsOpen() &&
                               ctx.data.Corvane->InTransaction();
          if (s.ok()) s = work.Commit();
          if (!s.ok() && hold && !s.transient() && !ctx.data.faults.tripped()) {
            work.Rollback();
            sg_WriteLog(ctx, "[" + t.TxTp + "] - the branch refused one of the row's writes sent together (" +
                                 Left(s.message(), 150) + "): the row runs again, each write on its own");
            ClearRowOutcome(ctx);
            message.clear();
            continue;
          }
          if (!s.ok()) {
            if (!refused) return s;
            // Its work goes back, and the row fails alone with the reason.
            work.Rollback();
            flush_mark();
            t.Status = "2";
            message = "ERROR - The row cannot be recorded at the branch: " + s.message();
            outcome = MakeStatusWrite(ctx, t.Status, message);
            sg_WriteLog(ctx, "[" + t.TxTp + "] - " + message);
          } else {
            unmarked.clear();
            journaled = journal;
            // The voucher's own write goes to HQ just before its status: HQ
            // must never hear of a copy the branch could still lose.
            if (ctx.GRVWritePending) {
              first_write =
                  TWriteTrigger(&ctx.data.RemoteDB, std::to_string(t.RecID), message, t.Status).TrigWriteSQL(ctx);
            }
            sg_WriteLog(ctx, "[" + t.TxTp + "] - " + message);
          }
          break;
        }
      }
      if (Status s = report(outcome, journaled, std::move(first_write)); !s.ok()) return s;
    }
    return Status::OK();
  };
  Status s = rows_done();
  if (!s.ok()) ctx.TickError = s.message();
  // What waits goes to HQ whatever ended the rows: a failure of the branch
  // is none of HQ's. The tick's heartbeat goes with it.
  if (!group.empty()) {
    group.SetTail(HeartbeatWithStatuses(ctx));
    const Status sent = send();
    HeartbeatWentWithStatuses(ctx, group.tail_sent());
    if (s.ok()) s = sent;
  }
  flush_mark();
  return s;
}

Status sc_ReadTriggers(Context& ctx, const std::vector<Rule>& rules) {
  const DbSettings& hq = ctx.data.hq_settings;
  sg_WriteLog(ctx, "Reading SvrTrig on [" + hq.host + "] " + hq.database + "...");
  const std::string failure = "SQL Error reading SVRTRIG on [" + hq.host + "] " + hq.database + "\r\n";
  ctx.LastPollRows = 0;
  Query& q = ctx.data.rQryTrig;
  Status s = q.Open("SELECT TOP(" + std::to_string(kPollRows) + ") * FROM SVRTrig WITH (NOLOCK)\r\n WHERE [CO] = " + QuotedStr(ctx.DefCO()) +
                    "\r\n    AND [Branch] = " + QuotedStr(ctx.DefBranch()) + "\r\n    AND [Status] = " +
                    QuotedStr("0") + "\r\n ORDER BY [RecID] ");
  if (!s.ok()) {
    sg_WriteLog(ctx, failure + s.message());
    ctx.ErrorList.push_back(failure + s.message());
    ctx.TickError = failure + s.message();
    return Status::OK();
  }
  const size_t n = q.RecordCount();
  ctx.LastPollRows = n;
  if (n == 0) {
    q.Close();
    // What HQ is still owed is settled on a quiet queue too.
    std::vector<JournalEntry> waiting;
    s = jn_Check(ctx);
    if (s.ok() && ctx.journal == JournalState::kPresent) s = jn_Settle(ctx, &waiting);
    if (!s.ok()) {
      sg_WriteLog(ctx, "The journal of applied rows cannot be settled with HQ now: " + s.message());
      return s;
    }
    EndOutage(ctx);
    sg_WriteLog(ctx, "NO RECORDS TO PROCESS..");
    return Status::OK();
  }
  sg_WriteLog(ctx, "Records Found to Process : " + std::to_string(n));
  if (!sc_GetSharedBranches(ctx)) {
    q.Close();
    sg_WriteLog(ctx, "Get Shared Branches Error");
    return Status::OK();
  }
  s = sc_ProcessTriggers(ctx, rules);
  if (!s.ok()) {
    // The queue waits (the row in hand and the ones after it stay pending)
    // until the cause goes away; said once when it starts, not every tick.
    if (ctx.Outage.empty()) {
      sg_WriteLog(ctx, failure + s.message());
      ctx.ErrorList.push_back(failure + s.message());
      sg_WriteLog(ctx, "The pending rows wait for the next tick; this is logged again only when it is over.");
      ctx.OutageSince = ctx.clock.Now().SerialSeconds();
    }
    ctx.Outage = s.message();
    return s;
  }
  EndOutage(ctx);
  sg_WriteLog(ctx, std::to_string(n) + " Records Processed...");
  return Status::OK();
}

}  // namespace bs
