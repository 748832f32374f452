// The branch-server program itself on generated suites, as a site runs it:
// the unattended service draining a backlog against a loop of one-tick
// runs, and several branch servers at once against one HQ database.
// Processor time and peak memory are the child processes' own (wait4).
// Linux only, like the rest of the benchmarks.
#pragma once

#include <string>
#include <vector>

namespace bs::bench {

struct ProcessRunOptions {
  std::string program;        // the branch-server executable
  std::string dir;            // work folder (must exist)
  int triggers = 3000;        // the backlog of the service runs
  int branch_items = 2000;    // stock items per branch in the multi-branch runs
  std::vector<int> branches;  // branch process counts of the multi-branch runs
  bool keep = false;
};

// The service (`--headless`, CatchUp=Y, main interval 1 s) and a loop of
// `--headless --once` runs, each draining the same mixed backlog: wall and
// processor time, drain rate, peak resident memory, the service's rate
// against the loop's. Returns false when a run failed or left rows pending
// or not ended "9".
bool ServiceAgainstOnceLoop(const ProcessRunOptions& o);

// For each count N: N branch servers (branches 001 ... 00N, each with its
// own branch and common databases, `branch_items` STKMST / STKMSD triggers
// each) running as services at once against one HQ database until its queue
// is empty: total throughput, HQ write transactions per trigger (counted in
// HQ's write-ahead log, which the benchmark keeps from being checkpointed
// meanwhile), processor time and peak memory per process. Returns false
// when a run failed.
bool ManyBranches(const ProcessRunOptions& o);

}  // namespace bs::bench
