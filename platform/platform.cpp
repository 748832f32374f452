#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <vector>
#include <cstdio>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
// windows.h names its own GetComputerNameA this way; ours is platform's.
#undef GetComputerName
#else
#include <unicode/uchar.h>
#include <dirent.h>
#include <dlfcn.h>
#include <pwd.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstddef>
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

std::string UserName() {
#ifdef _WIN32
  wchar_t buf[257];  // UNLEN + 1
  DWORD n = 257;
  if (!::GetUserNameW(buf, &n) || n == 0) return {};
  const int wide = static_cast<int>(n) - 1;  // n counts the closing NUL
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, buf, wide, nullptr, 0, nullptr, nullptr);
  std::string name(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, buf, wide, name.data(), size, nullptr, nullptr);
  return name;
#else
  // The effective user's account; the environment only when the account
  // database has no entry for it (a container's bare user id).
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr && found->pw_name != nullptr) {
    return found->pw_name;
  }
  for (const char* var : {"USER", "LOGNAME"}) {
    if (const char* v = std::getenv(var); v != nullptr && *v != '\0') return v;
  }
  return "uid " + std::to_string(geteuid());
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


#ifdef _WIN32
namespace {

// The access list of the program's private files and folders: one entry,
// full access for the account the program runs as (the service account
// under the service manager), nothing inherited from the folder above.
class OwnerOnlyAccess {
 public:
  // `inherit`: for a folder, whose new files and folders take the entry.
  explicit OwnerOnlyAccess(bool inherit = false) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user_.resize(size);
    const bool have_user = size > 0 && ::GetTokenInformation(token, TokenUser, user_.data(), size, &size);
    ::CloseHandle(token);
    if (!have_user) return;
    PSID sid = User();
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid));
    auto* acl = reinterpret_cast<PACL>(acl_.data());
    const DWORD flags = inherit ? (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) : 0;
    ok_ = ::InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
          ::AddAccessAllowedAceEx(acl, ACL_REVISION, flags, FILE_ALL_ACCESS, sid) &&
          ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
          ::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
          ::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  OwnerOnlyAccess(const OwnerOnlyAccess&) = delete;
  OwnerOnlyAccess& operator=(const OwnerOnlyAccess&) = delete;

  bool ok() const { return ok_; }
  PSID User() { return reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid; }
  // For creating: the new object gets the list at once.
  SECURITY_ATTRIBUTES* Attributes() { return ok_ ? &attributes_ : nullptr; }
  // Replaces the access list of the object open as `h` (opened with
  // WRITE_DAC).
  bool Apply(HANDLE h) {
    return ok_ && ::SetSecurityInfo(h, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, reinterpret_cast<PACL>(acl_.data()), nullptr) == ERROR_SUCCESS;
  }

 private:
  std::vector<unsigned char> user_;
  std::vector<unsigned char> acl_;
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
  bool ok_ = false;
};

// Whether `h` is a plain file on disk, reached without a link (the handle
// was opened with FILE_FLAG_OPEN_REPARSE_POINT, so a link is the link itself).
bool IsPlainFile(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) &&
         (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// Opens `path` without following a link; INVALID_HANDLE_VALUE on failure.
HANDLE OpenNoFollow(const std::string& path, DWORD access, DWORD disposition, SECURITY_ATTRIBUTES* attributes,
                    DWORD extra_flags = 0) {
  return ::CreateFileW(fs::path(path).wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       attributes, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | extra_flags,
                       nullptr);
}

// All of `text` to `h`; false on a failed or short write.
bool WriteAll(HANDLE h, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 30));
    if (!::WriteFile(h, text.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// Whether the object open as `h` belongs to the program's account (its
// owner is the account, or the account's default owner for new objects).
bool OwnedByUs(HANDLE h, OwnerOnlyAccess& access) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (::GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr, &sd) !=
      ERROR_SUCCESS) {
    return false;
  }
  bool ours = owner != nullptr && ::EqualSid(owner, access.User());
  if (!ours && owner != nullptr) {
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
      DWORD size = 0;
      ::GetTokenInformation(token, TokenOwner, nullptr, 0, &size);
      std::vector<unsigned char> buffer(size);
      if (size > 0 && ::GetTokenInformation(token, TokenOwner, buffer.data(), size, &size)) {
        ours = ::EqualSid(owner, reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner);
      }
      ::CloseHandle(token);
    }
  }
  ::LocalFree(sd);
  return ours;
}

}  // namespace
#endif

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
  // Opened without truncating: only a plain file is narrowed, emptied and
  // written.
  OwnerOnlyAccess access;
  const HANDLE h = OpenNoFollow(path, GENERIC_WRITE | WRITE_DAC | READ_CONTROL, OPEN_ALWAYS, access.Attributes());
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = IsPlainFile(h) && access.Apply(h) && ::SetEndOfFile(h) && WriteAll(h, text);
  return ::CloseHandle(h) && ok;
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
  OwnerOnlyAccess access;
  const HANDLE h = OpenNoFollow(path, WRITE_DAC | READ_CONTROL, OPEN_EXISTING, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = IsPlainFile(h) && access.Apply(h);
  ::CloseHandle(h);
  return ok;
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
  OwnerOnlyAccess access(true);
  const std::wstring wide = folder.wstring();
  if (!::CreateDirectoryW(wide.c_str(), access.Attributes()) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return fail("it cannot be created");
  }
  // The folder itself, not what a link at its name points to.
  HANDLE h = ::CreateFileW(wide.c_str(), READ_CONTROL | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  const bool may_narrow = h != INVALID_HANDLE_VALUE;
  if (!may_narrow) {
    h = ::CreateFileW(wide.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return fail("it cannot be opened");
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool have_info = ::GetFileInformationByHandle(h, &info);
  std::string problem;
  if (!have_info) problem = "it cannot be opened";
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) problem = "it is a symbolic link";
  else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) problem = "it is not a folder";
  // A folder of another account keeps its rights, as only its owner may
  // change them.
  else if (may_narrow && OwnedByUs(h, access) && !access.Apply(h)) problem = "its rights cannot be narrowed";
  ::CloseHandle(h);
  return problem.empty() ? true : fail(problem);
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
#ifdef _WIN32
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  // Without SA_RESTART: a call the signal interrupts returns (EINTR)
  // instead of going on waiting, so a stop is never held by a blocked call.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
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
  if (p.has_parent_path() && fs::is_symlink(fs::symlink_status(p.parent_path(), ec))) return 2;
  // CREATE_NEW fails on any name that is taken, a link included.
  OwnerOnlyAccess access;
  const HANDLE h = OpenNoFollow(path, GENERIC_WRITE, CREATE_NEW, access.Attributes());
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? 1 : 2;
  }
  const bool ok = access.ok() && WriteAll(h, text);
  return ::CloseHandle(h) && ok ? 0 : 2;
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
  // The volume's serial number and the file's index on it.
  const HANDLE h = ::CreateFileW(fs::path(path).wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = ::GetFileInformationByHandle(h, &info);
  ::CloseHandle(h);
  if (!ok) return {};
  return std::to_string(info.dwVolumeSerialNumber) + ":" +
         std::to_string((static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
#endif
}

std::FILE* OpenOwnerOnlyForAppend(const std::string& path) {
#ifdef _WIN32
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end.
  OwnerOnlyAccess access;
  const HANDLE h = OpenNoFollow(path, FILE_APPEND_DATA | SYNCHRONIZE | WRITE_DAC | READ_CONTROL, OPEN_ALWAYS,
                                access.Attributes());
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  if (!IsPlainFile(h) || !access.Apply(h)) {
    ::CloseHandle(h);
    return nullptr;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_APPEND | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = ::_fdopen(fd, "ab");
  if (f == nullptr) ::_close(fd);
  return f;
#else
  // Without blocking (a FIFO of that name would hold the open), then only a
  // plain file of this program's user that can be made its owner's only: a
  // file someone else made, readable by others, gets nothing.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || ::fchmod(fd, 0600) != 0) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "ab");
  if (f == nullptr) ::close(fd);
  return f;
#endif
}

long ProcessId() {
#ifdef _WIN32
  return static_cast<long>(::GetCurrentProcessId());
#else
  return static_cast<long>(::getpid());
#endif
}

#ifdef _WIN32
namespace {
// The locked byte: far past any text the file holds, so reading the text is
// never blocked by the lock.
constexpr DWORD kLockOffsetHigh = 1;
}  // namespace

ProcessLock::Result ProcessLock::Acquire(const std::string& path, const std::string& holder, std::string* detail) {
  Release();
  OwnerOnlyAccess access;
  const HANDLE h = OpenNoFollow(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, access.Attributes());
  if (h == INVALID_HANDLE_VALUE) {
    *detail = "cannot open " + path + " (Windows error " + std::to_string(::GetLastError()) + ")";
    return Result::kFailed;
  }
  if (!IsPlainFile(h)) {
    ::CloseHandle(h);
    *detail = path + " is not a plain file";
    return Result::kFailed;
  }
  OVERLAPPED at{};
  at.OffsetHigh = kLockOffsetHigh;
  if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
      // A holder that has just taken the lock may not have written its
      // text yet: a moment's grace before the holder is called unknown.
      char text[512];
      DWORD got = 0;
      for (int tries = 0; tries < 20 && got == 0; ++tries) {
        if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::SetFilePointer(h, 0, nullptr, FILE_BEGIN);
        if (!::ReadFile(h, text, sizeof text, &got, nullptr)) got = 0;
      }
      detail->assign(std::string(text, got));
      ::CloseHandle(h);
      return Result::kHeld;
    }
    ::CloseHandle(h);
    *detail = "cannot lock " + path + " (Windows error " + std::to_string(error) + ")";
    return Result::kFailed;
  }
  ::SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  ::SetEndOfFile(h);
  WriteAll(h, holder);
  ::FlushFileBuffers(h);
  handle_ = h;
  held_ = true;
  return Result::kLocked;
}

void ProcessLock::Release() {
  if (handle_ != nullptr) ::CloseHandle(static_cast<HANDLE>(handle_));  // closing releases the lock
  handle_ = nullptr;
  held_ = false;
}
#else
ProcessLock::Result ProcessLock::Acquire(const std::string& path, const std::string& holder, std::string* detail) {
  Release();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    *detail = "cannot open " + path + ": " + std::strerror(errno);
    return Result::kFailed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *detail = path + " is not a plain file";
    return Result::kFailed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      // A holder that has just taken the lock may not have written its
      // text yet: a moment's grace before the holder is called unknown.
      char text[512];
      ssize_t got = 0;
      for (int tries = 0; tries < 20 && (got = ::pread(fd, text, sizeof text, 0)) <= 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      detail->assign(got > 0 ? std::string(text, static_cast<size_t>(got)) : std::string());
      ::close(fd);
      return Result::kHeld;
    }
    ::close(fd);
    *detail = "cannot lock " + path + ": " + std::strerror(error);
    return Result::kFailed;
  }
  if (st.st_uid == ::geteuid()) ::fchmod(fd, 0600);
  if (::ftruncate(fd, 0) == 0) WriteAll(fd, holder);
  fd_ = fd;
  held_ = true;
  return Result::kLocked;
}

void ProcessLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
  fd_ = -1;
  held_ = false;
}
#endif

std::string NativeLineEnds(std::string_view text) {
#ifdef _WIN32
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
#else
  return std::string(text);
#endif
}

#ifdef _WIN32
namespace {

// The reason the last system call failed, as the system words it.
std::string LastErrorText() {
  const DWORD error = ::GetLastError();
  char* text = nullptr;
  const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = n > 0 ? std::string(text, n) : "system error " + std::to_string(error);
  ::LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

// The service manager calls ServiceMain and the control handler with no
// room for a context of ours, so the one service this process runs is kept
// here, as the signal flag is.
struct RunningService {
  std::string name;
  const std::function<int()>* body = nullptr;
  int exit_code = 0;
  bool started = false;
  SERVICE_STATUS_HANDLE handle = nullptr;
  SERVICE_STATUS status{};
  std::atomic<bool> body_done{false};
};
RunningService* g_service = nullptr;

void ReportService(DWORD state, DWORD wait_hint = 0) {
  SERVICE_STATUS& s = g_service->status;
  s.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  s.dwCurrentState = state;
  s.dwControlsAccepted = state == SERVICE_RUNNING ? (SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN) : 0;
  s.dwWaitHint = wait_hint;
  s.dwCheckPoint = (state == SERVICE_RUNNING || state == SERVICE_STOPPED) ? 0 : s.dwCheckPoint + 1;
  if (state == SERVICE_STOPPED && g_service->exit_code != 0) {
    s.dwWin32ExitCode = ERROR_SERVICE_SPECIFIC_ERROR;
    s.dwServiceSpecificExitCode = static_cast<DWORD>(g_service->exit_code);
  }
  ::SetServiceStatus(g_service->handle, &s);
}

DWORD WINAPI OnServiceControl(DWORD control, DWORD, void*, void*) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
      g_stop_signalled = 1;
      return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
      return NO_ERROR;
    default:
      return ERROR_CALL_NOT_IMPLEMENTED;
  }
}

void WINAPI ServiceMain(DWORD, LPSTR*) {
  g_service->handle = ::RegisterServiceCtrlHandlerExA(g_service->name.c_str(), OnServiceControl, nullptr);
  if (g_service->handle == nullptr) return;
  g_service->started = true;
  ReportService(SERVICE_START_PENDING, 10000);
  ReportService(SERVICE_RUNNING);
  // Once a stop is asked for, the service manager hears every few seconds
  // that the trigger in hand is still being finished.
  std::thread keeper([] {
    bool stopping = false;
    while (!g_service->body_done) {
      if (g_stop_signalled != 0) {
        ReportService(SERVICE_STOP_PENDING, 10000);
        stopping = true;
      }
      for (int i = 0; i < (stopping ? 30 : 2) && !g_service->body_done; ++i) ::Sleep(100);
    }
  });
  g_service->exit_code = (*g_service->body)();
  g_service->body_done = true;
  keeper.join();
  ReportService(SERVICE_STOPPED);
}

}  // namespace
#endif

bool RunAsService(const std::string& name, const std::function<int()>& body, int* exit_code, std::string* why) {
#ifdef _WIN32
  RunningService service;
  service.name = name;
  service.body = &body;
  g_service = &service;
  std::vector<char> name_buffer(name.begin(), name.end());
  name_buffer.push_back('\0');
  SERVICE_TABLE_ENTRYA table[] = {{name_buffer.data(), ServiceMain}, {nullptr, nullptr}};
  // Returns once the service has stopped.
  const bool dispatched = ::StartServiceCtrlDispatcherA(table);
  const std::string reason = dispatched ? std::string() : LastErrorText();
  g_service = nullptr;
  if (dispatched && service.started) {
    *exit_code = service.exit_code;
    return true;
  }
  if (why != nullptr) *why = dispatched ? "the service could not register its control handler" : reason;
  return false;
#else
  (void)name;
  (void)body;
  (void)exit_code;
  if (why != nullptr) *why = "services of the Windows service manager exist on Windows only";
  return false;
#endif
}

#ifdef _WIN32
namespace {

// Why the service manager refused the call that failed last (a refusal
// that leaves no error code is said so).
std::string RefusalText() {
  return ::GetLastError() == 0 ? std::string("refused without a reason") : LastErrorText();
}

// Gives the open service `service` the recovery `r`: its failure actions,
// whether a stop with an error counts as a failure, and the delayed start.
// Every part is tried; false, with the parts refused in `why`, when any is.
bool ApplyServiceRecovery(SC_HANDLE service, const ServiceRecovery& r, std::string* why) {
  std::string refused;
  auto note = [&](const char* part) {
    refused += (refused.empty() ? "" : "; ") + std::string(part) + ": " + RefusalText();
  };
  std::vector<SC_ACTION> actions;
  for (const int seconds : r.restart_after_s) actions.push_back({SC_ACTION_RESTART, static_cast<DWORD>(seconds) * 1000});
  SERVICE_FAILURE_ACTIONSW failure{};
  failure.dwResetPeriod = static_cast<DWORD>(r.reset_after_s);
  failure.cActions = static_cast<DWORD>(actions.size());
  failure.lpsaActions = actions.data();
  ::SetLastError(0);
  if (!::ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &failure)) note("the restarts after a failure");
  SERVICE_FAILURE_ACTIONS_FLAG on_error{r.on_error_exit ? TRUE : FALSE};
  ::SetLastError(0);
  if (!::ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS_FLAG, &on_error)) {
    note("a stop with an error counted as a failure");
  }
  SERVICE_DELAYED_AUTO_START_INFO delayed{r.delayed_start ? TRUE : FALSE};
  ::SetLastError(0);
  if (!::ChangeServiceConfig2W(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, &delayed)) note("the delayed start");
  if (!refused.empty() && why != nullptr) *why = refused;
  return refused.empty();
}

// One configuration record of the open service (QueryServiceConfig2W at
// `level`); empty, with the reason in `why`, when it cannot be read.
std::vector<unsigned char> ServiceConfigRecord(SC_HANDLE service, DWORD level, std::string* why) {
  DWORD needed = 0;
  ::SetLastError(0);
  if (!::QueryServiceConfig2W(service, level, nullptr, 0, &needed) && ::GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    if (why != nullptr) *why = RefusalText();
    return {};
  }
  std::vector<unsigned char> record(std::max<DWORD>(needed, 1));
  ::SetLastError(0);
  if (!::QueryServiceConfig2W(service, level, record.data(), static_cast<DWORD>(record.size()), &needed)) {
    if (why != nullptr) *why = RefusalText();
    return {};
  }
  return record;
}

}  // namespace
#endif

bool InstallService(const std::string& name, const std::string& display_name, const std::string& command_line,
                    std::string* why, std::string* warning) {
#ifdef _WIN32
  const SC_HANDLE manager = ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE);
  if (manager == nullptr) {
    if (why != nullptr) *why = LastErrorText();
    return false;
  }
  const SC_HANDLE service = ::CreateServiceA(manager, name.c_str(), display_name.c_str(), SERVICE_ALL_ACCESS,
                                             SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                                             command_line.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  if (service == nullptr && why != nullptr) *why = LastErrorText();
  if (service != nullptr) {
    // The service runs without its recovery rather than not at all.
    std::string refused;
    if (!ApplyServiceRecovery(service, ServiceRecovery{}, &refused) && warning != nullptr) {
      *warning = "the service manager refused part of its recovery (" + refused + ")";
    }
    ::CloseServiceHandle(service);
  }
  ::CloseServiceHandle(manager);
  return service != nullptr;
#else
  (void)name;
  (void)display_name;
  (void)command_line;
  (void)warning;
  if (why != nullptr) *why = "services of the Windows service manager exist on Windows only";
  return false;
#endif
}

bool QueryServiceRecovery(const std::string& name, ServiceRecovery* out, std::string* why) {
#ifdef _WIN32
  const SC_HANDLE manager = ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) {
    if (why != nullptr) *why = LastErrorText();
    return false;
  }
  const SC_HANDLE service = ::OpenServiceA(manager, name.c_str(), SERVICE_QUERY_CONFIG);
  bool ok = service != nullptr;
  if (!ok && why != nullptr) *why = LastErrorText();
  ServiceRecovery r;
  if (ok) {
    const std::vector<unsigned char> failure = ServiceConfigRecord(service, SERVICE_CONFIG_FAILURE_ACTIONS, why);
    const std::vector<unsigned char> on_error =
        failure.empty() ? failure : ServiceConfigRecord(service, SERVICE_CONFIG_FAILURE_ACTIONS_FLAG, why);
    const std::vector<unsigned char> delayed =
        on_error.empty() ? on_error : ServiceConfigRecord(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, why);
    ok = !delayed.empty();
    if (ok) {
      const auto* f = reinterpret_cast<const SERVICE_FAILURE_ACTIONSW*>(failure.data());
      r.reset_after_s = static_cast<int>(f->dwResetPeriod);
      r.restart_after_s.clear();
      // The restarts up to the first action that is none.
      for (DWORD i = 0; i < f->cActions && f->lpsaActions[i].Type == SC_ACTION_RESTART; ++i) {
        r.restart_after_s.push_back(static_cast<int>(f->lpsaActions[i].Delay / 1000));
      }
      r.on_error_exit =
          reinterpret_cast<const SERVICE_FAILURE_ACTIONS_FLAG*>(on_error.data())->fFailureActionsOnNonCrashFailures != 0;
      r.delayed_start = reinterpret_cast<const SERVICE_DELAYED_AUTO_START_INFO*>(delayed.data())->fDelayedAutostart != 0;
    }
    ::CloseServiceHandle(service);
  }
  ::CloseServiceHandle(manager);
  if (ok) *out = r;
  return ok;
#else
  (void)name;
  (void)out;
  if (why != nullptr) *why = "services of the Windows service manager exist on Windows only";
  return false;
#endif
}

bool RemoveService(const std::string& name, std::string* why) {
#ifdef _WIN32
  const SC_HANDLE manager = ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (manager == nullptr) {
    if (why != nullptr) *why = LastErrorText();
    return false;
  }
  const SC_HANDLE service = ::OpenServiceA(manager, name.c_str(), DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS);
  bool ok = service != nullptr;
  if (ok) {
    SERVICE_STATUS status;
    ::ControlService(service, SERVICE_CONTROL_STOP, &status);  // refused when it is not running
    ok = ::DeleteService(service);
  }
  if (!ok && why != nullptr) *why = LastErrorText();
  if (service != nullptr) ::CloseServiceHandle(service);
  ::CloseServiceHandle(manager);
  return ok;
#else
  (void)name;
  if (why != nullptr) *why = "services of the Windows service manager exist on Windows only";
  return false;
#endif
}

bool NotifyServiceManager(const std::string& state) {
#ifdef __linux__
  const char* socket_name = std::getenv("NOTIFY_SOCKET");
  if (socket_name == nullptr) return false;
  const size_t length = std::strlen(socket_name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path, or a name in the abstract namespace (written with a leading '@'
  // for its leading zero byte).
  if (length < 2 || length >= sizeof address.sun_path || (socket_name[0] != '/' && socket_name[0] != '@')) return false;
  std::memcpy(address.sun_path, socket_name, length);
  const bool abstract = socket_name[0] == '@';
  if (abstract) address.sun_path[0] = '\0';
  const auto address_length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length + (abstract ? 0 : 1));
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ssize_t sent;
  do {
    sent = ::sendto(fd, state.data(), state.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address),
                    address_length);
  } while (sent < 0 && errno == EINTR);  // a stop signal does not restart calls
  ::close(fd);
  return sent == static_cast<ssize_t>(state.size());
#else
  (void)state;
  return false;
#endif
}

int64_t ServiceWatchdogMs() {
#ifdef __linux__
  const char* usec = std::getenv("WATCHDOG_USEC");
  if (usec == nullptr || *usec == '\0') return 0;
  // Meant for another process (one this program was started by): not ours.
  if (const char* pid = std::getenv("WATCHDOG_PID"); pid != nullptr && *pid != '\0') {
    char* end = nullptr;
    if (std::strtoll(pid, &end, 10) != ::getpid() || *end != '\0') return 0;
  }
  char* end = nullptr;
  const long long value = std::strtoll(usec, &end, 10);
  if (*end != '\0' || value <= 0) return 0;
  return std::max<int64_t>(1, value / 1000);
#else
  return 0;
#endif
}

std::string ModuleFileName(const std::string& name) {
#ifdef _WIN32
  return name + ".dll";
#else
  return name + ".so";
#endif
}

void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string* why) {
#ifdef _WIN32
  // The module's own folder is searched first for the libraries it needs.
  const HMODULE module = ::LoadLibraryExW(fs::path(path).wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    if (why != nullptr) *why = LastErrorText();
    return nullptr;
  }
  void* address = reinterpret_cast<void*>(::GetProcAddress(module, symbol));
  if (address == nullptr && why != nullptr) *why = "no entry " + std::string(symbol) + ": " + LastErrorText();
  return address;
#else
  // Every reference resolved now: a library the module lacks is reported
  // here, not when the window first needs it.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    // The reason alone: dlerror names the file first.
    const char* text = ::dlerror();  // (a second call returns null)
    std::string error = text != nullptr ? text : "";
    if (error.rfind(path + ": ", 0) == 0) error.erase(0, path.size() + 2);
    if (why != nullptr) *why = error.empty() ? "cannot be loaded" : error;
    return nullptr;
  }
  ::dlerror();
  void* address = ::dlsym(module, symbol);
  if (address == nullptr && why != nullptr) {
    const char* error = ::dlerror();
    *why = error != nullptr ? error : "no entry " + std::string(symbol);
  }
  return address;
#endif
}

}  // namespace bs::platform
