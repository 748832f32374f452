// The service row of this server in the common database, the database
// registry rows behind it, and the program version check against the
// version registry.
#pragma once

#include <cstdint>
#include <string>

#include "db/context.h"
#include "platform/program_version.h"

namespace bs {

// Loads the vcServices row of (Suite, ServerUser, co, branch) into ctx.svc
// and the connection settings of the branch, HQ and both PIN databases into
// ctx.data. Every failure shows its error box and returns false (start-up
// stops and the window closes). A missing PIN database leaves its settings
// empty. Runs on the common database (open).
bool GetServiceSettings(Context& ctx, const std::string& co, const std::string& branch);

// The digits of a dotted version read as one whole number ("3.05.12" is
// 30512). False when the text holds anything but digits and dots (after
// trimming), no digit at all, or more digits than a number holds.
bool VersionNumber(const std::string& version, int64_t* out);

// 1 when the program may run, 0 on a mismatch (program older than the
// registry, or the registry update failed), -1 when either text is not a
// dotted number. A program newer than the registry records its version,
// ComputerName and today's local date on the registry row of `program_name`.
int sg_CompareVersions(Context& ctx, const std::string& program_version, const std::string& registry_version,
                       const std::string& program_name);

// Compares ctx.ProgramVersion with the vcVersions row of this program (no row
// counts as "0.0.0"). False stops start-up: an unreadable table or a
// registry version that is not a dotted number shows an error box; a
// mismatch shows the mismatch box and sets *terminate (the application ends).
bool sg_CheckVersion(Context& ctx, bool* terminate);

// The program file name up to its first ".".
std::string ProgramName(const std::string& program_file_name);

}  // namespace bs
