// Who may read a file (platform/platform.h).
#include "platform/platform.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace bs::platform {

bool ReadableByOthers(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
#endif
}

}  // namespace bs::platform
