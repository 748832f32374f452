#include "platform/platform.h"

#include <algorithm>
#include <csignal>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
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

namespace {
void (*g_stop_handler)() = nullptr;
extern "C" void OnSignal(int) {
  if (g_stop_handler != nullptr) g_stop_handler();
}
}  // namespace

void OnStopRequest(void (*handler)()) {
  g_stop_handler = handler;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

}  // namespace bs::platform
