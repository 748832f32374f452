// The demo suite: an embedded suite (common, HQ, branch and both PIN
// databases) in one folder, with a settings file, the service row of company
// 01 branch 001, the branch's own rows, accounting periods around today and a
// few pending HQ triggers, so that one headless tick shows the whole cycle.
#pragma once

#include <string>
#include <vector>

#include "db/embedded_suite.h"
#include "db/status.h"
#include "platform/clock.h"

namespace bs {

constexpr const char* kDemoCompany = "01";
constexpr const char* kDemoBranch = "001";
constexpr const char* kDemoSettingsFile = "branch-server.ini";

// The data rows of one demo database ("common", "hq", "branch", "hq_pin",
// "branch_pin") as statements, for a suite created on `today` for the
// program `program_name` (its vcVersions row) at `program_version`.
std::vector<std::string> DemoStatements(const std::string& db, const LocalDateTime& today,
                                        const std::string& program_name, const std::string& program_version);

// Adds the demo rows of one database ("common", ...) to the suite's file of
// that database, in one transaction, as of the clock's today.
Status FillDemoDatabase(const EmbeddedSuite& suite, const std::string& db, const Clock& clock,
                        const std::string& program_name, const std::string& program_version);

// Writes the local settings file naming the suite's common database.
Status WriteDemoSettingsFile(const EmbeddedSuite& suite);

// Creates the demo suite in `folder` (which must not hold one yet: when any
// of its files is there already, nothing is created) and writes its settings
// file there. A folder made here is its owner's only. `program_name` is the program file name up to its
// first "." (its vcVersions row).
Status CreateDemoSuite(const std::string& folder, const Clock& clock, const std::string& program_name,
                       const std::string& program_version);

}  // namespace bs
