// The whole-suite benchmark's queue: an embedded suite (bench_suite.h's
// stock items, with their STKMST / STKMSD triggers) to which HQ rows and
// triggers of every other trigger family are added, the queue then mixed
// into one order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/embedded_suite.h"
#include "platform/clock.h"

namespace bs::bench {

struct Family {
  const char* name;
  int percent;                      // share of the queue
  std::vector<const char*> types;   // the trigger types generated for it
};

// The families in the order they are reported; the shares add up to 100.
const std::vector<Family>& Families();

// The family index of a trigger type; -1 for a type the queue does not hold.
int FamilyOf(std::string_view txtp);

struct MixedQueue {
  EmbeddedSuite suite;
  std::vector<int64_t> triggers;  // per family
};

// Creates the suite with `triggers` triggers in `folder` (which must not
// hold one yet). Throws std::runtime_error on any failure.
MixedQueue GenerateMixedSuite(const std::string& folder, int triggers, const Clock& clock);

// Adds to a mixed suite `n` triggers each of the money families the mixed
// queue has not (vouchers POSVCA, cheques POSCQA, outgoing transfers
// arriving STKIBA, incoming transfers STKIBI with virtual-card PINs), with
// their HQ, branch and PIN rows, then mixes the queue again. For the kill
// test: each of them doubles money or stock when applied twice. Throws
// std::runtime_error on any failure.
void AddMoneyFamilies(const EmbeddedSuite& suite, int64_t n, const Clock& clock);

}  // namespace bs::bench
