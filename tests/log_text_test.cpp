// What reaches an operator's terminal: log entries and messages as
// PrintableText shows them, and which stream of the unattended runner each
// kind of text goes to.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/core/headless.h"
#include "db/context.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "platform/clock.h"

namespace bs {
namespace {

// Each case pairs a raw input with the exact text PrintableText must return, and the loop also
// checks properties that must hold for any output, so a new case gets both checks. CR LF counts as
// one break but LF CR as two, so "a\n\rb" gives "a\n  \n  b".
TEST(PrintableTextTest, LineBreaksIndentAndControlsAreEscaped) {
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"plain text", "Connected to : [hq01] CORVANE...", "Connected to : [hq01] CORVANE..."},
      {"empty", "", ""},
      {"CR", "Error Updating Table : SvrTrig\rdeadlock", "Error Updating Table : SvrTrig\n  deadlock"},
      {"LF", "a\nb", "a\n  b"},
      {"CR LF is one break", "a\r\nb", "a\n  b"},
      {"LF CR is two", "a\n\rb", "a\n  \n  b"},
      {"empty lines", "prefix : \r\rmessage", "prefix : \n  \n  message"},
      {"trailing break", "a\r", "a\n  "},
      {"a forged entry", "DEMO001\n[05/31-14:02:11] Stop requested: the server stops.",
       "DEMO001\n  [05/31-14:02:11] Stop requested: the server stops."},
      {"ESC sequences", "\x1b[2J\x1b]0;title\x07 red \x1b[31m", "\\x1B[2J\\x1B]0;title\\x07 red \\x1B[31m"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"DEL", "a\x7f", "a\\x7F"},
      {"backspace, vertical tab, form feed", "a\b\v\fb", "a\\x08\\x0B\\x0Cb"},
      {"tab stays", "code\tdescription", "code\tdescription"},
      {"C1 CSI as UTF-8", "\xC2\x9B" "31m", "\\x9B31m"},
      {"C1 next line as UTF-8", "a\xC2\x85" "b", "a\\x85b"},
      {"a lone C1 byte", "a\x9B" "2J", "a\\x9B2J"},
      {"Latin-1, not UTF-8", "caf\xE9 cr\xE8me", "caf\\xE9 cr\\xE8me"},
      {"a cut sequence", "price \xE2\x82", "price \\xE2\\x82"},
      {"UTF-8 passes", "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC" "5 \xE2\x80\x93 \xC3\x9F\xC3\xB1 \xF0\x9F\x98\x80",
       "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC" "5 \xE2\x80\x93 \xC3\x9F\xC3\xB1 \xF0\x9F\x98\x80"},
      {"no-break space passes", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
      {"Unicode line separator", "a\xE2\x80\xA8[05/31-14:02:11] b", "a\n  [05/31-14:02:11] b"},
      {"Unicode paragraph separator", "a\xE2\x80\xA9" "b", "a\n  b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string got = PrintableText(c.in);
    EXPECT_EQ(got, c.out);
    // Whatever came in: no control but LF and tab, and every further line indented.
    for (size_t i = 0; i < got.size(); ++i) {
      const auto b = static_cast<unsigned char>(got[i]);
      // Any byte below 0x20 other than LF and tab fails here. Bytes 0x80 and above pass this line,
      // because valid UTF-8 such as "\xC3\xA9" must come through unescaped.
      EXPECT_TRUE(b >= 0x20 || b == '\n' || b == '\t') << "byte " << i;
      EXPECT_NE(b, 0x7F) << "byte " << i;
      if (b == '\n') {
        // After each LF the next two bytes must be spaces, so no further line can start like a log
        // entry's "[" stamp. Near the end, substr yields fewer than two bytes and fails; the
        // "trailing break" case therefore ends in "a\n  ".
        EXPECT_EQ(got.substr(i + 1, 2), "  ") << "line after byte " << i;
      }
    }
  }
}

// A context whose log and boxes go to two strings, as the unattended runner's do.
struct Streams {
  // Two separate streams let each test tell which kind of text went to which stream.
  std::ostringstream out, err;
  StreamUi ui{out, err};
  // A fixed clock stamps every entry "[05/31-14:02:11]", so the expected texts can be written out
  // in full.
  ManualClock clock{LocalDateTime{2024, 5, 31, 14, 2, 11}};
  // ctx is built from clock and ui, so it must stay declared after them: members are constructed
  // in declaration order.
  Context ctx{clock, ui};
};

TEST(StreamUiTest, ALoggedValueCannotForgeAnEntryOrDriveTheTerminal) {
  Streams s;
  // The CR LF inside the value becomes one indented break, so the forged "[05/31-14:02:12]" line
  // starts with two spaces and cannot pass for an entry. The escape bytes come out as "\x1B" text.
  sg_WriteLog(s.ctx, "Processing : StockCode - DEMO\r\n[05/31-14:02:12] NO RECORDS TO PROCESS..\x1b[1A\x1b[2K");
  EXPECT_EQ(s.out.str(),
            "[05/31-14:02:11] Processing : StockCode - DEMO\n"
            "  [05/31-14:02:12] NO RECORDS TO PROCESS..\\x1B[1A\\x1B[2K\n");
  EXPECT_EQ(s.err.str(), "");
}

TEST(StreamUiTest, ErrorListEntriesAndBoxesGoToTheErrorStream) {
  struct Case {
    const char* what;
    void (*act)(Streams&);
    const char* out;
    const char* err;
  } cases[] = {
      {"a log line", [](Streams& s) { sg_WriteLog(s.ctx, "Starting Server...."); },
       "[05/31-14:02:11] Starting Server....\n", ""},
      {"an error-list entry", [](Streams& s) { s.ctx.ErrorList.push_back("Reading SvrTrig failed\rtimeout"); }, "",
       "ERROR: Reading SvrTrig failed\n  timeout\n"},
      {"an error box", [](Streams& s) { s.ui.ShowError("SQL Error on Table: vcVersions :-\rgone"); }, "",
       "ERROR: SQL Error on Table: vcVersions :-\n  gone\n"},
      {"a warning box", [](Streams& s) { s.ui.ShowWarning("Version\x1b[8m"); }, "", "WARNING: Version\\x1B[8m\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Streams s;
    // A fresh Streams per case keeps one case's output from reaching the next case's checks.
    c.act(s);
    EXPECT_EQ(s.out.str(), c.out);
    EXPECT_EQ(s.err.str(), c.err);
  }
}

TEST(StreamUiTest, TheErrorListKeepsWhatWasAddedAsItWas) {
  Streams s;
  s.ctx.ErrorList.push_back("first\rline");
  s.ctx.ErrorList.push_back("second");
  // The list keeps entries raw, as in "first\rline"; only the error stream gets the escaped form.
  EXPECT_EQ(s.ctx.ErrorList, (std::vector<std::string>{"first\rline", "second"}));
  s.ctx.ErrorList.clear();
  EXPECT_TRUE(s.ctx.ErrorList.empty());
  // Each push_back wrote one "ERROR: " line, and clearing the list writes nothing further to the
  // error stream.
  EXPECT_EQ(s.err.str(), "ERROR: first\n  line\nERROR: second\n");
}

}  // namespace
}  // namespace bs
