// Runs the scenario files of tests/scenarios (format: tests/README.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "app/core/commands.h"
#include "app/core/demo_suite.h"
#include "app/core/service_settings.h"
#include "db/odbc_connection.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/debtors/sys_deb_balance_recalc.h"
#include "handlers/pos/pos_daily_stats.h"
#include "handlers/registry.h"
#include "handlers/stock/sys_stk_calc_combo_perc.h"
#include "handlers/stock/sys_stk_calc_kit_costs.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "support/tsql_golden.h"
#include "triggers/heartbeat.h"
#include "triggers/sys_control.h"

namespace bs {
namespace {

// Takes the stem of each ".test" file in the scenarios folder and ignores every other file. The
// list is sorted because directory iteration order is unspecified, so test instances and the
// coverage check walk the files in the same fixed order.
std::vector<std::string> ScenarioFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(BS_TEST_DATA_DIR) + "/scenarios")) {
    if (e.path().extension() == ".test") files.push_back(e.path().stem().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Only the two-character escapes backslash-r and backslash-n become CR and LF. Any other
// backslash, including one at the very end, is copied unchanged. So a backslash followed by "t"
// stays two characters, while "a", backslash, "n", "b" becomes "a", LF, "b".
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'r' || s[i + 1] == 'n')) {
      out += s[i + 1] == 'r' ? '\r' : '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Cells are joined by "|" in column order, so a row holding 1 and "x" reads "1|x". This is the
// form the expected lines of a query record are written in.
std::string RowText(const std::vector<Value>& row) {
  std::string line;
  for (size_t c = 0; c < row.size(); ++c) {
    if (c > 0) line += "|";
    line += row[c].AsText();
  }
  return line;
}

// The engine the handlers' own connections go through; the records that set
// up and check data always use the embedded engine directly.
enum class Engine { kEmbedded, kOdbc };

// One test instance per scenario file and engine.
struct ScenarioCase {
  std::string file;
  Engine engine;
};

// The engine's name in test names.
std::string EngineName(Engine e) { return e == Engine::kOdbc ? "odbc" : "embedded"; }

// gtest calls this to print the parameter in failure messages: the file name followed by the
// engine.
void PrintTo(const ScenarioCase& c, std::ostream* os) { *os << c.file << " on " << EngineName(c.engine); }

// Each file appears twice, on the embedded engine first and then on ODBC.
std::vector<ScenarioCase> ScenarioCases() {
  std::vector<ScenarioCase> cases;
  for (const auto& file : ScenarioFiles()) {
    for (Engine e : {Engine::kEmbedded, Engine::kOdbc}) cases.push_back({file, e});
  }
  return cases;
}

class ScenarioTest : public ::testing::TestWithParam<ScenarioCase> {};

// One dispatch the way a tick runs it.
void RunDispatch(test::SuiteFixture& f) {
  // The steps follow a tick's order. Connections open, today and the period are set, and the
  // heartbeat tick starts. Then the triggers are read through the rule table, the heartbeat is
  // written, and every database is closed silently so the next record starts from closed
  // connections. A failed read is kept in TickError instead of failing the test, so scenarios
  // check its effects through later records.
  Context& ctx = *f.ctx;
  f.OpenBranchAndHq();
  sg_SetTodayAndPeriod(ctx);
  StartHeartbeatTick(ctx);
  if (const Status s = sc_ReadTriggers(ctx, RuleTable()); !s.ok()) ctx.TickError = s.message();
  WriteHeartbeat(ctx);
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
}

// A kit costing or combo calculation called directly, the way its callers
// do after a committed change: branch and HQ open, today and the share
// settings read. The outcome is kept for `outcome`.
struct CostingOutcome {
  bool ran = false, result = false;
  std::string error;  // the kit or combo error text
};

void RunCosting(test::SuiteFixture& f, const std::string& args, CostingOutcome* out) {
  // The arguments are "what key [third]", with the flag defaulting to "Y". "kit ABC" runs with
  // flag Y and "kit ABC N" with flag N. For ageing the third word is read as a number. "run stats"
  // arrives as just "stats" with an empty key.
  Context& ctx = *f.ctx;
  std::istringstream ss(args);
  std::string what, key, flag = "Y", given;
  ss >> what >> key;
  if (ss >> given) flag = given;
  f.OpenBranchAndHq();
  ctx.Today = sg_ServerDate(ctx);
  sc_GetSharedBranches(ctx);
  out->ran = true;
  if (what == "kit") {
    ctx.trig = TriggerRow{};
    ctx.trig.StockCode = key;
    const KitCosting kit = skit_CalcKitCosts(ctx, key, flag);
    // A kit costing may only end with code "0" or "1". Whether it counts as a success comes from
    // ok(), and the error text is kept for an outcome record.
    EXPECT_TRUE(kit.ErrorCode == "0" || kit.ErrorCode == "1") << kit.ErrorCode;
    out->result = kit.ok();
    out->error = kit.ErrorText;
  } else if (what == "ageing") {
    sg_SetTodayAndPeriod(ctx);
    ctx.LastError.clear();
    out->result = debbal_ReCalc(ctx, key, std::stoi(given));
    out->error = ctx.LastError;
  } else if (what == "stats") {
    const Status s = ctx.data.ConnectToPosDailyStats(ctx);
    EXPECT_TRUE(s.ok()) << s.message();
    out->result = s.ok() && posds_Run(ctx);
    out->error.clear();
  } else {
    // Any other word is taken as combo, with the key parsed as a 64-bit number.
    const ComboCosting combo = scmb_CalcComboPerc(ctx, std::stoll(key));
    out->result = combo.ok;
    out->error = combo.ErrorText;
  }
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
}

// Whether the output `got` matches the expected lines: each line as Matches
// takes it, a line "..." for any number of lines, and "<blank>" for an empty
// line (a blank line ends the record).
bool LinesMatch(const std::vector<std::string>& want, const std::vector<std::string>& got, size_t w = 0,
                size_t g = 0) {
  // The patterns are matched against the output with backtracking. A "..." tries every resume
  // point from g up to got.size() inclusive, so it can stand for zero lines. Example: want
  // {"a","...","c"} against got {"a","b","b","c"} fails at skips 1 and 2 and succeeds at skip 3.
  if (w == want.size()) return g == got.size();
  if (want[w] == "...") {
    for (size_t skip = g; skip <= got.size(); ++skip) {
      if (LinesMatch(want, got, w + 1, skip)) return true;
    }
    return false;
  }
  // "<blank>" is needed because a literal empty line would end the record's block.
  const std::string line = want[w] == "<blank>" ? std::string() : Unescape(want[w]);
  return g < got.size() && test::Matches(line, got[g]) && LinesMatch(want, got, w + 1, g + 1);
}

// The words of a `program` record: blanks separate them, double quotes keep
// blanks inside one, and "{dir}" stands for the suite's folder.
std::vector<std::string> ProgramWords(const std::string& line, const std::string& dir) {
  // `any` lets an empty quoted pair become a word of its own: `a "" b` gives "a", "", "b". A quote
  // inside a word only toggles quoting, so ab"c d" gives the single word "abc d".
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  for (std::string& w : words) {
    // The search resumes after the inserted folder text. A folder path that itself contains
    // "{dir}" is therefore never expanded again, which would otherwise loop forever.
    for (size_t at = w.find("{dir}"); at != std::string::npos; at = w.find("{dir}", at + dir.size())) {
      w.replace(at, 5, dir);
    }
  }
  return words;
}

// The program's commands run in-process on the fixture's suite, as an
// operator runs them: a settings file naming the common database, which holds
// the service row of company 01 branch 001 (made on first use). The service
// row's databases go through the engine under test.
class ProgramRunner {
 public:
  // An empty trace path means no --trace-sql option is ever added.
  ProgramRunner(test::SuiteFixture& f, Engine engine, std::string trace) : f_(f), engine_(engine), trace_(trace) {}

  // Runs the command line `args`; its exit code and output lines (standard
  // output, then standard error) go to `*code` and `*lines`.
  void Run(std::vector<std::string> args, int* code, std::vector<std::string>* lines) {
    // The demo suite and settings file are made only on the first run, so later program records
    // see the data earlier records left.
    Prepare();
    const auto has = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    // The suite's settings file is added unless the command names its own or creates a demo suite.
    if (!has("--settings") && !has("--create-demo")) {
      args.push_back("--settings");
      args.push_back(f_.suite.Path(kDemoSettingsFile));
    }
    if (!trace_.empty() && !has("--trace-sql")) {
      args.push_back("--trace-sql");
      args.push_back(trace_);
    }
    // Fixed machine values keep outputs that name the machine stable across hosts.
    MachineIdentity machine{f_.dir.path() + "/branch-server", "00-1A-2B-3C-4D-5E", "TESTPC"};
    std::ostringstream out, err;
    CommandLine cl;
    // When parsing already yields an exit code, RunCommand is never reached. If RunCommand returns
    // no code, the command is a run mode that would not end, and the record fails.
    std::optional<int> result = ParseCommandLine(args, &cl, out, err);
    if (!result) result = RunCommand(cl, f_.clock, machine, out, err);
    ASSERT_TRUE(result.has_value()) << "not a command that ends: a run mode";
    *code = *result;
    lines->clear();
    // All standard output lines come before all standard error lines, so expected lines follow
    // that order whatever the interleaving was.
    for (const std::string& text : {out.str(), err.str()}) {
      std::istringstream in(text);
      for (std::string l; std::getline(in, l);) lines->push_back(l);
    }
  }

 private:
  // For ODBC, both connectors of every vcServices row are pointed at the SQLite ODBC driver, which
  // sends the service's databases through the engine under test.
  void Prepare() {
    if (prepared_) return;
    prepared_ = true;
    Status s = FillDemoDatabase(f_.suite, "common", f_.clock, "branch-server", sg_GetProgramVersion());
    ASSERT_TRUE(s.ok()) << s.message();
    s = WriteDemoSettingsFile(f_.suite);
    ASSERT_TRUE(s.ok()) << s.message();
    if (engine_ == Engine::kOdbc) {
      f_.Exec("common", std::string("UPDATE vcServices SET [LocDBConnector] = '") + test::kSqliteOdbcDriver +
                            "', [RemDBConnector] = '" + test::kSqliteOdbcDriver + "'");
    }
  }

  test::SuiteFixture& f_;
  Engine engine_;
  std::string trace_;
  bool prepared_ = false;
};

TEST_P(ScenarioTest, Run) {
  const ScenarioCase& param = GetParam();
  const std::string path = std::string(BS_TEST_DATA_DIR) + "/scenarios/" + param.file + ".test";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    // CR is stripped so files with CRLF line ends parse the same as LF files.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  if (param.engine == Engine::kOdbc) {
    // The ODBC engine must really run: a missing driver is a failure, never a skip.
    ASSERT_TRUE(test::OdbcDriverRegistered(test::kSqliteOdbcDriver))
        << "the " << test::kSqliteOdbcDriver << " ODBC driver is not registered (libsqliteodbc)";
  }
  // The fixture's own connections use the engine under test.
  test::SuiteFixture f(param.engine == Engine::kOdbc ? test::kSqliteOdbcDriver : "SQLite");
  // Every statement shape the program sends has its golden translation.
  test::ShapeRecorder shapes;
  // Every statement shape sent is recorded while the records run. The shapes are checked against
  // the golden translations after the recorder is detached at the end.
  f.ctx->data.SetRecorder(&shapes);
  // With BS_TRACE_SQL_DIR set (CTest sets it), the scenario's statement
  // traces go there, written anew: the handlers' and the program records'
  // (the T-SQL check reads them).
  std::string program_trace;
  if (const char* dir = std::getenv("BS_TRACE_SQL_DIR"); dir != nullptr && *dir != '\0') {
    const std::string stem = std::string(dir) + "/" + param.file + "_" + EngineName(param.engine);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Old traces are removed so each run writes its files anew instead of adding to a previous
    // run's.
    std::filesystem::remove(stem + ".trace", ec);
    std::filesystem::remove(stem + "_program.trace", ec);
    ASSERT_TRUE(f.ctx->data.sql_trace.Open(stem + ".trace").ok()) << stem << ".trace";
    program_trace = stem + "_program.trace";
  }
  // The handlers' branch and HQ connections went through the engine under test.
  auto expect_engine = [&] {
    // Both slots must exist, and each must be an ODBC connection exactly when the case is on the
    // ODBC engine.
    for (const auto* slot : {&f.ctx->data.Corvane, &f.ctx->data.RemoteDB}) {
      ASSERT_NE(*slot, nullptr);
      EXPECT_EQ(dynamic_cast<const OdbcConnection*>(slot->get()) != nullptr, param.engine == Engine::kOdbc);
    }
  };
  // Records address "<db>.db" in the suite folder, starting with the branch database until a "db"
  // record changes it.
  std::string db = "branch";
  CostingOutcome costing;
  ProgramRunner program(f, param.engine, program_trace);
  size_t i = 0;
  // The block consumes lines up to the blank line but not the blank itself. The outer loop then
  // skips that blank as an empty line.
  auto block = [&]() {  // lines up to a blank line
    std::vector<std::string> b;
    while (i < lines.size() && !IsBlank(lines[i])) b.push_back(lines[i++]);
    return b;
  };
  while (i < lines.size()) {
    const std::string line = lines[i];
    // This is the 1-based line number of the file, used in the trace that tags every failure of
    // this record.
    const int at = static_cast<int>(i + 1);
    if (IsBlank(line) || line[0] == '#') { ++i; continue; }
    ++i;
    SCOPED_TRACE(path + ":" + std::to_string(at) + ": " + line);
    // GTEST_SKIP returns from the test, so on ODBC the rest of the file is skipped, while checks
    // already made still count.
    if (line.rfind("only embedded: ", 0) == 0) {
      if (param.engine == Engine::kOdbc) GTEST_SKIP() << line;
    } else if (line.rfind("db ", 0) == 0) {
      db = Trim(line.substr(3));
    } else if (line == "statement ok" || line.rfind("statement error", 0) == 0) {
      std::string sql;
      for (const auto& l : block()) sql += l + "\n";
      if (line == "statement ok") {
        f.Exec(db, sql);
      } else {
        // After the 15 characters of "statement error", the rest is text the engine's message must
        // contain.
        const std::string expect = Trim(line.substr(15));
        ManualClock clk(f.clock.Now());
        RowSet rs;
        // The expected failure always runs on a fresh embedded connection to the file, with its
        // own copy of the clock, whatever the engine under test.
        std::unique_ptr<Connection> c = MakeConnection(DbSettings{"SQLite", "", f.suite.Path(db + ".db"), "", "", "", false}, clk);
        ASSERT_TRUE(c->Open().ok());
        Status s = c->Execute(sql);
        EXPECT_FALSE(s.ok()) << "statement succeeded: " << sql;
        EXPECT_NE(s.message().find(expect), std::string::npos) << s.message();
      }
    } else if (line.rfind("query ", 0) == 0) {
      const std::string columns = Trim(line.substr(6));
      const bool count_only = columns == "count";
      ASSERT_TRUE(count_only || (!columns.empty() && columns.find_first_not_of("IRT") == std::string::npos))
          << "query <one letter a column: I, R or T> or query count";
      std::string sql;
      while (i < lines.size() && lines[i] != "----") sql += lines[i++] + "\n";
      // This skips the "----" separator.
      ++i;  // ----
      const std::vector<std::string> expected = block();
      const RowSet rs = f.Rows(db, sql);
      // "query count" compares only the number of rows, so its expected block must be one line.
      if (count_only) {
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_EQ(std::to_string(rs.size()), Trim(expected[0])) << sql;
        continue;
      }
      // A mismatch in column count is reported, but the type check continues over the columns both
      // sides have.
      EXPECT_EQ(columns.size(), rs.columns.size()) << "query " << columns << " states " << columns.size()
                                                   << " columns; the query gives " << rs.columns.size() << "\n" << sql;
      for (size_t c = 0; c < std::min(columns.size(), rs.columns.size()); ++c) {
        for (const auto& r : rs.rows) {
          const Value::Kind k = r[c].kind;
          const bool fits = r[c].IsNull() || columns[c] == 'T' || (columns[c] == 'I' && k == Value::Kind::kInt) ||
                            (columns[c] == 'R' && (k == Value::Kind::kInt || k == Value::Kind::kFloat));
          EXPECT_TRUE(fits) << "column " << c + 1 << " (" << rs.columns[c] << ") is stated " << columns[c]
                            << " and holds " << r[c].AsText() << "\n" << sql;
        }
      }
      std::vector<std::string> got;
      for (const auto& r : rs.rows) got.push_back(RowText(r));
      std::vector<std::string> want;
      // Expected rows are unescaped, then the whole list is compared in order against the rows as
      // RowText shows them.
      for (const auto& e : expected) want.push_back(Unescape(e));
      EXPECT_EQ(got, want) << sql;
    } else if (line == "run dispatch") {
      RunDispatch(f);
      expect_engine();
    } else if (line.rfind("run kit ", 0) == 0 || line.rfind("run combo ", 0) == 0 ||
               line.rfind("run ageing ", 0) == 0 || line == "run stats") {
      RunCosting(f, line.substr(4), &costing);
      expect_engine();
    } else if (line.rfind("program ", 0) == 0) {
      while (i < lines.size() && lines[i] != "----") ++i;  // the command line is one line
      ++i;  // ----
      const std::vector<std::string> expected = block();
      // The first expected line is "exit N". The rest are patterns for LinesMatch.
      ASSERT_FALSE(expected.empty()) << "a program record expects \"exit N\" after ----";
      int code = -1;
      std::vector<std::string> got;
      program.Run(ProgramWords(line.substr(8), f.suite.folder), &code, &got);
      std::string shown;
      for (const std::string& g : got) shown += "\n  " + g;
      EXPECT_EQ("exit " + std::to_string(code), Trim(expected[0])) << "output:" << shown;
      EXPECT_TRUE(LinesMatch({expected.begin() + 1, expected.end()}, got)) << "output:" << shown;
    } else if (line.rfind("file ", 0) == 0) {
      // A file of the suite's folder for a program record to read.
      const std::string name = Trim(line.substr(5));
      // Only a bare name is accepted, so the file lands in the suite folder.
      ASSERT_FALSE(name.empty() || name.find_first_of("/\\") != std::string::npos) << "file <name>, no folder";
      std::string text;
      for (const std::string& l : block()) text += l + "\n";
      // As in ProgramWords, the search resumes after the inserted folder text.
      for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + f.suite.folder.size())) {
        text.replace(at, 5, f.suite.folder);
      }
      ASSERT_TRUE(platform::WriteOwnerOnlyFile(f.suite.Path(name), text)) << f.suite.Path(name);
    } else if (line.rfind("outcome ", 0) == 0) {
      // The record is "outcome true|false [text]". Without text the error must be empty. With text
      // the error must begin with it, so "outcome false Kit" passes for an error starting "Kit".
      ASSERT_TRUE(costing.ran) << "outcome before run kit / run combo";
      const std::string rest = line.substr(8);
      const std::string want = Trim(rest.substr(0, rest.find(' ')));
      const std::string text = rest.find(' ') == std::string::npos ? "" : Unescape(rest.substr(rest.find(' ') + 1));
      EXPECT_EQ(costing.result ? "true" : "false", want);
      if (text.empty()) EXPECT_EQ(costing.error, "");
      else EXPECT_EQ(costing.error.rfind(text, 0), 0u) << "error text: " << costing.error;
    } else if (line.rfind("set ", 0) == 0) {
      // The value is the trimmed rest of the line and may hold blanks. AppID and RunInterval1 are
      // read as integers.
      std::istringstream ss(line.substr(4));
      std::string name, value;
      ss >> name;
      std::getline(ss, value);
      value = Trim(value);
      auto& svc = f.ctx->svc;
      if (name == "AppType") svc.AppType = value;
      else if (name == "AppActive") svc.AppActive = value;
      else if (name == "AppID") svc.AppID = std::stoi(value);
      else if (name == "RunInterval1") svc.RunInterval1 = std::stoi(value);
      else if (name == "DefCO") svc.DefCO = value;
      else if (name == "DefBranch") svc.DefBranch = value;
      else if (name == "Online") f.ctx->Online = value;
      else if (name == "HqPinDatabase") f.ctx->data.hq_vpn_settings.database = value;
      else if (name == "clock") {
        LocalDateTime t;
        ASSERT_TRUE(ParseDateTime(value, &t)) << value;
        f.clock.Set(t);
      } else {
        ADD_FAILURE() << "unknown setting " << name;
      }
    } else if (line.rfind("log ", 0) == 0) {
      // The checks go through the fixture's ui.Logged after unescaping, so CR and LF can be
      // written as escapes.
      EXPECT_TRUE(f.ui.Logged(Unescape(line.substr(4)))) << "not logged: " << line.substr(4);
    } else if (line.rfind("nolog ", 0) == 0) {
      EXPECT_FALSE(f.ui.Logged(Unescape(line.substr(6)))) << "logged: " << line.substr(6);
    } else {
      ADD_FAILURE() << "unknown record: " << line;
    }
  }
  // The recorder is detached before the check so no later statement reaches it.
  f.ctx->data.SetRecorder(nullptr);
  // Each returned record is a shape with no golden translation, and each one is reported as a
  // separate failure.
  for (const std::string& record : test::GoldenFile::Shared().Check(shapes.shapes())) {
    ADD_FAILURE() << "statement shape without its golden translation (tests/golden/tsql_translations.txt; "
                     "BS_UPDATE_GOLDEN=1 writes it):\n"
                  << record;
  }
}

// Every rule of the dispatcher runs in some scenario file: one of the
// files queues a trigger whose type the rule takes (so the traces the T-SQL
// check reads hold every handler's statements).
TEST(ScenarioCoverage, EveryRuleRunsInSomeScenario) {
  // Every single-quoted value on the lines of a block that mentions "INTO SVRTrig", up to the
  // block's blank line, becomes a candidate type. RuleMatches then decides which candidates a rule
  // takes.
  std::set<std::string> types;
  for (const auto& file : ScenarioFiles()) {
    std::istringstream in(test::ReadFile(std::string(BS_TEST_DATA_DIR) + "/scenarios/" + file + ".test"));
    std::string line;
    bool queue = false;
    while (std::getline(in, line)) {
      if (line.find("INTO SVRTrig") != std::string::npos) queue = true;
      if (IsBlank(line)) queue = false;
      if (!queue) continue;
      // Setting `at` to the closing quote makes the next search start after it. Quotes therefore
      // pair in turn, so 'a', 'b' yields "a" and "b" but never ", ".
      for (size_t at = line.find('\''); at != std::string::npos; at = line.find('\'', at + 1)) {
        const size_t end = line.find('\'', at + 1);
        if (end == std::string::npos) break;
        types.insert(line.substr(at + 1, end - at - 1));
        at = end;
      }
    }
  }
  for (const Rule& rule : RuleTable()) {
    bool runs = false;
    for (const std::string& t : types) runs = runs || RuleMatches(rule, t);
    EXPECT_TRUE(runs) << "rule " << rule.number << " (" << rule.codes[0] << ") runs in no scenario file";
  }
}

// Instance names join file and engine, for example "foo_embedded" and "foo_odbc".
INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, ::testing::ValuesIn(ScenarioCases()), [](const auto& info) {
  return info.param.file + "_" + EngineName(info.param.engine);
});

}  // namespace
}  // namespace bs
