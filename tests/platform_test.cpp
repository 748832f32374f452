// The platform module on the machine the tests run on (Linux, or Windows
// under Wine): the machine's identity, the program's own path, paths with
// the platform's separators and drive letters, files created without
// overwriting.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#undef GetComputerName  // windows.h's name for GetComputerNameA
#else
#include <unistd.h>
#endif

#include "app/core/service_link.h"
#include "db/sqlite_connection.h"
#include "support/test_support.h"

namespace bs {
namespace {

TEST(Platform, MachineIdentityAndProgramPath) {
  EXPECT_FALSE(platform::GetComputerName().empty());
  // Six two-digit upper-case hexadecimal numbers joined by "-", or the text
  // for a machine without adapters.
  const std::string mac = platform::GetMacAddress();
  if (mac != "MACAddress Not Found") {
    ASSERT_EQ(mac.size(), 17u) << mac;
    for (size_t i = 0; i < mac.size(); ++i) {
      if (i % 3 == 2) {
        EXPECT_EQ(mac[i], '-') << mac;
      } else {
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(mac[i])) && !std::islower(static_cast<unsigned char>(mac[i])))
            << mac;
      }
    }
  }
  const std::filesystem::path program(platform::ProgramPath());
  EXPECT_TRUE(program.is_absolute()) << program;
  EXPECT_EQ(program.stem().string(), "unit_tests");
  EXPECT_TRUE(std::filesystem::exists(program)) << program;
}

TEST(Platform, PathsOfThePlatform) {
#ifdef _WIN32
  EXPECT_EQ(platform::Separator(), '\\');
  EXPECT_EQ(ResolvePath("C:\\BranchServer", "data\\branch.db"), "C:\\BranchServer\\data\\branch.db");
  EXPECT_EQ(ResolvePath("C:\\BranchServer", "data/branch.db"), "C:\\BranchServer\\data\\branch.db");
  EXPECT_EQ(ResolvePath("C:\\BranchServer", "D:\\db\\branch.db"), "D:\\db\\branch.db");
#else
  EXPECT_EQ(platform::Separator(), '/');
  EXPECT_EQ(ResolvePath("/srv/branch", "data/branch.db"), "/srv/branch/data/branch.db");
  EXPECT_EQ(ResolvePath("/srv/branch", "/db/branch.db"), "/db/branch.db");
#endif
}

TEST(Platform, NewFilesNeverOverwrite) {
  test::TempDir dir;
  const std::string path = dir.File("error list.txt");
  EXPECT_EQ(platform::CreateNewFile(path, "first\r\n"), 0);
  EXPECT_EQ(platform::CreateNewFile(path, "second\r\n"), 1);
  EXPECT_EQ(test::ReadFile(path), "first\r\n");  // bytes as given: no line-end translation
  EXPECT_TRUE(platform::WriteOwnerOnlyFile(path, "third\n"));
  EXPECT_EQ(test::ReadFile(path), "third\n");
  EXPECT_TRUE(platform::EnsureFolder(dir.File("a/b")));
  EXPECT_TRUE(platform::FileExists(path));
}

TEST(Platform, FileIdentityTellsAReplacedFile) {
  test::TempDir dir;
  const std::string path = dir.File("branch.db");
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(path, "first"));
  const std::string first = platform::FileIdentity(path);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(platform::FileIdentity(path), first);
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(dir.File("restored.db"), "second"));
  std::filesystem::remove(path);
  std::filesystem::rename(dir.File("restored.db"), path);
  EXPECT_NE(platform::FileIdentity(path), first);
  EXPECT_EQ(platform::FileIdentity(dir.File("missing.db")), "");
}
#ifdef _WIN32
// What the access list of `path` allows: "protected, <n> entries" and, when
// the one entry grants the running account full access, " to us".
std::string AccessOf(const std::string& path) {
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (::GetNamedSecurityInfoW(std::filesystem::path(path).wstring().c_str(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl, nullptr, &sd) != ERROR_SUCCESS) {
    return "unreadable";
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(sd, &control, &revision);
  std::string text = (control & SE_DACL_PROTECTED) ? "protected, " : "inherited, ";
  text += acl == nullptr ? "no list" : std::to_string(acl->AceCount) + " entries";
  void* ace = nullptr;
  if (acl != nullptr && acl->AceCount == 1 && ::GetAce(acl, 0, &ace)) {
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    unsigned char buffer[256];
    DWORD size = sizeof buffer;
    if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE && (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS &&
        ::GetTokenInformation(token, TokenUser, buffer, size, &size) &&
        ::EqualSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &allowed->SidStart)) {
      text += " to us";
    }
    ::CloseHandle(token);
  }
  ::LocalFree(sd);
  return text;
}

// Whether this system keeps a file's access list as set: a probe created
// with the system's own calls, one entry for everyone, protected. Wine keeps
// them for some objects only.
bool SystemKeepsAccessLists(const std::string& probe) {
  SECURITY_DESCRIPTOR sd;
  unsigned char acl_buffer[128];
  auto* acl = reinterpret_cast<PACL>(acl_buffer);
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  ::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
  ::InitializeAcl(acl, sizeof acl_buffer, ACL_REVISION);
  ::AddAccessAllowedAce(acl, ACL_REVISION, FILE_GENERIC_READ, everyone);
  ::InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  ::SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
  ::SetSecurityDescriptorControl(&sd, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  SECURITY_ATTRIBUTES sa{sizeof sa, &sd, FALSE};
  const HANDLE h = ::CreateFileW(std::filesystem::path(probe).wstring().c_str(), GENERIC_WRITE, 0, &sa, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  ::FreeSid(everyone);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  const std::string access = AccessOf(probe);
  return access.starts_with("protected, 1 entries");
}

// Each way the program writes a private file or folder leaves one entry,
// full access for the account it runs as, with nothing inherited; a file
// that was open to everyone is narrowed. Where the system does not keep
// access lists (Wine) only the files' contents and the refusals are checked.
TEST(Platform, PrivateFilesAreTheRunningAccountsAlone) {
  test::TempDir dir;
  const bool kept = SystemKeepsAccessLists(dir.File("probe.txt"));
  auto expect_ours = [kept](const std::string& path) {
    if (kept) {
      EXPECT_EQ(AccessOf(path), "protected, 1 entries to us") << path;
    }
  };
  const std::string logs = dir.File("LOGS");
  ASSERT_TRUE(platform::EnsurePrivateFolder(logs));
  expect_ours(logs);
  const std::string created = logs + "\\error list.txt";
  ASSERT_EQ(platform::CreateNewFile(created, "x\r\n"), 0);
  expect_ours(created);
  EXPECT_EQ(test::ReadFile(created), "x\r\n");

  const std::string written = dir.File("SQLError.TXT");
  {
    std::FILE* open_to_all = std::fopen(written.c_str(), "w");  // the folder's inherited rights
    ASSERT_NE(open_to_all, nullptr);
    std::fputs("an older and longer text", open_to_all);
    std::fclose(open_to_all);
  }
  ASSERT_TRUE(platform::WriteOwnerOnlyFile(written, "SELECT 1"));
  expect_ours(written);
  EXPECT_EQ(test::ReadFile(written), "SELECT 1");

  const std::string trace = dir.File("trace.sql");
  for (const char* line : {"one\n", "two\n"}) {
    std::FILE* f = platform::OpenOwnerOnlyForAppend(trace);
    ASSERT_NE(f, nullptr);
    std::fputs(line, f);
    std::fclose(f);
  }
  EXPECT_EQ(test::ReadFile(trace), "one\ntwo\n");
  expect_ours(trace);

  const std::string plain = dir.File("plain.txt");
  std::fclose(std::fopen(plain.c_str(), "w"));
  ASSERT_TRUE(platform::MakeOwnerOnly(plain));
  expect_ours(plain);
  // A folder or a device is no plain file.
  EXPECT_FALSE(platform::MakeOwnerOnly(logs));
  EXPECT_FALSE(platform::WriteOwnerOnlyFile(logs, "x"));
  EXPECT_EQ(platform::OpenOwnerOnlyForAppend(logs), nullptr);
  EXPECT_FALSE(platform::WriteOwnerOnlyFile("NUL", "x"));
  EXPECT_FALSE(platform::EnsurePrivateFolder(written)) << "a file is no folder";
  if (!kept) std::printf("This system keeps no access lists of files: they were not checked.\n");
}
#endif


// ---- The service managers.

#ifdef _WIN32
// Whether the tests run under Wine (its ntdll tells its version).
bool UnderWine() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#endif

// The service is registered with its recovery (a restart 30 seconds after
// each failure, a stop with an error counted as one, the failures counted
// afresh after a day, a delayed start), which the service manager gives
// back, and removed. Wine's service manager (8.0) takes the service, refuses
// the delayed start and the error-stop flag, and keeps no failure actions
// to give back: there the install must still succeed and name what was
// refused, and the read-back is checked only once Wine keeps them.
TEST(Platform, ServiceIsInstalledWithItsRecoveryAndRemoved) {
  const std::string name = "BranchServerRecoveryTest" + std::to_string(platform::ProcessId());
  std::string why, warning;
  platform::ServiceRecovery got;
#ifdef _WIN32
  ASSERT_TRUE(platform::InstallService(name, "Branch server recovery test",
                                       "\"C:\\BranchServer\\branch-server.exe\" --service", &why, &warning))
      << why;
  const bool read = platform::QueryServiceRecovery(name, &got, &why);
  if (UnderWine()) {
    EXPECT_NE(warning.find("the delayed start"), std::string::npos) << warning;
    if (!read) std::printf("Wine's service manager keeps no recovery (%s): not read back.\n", why.c_str());
  } else {
    EXPECT_EQ(warning, "");
    EXPECT_TRUE(read) << why;
  }
  if (read) {
    EXPECT_EQ(got.restart_after_s, (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(got.reset_after_s, 86400);
    EXPECT_TRUE(got.on_error_exit);
    EXPECT_TRUE(got.delayed_start);
    EXPECT_EQ(got, platform::ServiceRecovery{});
  }
  ASSERT_TRUE(platform::RemoveService(name, &why)) << why;
  EXPECT_FALSE(platform::QueryServiceRecovery(name, &got, &why)) << "removed";
  EXPECT_FALSE(platform::RemoveService(name, &why)) << "removed";
#else
  EXPECT_FALSE(platform::InstallService(name, "x", "/bin/true", &why, &warning));
  EXPECT_EQ(why, "services of the Windows service manager exist on Windows only");
  why.clear();
  EXPECT_FALSE(platform::QueryServiceRecovery(name, &got, &why));
  EXPECT_EQ(why, "services of the Windows service manager exist on Windows only");
#endif
}

#ifndef _WIN32
using test::NotifySocket;
using test::ScopedEnv;

// Each notification is one datagram on the socket systemd names, a path or
// an abstract name; the program's link sends READY=1, WATCHDOG=1 (by the
// interval in WATCHDOG_USEC), STATUS= and STOPPING=1 that way.
TEST(Platform, NotificationsReachTheServiceManagersSocket) {
  test::TempDir dir;
  const ScopedEnv usec("WATCHDOG_USEC", "20000000");
  const ScopedEnv pid("WATCHDOG_PID", nullptr);
  for (const std::string& name : {dir.File("notify"), "@branch-server-test-" + std::to_string(::getpid())}) {
    SCOPED_TRACE(name);
    NotifySocket socket(name);
    EXPECT_TRUE(platform::NotifyServiceManager("READY=1"));
    EXPECT_TRUE(platform::NotifyServiceManager("WATCHDOG=1"));
    EXPECT_EQ(socket.Received(), (std::vector<std::string>{"READY=1", "WATCHDOG=1"}));

    ManualClock clock(LocalDateTime{2024, 5, 31, 14, 2, 11});
    ServiceLink link(clock);
    EXPECT_EQ(link.watchdog_ms(), 20000);
    link.Ready();
    link.Alive();  // just ready: not yet
    clock.Advance(5);
    link.Alive();
    link.Status("Last tick 14:02:16: 31 trigger row(s) read at HQ");
    link.Stopping();
    EXPECT_EQ(socket.Received(), (std::vector<std::string>{"READY=1", "WATCHDOG=1",
                                                           "STATUS=Last tick 14:02:16: 31 trigger row(s) read at HQ",
                                                           "STOPPING=1"}));
  }
  // Nobody listening: nothing goes, and nothing fails.
  EXPECT_FALSE(platform::NotifyServiceManager("READY=1"));
  {
    const ScopedEnv gone("NOTIFY_SOCKET", dir.File("nobody-listens").c_str());
    EXPECT_FALSE(platform::NotifyServiceManager("READY=1"));
  }
  {
    const ScopedEnv relative("NOTIFY_SOCKET", "notify");
    EXPECT_FALSE(platform::NotifyServiceManager("READY=1"));
  }
}

TEST(Platform, WatchdogIntervalIsTheServiceManagersForThisProcess) {
  const std::string own = std::to_string(::getpid());
  struct Case {
    const char* usec;
    const char* pid;
    int64_t ms;
  } cases[] = {
      {nullptr, nullptr, 0},         {"900000000", nullptr, 900000}, {"900000000", own.c_str(), 900000},
      {"900000000", "1", 0},  // another process's watchdog
      {"", nullptr, 0},              {"0", nullptr, 0},              {"15min", nullptr, 0},
      {"-5", nullptr, 0},            {"400", nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.usec ? c.usec : "(unset)") + " / " + (c.pid ? c.pid : "(unset)"));
    const ScopedEnv usec("WATCHDOG_USEC", c.usec);
    const ScopedEnv pid("WATCHDOG_PID", c.pid);
    EXPECT_EQ(platform::ServiceWatchdogMs(), c.ms);
  }
}
#else
TEST(Platform, NoServiceManagerNotificationsOnWindows) {
  EXPECT_FALSE(platform::NotifyServiceManager("READY=1"));
  EXPECT_EQ(platform::ServiceWatchdogMs(), 0);
}
#endif

}  // namespace
}  // namespace bs
