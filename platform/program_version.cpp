/*
 * Builds the version text from the major, minor and release numbers the build defines.
 */
#include "platform/program_version.h"

namespace bs {

std::string FormatProgramVersion(int major, int minor, int release) {
  const std::string m = std::to_string(minor);
  // Only a one-digit minor gains a leading zero: 7, 3, 1 gives "7.03.1", while a minor of 12 stays
  // "12".
  return std::to_string(major) + "." + (m.size() < 2 ? "0" + m : m) + "." + std::to_string(release);
}

std::string sg_GetProgramVersion() {
#if defined(BS_VERSION_MAJOR) && defined(BS_VERSION_MINOR) && defined(BS_VERSION_PATCH)
  return FormatProgramVersion(BS_VERSION_MAJOR, BS_VERSION_MINOR, BS_VERSION_PATCH);
#else
  return "0.0.0";
#endif
}

}  // namespace bs
