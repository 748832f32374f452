// The platform module on the machine the tests run on (Linux, or Windows
// under Wine): the machine's identity, the program's own path, paths with
// the platform's separators and drive letters, files created without
// overwriting.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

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

}  // namespace
}  // namespace bs
