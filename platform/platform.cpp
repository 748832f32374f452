#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bs::platform {

namespace fs = std::filesystem;

std::string GetMacAddress() {
#ifdef _WIN32
  // The first adapter the system lists that has a six-byte address.
  ULONG size = 0;
  if (::GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return "MACAddress Not Found";
  std::vector<unsigned char> buffer(size);
  auto* adapters = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
  if (::GetAdaptersInfo(adapters, &size) != NO_ERROR) return "MACAddress Not Found";
  for (const IP_ADAPTER_INFO* a = adapters; a != nullptr; a = a->Next) {
    if (a->AddressLength != 6) continue;
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", a->Address[0], a->Address[1], a->Address[2],
                  a->Address[3], a->Address[4], a->Address[5]);
    return text;
  }
  return "MACAddress Not Found";
#else
  // The adapters, in name order; the loopback has no address worth naming.
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("/sys/class/net", ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    if (name == "lo") continue;
    std::ifstream in("/sys/class/net/" + name + "/address");
    std::string addr;
    if (!(in >> addr) || addr.size() != 17 || addr == "00:00:00:00:00:00") continue;
    for (char& c : addr) {
      if (c == ':') c = '-';
      else if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
    }
    return addr;
  }
  return "MACAddress Not Found";
#endif
}

std::string GetComputerName() {
#ifdef _WIN32
  char buf[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD n = sizeof buf;
  if (::GetComputerNameA(buf, &n)) return std::string(buf, n);
  return {};
#else
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
#endif
}

std::string ProgramPath() {
#ifdef _WIN32
  char buf[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
  return std::string(buf, n);
#else
  std::error_code ec;
  const auto p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
#endif
}

bool WriteOwnerOnlyFile(const std::string& path, const std::string& text) {
#ifdef _WIN32
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);  // an older file may have had wider rights
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return ::close(fd) == 0;
#endif
}

bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

char Separator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

bool DisplayAvailable() {
#ifdef _WIN32
  return true;
#else
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return true;
  }
  return false;
#endif
}

namespace {
// The signal handler's only state: a flag, the one thing a signal may set.
volatile std::sig_atomic_t g_stop_signalled = 0;
extern "C" void OnSignal(int) { g_stop_signalled = 1; }
}  // namespace

void WatchStopSignals() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

bool StopSignalled() { return g_stop_signalled != 0; }

int CreateNewFile(const std::string& path, const std::string& text) {
#ifdef _WIN32
  if (FileExists(path)) return 1;
  std::ofstream out(path, std::ios::binary);
  out << text;
  return out ? 0 : 2;
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return errno == EEXIST ? 1 : 2;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w <= 0) {
      ::close(fd);
      return 2;
    }
    done += static_cast<size_t>(w);
  }
  return ::close(fd) == 0 ? 0 : 2;
#endif
}

std::FILE* OpenOwnerOnlyForAppend(const std::string& path) {
#ifdef _WIN32
  return std::fopen(path.c_str(), "ab");
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  ::fchmod(fd, 0600);
  std::FILE* f = ::fdopen(fd, "ab");
  if (f == nullptr) ::close(fd);
  return f;
#endif
}

}  // namespace bs::platform
