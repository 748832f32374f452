/*
 * Runs SQL batches and reads shared settings for the SysGen routines, all through the Context they
 * take. Statements gathered by sg_AddSQL or sg_AddSQL2 into batch1 or batch2 are joined by
 * sg_BatchText and run by RunBatch in one transaction on a chosen connection. A failure rolls
 * back, saves the failing text to SQLError.TXT, sets LastError and logs it. The server date,
 * module parameters and tax rates are kept in the context once read, while the period lookups fill
 * ctx.period through the shared query vLoadQuery2. Rounding works on decimal text and on whole
 * cents.
 */
#include "db/sysgen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "db/sql_literal.h"
#include "db/text.h"
#include "db/transaction.h"
#include "platform/platform.h"

namespace bs {
namespace {

bool AddTo(std::vector<std::string>& batch, const std::string& sql, const std::string& mode) {
  // Mode NEW starts the batch afresh; any other mode appends. A blank text adds nothing, each kept
  // text ends in " ;", and the result is always true.
  if (mode == "NEW") batch.clear();
  const std::string t = Trim(sql);
  if (!t.empty()) batch.push_back(t + " ;");
  return true;
}

// The steps every runner shares: one transaction on `conn`, each text as one
// command in order; on failure roll back, keep the failed text in
// SQLError.TXT and set the last error text (200 characters at most) and the
// log line.
bool RunBatch(Context& ctx, std::unique_ptr<Connection>& conn, std::span<const std::string> texts,
              const char* prefix, bool to_error_list) {
  Transaction tx(conn);
  Status s = tx.status();
  // failed ends up pointing at the last text tried. When no text was tried, because all were blank
  // or the transaction failed to begin, it points at the first text, and with no texts it stays
  // null.
  const std::string* failed = texts.empty() ? nullptr : &texts.front();
  for (size_t i = 0; s.ok() && i < texts.size(); ++i) {
    if (IsBlank(texts[i])) continue;
    failed = &texts[i];
    s = tx.Execute(texts[i]);
  }
  if (s.ok()) s = tx.Commit();
  if (s.ok()) return true;
  // The rollback comes before the file and log writes, so the connection is out of the transaction
  // whatever those do.
  tx.Rollback();
  sg_WriteWorkFile(ctx, "SQLError.TXT", failed != nullptr ? *failed : std::string());
  // The prefix and message are joined by two carriage returns, then cut to 200 characters by
  // sg_SetLastError, so a long message may lose its end.
  sg_SetLastError(ctx, std::string(prefix) + "\r\r" + s.message());
  if (to_error_list) ctx.ErrorList.push_back(ctx.LastError);
  sg_WriteLog(ctx, ctx.LastError);
  return false;
}

bool RunBatch(Context& ctx, std::unique_ptr<Connection>& conn, const std::string& text, const char* prefix,
              bool to_error_list) {
  // A blank text succeeds without a transaction being begun.
  if (IsBlank(text)) return true;
  return RunBatch(ctx, conn, std::span<const std::string>(&text, 1), prefix, to_error_list);
}

constexpr const char* kExecSQLError = "[SysGen.sg_ExecSQL] Error Executing SQL. Check SQLError.TXT : ";


}  // namespace

bool sg_AddSQL(Context& ctx, const std::string& sql, const std::string& mode) { return AddTo(ctx.batch1, sql, mode); }
bool sg_AddSQL2(Context& ctx, const std::string& sql, const std::string& mode) { return AddTo(ctx.batch2, sql, mode); }

void sg_ClearBatch(Context& ctx, Batch batch) { (batch == Batch::kLocal ? ctx.batch1 : ctx.batch2).clear(); }

std::string sg_BatchText(const std::vector<std::string>& batch) {
  std::string text;
  for (size_t i = 0; i < batch.size(); ++i) {
    // Texts are joined with CRLF, none after the last: three texts give two line breaks.
    if (i > 0) text += "\r\n";
    text += batch[i];
  }
  return text;
}

bool sg_ExecSQL(Context& ctx, Batch which) {
  auto& batch = which == Batch::kLocal ? ctx.batch1 : ctx.batch2;
  const std::string text = sg_BatchText(batch);
  // The batch is emptied before it runs, so it is gone whether the run succeeds or fails. The
  // COmmonSQL and LocalVPN runners leave batch1 as it is.
  batch.clear();
  return RunBatch(ctx, ctx.data.Corvane, text, kExecSQLError, true);
}

bool sg_ExecSlices(Context& ctx, std::span<const std::string> slices) {
  return RunBatch(ctx, ctx.data.Corvane, slices, kExecSQLError, true);
}

void sg_SetLastError(Context& ctx, std::string_view text) { ctx.LastError = Left(text, 200); }

bool Fail(Context& ctx, const std::string& text) {
  sg_SetLastError(ctx, text);
  sg_WriteLog(ctx, text);
  return false;
}

bool sg_Exec_COmmonSQL(Context& ctx) {
  return RunBatch(ctx, ctx.data.CorvaneCommon, sg_BatchText(ctx.batch1),
                  "[SysGen.sg_Exec_COmmonSQL] Error Executing SQL. Check SQLError.TXT : ", false);
}

bool sg_LocalVPN_ExecSQL(Context& ctx) {
  return RunBatch(ctx, ctx.data.VPN, sg_BatchText(ctx.batch1),
                  "[SysGen.sg_LocalVPN_ExecSQL] Error Executing SQL. Check SQLError.TXT : ", false);
}

void sg_WriteLog(Context& ctx, const std::string& message) {
  const LocalDateTime now = ctx.clock.Now();
  const std::string date = now.DateText();
  // The stamp uses the last five characters of the date text (month and day in the yyyy/mm/dd
  // form) and the time.
  const std::string line = "[" + date.substr(date.size() - 5) + "-" + now.TimeText() + "] " + message;
  // The log is cleared once more than 2000 lines are in it; ProcessMessages lets the interface
  // show the new line at once.
  if (ctx.log_lines > 2000) {
    ctx.ui.ClearLog();
    ctx.log_lines = 0;
  }
  ctx.ui.AppendLog(line);
  ++ctx.log_lines;
  ctx.ui.ProcessMessages();
}

std::string sg_DTOValues(Context& ctx) {
  // The trailing ")" closes a VALUES list that the caller's text opened.
  return QuotedStr(sg_ServerDate(ctx)) + "," + QuotedStr(sg_LocalTime(ctx)) + "," + QuotedStr(ctx.ServerUser) + "," +
         QuotedStr(ctx.ComputerName) + ")";
}

std::string sg_DTOSet(Context& ctx) {
  return "[DTODate]  = " + QuotedStr(sg_ServerDate(ctx)) + "," + "[DTOTime]  = " + QuotedStr(sg_LocalTime(ctx)) + "," +
         "[DTOUser]  = " + QuotedStr(ctx.ServerUser) + "," + "[DTOMacID] = " + QuotedStr(ctx.ComputerName);
}

std::string sg_LocalTime(Context& ctx) { return ctx.clock.Now().TimeText(); }
std::string sg_LocalDate(Context& ctx) { return ctx.clock.Now().DateText(); }

std::string sg_GetServerDate(Context& ctx) {
  // Only a successful read is kept. When the query fails or gives no row, the local date is
  // returned and the server is asked again next time.
  if (!ctx.ServerDateRead.empty()) return ctx.ServerDateRead;
  std::string result = ctx.clock.Now().DateText();
  Query& q = ctx.data.vLoadQuery1;
  if (q.Open("select current_timestamp as SDate").ok() && !q.Eof()) {
    // The date part as "yyyy/mm/dd", whatever form the driver gives a
    // datetime in ("2026-12-12 10:11:12.123" over ODBC).
    const std::string v = q.Str("SDATE");
    const std::string date = v.substr(0, v.find(' '));
    LocalDateTime t;
    result = ParseDateTime(date, &t) ? t.DateText() : date;
    ctx.ServerDateRead = result;  // read once per tick
  }
  q.Close();
  return result;
}

std::string sg_GetServerTime(Context& ctx) {
  std::string result = ctx.clock.Now().TimeText();
  Query& q = ctx.data.vLoadQuery1;
  if (q.Open("SELECT CAST(CONVERT (time, SYSDATETIME()) as VARCHAR(8)) as STime").ok() && !q.Eof()) {
    result = q.Str("STIME");
  }
  q.Close();
  return result;
}

// An unparsable date text is returned as it stands. days <= 0 leaves the date unchanged, so a date
// can only be moved forward.
std::string sg_ServerDate(Context& ctx, int days) {
  const std::string text = sg_GetServerDate(ctx);
  LocalDateTime t;
  if (!ParseDateTime(text, &t)) return text;
  if (days > 0) t = t.AddDays(days);
  return t.DateText();
}

int sg_TimeToSeconds(const std::string& hhmmss, bool* ok) {
  if (ok != nullptr) *ok = true;
  // A blank time is 0 seconds and still counts as good.
  if (IsBlank(hhmmss)) return 0;
  const size_t colon = hhmmss.find(':');
  auto fail = [&] {
    if (ok != nullptr) *ok = false;
    return 0;
  };
  if (colon == std::string::npos || colon == 0 || hhmmss.size() < colon + 3 || hhmmss.size() < 2) return fail();
  auto number = [](const std::string& s, bool* good) {
    const std::string t = Trim(s);
    char* end = nullptr;
    const long v = t.empty() ? 0 : std::strtol(t.c_str(), &end, 10);
    *good = !t.empty() && end != nullptr && *end == '\0';
    return static_cast<int>(v);
  };
  bool g1, g2, g3;
  const int h = number(hhmmss.substr(0, colon), &g1);
  const int m = number(hhmmss.substr(colon + 1, 2), &g2);
  // Hours run up to the colon, minutes are the two characters after it and seconds are the last
  // two: 12:34:56 gives 12*3600 + 34*60 + 56 = 45296.
  const int s = number(hhmmss.substr(hhmmss.size() - 2), &g3);
  if (!(g1 && g2 && g3)) return fail();
  return h * 3600 + m * 60 + s;
}

bool sg_ReadSysBranch(Context& ctx) {
  // All three share branches start as the default branch and keep it when SysBRShare has no row.
  ctx.share.SHDEB = ctx.share.SHSTK = ctx.share.SHCRD = ctx.DefBranch();
  ctx.BrName.clear();
  Query& q = ctx.data.vLoadQuery1;
  const std::string where = " WHERE [CO] = " + QuotedStr(ctx.DefCO()) + " AND [Branch] = " + QuotedStr(ctx.DefBranch());
  Status s = q.Open("SELECT * FROM SysBranch WITH (NOLOCK) " + where);
  if (!s.ok()) {
    ctx.ui.ShowWarning("SQL Error on Table: SysBranch\r" + s.message());
    return false;
  }
  if (!q.Eof()) {
    ctx.BrName = q.Str("BrName");
    ctx.Online = q.Str("Online");
  }
  s = q.Open("SELECT * FROM SysBRShare WITH (NOLOCK) " + where);
  if (!s.ok()) {
    q.Close();
    ctx.ui.ShowWarning("SQL Error on Table: SYSBRSHARE\r" + s.message());
    return false;
  }
  if (!q.Eof()) {
    ctx.share.SHSTK = q.Str("SHSTK");
    ctx.share.SHDEB = q.Str("SHDEB");
    ctx.share.SHCRD = q.Str("SHCRD");
  }
  q.Close();
  return true;
}

static void SetPeriod(Context& ctx, const Query& q, bool with_range) {
  ctx.period.AP = static_cast<int>(q.Int("AP"));
  ctx.period.FromDate = q.Str("FromDate");
  ctx.period.ToDate = q.Str("ToDate");
  // With a range, FromDate and ToDate are joined as "From - To".
  if (with_range) ctx.period.Range = ctx.period.FromDate + " - " + ctx.period.ToDate;
}

// Returns 0 when the query fails or no period holds the date. A found period also becomes
// ctx.period.
int sg_GetPeriod(Context& ctx, const std::string& date) {
  Query& q = ctx.data.vLoadQuery2;
  int result = 0;
  if (q.Open("SELECT * FROM SYSAP WITH (NOLOCK)  WHERE CO = " + QuotedStr(ctx.DefCO()) + " AND  FROMDATE <= " +
             QuotedStr(date) + " AND  TODATE >= " + QuotedStr(date))
          .ok() &&
      !q.Eof()) {
    SetPeriod(ctx, q, false);
    result = ctx.period.AP;
  }
  q.Close();
  return result;
}

void sg_SetTodayAndPeriod(Context& ctx) {
  ctx.ForgetTickReads();  // a tick starts: nothing read before it is kept
  ctx.Today = sg_ServerDate(ctx);
  // No period containing today leaves none current (0), never an earlier
  // lookup's: postings and ageing refuse to guess.
  const int ap = sg_GetPeriod(ctx, ctx.Today);
  ctx.CurrentPeriod = ap;
  ctx.CurrentPeriodFrom = ap != 0 ? ctx.period.FromDate : std::string();
  ctx.CurrentPeriodTo = ap != 0 ? ctx.period.ToDate : std::string();
}

int sg_GetNextPeriod(Context& ctx, int ap) {
  Query& q = ctx.data.vLoadQuery2;
  int result = 0;
  if (q.Open("SELECT TOP(5) * FROM SYSAP WITH (NOLOCK)  WHERE [CO] = " + QuotedStr(ctx.share.ShareCO) +
             " AND [AP] > " + QuotedStr(std::to_string(ap)) + " ORDER BY [AP] ")
          .ok() &&
      !q.Eof()) {
    SetPeriod(ctx, q, true);
    result = ctx.period.AP;
  }
  q.Close();
  return result;
}

int sg_GetPriorPeriod(Context& ctx, int ap, int n) {
  Query& q = ctx.data.vLoadQuery2;
  // The rows run downward from ap, the first being ap itself if it exists. Skipping n rows gives
  // the nth period before it: n = 0 is ap, n = 2 is two periods earlier. Fewer than n + 1 rows
  // gives 0.
  Status s = q.Open("SELECT TOP(" + std::to_string(n + 10) + ") [AP], [FromDate], [ToDate]  FROM [SysAP] WITH (NOLOCK) " +
                    " WHERE [CO] = " + QuotedStr(ctx.share.ShareCO) + " AND [AP] <= " + QuotedStr(std::to_string(ap)) +
                    " ORDER BY [AP] DESC ");
  if (!s.ok()) {
    ctx.ui.ShowError("SQL Error on Table: SYSAP :-\r" + s.message());
    return 0;
  }
  int result = 0;
  if (n >= 0 && static_cast<size_t>(n) < q.RecordCount()) {
    for (int i = 0; i < n; ++i) q.Next();
    SetPeriod(ctx, q, true);
    result = ctx.period.AP;
  }
  q.Close();
  return result;
}

int sg_PeriodAge(Context& ctx, const std::string& date, int ap) {
  // A blank date with ap 0 gives -1. A date in no period gives -1 as well. Otherwise the age is
  // counted from the current period.
  if (IsBlank(date) && ap == 0) return -1;
  int p;
  if (!IsBlank(date)) {
    p = sg_GetPeriod(ctx, date);
    if (p <= 0) return -1;
  } else {
    p = ap < 0 ? 0 : ap;
  }
  if (p == ctx.CurrentPeriod) return 0;
  Query& q = ctx.data.vLoadQuery2;
  if (!q.Open("SELECT * FROM SYSAP WITH (NOLOCK)   WHERE CO = " + QuotedStr(ctx.share.ShareCO) + " AND AP <= " +
              QuotedStr(std::to_string(ctx.CurrentPeriod)) + " ORDER BY AP DESC ")
           .ok() ||
      q.Eof()) {
    q.Close();
    return -1;
  }
  int count = 0;
  // Counts the periods from the current one downward until p. With current 24 and p 21 the rows
  // 24, 23 and 22 pass, giving 3. A p that is never met counts every row. Either way the result is
  // capped at 7.
  while (!q.Eof() && q.Int("AP") != p) {
    ++count;
    q.Next();
  }
  q.Close();
  return count > 7 ? 7 : count;
}

std::string GetModuleParameter(Context& ctx, const std::string& co, const std::string& branch, const std::string& module,
                               const std::string& number) {
  std::string key = co;
  // The parts are joined by the unit separator, so co A with branch BC and co AB with branch C
  // give different keys.
  for (const std::string* part : {&branch, &module, &number}) key.append(1, '\x1F').append(*part);
  if (auto it = ctx.ModuleParameters.find(key); it != ctx.ModuleParameters.end()) return it->second;
  Query& q = ctx.data.vQuery3;
  Status s = q.Open(" SELECT ParamValue FROM SYSParameter WITH (NOLOCK)  WHERE CO    = " + QuotedStr(co) +
                    " AND Branch  = " + QuotedStr(branch) + " AND ModCode = " + QuotedStr(module) +
                    " AND ParamNo = " + QuotedStr(number));
  if (!s.ok()) {
    sg_WriteLog(ctx, "[SysGen] Error reading GetModuleParameter\r\r" + s.message());
    // A failed read returns empty and is not cached, so the next call reads again.
    return {};
  }
  std::string v = q.Eof() ? std::string() : q.Str("ParamValue");
  q.Close();
  ctx.ModuleParameters.emplace(std::move(key), v);  // read once per tick
  return v;
}

double sg_GetTaxRate(Context& ctx, const std::string& code) {
  if (auto it = ctx.TaxRates.find(code); it != ctx.TaxRates.end()) return it->second;
  Query& q = ctx.data.vQuery3;
  Status s = q.Open("SELECT TAXRATE FROM SYSTAX WITH (NOLOCK)  WHERE TAXCODE = " + QuotedStr(code));
  if (!s.ok()) {
    sg_WriteLog(ctx, "[SysGen] Error Reading SysTax \r\r" + s.message());
    return 0;
  }
  // A missing tax code is cached as rate 0, like a found one.
  const double v = q.Eof() ? 0 : q.Dbl("TAXRATE");
  q.Close();
  ctx.TaxRates.emplace(code, v);  // read once per tick
  return v;
}

double sg_Round(int digits, double value) {
  if (!std::isfinite(value) || value == 0) return value;
  // A negative digit count is taken by its size: -2 rounds like 2.
  const int n = std::abs(digits);
  // Work on the decimal text, so that 12.345 rounds as the 12.345 it stands
  // for and not as the nearest binary fraction.
  std::string text = FixedDecimalText(value);
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t dot = text.find('.');
  std::string ip = dot == std::string::npos ? text : text.substr(0, dot);
  std::string fp = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  if (fp.size() <= static_cast<size_t>(n)) return value;
  const std::string kept = fp.substr(0, static_cast<size_t>(n));
  const std::string rest = fp.substr(static_cast<size_t>(n));
  std::string digits_all = ip + kept;  // the value × 10^n, truncated
  bool up;
  // Ties go to the even digit. With n = 2, 12.345 gives kept digits 1234 and a rest of 5, an exact
  // half with 4 even, so the result is 12.34. 12.355 gives 1235, odd, and rounds up to 12.36.
  if (rest[0] > '5') {
    up = true;
  } else if (rest[0] < '5') {
    up = false;
  } else {
    const bool exact_half = rest.find_first_not_of('0', 1) == std::string::npos;
    up = !exact_half || ((digits_all.back() - '0') % 2 == 1);
  }
  if (up) {
    int i = static_cast<int>(digits_all.size()) - 1;
    while (i >= 0 && digits_all[static_cast<size_t>(i)] == '9') digits_all[static_cast<size_t>(i--)] = '0';
    // A carry through every digit adds a leading 1: 9.995 gives 999, rounds to 000 and becomes
    // 1000, that is 10.00.
    if (i < 0) digits_all.insert(digits_all.begin(), '1');
    else ++digits_all[static_cast<size_t>(i)];
  }
  std::string out = digits_all;
  if (n > 0) out.insert(out.size() - static_cast<size_t>(n), ".");
  const double r = std::strtod(out.c_str(), nullptr);
  return negative ? -r : r;
}

double sg_RoundPrice(const std::string& rule, double price) {
  if (price <= 0 || rule.size() != 1 || rule[0] < '1' || rule[0] > '9') return price;
  // Whole cents first: a price with fractional cents is rounded to the cent.
  const long long c = std::llround(sg_Round(0, price * 100));
  // Less than half a cent is no price to round (rule 3 would make it -0.01).
  if (c <= 0) return price;
  // r is the cents part of the price and d its last digit. For 12.34, c = 1234, r = 34 and d = 4.
  // Rule 1 gives 13.00, rule 2 gives 12.40, rule 3 gives 12.39, rule 5 gives 12.49 and rule 8
  // gives 12.40.
  const long long r = c % 100, d = c % 10;
  long long a = 0;
  switch (rule[0]) {
    case '1': a = r > 0 ? 100 - r : 0; break;
    case '2': a = (d == 0 || d == 5) ? 0 : 10 - d; break;
    // A price ending in 0 steps down one cent: 12.30 becomes 12.29.
    case '3': a = d > 0 ? 9 - d : -1; break;
    case '4': a = d > 0 ? 10 - d : 0; break;
    case '5': a = r < 50 ? 49 - r : 99 - r; break;
    case '6': a = r < 50 ? 50 - r : 100 - r; break;
    case '7': a = 99 - r; break;
    case '8': a = r < 40 ? 40 - r : 90 - r; break;
    case '9': a = 90 - r; break;
  }
  return static_cast<double>(c + a) / 100.0;
}

void sg_ClearAuditValues(Context& ctx) { ctx.audit = AuditValues{}; }

bool WritePrivateFile(const std::string& path, const std::string& text) { return platform::WriteOwnerOnlyFile(path, text); }

void sg_WriteWorkFile(Context& ctx, const std::string& name, const std::string& text) {
  const std::string path = ctx.WorkFolder + name;
  // The folder and name are joined without a separator being added. A failed write is logged, not
  // returned.
  if (!WritePrivateFile(path, text)) sg_WriteLog(ctx, "Cannot write " + path);
}

}  // namespace bs
