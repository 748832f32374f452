// The benchmark's suite: an embedded suite filled straight through SQLite
// (bulk inserts, one transaction per database) with stock items at HQ, part
// of them already at the branch, other items that only the branch has, and
// a queue of STKMST / STKMSD triggers for the branch.
#pragma once

#include <cstdint>
#include <string>

#include "db/embedded_suite.h"
#include "platform/clock.h"

namespace bs::bench {

struct SuiteShape {
  int items = 10000;          // items at HQ; one trigger each
  int kit_percent = 10;       // kits, 3 components each
  int size_percent = 15;      // size items, 4 sizes each at HQ
  int prices = 4;             // STKPrice rows per item
  int image_percent = 5;      // items with one picture at HQ
  int existing_percent = 50;  // items the branch has already (changed since)
  int delete_percent = 20;    // STKMSD triggers; the rest STKMST
  // Items only the branch has, with a balance row, `prices` prices, two stock
  // transactions, a balance history row and an audit row each.
  int64_t branch_others = 0;
  bool fan_out = false;       // module parameter 134, with three offline tills
  // An active online-store application (platform WC, AppID 1) with
  // notifications on (parameter SYS 222): store data at HQ for a fifth of the
  // items. The service row's AppType / AppActive / AppID are the caller's.
  bool store_link = false;
  std::string co = "01", branch = "001";
};

// The date and time the benchmark's clock stands at.
LocalDateTime BenchNow();

// Creates the suite in `folder` (which must not hold one yet). Throws
// std::runtime_error on any failure.
EmbeddedSuite GenerateSuite(const std::string& folder, const SuiteShape& shape, const Clock& clock);

}  // namespace bs::bench
