// The trigger queue's part of the run's context: the row being dispatched,
// the branch's share settings read at every poll, and the values handed to
// the offline-till fan-out.
#pragma once

#include <cstdint>
#include <string>

namespace bs {

// The SVRTrig row being dispatched; handlers read it.
struct TriggerRow {
  int64_t RecID = 0;
  std::string Status, CO, Branch, TxTp, StockCode, LinkCode, Description1, PriceCode, Account, SubAccount, DocNo,
      Text1, Text2, Text3, CreateDate, CreateTime, CreateUser, CreateMacID;
};

// The branch's SYSBrShare row.
struct ShareSettings {
  std::string ShareCO, ShareBranch, SHSTK, SHCRD, SHDEB, SHGLG, SHPUR, SHVIP;
};

// Whether the branch database has the applied-trigger journal
// (triggers/trigger_journal.h); learnt at start-up or at the first row.
enum class JournalState { kUnknown, kPresent, kAbsent };

// Whether HQ takes the servers' heartbeat (triggers/heartbeat.h); learnt at
// the first heartbeat of the run.
enum class HeartbeatState { kUnknown, kPresent, kAbsent };

struct DispatchState {
  TriggerRow trig;
  ShareSettings share;
  std::string GRVMessage;  // the goods-received copier's text for the row
  // The goods-received copier's outcome, written to the HQ row as soon as
  // the row's branch work has committed.
  bool GRVWritePending = false;
  // A handler refused the row's own data (a field that is no number, an
  // item the branch lacks): its last error text is the row's message, not
  // the rule's failure text. Cleared for every row.
  bool RefusedData = false;
  // The rebate-code member's own failure text, the row's message when it
  // fails: its reason for a missing or unreadable HQ table, empty when the
  // branch write failed (the batch's reason is then in the last error text
  // and SQLError.TXT).
  std::string RebateCodeError;
  JournalState journal = JournalState::kUnknown;
  // Rows the last poll read (at most 200); 0 when it read none or failed.
  size_t LastPollRows = 0;
  int JournalKeepDays = 30;  // reported journal entries older than this are removed
  // What keeps the queue waiting (a failure of the moment or a refused
  // status write); empty while rows are applied normally. Logged once when
  // it starts and once when it ends.
  std::string Outage;
  int64_t OutageSince = 0;  // when it started (the clock's serial seconds)
  HeartbeatState heartbeat = HeartbeatState::kUnknown;
  bool HeartbeatSent = false;  // this tick's heartbeat has gone to HQ
  int64_t HeartbeatWrittenMs = 0;  // when the last one went (Clock::TickMs)
  std::string HeartbeatError;      // and the error text it carried
  // The tick's last error for the heartbeat: a row that did not succeed, a
  // poll or dispatch that failed; empty when none.
  std::string TickError;
};

// Values handed to the offline-till fan-out.
struct FanOutValues {
  std::string Company, Branch, AllBranches = "N", TxTp = "OTLSVR";
  std::string StockCode, LinkCode, Description1, PriceCode, Account, SubAccount, DocNo, Text1, Text2;
  int RetryCnt = 0;
  std::string ErrorText;
};

}  // namespace bs
