// The files the program keeps writing, kept from filling the disk: the
// service's log renamed past its size with a few older ones kept, and the
// error lists under LOGS removed once older than the journal's days.
#include "app/core/log_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/vbis000.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

// The names in `folder`, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(ServiceLog, OlderFilesAreNumberedBeforeTheExtension) {
  const fs::path folder = fs::path("srv") / "branch";
  EXPECT_EQ(OlderLogName((folder / "branch-server.log").string(), 1), (folder / "branch-server.1.log").string());
  EXPECT_EQ(OlderLogName((folder / "branch-server.log").string(), 12), (folder / "branch-server.12.log").string());
  EXPECT_EQ(OlderLogName("service", 2), "service.2");
}

// Each case starts from the log and the older files named, shifts, and
// expects the folder's files with their texts.
TEST(ServiceLog, ShiftMovesEachOlderFileUpAndDropsTheOldest) {
  struct Case {
    const char* what;
    int files;
    std::vector<std::pair<std::string, std::string>> before, after;
  } cases[] = {
      {"first shift", 3, {{"s.log", "now"}}, {{"s.1.log", "now"}}},
      {"older files move up", 3,
       {{"s.log", "now"}, {"s.1.log", "one"}, {"s.2.log", "two"}},
       {{"s.1.log", "now"}, {"s.2.log", "one"}, {"s.3.log", "two"}}},
      {"the oldest goes", 2,
       {{"s.log", "now"}, {"s.1.log", "one"}, {"s.2.log", "two"}},
       {{"s.1.log", "now"}, {"s.2.log", "one"}}},
      {"a gap is kept", 3, {{"s.log", "now"}, {"s.2.log", "two"}}, {{"s.1.log", "now"}, {"s.3.log", "two"}}},
      {"no older file kept", 0, {{"s.log", "now"}, {"s.1.log", "one"}}, {{"s.1.log", "one"}}},
      {"other files stay", 1,
       {{"s.log", "now"}, {"s.1.log", "one"}, {"other.log", "x"}, {"s.1.log.bak", "y"}},
       {{"other.log", "x"}, {"s.1.log", "now"}, {"s.1.log.bak", "y"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    for (const auto& [name, text] : c.before) Write(dir.File(name), text);
    std::string why;
    ASSERT_TRUE(ShiftLogFiles(dir.File("s.log"), c.files, &why)) << why;
    std::vector<std::string> expected;
    for (const auto& [name, text] : c.after) {
      expected.push_back(name);
      EXPECT_EQ(test::ReadFile(dir.File(name)), text) << name;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
  }
}

// Lines of 10 bytes (Windows: 11, with CR LF) into a log of at most 35
// bytes, two older files kept: a file is renamed at the first flush that
// finds it at 35 bytes or more, so each file holds whole lines, and the
// oldest lines are gone once three files are full.
TEST(ServiceLog, RotatesPastItsSizeKeepingWholeLinesAndTheNewestFiles) {
  test::TempDir dir;
  const std::string path = dir.File("branch-server.log");
  Write(path, platform::NativeLineEnds("earlier  \n"));  // a log from before: its size counts
  {
    RotatingLogBuf buffer(path, 35, 2, platform::OpenOwnerOnlyForAppend);
    ASSERT_TRUE(buffer.is_open());
    std::ostream log(&buffer);
    for (int i = 1; i <= 12; ++i) log << "line " << (i < 10 ? "0" : "") << i << "  " << std::endl;
  }
  auto lines = [](std::initializer_list<int> numbers) {
    std::string text;
    for (int i : numbers) text += "line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "  \n";
    return platform::NativeLineEnds(text);
  };
  // earlier 1 2 3 | 4 5 6 7 | 8 9 10 11 | 12
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"branch-server.1.log", "branch-server.2.log",
                                                         "branch-server.log"}));
  EXPECT_EQ(test::ReadFile(dir.File("branch-server.2.log")), lines({4, 5, 6, 7}));
  EXPECT_EQ(test::ReadFile(dir.File("branch-server.1.log")), lines({8, 9, 10, 11}));
  EXPECT_EQ(test::ReadFile(path), lines({12}));
}

TEST(ServiceLog, WithoutALimitTheLogOnlyGrows) {
  test::TempDir dir;
  const std::string path = dir.File("branch-server.log");
  {
    RotatingLogBuf buffer(path, 0, 5, platform::OpenOwnerOnlyForAppend);
    std::ostream log(&buffer);
    for (int i = 0; i < 50; ++i) log << "a line of the log" << std::endl;
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"branch-server.log"});
}

TEST(ServiceLog, AFileThatCannotBeOpenedIsToldAndTriedAgainAtTheNextWrite) {
  test::TempDir dir;
  const std::string path = dir.File("branch-server.log");
  int opens = 0;
  RotatingLogBuf buffer(path, 1024, 2, [&](const std::string& p) -> std::FILE* {
    return ++opens < 3 ? nullptr : platform::OpenOwnerOnlyForAppend(p);
  });
  EXPECT_FALSE(buffer.is_open());
  std::ostream log(&buffer);
  log << "lost" << std::endl;  // the second open fails too
  EXPECT_TRUE(log.bad());
  log.clear();
  log << "kept" << std::endl;  // the third succeeds
  EXPECT_TRUE(log.good());
  EXPECT_TRUE(buffer.is_open());
  EXPECT_EQ(opens, 3);
  EXPECT_EQ(test::ReadFile(path), platform::NativeLineEnds("kept\n"));
}

// ---- Error lists under LOGS.

TEST(ErrorLists, OnlyTheProgramsOwnNamesAreTaken) {
  const LocalDateTime close{2024, 5, 31, 14, 2, 11};
  struct Case {
    std::string name;
    bool taken;
  } cases[] = {
      {ErrorLogName(close, 0), true},
      {ErrorLogName(close, 7), true},
      {"20240531140211BranchSvr.txt", true},
      {"20240531140211-12BranchSvr.txt", true},
      {"20240531140211BranchSvr.txt.bak", false},
      {"x20240531140211BranchSvr.txt", false},
      {"2024053114021BranchSvr.txt", false},      // a digit short
      {"20240531140211-BranchSvr.txt", false},    // no number after the dash
      {"20241331140211BranchSvr.txt", false},     // month 13
      {"20240531250211BranchSvr.txt", false},     // hour 25
      {"20240531140211branchsvr.txt", false},     // another letter case
      {"20240531140211 BranchSvr.txt", false},
      {"notes.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalDateTime stamp;
    EXPECT_EQ(ParseErrorLogName(c.name, &stamp), c.taken);
    if (c.taken && c.name.rfind("20240531140211", 0) == 0) {
      EXPECT_EQ(stamp.SerialSeconds(), close.SerialSeconds());
    }
  }
}

// With 30 days kept at 2024/07/01 12:00:00: a list closed more than 30 days
// before goes, one closed 30 days before to the second or later stays, and
// nothing of another name or kind is touched.
TEST(ErrorLists, ListsOlderThanTheDaysKeptAreRemovedAndNothingElse) {
  test::TempDir dir;
  const LocalDateTime now{2024, 7, 1, 12, 0, 0};
  const std::string logs = dir.File("LOGS");
  fs::create_directory(logs);
  const std::string gone1 = ErrorLogName(now.AddDays(-30).AddSeconds(-1), 0);
  const std::string gone2 = ErrorLogName(now.AddDays(-400), 3);
  const std::string kept1 = ErrorLogName(now.AddDays(-30), 0);
  const std::string kept2 = ErrorLogName(now.AddDays(-1), 0);
  for (const std::string& name : {gone1, gone2, kept1, kept2, std::string("20200101000000BranchSvr.txt.keep"),
                                  std::string("notes.txt")}) {
    Write(logs + "/" + name, "entry\n");
  }
  // A folder with a list's name is no list.
  const std::string folder_named_so = ErrorLogName(now.AddDays(-90), 0);
  fs::create_directory(logs + "/" + folder_named_so);
  std::vector<std::string> before = Names(logs);

  EXPECT_EQ(RemoveOldErrorLists(logs, now, 30), (std::vector<std::string>{gone2, gone1}));  // in name order
  std::vector<std::string> after;
  for (const std::string& n : before) {
    if (n != gone1 && n != gone2) after.push_back(n);
  }
  EXPECT_EQ(Names(logs), after);
  // Nothing more to remove; a missing folder is nothing to remove either.
  EXPECT_TRUE(RemoveOldErrorLists(logs, now, 30).empty());
  EXPECT_TRUE(RemoveOldErrorLists(dir.File("missing"), now, 30).empty());
}

#ifndef _WIN32
TEST(ErrorLists, ALinkWithAListsNameIsNeitherFollowedNorRemoved) {
  test::TempDir dir;
  const LocalDateTime now{2024, 7, 1, 12, 0, 0};
  const std::string logs = dir.File("LOGS"), target = dir.File("elsewhere.txt");
  fs::create_directory(logs);
  Write(target, "not the program's");
  const std::string link = logs + "/" + ErrorLogName(now.AddDays(-90), 0);
  fs::create_symlink(target, link);
  EXPECT_TRUE(RemoveOldErrorLists(logs, now, 30).empty());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadFile(target), "not the program's");
}
#endif

}  // namespace
}  // namespace bs
