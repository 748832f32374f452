#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
// windows.h names its own GetComputerNameA this way; ours is platform's.
#undef GetComputerName
#else
#include <unicode/uchar.h>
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

#ifndef _WIN32
namespace {

// All of `text` to `fd`; false on a failed or short write.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w <= 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

// The reason a call failed with `error`, as the system words it.
std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace
#endif

bool WriteOwnerOnlyFile(const std::string& path, const std::string& text) {
#ifdef _WIN32
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
#else
  // O_NOFOLLOW: a link planted at the name is refused, not written through.
  // O_NONBLOCK: a pipe planted there fails at once instead of waiting for a
  // reader; the check below then refuses anything but a plain file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text);  // an older file may have had wider rights
  return ::close(fd) == 0 && ok;
#endif
}

bool MakeOwnerOnly(const std::string& path) {
#ifdef _WIN32
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
#else
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
#endif
}

bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool EnsurePrivateFolder(const std::string& folder_path, std::string* why) {
  // A trailing separator would make the system follow a link at the name.
  std::string path = folder_path;
  while (path.size() > 1 && (path.back() == '/' || path.back() == Separator())) path.pop_back();
  auto fail = [why](std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return false;
  };
  std::error_code ec;
  const fs::path folder(path);
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
#ifdef _WIN32
  if (fs::is_symlink(fs::symlink_status(folder, ec))) return fail("it is a symbolic link");
  fs::create_directory(folder, ec);
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return fail("it cannot be created or is not a folder");
  return true;
#else
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return fail(SystemReason(errno));
  // Opened without following a link, so the rights checked and narrowed are
  // those of the very folder found here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return fail("it is a symbolic link");
    if (error == ENOTDIR) return fail("it is not a folder");
    return fail(SystemReason(error));
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  // A folder of another user keeps its rights: only its owner may change them.
  if (ok && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
  const int error = errno;
  ::close(fd);
  return ok ? true : fail(SystemReason(error));
#endif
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

#ifdef _WIN32
namespace {
volatile LONG g_stopped_cleanly = 0;

// Runs on a thread of its own. For a closing console, log-off or shut-down
// the process ends when this returns, so it waits (the system allows a few
// seconds) for the trigger in hand to finish.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  g_stop_signalled = 1;
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    for (int i = 0; i < 45 && g_stopped_cleanly == 0; ++i) ::Sleep(100);
  }
  return TRUE;
}
}  // namespace
#endif

void WatchStopSignals() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#endif
}

bool StopSignalled() { return g_stop_signalled != 0; }

void StoppedCleanly() {
#ifdef _WIN32
  InterlockedExchange(&g_stopped_cleanly, 1);
#endif
}

int CreateNewFile(const std::string& path, const std::string& text) {
#ifdef _WIN32
  std::error_code ec;
  const fs::path p(path);
  if (fs::exists(fs::symlink_status(p, ec))) return 1;
  if (p.has_parent_path() && fs::is_symlink(fs::symlink_status(p.parent_path(), ec))) return 2;
  std::ofstream out(path, std::ios::binary);
  out << text;
  return out ? 0 : 2;
#else
  // The file is created inside its folder as opened here, and neither the
  // folder nor the file is reached through a link: a folder swapped for a
  // link between a check and this write cannot redirect it.
  const fs::path p(path);
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return 2;
  const int fd =
      ::openat(dir, p.filename().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int error = errno;
  ::close(dir);
  if (fd < 0) return error == EEXIST ? 1 : 2;
  const bool ok = WriteAll(fd, text);
  return ::close(fd) == 0 && ok ? 0 : 2;
#endif
}

char32_t FoldCase(char32_t c) {
#ifdef _WIN32
  // Where simple case folding is not the lower case: the final sigma, and
  // the Kelvin, Angstrom and Ohm signs.
  switch (c) {
    case 0x03C2: return 0x03C3;
    case 0x212A: return U'k';
    case 0x212B: return 0x00E5;
    case 0x2126: return 0x03C9;
    default: break;
  }
  // Otherwise the system's invariant lower-casing of its UTF-16 form.
  wchar_t in[2], out[4];
  int n = 0;
  if (c < 0x10000) {
    in[n++] = static_cast<wchar_t>(c);
  } else {
    const char32_t v = c - 0x10000;
    in[n++] = static_cast<wchar_t>(0xD800 + (v >> 10));
    in[n++] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
  }
  const int m = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, in, n, out, 4, nullptr, nullptr, 0);
  if (m == 1) return static_cast<char32_t>(out[0]);
  if (m == 2 && out[0] >= 0xD800 && out[0] <= 0xDBFF) {
    return 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) + (static_cast<char32_t>(out[1]) - 0xDC00);
  }
  return c;
#else
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
#endif
}

std::string FileIdentity(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return {};
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
#endif
}

std::FILE* OpenOwnerOnlyForAppend(const std::string& path) {
#ifdef _WIN32
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) return nullptr;
  return std::fopen(path.c_str(), "ab");
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  ::fchmod(fd, 0600);
  std::FILE* f = ::fdopen(fd, "ab");
  if (f == nullptr) ::close(fd);
  return f;
#endif
}

}  // namespace bs::platform
