#include "handlers/debtors/sys_deb_balance_recalc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"

namespace bs {
namespace {

std::string Q(std::string_view s) { return QuotedStr(s); }
std::string QInt(int64_t v) { return QuotedStr(std::to_string(v)); }

// One period of the account's history, oldest first.
struct PeriodEntry {
  int ap = 0;
  int age = 0;
  double debits = 0, credits = 0;
};

std::string AccountWhere(Context& ctx, const std::string& account) {
  return " WHERE [CO] = " + Q(ctx.share.ShareCO) + " AND [Branch] = " + Q(ctx.share.SHDEB) + " AND [Account] = " +
         Q(account);
}

// 0.01 times the nearest integer to 100 times v, an exact half going to the
// even integer.
double Cents(double v) { return std::nearbyint(v * 100) / 100; }

// The shared company's periods up to the last one a recalculation rewrites,
// read once: every period lookup of the recalculation is answered from them.
class CompanyPeriods {
 public:
  bool Read(Context& ctx, int last) {
    Query q(&ctx.data.Corvane);
    const Status s = q.Open("SELECT [AP] FROM SysAP WITH (NOLOCK) WHERE [CO] = " + Q(ctx.share.ShareCO) +
                            " AND [AP] <= " + QInt(last) + " ORDER BY [AP] ");
    if (!s.ok()) return Fail(ctx, "SQL Error on Table: SysAP :-\r" + s.message());
    for (q.First(); !q.Eof(); q.Next()) aps_.push_back(static_cast<int>(q.Int("AP")));
    return true;
  }

  // The periods from `from` to `to`, ascending.
  std::vector<int> Between(int from, int to) const {
    std::vector<int> out;
    for (int ap : aps_) {
      if (ap >= from && ap <= to) out.push_back(ap);
    }
    return out;
  }

  // The period before `ap` as sg_GetPriorPeriod(ctx, ap, 1) finds it: the
  // second of the periods up to `ap` counted down from the latest (which
  // is `ap` itself when it is a period); 0 when there are fewer than two.
  int Prior(int ap) const {
    const auto upto = std::upper_bound(aps_.begin(), aps_.end(), ap);
    return upto - aps_.begin() >= 2 ? *(upto - 2) : 0;
  }

 private:
  std::vector<int> aps_;  // ascending
};

// debbal_PeriodBalance of the row's seven periods and of all periods before
// the last of them, in one statement: balances[k] is the signed ledger
// balance of period back[k] (k < 7) and balances[7] that of every period
// before back[6], each summed over the same rows as a statement of its own
// would (the other rows add 0) and rounded by the database. A period 0
// (none there) reads the ledger's rows of period 0, as its own statement
// did; a sum over no rows is 0.
bool PeriodBalances(Context& ctx, const std::string& account, const std::array<int, 7>& back,
                    std::array<double, 8>* balances) {
  static constexpr const char* kColumns[] = {"BCurr", "B030", "B060", "B090", "B120", "B150", "B180", "BOver"};
  std::string sql = "SELECT ";
  for (size_t k = 0; k < 8; ++k) {
    const std::string test = k < 7 ? "[AP] = " + QInt(back[k]) : "[AP] < " + QInt(back[6]);
    sql += std::string(k > 0 ? ", " : "") + "ROUND(SUM(CASE WHEN " + test +
           " THEN CASE WHEN [DrCr]='D' THEN [Balance] ELSE [Balance]*-1 END ELSE 0 END),2) AS " + kColumns[k];
  }
  Query q(&ctx.data.Corvane);
  const Status s = q.Open(sql + "  FROM DEBTxan WITH (NOLOCK) " + AccountWhere(ctx, account));
  if (!s.ok()) return Fail(ctx, "SQL Error on Table: DEBTxan :-\r" + s.message());
  for (size_t k = 0; k < 8; ++k) (*balances)[k] = q.IsEmpty() ? 0 : q.Dbl(kColumns[k]);
  return true;
}

// debbal_AgePeriod: the statement that rewrites the row of `account` for
// `period`, over the periods from the account's first (`first_ledger`) up to
// `period`; nullopt when the company has no period there. False when a read
// fails.
bool AgePeriod(Context& ctx, const std::string& account, int first_ledger, int period, const CompanyPeriods& periods,
               std::optional<std::string>* statement) {
  statement->reset();
  std::vector<PeriodEntry> table;  // the periods from the account's first up to `period`, oldest first
  for (int ap : periods.Between(first_ledger, period)) table.push_back({ap, 0, 0, 0});
  if (table.empty()) return true;
  std::array<int, 7> back{};  // back[k]: the period k before `period` (0 when there is none)
  back[0] = period;
  for (size_t k = 1; k <= 6; ++k) back[k] = back[k - 1] == 0 ? 0 : periods.Prior(back[k - 1]);

  Query totals(&ctx.data.Corvane);
  const Status s = totals.Open(
      "SELECT [Account], [AP],  ROUND(SUM(CASE WHEN [DrCr]='D' THEN [Amount] ELSE 0 END),3) AS Debits,  "
      "ROUND(SUM(CASE WHEN [DrCr]='D' THEN 0 ELSE [Amount]*-1 END),3) AS Credits  FROM DEBTxan WITH (NOLOCK) " +
      AccountWhere(ctx, account) + " AND [AP] <= " + QInt(period) + " GROUP BY [Account], [AP]  ORDER BY [AP] ");
  if (!s.ok()) return Fail(ctx, "SQL Error on Table: DEBTxan :-\r" + s.message());
  for (totals.First(); !totals.Eof(); totals.Next()) {
    const int ap = static_cast<int>(totals.Int("AP"));
    for (PeriodEntry& e : table) {
      if (e.ap == ap) {
        e.debits = totals.Dbl("Debits");
        e.credits = totals.Dbl("Credits");
      }
    }
  }
  // Ages: the period itself 1, the one before 2, ..., 8 and older 8.
  double remaining = 0;  // R: every credit, as a negative number
  std::array<double, 9> debits{};  // debits[k] of the entry aged k; [8] all aged 8
  for (size_t i = 0; i < table.size(); ++i) {
    PeriodEntry& e = table[table.size() - 1 - i];
    e.age = i < 8 ? static_cast<int>(i) + 1 : 8;
    debits[static_cast<size_t>(e.age)] += e.debits;
    remaining += e.credits;
  }
  // Settle oldest first.
  std::array<double, 9> aged{};  // aged[k]: what is left of the debits aged k
  for (int k = 8; k >= 2; --k) {
    const double t = remaining + debits[static_cast<size_t>(k)];
    if (t < 0) {
      aged[static_cast<size_t>(k)] = 0;
      remaining = t;
    } else {
      aged[static_cast<size_t>(k)] = t;
      remaining = 0;
    }
  }
  aged[1] = remaining + debits[1];

  std::array<double, 8> balances{};  // BCurr, B030 ... B180, BOver
  if (!PeriodBalances(ctx, account, back, &balances)) return false;

  LiteralWriter w;
  static constexpr const char* kAged[] = {"DCurr", "D030", "D060", "D090", "D120", "D150", "D180", "Dover"};
  static constexpr const char* kBalances[] = {"BCurr", "B030", "B060", "B090", "B120", "B150", "B180", "BOver"};
  std::array<std::string, 8> aged_text, balance_text;
  for (size_t i = 0; i < 8; ++i) {
    aged_text[i] = w.Number(Cents(aged[i + 1]), kAged[i]);
    balance_text[i] = w.Number(Cents(balances[i]), kBalances[i]);
  }
  if (!w.ok()) return Fail(ctx, "[debbal_AgePeriod] " + w.error());
  const std::string stamp[] = {Q(ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today), Q(sg_LocalTime(ctx)),
                               Q(ctx.ServerUser), Q(ctx.ComputerName)};
  const std::string where = AccountWhere(ctx, account) + " AND [AP] = " + QInt(period);
  std::string sql = "IF EXISTS ( SELECT [RecID] FROM DEBBalance" + where + " ) UPDATE DEBBalance SET ";
  for (size_t i = 0; i < 8; ++i) sql += std::string("[") + kAged[i] + "] = " + aged_text[i] + ",";
  for (size_t i = 0; i < 8; ++i) sql += std::string("[") + kBalances[i] + "] = " + balance_text[i] + ",";
  sql += "[DTODate] = " + stamp[0] + ",[DTOTime] = " + stamp[1] + ",[DTOUser] = " + stamp[2] + ",[DTOMacID] = " +
         stamp[3] + where + " ELSE INSERT INTO DEBBalance ( [CO], [Branch], [DebtorType], [Account], [AP], [DCurr], "
         "[D030], [D060], [D090],  [D120], [D150], [D180], [Dover], [PDC], [DTODate], [DTOTime], [DTOUser], "
         "[DTOMacID],  [BCurr], [B030], [B060], [B090], [B120], [B150], [B180], [BOver]    ) VALUES ( " +
         Q(ctx.share.ShareCO) + "," + Q(ctx.share.SHDEB) + "," + Q("D") + "," + Q(account) + "," + QInt(period);
  for (const std::string& v : aged_text) sql += "," + v;
  sql += "," + Q("0");
  for (const std::string& v : stamp) sql += "," + v;
  for (const std::string& v : balance_text) sql += "," + v;
  *statement = sql + ")";
  return true;
}

// Runs one period's statements as a batch of their own.
bool RunPeriod(Context& ctx, const std::vector<std::string>& statements) {
  sg_ClearBatch(ctx, Batch::kLocal);
  for (const std::string& s : statements) sg_AddSQL(ctx, s);
  return sg_ExecSQL(ctx, Batch::kLocal);
}

}  // namespace

bool debbal_ReCalc(Context& ctx, const std::string& account, int first) {
  // Postings and ageing need the period that contains today.
  if (ctx.CurrentPeriod == 0) {
    return Fail(ctx, "[SysDEBBalance_ReCalc] No accounting period contains today's date " +
                         (ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today));
  }
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT MIN([AP]) AS MinAP  FROM DebTxan WITH (NOLOCK)" + AccountWhere(ctx, account));
  if (!s.ok()) return Fail(ctx, "SQL Error on Table: DebTxan :-\r" + s.message());
  const int first_ledger = q.IsEmpty() ? 0 : static_cast<int>(q.Int("MinAP"));

  // Every period the recalculation looks at is one of the company's up to
  // the later of `first` and the current period.
  CompanyPeriods periods;
  if (!periods.Read(ctx, std::max(first, ctx.CurrentPeriod))) return false;

  // The first period: its row is rewritten, or removed when the company has
  // no period up to it; a read error leaves it as it was.
  std::optional<std::string> statement;
  if (!AgePeriod(ctx, account, first_ledger, first, periods, &statement)) return false;
  if (!RunPeriod(ctx, {statement ? *statement
                                 : "DELETE FROM DEBBalance " + AccountWhere(ctx, account) + " AND [AP] = " + QInt(first)})) {
    return false;
  }
  if (first == ctx.CurrentPeriod) return true;
  // Then every later period up to the current one.
  for (int period : periods.Between(first + 1, ctx.CurrentPeriod)) {
    if (!AgePeriod(ctx, account, first_ledger, period, periods, &statement)) return false;
    if (statement && !RunPeriod(ctx, {*statement})) return false;
  }
  return true;
}

}  // namespace bs
