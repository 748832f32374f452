// The version this program was built as (the project's version in CMake).
#pragma once

#include <string>

namespace bs {

// major + "." + minor with at least two digits + "." + release: 3.5.12 gives "3.05.12".
std::string FormatProgramVersion(int major, int minor, int release);
// The version this program was built as.
std::string sg_GetProgramVersion();

}  // namespace bs
