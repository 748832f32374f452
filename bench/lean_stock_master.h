// The stock master replication written lean, straight against SQLite: the
// benchmark's limit. It does for each STKMST / STKMSD trigger of the HQ queue
// what the branch server's stock master handler does (the same rows read at
// HQ, the same rows written at the branch, audit rows, kit costing, price
// margins, balances, pictures, the offline-till fan-out and the online-store
// data), with statements prepared once per connection and every value bound,
// and keeps the program's transaction split and durability: per trigger row
// one branch transaction that includes its applied-trigger journal entry,
// then the HQ status write as a transaction of its own, the journal entry's
// reported mark riding with the next row's transaction; the databases'
// journal mode and synchronous setting as they are (write-ahead logging,
// SQLite's default synchronous, FULL), 200 rows per poll and both
// connections closed and opened again every poll (or, on request, kept open
// with their statements from poll to poll).
//
// What it leaves out (none of it changes a row):
//  - reference rows (module parameters, tax rates, offline tills, active
//    store applications) are read once per poll, not once per use;
//  - the server's date and time come from the benchmark's clock, not from a
//    query;
//  - no savepoint per batch (a failing batch fails the benchmark);
//  - numbers are bound as doubles, not written as 15-digit literals (a
//    difference in the last bits, which --check allows for);
//  - a branch picture is updated or else inserted, without reading it first;
//  - only STKMST and STKMSD triggers (anything else stops the run).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "db/embedded_suite.h"
#include "platform/clock.h"

namespace bs::bench {

struct LeanSetup {
  std::string co = "01", branch = "001";
  std::string server_user = "BRSVR";  // DTOUser / CreateUser of the rows the server stamps
  std::string computer_name;          // DTOMacID / CreateMacID of those rows
  std::string mac_address;            // ProcessMacID of the HQ status
  std::string program_version;        // STKPrice.Version written by kit costing
  int journal_keep_days = 30;
  int lock_wait_ms = 15000;
  // The clock of each poll (the times the branch server's ticks ran at);
  // polls past the list follow the last time by `tick_step_seconds`.
  std::vector<LocalDateTime> tick_times;
  int tick_step_seconds = 10;
  int max_polls = 1000000;
  // Keep both connections and their prepared statements from one poll to
  // the next (as a pooling engine does) instead of closing and opening them
  // every poll; the last close is then not timed.
  bool keep_connections = false;
  // The common database with the service row (vcServices) that names the
  // online-store application; empty: the suite's own.
  std::string service_database;
};

struct LeanResult {
  int polls = 0;
  int64_t triggers = 0;
  double seconds = 0, cpu_seconds = 0;  // the polls only
  int64_t statements = 0;               // statements executed (each step to the end counts once)
  int64_t branch_commits = 0, hq_commits = 0;  // write transactions committed
  int synchronous = -1;                 // PRAGMA synchronous of the branch connection
  std::string journal_mode;             // of the branch database
  std::map<std::string, int64_t> statuses;  // SVRTrig Status at HQ -> rows
  bool drained = false;                 // the last poll found the queue empty
};

// Runs the queue of `suite` (a copy of the branch server's starting suite)
// to its end. The service row for `setup.co` / `setup.branch` gives the
// online-store application, as it does the program.
// Throws std::runtime_error on any database error.
LeanResult RunLeanQueue(const EmbeddedSuite& suite, const LeanSetup& setup);

// The program's decimal rounding (sysgen's sg_Round): the value's text of
// 15 significant digits rounded to `digits` places, a half going to the even
// digit; and its price rounding rules (sg_RoundPrice).
double LeanRound(int digits, double value);
double LeanRoundPrice(const std::string& rule, double price);

}  // namespace bs::bench
