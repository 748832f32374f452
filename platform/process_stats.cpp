/*
 * Reads the running process's peak memory and processor time from the system, through
 * GetProcessMemoryInfo and GetProcessTimes on Windows and getrusage for the process itself
 * elsewhere. Either figure comes back as 0 when its system call fails.
 */
#include "platform/process_stats.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace bs::platform {

int64_t PeakResidentBytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS pmc{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc))) return 0;
  return static_cast<int64_t>(pmc.PeakWorkingSetSize);
#else
  rusage ru{};
  if (getrusage(RUSAGE_SELF, &ru) != 0) return 0;
#ifdef __APPLE__
  return static_cast<int64_t>(ru.ru_maxrss);  // bytes
#else
  // Linux reports ru_maxrss in kilobytes and macOS in bytes, so only Linux's figure is scaled:
  // 2048 becomes 2,097,152 bytes.
  return static_cast<int64_t>(ru.ru_maxrss) * 1024;  // kilobytes
#endif
#endif
}

double ProcessCpuSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto secs = [](const FILETIME& f) {
    // A FILETIME duration counts 100-nanosecond ticks in two 32-bit halves; joined and divided by
    // 1e7, 15,000,000 ticks give 1.5 seconds.
    return static_cast<double>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e7;
  };
  return secs(kernel) + secs(user);
#else
  rusage ru{};
  if (getrusage(RUSAGE_SELF, &ru) != 0) return 0;
  auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return secs(ru.ru_utime) + secs(ru.ru_stime);
#endif
}

}  // namespace bs::platform
