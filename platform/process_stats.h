// Resource figures of the running process (benchmark reports).
#pragma once

#include <cstdint>

namespace bs::platform {

// The largest resident set the process has had so far, in bytes; 0 when the
// system does not tell.
int64_t PeakResidentBytes();
// Processor time the process has used so far (user and system), in seconds.
double ProcessCpuSeconds();

}  // namespace bs::platform
