// The platform module on the machine the tests run on (Linux, or Windows
// under Wine): the machine's identity, the program's own path, paths with
// the platform's separators and drive letters, files created without
// overwriting.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#undef GetComputerName  // windows.h's name for GetComputerNameA
#endif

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

}  // namespace
}  // namespace bs
