// The fleet report's HTML page in a real browser: the command writes the page
// of a company with 50 branches, headless Chromium loads it from the file,
// takes a phone-sized screenshot (kept in the test's output folder,
// fleet-html/ in the tests' build folder) and dumps the DOM after its
// script ran: every branch is there, HQ's texts are escaped, nothing is
// loaded from elsewhere, and the table sorts (by the column named in the
// address) numerically and by text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/commands.h"
#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "support/test_support.h"

namespace bs {
namespace {

// The browser's command, empty when none is installed.
std::string Chromium() {
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    if (std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0) return name;
  }
  return {};
}

std::string Code(int n) {
  std::string digits = std::to_string(n);
  return "B" + std::string(3 - digits.size(), '0') + digits;
}

// The branch codes of the table's rows, in the order the DOM holds them.
std::vector<std::string> TableOrder(const std::string& dom) {
  std::vector<std::string> codes;
  static const std::regex cell(R"(<td class="code">(B\d{3})</td>)");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), cell); it != std::sregex_iterator(); ++it) {
    codes.push_back((*it)[1].str());
  }
  return codes;
}

class FleetHtml : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = Chromium();
    if (browser_.empty()) {
      if (std::getenv("CI") == nullptr) GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
      FAIL() << "chromium is not installed; CI must have it (scripts/install-deps.sh)";
    }
    out_ = (std::filesystem::path(BS_TEST_OUTPUT_DIR) / "fleet-html").string();
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
  }

  // Runs the browser headless on `url` with `options`; its standard output
  // goes to `stdout_file`, its chatter to the output folder's browser.log.
  void Browse(const std::string& options, const std::string& url, const std::string& stdout_file) {
    const std::string command = "timeout 120 " + browser_ +
                                " --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run"
                                " --user-data-dir='" + profile_.path() + "' " + options + " '" + url + "' >'" +
                                stdout_file + "' 2>>'" + out_ + "/browser.log'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << test::ReadFile(out_ + "/browser.log");
  }

  std::string browser_, out_;
  test::TempDir profile_;
};

TEST_F(FleetHtml, FiftyBranchesShowSortAndLoadNothingFromElsewhereInHeadlessChromium) {
  test::SuiteFixture f;
  ASSERT_TRUE(FillDemoDatabase(f.suite, "common", f.clock, "branch-server", sg_GetProgramVersion()).ok());
  ASSERT_TRUE(WriteDemoSettingsFile(f.suite).ok());
  // At 2024/05/31 14:02:11. B001 to B040 each wait on one row, B(n) for n
  // times 5 minutes (numbers that sort otherwise as text: 300 ... 12000 s);
  // B041 to B050 have nothing pending (a row processed long ago). Every
  // third fails once with a message holding markup; B001 to B005 stopped
  // ticking, every tenth never did.
  std::string trig, beats;
  for (int n = 1; n <= 50; ++n) {
    const LocalDateTime created = f.clock.Now().AddSeconds(-300 * n);
    if (n <= 40) {
      trig += std::string(trig.empty() ? "" : ",") + "('0', '01', '" + Code(n) + "', 'STKMST', '" +
              created.DateText() + "', '" + created.TimeText() + "', '', '', '')";
    }
    if (n > 40) {
      trig += ",('9', '01', '" + Code(n) + "', 'STKMST', '2024/05/01', '10:00:00', '2024/05/01', '10:00:05', '')";
    }
    if (n % 3 == 0) {
      trig += ",('2', '01', '" + Code(n) +
              "', 'STKMST', '2024/05/31', '10:00:00', '2024/05/31', '10:00:05', "
              "'<img src=x onerror=alert(1)> & \"quoted\" <b>bold</b>')";
    }
    if (n % 10 != 0) {
      const LocalDateTime tick = f.clock.Now().AddSeconds(n <= 5 ? -7200 - 60 * n : -30);
      beats += std::string(beats.empty() ? "" : ",") + "('01', '" + Code(n) + "', '" + tick.DateText() + " " +
               tick.TimeText() + "', 'SHOP-" + std::to_string(n) + "', '3.05.12', 0, '')";
    }
  }
  f.Exec("hq", "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], [ProcessDate], "
               "[ProcessTime], [ReturnMsg]) VALUES " + trig);
  f.Exec("hq", "INSERT INTO SVRHeartbeat ([CO], [Branch], [LastTick], [Host], [Version], [Pending], [LastError]) "
               "VALUES " + beats);

  // The page, written by the command as an operator runs it.
  const std::string page = out_ + "/fleet.html";
  CommandLine cl;
  std::ostringstream out, err;
  const std::vector<std::string> args = {"--fleet", "--html", page, "--settings", f.suite.Path(kDemoSettingsFile), "01"};
  ASSERT_FALSE(ParseCommandLine(args, &cl, out, err).has_value()) << err.str();
  const MachineIdentity machine{f.dir.path() + "/branch-server", "00-1A-2B-3C-4D-5E", "TESTPC"};
  const std::optional<int> code = RunCommand(cl, f.clock, machine, out, err);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 2) << out.str() << err.str();
  EXPECT_EQ(out.str(), "Fleet of company 01 written to " + page + ": 50 branches, worst verdict CRITICAL\n");

  // A phone's screen, and the DOM after the page's script ran.
  const std::string url = "file://" + page;
  Browse("--hide-scrollbars --window-size=412,900 --screenshot='" + out_ + "/fleet-phone.png'", url,
         out_ + "/screenshot.log");
  const std::string png = test::ReadFile(out_ + "/fleet-phone.png");
  ASSERT_GT(png.size(), 1000u) << "no screenshot in " << out_;
  EXPECT_EQ(png.substr(1, 3), "PNG");
  Browse("--dump-dom", url, out_ + "/dom.html");
  const std::string dom = test::ReadFile(out_ + "/dom.html");
  ASSERT_NE(dom.find("</table>"), std::string::npos) << dom;

  // Every branch in the table and in the chart. Report order: never ticked
  // first (critical before warning), then the oldest heartbeat.
  const std::vector<std::string> order = TableOrder(dom);
  ASSERT_EQ(order.size(), 50u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 10),
            (std::vector<std::string>{"B030", "B040", "B010", "B020", "B050", "B005", "B004", "B003", "B002", "B001"}));
  for (int n = 1; n <= 50; ++n) {
    SCOPED_TRACE(Code(n));
    EXPECT_NE(std::find(order.begin(), order.end(), Code(n)), order.end());
    EXPECT_NE(dom.find("role=\"listitem\">" + Code(n) + "</span>"), std::string::npos);
  }

  // HQ's texts are text: no element made of them.
  EXPECT_NE(dom.find("&lt;img src=x onerror=alert(1)&gt; &amp; \"quoted\" &lt;b&gt;bold&lt;/b&gt;"),
            std::string::npos);
  EXPECT_EQ(dom.find("<img"), std::string::npos);
  EXPECT_EQ(dom.find("<b>"), std::string::npos);

  // Readable on a phone; nothing from elsewhere: no link, image, frame,
  // external script or style, or address of another place.
  EXPECT_NE(dom.find("name=\"viewport\" content=\"width=device-width, initial-scale=1\""), std::string::npos);
  EXPECT_NE(dom.find("default-src 'none'"), std::string::npos);
  for (const char* external : {"<link", "<iframe", "<object", "<embed", "<audio", "<video", " src=\"", "<script src",
                               "href=", "url(", "@import", "http:", "https:", "//cdn"}) {
    EXPECT_EQ(dom.find(external), std::string::npos) << external;
  }
  // The script ran: it made every header a button of the keyboard.
  static const std::regex focusable(R"(<th[^>]*tabindex="0")");
  const auto headers = std::distance(std::sregex_iterator(dom.begin(), dom.end(), focusable), std::sregex_iterator());
  EXPECT_EQ(headers, 10);

  // Sorted by the oldest pending row (the address names the column): as
  // numbers, none first, then 5 minutes (B001) up to 200 (B040).
  Browse("--dump-dom", url + "#sort=3", out_ + "/dom-by-age.html");
  const std::vector<std::string> by_age = TableOrder(test::ReadFile(out_ + "/dom-by-age.html"));
  ASSERT_EQ(by_age.size(), 50u);
  std::vector<std::string> oldest_last;
  for (int n = 1; n <= 40; ++n) oldest_last.push_back(Code(n));
  EXPECT_EQ(std::vector<std::string>(by_age.begin() + 10, by_age.end()), oldest_last);
  // By the code, as text, the last first.
  Browse("--dump-dom", url + "#sort=0-desc", out_ + "/dom-by-code.html");
  const std::vector<std::string> by_code = TableOrder(test::ReadFile(out_ + "/dom-by-code.html"));
  ASSERT_EQ(by_code.size(), 50u);
  EXPECT_EQ(by_code.front(), "B050");
  EXPECT_EQ(by_code.back(), "B001");
  EXPECT_TRUE(std::is_sorted(by_code.rbegin(), by_code.rend()));
}

}  // namespace
}  // namespace bs
