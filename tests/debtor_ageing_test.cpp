// The debtor posting paths against the reads they replaced. The balance
// recalculation reads the company's periods once and a row's eight ledger
// balances in one statement; the POS posting takes the document as its copy
// wrote it. Both must leave the branch exactly as the former statements
// did, on both engines: the former code is kept here, statement for
// statement, as the reference.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/common/handler_steps.h"
#include "handlers/debtors/sys_deb_balance_recalc.h"
#include "handlers/pos/sys_upload_doc.h"
#include "handlers/registry.h"
#include "records/vt_deb_txan.h"
#include "records/vt_doc_details.h"
#include "records/vt_doc_header.h"
#include "support/test_support.h"
#include "triggers/sys_control.h"

namespace bs {
namespace {

// ---- The former code --------------------------------------------------------
//
// The recalculation as it read before: the company's periods per row, each
// period before a row's own by sg_GetPriorPeriod, and each of a row's eight
// ledger balances by a statement of its own. Then the POS posting as it read
// before: the document read back from the branch after its copy.
namespace former {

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

// The periods of the shared company from `from` to `to`, ascending.
bool ReadPeriods(Context& ctx, int from, int to, std::vector<int>* periods) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT [AP] FROM SysAP WITH (NOLOCK) WHERE [CO] = " + Q(ctx.share.ShareCO) +
                          " AND [AP] >= " + QInt(from) + " AND [AP] <= " + QInt(to) + " ORDER BY [AP] ");
  if (!s.ok()) return Fail(ctx, "SQL Error on Table: SysAP :-\r" + s.message());
  for (q.First(); !q.Eof(); q.Next()) periods->push_back(static_cast<int>(q.Int("AP")));
  return true;
}

// debbal_PeriodBalance: the signed ledger balance of period `ap` (mode "N")
// or of all periods before it (any other mode), rounded by the database.
bool PeriodBalance(Context& ctx, const std::string& account, int ap, const char* mode, double* balance) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open(std::string("SELECT ROUND(SUM(CASE WHEN [DrCr]='D' THEN [Balance] ELSE [Balance]*-1 END),2) "
                                      "AS Balance  FROM DEBTxan WITH (NOLOCK) ") +
                          AccountWhere(ctx, account) + (std::string(mode) == "N" ? " AND [AP] = " : " AND [AP] < ") +
                          QInt(ap));
  if (!s.ok()) return Fail(ctx, "SQL Error on Table: DEBTxan :-\r" + s.message());
  *balance = q.IsEmpty() ? 0 : q.Dbl("Balance");
  return true;
}

// debbal_AgePeriod: the ages, settlement and balances of period `period`
// over `table` (the periods from the account's first up to `period`), as
// one statement.
bool AgePeriod(Context& ctx, const std::string& account, int period, std::vector<PeriodEntry>& table,
               std::string* statement) {
  std::array<int, 7> back{};  // back[k]: the period k before `period` (0 when there is none)
  back[0] = period;
  for (int k = 1; k <= 6; ++k) back[k] = back[k - 1] == 0 ? 0 : sg_GetPriorPeriod(ctx, back[k - 1], 1);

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
  for (int k = 0; k <= 6; ++k) {
    if (!PeriodBalance(ctx, account, back[static_cast<size_t>(k)], "N", &balances[static_cast<size_t>(k)])) return false;
  }
  if (!PeriodBalance(ctx, account, back[6], "Y", &balances[7])) return false;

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

bool ReCalcPeriod(Context& ctx, const std::string& account, int first_ledger_period, int period,
                         std::optional<std::string>* statement) {
  statement->reset();
  std::vector<int> periods;
  if (!ReadPeriods(ctx, first_ledger_period, period, &periods)) return false;
  if (periods.empty()) return true;
  std::vector<PeriodEntry> table;
  for (int ap : periods) table.push_back({ap, 0, 0, 0});
  std::string sql;
  if (!AgePeriod(ctx, account, period, table, &sql)) return false;
  *statement = std::move(sql);
  return true;
}

bool ReCalc(Context& ctx, const std::string& account, int first) {
  // Postings and ageing need the period that contains today.
  if (ctx.CurrentPeriod == 0) {
    return Fail(ctx, "[SysDEBBalance_ReCalc] No accounting period contains today's date " +
                         (ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today));
  }
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT MIN([AP]) AS MinAP  FROM DebTxan WITH (NOLOCK)" + AccountWhere(ctx, account));
  if (!s.ok()) return Fail(ctx, "SQL Error on Table: DebTxan :-\r" + s.message());
  const int first_ledger = q.IsEmpty() ? 0 : static_cast<int>(q.Int("MinAP"));

  // The first period: its row is rewritten, or removed when the company has
  // no period up to it; a read error leaves it as it was.
  std::optional<std::string> statement;
  if (!ReCalcPeriod(ctx, account, first_ledger, first, &statement)) return false;
  if (!RunPeriod(ctx, {statement ? *statement
                                 : "DELETE FROM DEBBalance " + AccountWhere(ctx, account) + " AND [AP] = " + QInt(first)})) {
    return false;
  }
  if (first == ctx.CurrentPeriod) return true;
  const int next = sg_GetNextPeriod(ctx, first);
  std::vector<int> later;
  if (next == 0) return true;
  if (!ReadPeriods(ctx, next, ctx.CurrentPeriod, &later)) return false;
  for (int period : later) {
    if (!ReCalcPeriod(ctx, account, first_ledger, period, &statement)) return false;
    if (statement && !RunPeriod(ctx, {*statement})) return false;
  }
  return true;
}


// The document the former posting read back.
struct Document {
  std::string co, branch, account, txtp, docno;
  RowSet header, lines, tenders;
};

bool Poscsh(Context& ctx) {
  const TriggerRow& t = ctx.trig;
  Document w{t.CO, ctx.share.SHDEB, t.Account, t.TxTp, t.DocNo, {}, {}, {}};
  const std::string where = " WHERE [CO] = " + Q(w.co) + " AND [Branch] = " + Q(w.branch) + " AND [TxTp] = " +
                            Q(w.txtp) + " AND [DocNo] = " + Q(w.docno) + " AND [Account] = " + Q(w.account);
  auto& branch = ctx.data.Corvane;
  // poscsh_ReadDoc
  struct Read {
    const char* name;
    std::string sql;
    RowSet* into;
  };
  for (const Read& r : {Read{"DOCHEADER", "SELECT * FROM DocHeader WITH (NOLOCK) " + where, &w.header},
                        Read{"DOCDetails", "SELECT * FROM DOCDetails WITH (NOLOCK) " + where + " ORDER BY [LineNo]",
                             &w.lines},
                        Read{"DocPayments", "SELECT * FROM DocPayments WITH (NOLOCK) " + where + " ORDER BY [LineNo]",
                             &w.tenders}}) {
    const Status s = ReadRows(branch, r.sql, r.into);
    if (!s.ok()) {
      return Fail(ctx, std::string("[SysUploadDoc - sud_ReadSourceDoc] Error Reading ") + r.name + "\r" + s.message());
    }
    if (r.into == &w.header && w.header.empty()) return RefuseDocument(ctx, "NO DocHeader Record Found");
  }
  const RowSet& h = w.header;
  const std::string account = h.At(0, "Account").AsText();

  // sud_isProcessed: a lookup that fails is no answer; the document is not
  // posted on a guess.
  RowSet posted;
  Status s = ReadRows(branch, "SELECT [RecID] FROM DEBTxan WITH (NOLOCK)  WHERE [CO] = " + Q(w.co) + " AND [Branch] = " +
                                  Q(w.branch) + " AND [Account] = " + Q(w.account) + " AND [TranDate] = " +
                                  Q(t.CreateDate) + " AND [TxTp] = " + Q(w.txtp) + " AND [DocNo] = " + Q(w.docno),
                      &posted);
  if (!s.ok()) return RefuseDocument(ctx, "[SysUploadDoc - sud_isProcessed] Error Reading DEBTxan\r" + s.message());
  if (!posted.empty()) {
    ctx.trig.Status = "9";
    sg_SetLastError(ctx, "DEBTxan Already Exists - Document Already Processed Successfully");
    return false;
  }

  // poscsh_CheckTotals
  RowSet debtor;
  s = ReadRows(branch, "SELECT [DebtorType] FROM DEBMaster WITH (NOLOCK)  WHERE [CO] = " + Q(w.co) + " AND [Branch] = " +
                           Q(w.branch) + " AND [Account] = " + Q(account),
               &debtor);
  if (!s.ok()) return Fail(ctx, "SQL Error on Table: DEBMaster\r" + s.message());
  if (debtor.empty()) return RefuseDocument(ctx, "Error Finding Account on DEBMaster: " + account);
  double vat = 0, incl = 0;
  for (size_t i = 0; i < w.lines.size(); ++i) {
    vat += w.lines.At(i, "LineVAT").AsFloat();
    incl += w.lines.At(i, "LineTotalIncl").AsFloat();
  }
  if (Cents(h.At(0, "TotalVAT").AsFloat()) != Cents(vat)) {
    return RefuseDocument(ctx, "Header/Detail VAT Totals DONT MATCH: (Hdr) - " + h.At(0, "TotalVAT").AsText() +
                           " / (Det) - " + FormatDouble(vat));
  }
  if (Cents(h.At(0, "TotalIncl").AsFloat()) != Cents(incl)) {
    return RefuseDocument(ctx, "Header/Detail Inclusive Totals DONT MATCH: (Hdr) - " + h.At(0, "TotalIncl").AsText() +
                           " / (Det) - " + FormatDouble(incl));
  }
  const std::string drcr = h.At(0, "DrCr").AsText();
  if (drcr != "D" && drcr != "C") {
    return RefuseDocument(ctx, "Document Debit/Credit Indicator is neither D nor C: '" + drcr + "'");
  }

  // poscsh_PostTxans
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  TDebTxan txan;
  txan.Prepare();
  txan.Set("CO", h.At(0, "CO").AsText());
  txan.Set("Branch", w.branch);
  txan.Set("DebtorType", "D");
  txan.Set("Account", account);
  txan.Set("SubAccount", account);
  txan.Set("SourceBranch", t.Branch);
  for (const char* c : {"TranDate", "DocNo", "TxTp", "Reference", "Details", "DrCr"}) txan.Set(c, h.At(0, c).AsText());
  txan.SetInt("AP", h.At(0, "AP").AsInt());
  txan.SetDouble("Balance", h.At(0, "Balance").AsFloat());
  txan.Set("DocType", drcr == "D" ? "I" : "C");
  txan.SetDouble("Amount", h.At(0, "TotalIncl").AsFloat());
  txan.SetDouble("DCurr", h.At(0, "TotalIncl").AsFloat());
  txan.SetDouble("VATAmount", h.At(0, "TotalVAT").AsFloat());
  txan.Set("DTODate", ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today);
  txan.Set("DTOTime", sg_LocalTime(ctx));
  txan.Set("DTOUser", ctx.ServerUser);
  std::string r = txan.GenerateSQL(ctx);
  if (r != "0") return RefuseDocument(ctx, r);
  sg_AddSQL(ctx, txan.ReturnSQL());
  const bool on_account = w.txtp == "POSASL" || w.txtp == "POSART";
  if (!on_account) {
    // The settlement of a document paid at once.
    txan.Set("TxTp", drcr == "D" ? "POSPMC" : "POSPCR");
    txan.Set("DrCr", drcr == "D" ? "C" : "D");
    txan.Set("Details", "PAYMENT FOR " + h.At(0, "Details").AsText());
    r = txan.GenerateSQL(ctx);
    if (r != "0") return RefuseDocument(ctx, r);
    sg_AddSQL(ctx, txan.ReturnSQL());
  }
  guard.Keep();
  const bool ok = sg_ExecSQL(ctx, Batch::kLocal);
  if (ok) {
    ctx.trig.Status = "9";
    sg_SetLastError(ctx, "Transactions Successfull");
  } else {
    ctx.trig.Status = "5";
  }
  if (on_account) {
    // The account's balances from the document's period; the posting's
    // outcome and text stand whatever the recalculation gives.
    const std::string posting_text = ctx.LastError;
    ReCalc(ctx, account, static_cast<int>(h.At(0, "AP").AsInt()));
    sg_SetLastError(ctx, posting_text);
  }
  return ok;
}

}  // namespace former

// ---- Helpers ------------------------------------------------------------------

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (c == sep) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

// Runs SQLite's own statements on a suite file (what the program's dialect
// does not do: renaming a column).
void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err != nullptr ? err : "") << "\n" << sql;
  sqlite3_free(err);
  sqlite3_close(db);
}

// A result as text, one row a line, every number to its last bit; RecID
// left out where the two runs number rows differently.
std::string Dump(const RowSet& rs, bool with_recid = true) {
  std::string out;
  const int recid = with_recid ? -1 : rs.Find("RecID");
  for (const auto& row : rs.rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (static_cast<int>(c) == recid) continue;
      const Value& v = row[c];
      if (v.kind == Value::Kind::kFloat) {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", v.d);
        out += b;
      } else {
        out += v.IsNull() ? "NULL" : v.AsText();
      }
      out += "|";
    }
    out += "\n";
  }
  return out;
}

// The reads a run sends to the branch database, in all and by the table
// each reads (upper case; "" for a read of no table).
class BranchReads : public StatementRecorder {
 public:
  void Record(std::string_view, std::string_view, const std::vector<Param>&) override {}
  bool WantsValues() const override { return false; }
  void RecordCommand(std::string_view tag, std::string_view text) override {
    const std::string t = Upper(Trim(std::string(text)));
    if (!counting || !tag.ends_with("branch.db") || t.rfind("SELECT", 0) != 0) return;
    ++total;
    std::string table;
    if (const size_t from = t.find(" FROM "); from != std::string::npos) {
      for (size_t i = from + 6; i < t.size() && t[i] != ' ' && t[i] != '\r' && t[i] != '\n'; ++i) {
        if (t[i] != '[' && t[i] != ']') table += t[i];
      }
    }
    ++by_table[table];
  }
  int Of(const std::string& table) const {
    const auto it = by_table.find(table);
    return it == by_table.end() ? 0 : it->second;
  }
  bool counting = true;
  int total = 0;
  std::map<std::string, int> by_table;
};

// ---- The recalculation ----------------------------------------------------------

// Company 01 has the periods 1 to 21 but 9 (21 after the current period of
// every case); company 02 has 9 and 22, which no row of company 01 may take. The ledger (company 01, shared debtor
// branch 900) holds rows for period 9 all the same, and rows of another
// branch and company that no balance may count.
std::string LedgerRows() {
  std::string sql = "INSERT INTO SYSBrShare ([CO], [Branch], [SHSTK], [SHCRD], [SHDEB]) VALUES ('01', '001', '001', "
                    "'001', '900') ;\nINSERT INTO SYSAP ([CO], [AP], [FromDate], [ToDate]) VALUES ";
  for (int ap = 1; ap <= 21; ++ap) {
    if (ap == 9) continue;
    sql += "('01', " + std::to_string(ap) + ", '', ''), ";
  }
  sql += "('02', 9, '', ''), ('02', 22, '', '') ;\n";
  auto txan = [&](const char* co, const char* branch, const char* account, int ap, const char* drcr,
                  const std::string& amount, const std::string& balance) {
    sql += std::string("INSERT INTO DEBTxan ([CO], [Branch], [Account], [AP], [DrCr], [Amount], [Balance]) VALUES ('") +
           co + "', '" + branch + "', '" + account + "', " + std::to_string(ap) + ", '" + drcr + "', " + amount + ", " +
           balance + ") ;\n";
  };
  // SPREAD: a debit every period, credits every third, amounts on and off
  // the half cent, one period settled in full, a lower-case debit flag and
  // a flag that is neither (a credit), and a credit beyond everything owed.
  static const char* kDebits[] = {"100", "12.345", "0.125", "2.675", "1000.005", "33.33", "0.005", "250"};
  static const char* kCredits[] = {"50", "0.125", "75.5", "1200", "19.995"};
  for (int ap = 1; ap <= 20; ++ap) {
    const std::string d = kDebits[ap % 8];
    txan("01", "900", "SPREAD", ap, ap == 4 ? "d" : "D", d, ap % 4 == 0 ? "0" : d);
    if (ap % 3 == 0) txan("01", "900", "SPREAD", ap, ap == 12 ? "X" : "C", kCredits[ap % 5], kCredits[ap % 5]);
  }
  txan("01", "900", "SPREAD", 14, "C", "5000", "4000.5");
  txan("01", "001", "SPREAD", 5, "D", "999", "999");
  txan("02", "900", "SPREAD", 5, "D", "999", "999");
  // OVERPAID: more credit than debit.
  txan("01", "900", "OVERPAID", 2, "D", "100", "100");
  txan("01", "900", "OVERPAID", 3, "C", "250", "250");
  txan("01", "900", "OVERPAID", 10, "C", "50", "50");
  txan("01", "900", "OVERPAID", 11, "D", "20", "20");
  // ZERO: rows in period 0 and before it, which the balances of a period
  // with no earlier period take as that period's (0) and the ones before.
  txan("01", "900", "ZERO", 0, "D", "40", "40");
  txan("01", "900", "ZERO", 0, "C", "0.5", "0.5");
  txan("01", "900", "ZERO", -1, "D", "5", "5");
  txan("01", "900", "ZERO", 1, "C", "10", "10");
  txan("01", "900", "ZERO", 2, "D", "7.25", "7.25");
  // LATE: a ledger starting long after the first period.
  txan("01", "900", "LATE", 18, "D", "80", "80");
  txan("01", "900", "LATE", 19, "C", "30", "30");
  return sql;
}

// The balance rows before each run: rows the recalculation rewrites (their
// PDC kept), one of a period the company lacks and one of another branch.
constexpr char kBalanceRows[] =
    "DELETE FROM DEBBalance ;\n"
    "INSERT INTO DEBBalance ([CO], [Branch], [Account], [AP], [DCurr], [PDC]) VALUES "
    "('01', '900', 'SPREAD', 5, 1, 12), ('01', '900', 'SPREAD', 9, 1, 3), ('01', '900', 'SPREAD', 13, 1, 4), "
    "('01', '900', 'ZERO', 0, 1, 1), ('01', '900', 'LATE', 5, 1, 0), ('01', '900', 'NONE', 6, 1, 2), "
    "('01', '001', 'SPREAD', 13, 1, 9)";

struct LedgerRun {
  bool ok = false;
  std::string error;
  std::vector<std::string> log;
  std::string rows;  // DEBBalance, RecID aside
  BranchReads reads;
};

class AgedBalances : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::EngineAvailable(GetParam()));
    f = std::make_unique<test::SuiteFixture>(GetParam());
    f->Exec("branch", LedgerRows());
  }

  // The recalculation of `account` from `first` with `current` the current
  // period, by the former code or the present one, with `broken` run on the
  // branch file first and `mended` after.
  LedgerRun Run(bool former_code, const std::string& account, int first, int current,
                const std::string& broken = "", const std::string& mended = "") {
    LedgerRun run;
    f->Exec("branch", kBalanceRows);
    Context& ctx = *f->ctx;
    ctx.data.SetRecorder(&run.reads);
    run.reads.counting = false;
    f->OpenBranchAndHq();
    ctx.share.ShareCO = "01";
    ctx.share.SHDEB = "900";
    ctx.Today = "2024/05/31";
    ctx.CurrentPeriod = current;
    ctx.LastError.clear();
    if (!broken.empty()) RawExec(f->suite.Path(f->suite.branch), broken);
    const size_t logged = f->ui.all_log.size();
    run.reads.counting = true;
    run.ok = former_code ? former::ReCalc(ctx, account, first) : debbal_ReCalc(ctx, account, first);
    run.reads.counting = false;
    run.error = ctx.LastError;
    run.log.assign(f->ui.all_log.begin() + static_cast<std::ptrdiff_t>(logged), f->ui.all_log.end());
    ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
    ctx.data.SetRecorder(nullptr);
    if (!mended.empty()) RawExec(f->suite.Path(f->suite.branch), mended);
    run.rows = Dump(f->Rows("branch", "SELECT * FROM DEBBalance ORDER BY [CO], [Branch], [Account], [AP]"), false);
    return run;
  }

  std::unique_ptr<test::SuiteFixture> f;
};

struct LedgerCase {
  const char* what;
  const char* account;
  int first, current;
};

const LedgerCase kLedgerCases[] = {
    {"a ledger over more than eight periods, from its first", "SPREAD", 1, 20},
    {"from a later period", "SPREAD", 12, 15},
    {"from a period the company lacks", "SPREAD", 9, 12},
    {"the current period alone", "SPREAD", 20, 20},
    {"from after the current period", "SPREAD", 22, 20},
    {"credits beyond the debits", "OVERPAID", 3, 11},
    {"rows in period 0 and before it, from period 0", "ZERO", 0, 3},
    {"the company's first period, none before it", "ZERO", 1, 1},
    {"an account without ledger rows", "NONE", 5, 8},
    {"a ledger that starts after the period", "LATE", 5, 20},
    {"no period contains today", "SPREAD", 5, 0},
};

TEST_P(AgedBalances, TheRowsAreTheFormerStatementsRows) {
  for (const LedgerCase& c : kLedgerCases) {
    SCOPED_TRACE(c.what);
    const LedgerRun was = Run(true, c.account, c.first, c.current);
    const LedgerRun now = Run(false, c.account, c.first, c.current);
    EXPECT_EQ(now.ok, was.ok);
    EXPECT_EQ(now.error, was.error);
    EXPECT_EQ(now.log, was.log);
    EXPECT_EQ(now.rows, was.rows);
    // The company's periods once; the ledger once for the account's first
    // period and twice for each row written.
    const int written = static_cast<int>(
        f->Rows("branch", "SELECT * FROM DEBBalance WHERE [DTODate] = '2024/05/31'").size());
    EXPECT_LE(now.reads.Of("SYSAP"), 1);
    EXPECT_LE(now.reads.Of("DEBTXAN"), 1 + 2 * written);
  }
  // The cases write rows: the comparison is not between two empty tables.
  EXPECT_NE(Run(false, "SPREAD", 1, 20).rows.find("SPREAD|20|"), std::string::npos);
}

struct BrokenRead {
  const char* what;
  const char* broken;  // SQLite, on the branch file
  const char* mended;
  const char* text;    // how the error text begins
};

const BrokenRead kBrokenReads[] = {
    {"the ledger", "ALTER TABLE DEBTxan RENAME TO DEBTxan_gone", "ALTER TABLE DEBTxan_gone RENAME TO DEBTxan",
     "SQL Error on Table: DebTxan :-\r"},
    {"the periods", "ALTER TABLE SYSAP RENAME TO SYSAP_gone", "ALTER TABLE SYSAP_gone RENAME TO SYSAP",
     "SQL Error on Table: SysAP :-\r"},
    {"the ledger's amounts", "ALTER TABLE DEBTxan RENAME COLUMN Amount TO Amount_gone",
     "ALTER TABLE DEBTxan RENAME COLUMN Amount_gone TO Amount", "SQL Error on Table: DEBTxan :-\r"},
    {"the ledger's balances", "ALTER TABLE DEBTxan RENAME COLUMN Balance TO Balance_gone",
     "ALTER TABLE DEBTxan RENAME COLUMN Balance_gone TO Balance", "SQL Error on Table: DEBTxan :-\r"},
    {"the balance rows (written)", "ALTER TABLE DEBBalance RENAME TO DEBBalance_gone",
     "ALTER TABLE DEBBalance_gone RENAME TO DEBBalance", "[SysGen.sg_ExecSQL] Error Executing SQL"},
};

TEST_P(AgedBalances, AFailingReadFailsWithTheFormerText) {
  for (const BrokenRead& b : kBrokenReads) {
    SCOPED_TRACE(b.what);
    const LedgerRun was = Run(true, "SPREAD", 12, 15, b.broken, b.mended);
    const LedgerRun now = Run(false, "SPREAD", 12, 15, b.broken, b.mended);
    EXPECT_FALSE(now.ok);
    EXPECT_EQ(now.error.rfind(b.text, 0), 0u) << now.error;
    EXPECT_EQ(now.error, was.error);
    EXPECT_EQ(now.log, was.log);
    EXPECT_EQ(now.rows, was.rows);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, AgedBalances, ::testing::ValuesIn(test::kBothEngines), test::EngineTestName);

// ---- The POS posting -------------------------------------------------------------

// What the branch holds of a document before its trigger.
enum class Before { kNothing, kEarlierCopy, kLinesWithoutHeader, kPosted };

struct PosCase {
  const char* what;
  const char* txtp;
  const char* account;
  const char* docno;
  int ap;
  const char* drcr;
  const char* incl;
  const char* vat;
  const char* lines;  // "line number:VAT:inclusive" joined by ";"
  Before before;
};

const PosCase kPosCases[] = {
    {"a cash sale", "POSCSH", "ACC2", "C1", 17, "D", "57.5", "7.5", "1:7.5:57.5", Before::kNothing},
    {"an account sale", "POSASL", "ACC1", "A1", 17, "D", "115", "15", "2:7.5:57.5;1:7.5:57.5", Before::kNothing},
    {"an account sale of an earlier period", "POSASL", "ACC3", "A2", 15, "D", "40", "5", "1:5:40", Before::kNothing},
    {"a cash return", "POSCSR", "ACC2", "R1", 17, "C", "23", "3", "1:3:23", Before::kNothing},
    {"an account return", "POSART", "ACC1", "R2", 17, "C", "11.5", "1.5", "1:1.5:11.5", Before::kNothing},
    {"VAT a cent out", "POSCSH", "ACC2", "V2", 17, "D", "100", "15.01", "1:15:100", Before::kNothing},
    {"totals equal to the cent", "POSCSH", "ACC2", "V1", 17, "D", "100", "15.004", "1:14.996:100",
     Before::kNothing},
    {"half cents", "POSCSH", "ACC2", "H1", 17, "D", "100.005", "15.005", "1:7.5025:50.0025;2:7.5025:50.0025",
     Before::kEarlierCopy},
    {"line amounts beyond four decimals", "POSCSH", "ACC2", "M1", 17, "D", "115", "15",
     "1:7.82608695652174:60;2:7.17391304347826:55", Before::kEarlierCopy},
    {"a header amount beyond four decimals", "POSASL", "ACC1", "M2", 17, "D", "57.123456", "7.5", "1:7.5:57.1235",
     Before::kEarlierCopy},
    {"an earlier copy at the branch", "POSCSH", "ACC2", "E2", 17, "D", "57.5", "7.5", "1:7.5:57.5",
     Before::kEarlierCopy},
    {"an earlier copy of an account sale", "POSASL", "ACC1", "A3", 17, "D", "34.5", "4.5", "1:4.5:34.5",
     Before::kEarlierCopy},
    {"lines at the branch without a header", "POSCSH", "ACC2", "S1", 17, "D", "57.5", "7.5", "1:7.5:57.5",
     Before::kLinesWithoutHeader},
    {"two lines with one number", "POSCSH", "ACC2", "L2", 17, "D", "115.01", "15.01", "1:7.5:57.5;1:7.51:57.51",
     Before::kEarlierCopy},
    {"lines in another order than their numbers", "POSCSH", "ACC2", "O1", 17, "D", "300", "22492.605",
     "3:871.345:100;2:11499.11:100;1:10122.15:100", Before::kEarlierCopy},
    {"a debit/credit flag that is neither", "POSCSH", "ACC2", "X1", 17, "X", "10", "0", "1:0:10", Before::kNothing},
    {"no lines", "POSCSH", "ACC2", "N1", 17, "D", "10", "0", "", Before::kEarlierCopy},
    {"posted before", "POSCSH", "ACC2", "P1", 17, "D", "57.5", "7.5", "1:7.5:57.5", Before::kPosted},
    {"an account the branch lacks", "POSCSH", "NOACC", "Z1", 17, "D", "57.5", "7.5", "1:7.5:57.5", Before::kNothing},
};

std::string Key(const PosCase& c) {
  return std::string("'01', '900', '") + c.account + "', '" + c.txtp + "', 'T1', '" + c.docno + "'";
}

std::string LineRows(const std::string& key, const std::string& lines, const std::string& stock) {
  std::string sql;
  for (const std::string& l : Split(lines, ';')) {
    if (l.empty()) continue;
    const std::vector<std::string> p = Split(l, ':');
    sql += "INSERT INTO DocDetails ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [LineNo], [StockCode], "
           "[LineVAT], [LineTotalIncl]) VALUES (" + key + ", " + p[0] + ", '" + stock + "', " + p[1] + ", " + p[2] +
           ") ;\n";
  }
  return sql;
}

struct PosRun {
  std::string triggers, header, lines, tenders, ledger, balances;
  std::vector<std::string> log;
  BranchReads reads;
};

class PosPosting : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(test::EngineAvailable(GetParam())); }

  // The dispatch of `cases`' triggers on a fresh suite, with the former
  // posting (the document read back after its copy) or the present one.
  static PosRun Dispatch(bool former_code, const std::vector<PosCase>& cases) {
    test::SuiteFixture f(GetParam());
    std::string branch =
        "INSERT INTO SYSBrShare ([CO], [Branch], [SHSTK], [SHCRD], [SHDEB]) VALUES ('01', '001', '001', '001', "
        "'900') ;\nINSERT INTO DEBMaster ([CO], [Branch], [Account], [Name]) VALUES ('01', '900', 'ACC1', 'One'), "
        "('01', '900', 'ACC2', 'Two'), ('01', '900', 'ACC3', 'Three') ;\n"
        "INSERT INTO SYSAP ([CO], [AP], [FromDate], [ToDate]) VALUES ";
    for (int ap = 1; ap <= 17; ++ap) {
      const int month = (ap - 1) % 12 + 1;
      const std::string from = std::to_string(2023 + (ap - 1) / 12) + (month < 10 ? "/0" : "/") + std::to_string(month);
      branch += "('01', " + std::to_string(ap) + ", '" + from + "/01', '" + from + "/31')" + (ap < 17 ? ", " : " ;\n");
    }
    // The account sales' ledgers: a year of debits and payments.
    for (const char* account : {"ACC1", "ACC3"}) {
      for (int ap = 5; ap <= 16; ++ap) {
        branch += std::string("INSERT INTO DEBTxan ([CO], [Branch], [Account], [AP], [TxTp], [DocNo], [DrCr], "
                              "[Amount], [Balance]) VALUES ('01', '900', '") + account + "', " + std::to_string(ap) +
                  ", 'INV', 'H" + std::to_string(ap) + "', '" + (ap % 3 == 0 ? "C" : "D") + "', " +
                  std::to_string(ap * 11) + ".25, " + std::to_string(ap * 7) + ".5) ;\n";
      }
    }
    std::string hq = "INSERT INTO DEBBalance ([CO], [Branch], [DebtorType], [Account], [AP], [DCurr], [PDC], "
                     "[DTOUser], [BCurr]) VALUES ('01', '900', 'D', 'ACC1', 17, 500, 20, 'HQUSER', 500) ;\n";
    for (const PosCase& c : cases) {
      const std::string key = Key(c);
      hq += "INSERT INTO DocHeader ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [SourceBranch], [TranDate], "
            "[AP], [Reference], [Details], [DrCr], [TotalIncl], [TotalVAT], [Balance]) VALUES (" + key +
            ", '001', '2024/05/30', " + std::to_string(c.ap) + ", 'Ref " + c.docno + "', '" + c.what + "', '" +
            c.drcr + "', " + c.incl + ", " + c.vat + ", " + c.incl + ") ;\n" + LineRows(key, c.lines, "MUG") +
            "INSERT INTO DocPayments ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [LineNo], [PayCode], "
            "[Amount]) VALUES (" + key + ", 1, 'CSH', " + c.incl + ") ;\n"
            "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [Account], [DocNo], [CreateDate]) VALUES ('0', "
            "'01', '001', '" + c.txtp + "', '" + c.account + "', '" + c.docno + "', '2024/05/30') ;\n";
      switch (c.before) {
        case Before::kNothing: break;
        case Before::kEarlierCopy:
          branch += "INSERT INTO DocHeader ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [SourceBranch], "
                    "[TranDate], [AP], [Reference], [DrCr], [TotalIncl], [TotalVAT]) VALUES (" + key +
                    ", '002', '2024/05/29', 16, 'Earlier', 'C', 1, 1) ;\n" +
                    LineRows(key, "3:1:1;1:0.5:0.5", "OLD") +
                    "INSERT INTO DocPayments ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [LineNo], "
                    "[PayCode], [Amount]) VALUES (" + key + ", 2, 'OLD', 1) ;\n";
          break;
        case Before::kLinesWithoutHeader: branch += LineRows(key, "9:1:1", "STRAY"); break;
        case Before::kPosted:
          branch += std::string("INSERT INTO DEBTxan ([CO], [Branch], [Account], [AP], [TranDate], [TxTp], [DocNo], "
                                "[DrCr], [Amount], [Balance]) VALUES ('01', '900', '") + c.account +
                    "', 17, '2024/05/30', '" + c.txtp + "', '" + c.docno + "', 'D', 57.5, 57.5) ;\n";
          break;
      }
    }
    f.Exec("branch", branch);
    f.Exec("hq", hq);

    std::vector<Rule> rules = RuleTable();
    if (former_code) {
      for (Rule& r : rules) {
        if (r.number != 1) continue;
        r.step = RuleStep::kDocUpload;
        r.first = sud_UploadDoc;
        r.second = former::Poscsh;
      }
    }
    PosRun run;
    Context& ctx = *f.ctx;
    ctx.data.SetRecorder(&run.reads);
    f.OpenBranchAndHq();
    sg_SetTodayAndPeriod(ctx);
    if (const Status s = sc_ReadTriggers(ctx, rules); !s.ok()) ctx.TickError = s.message();
    ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
    ctx.data.SetRecorder(nullptr);
    run.log = f.ui.all_log;
    run.triggers = Dump(f.Rows("hq", "SELECT [RecID], [Status], [ReturnMsg] FROM SVRTrig ORDER BY [RecID]"));
    run.header = Dump(f.Rows("branch", "SELECT * FROM DocHeader ORDER BY [RecID]"));
    run.lines = Dump(f.Rows("branch", "SELECT * FROM DocDetails ORDER BY [RecID]"));
    run.tenders = Dump(f.Rows("branch", "SELECT * FROM DocPayments ORDER BY [RecID]"));
    run.ledger = Dump(f.Rows("branch", "SELECT * FROM DEBTxan ORDER BY [RecID]"));
    run.balances = Dump(f.Rows("branch", "SELECT * FROM DEBBalance ORDER BY [RecID]"));
    return run;
  }
};

TEST_P(PosPosting, TheBranchEndsAsWithTheDocumentReadBack) {
  const std::vector<PosCase> cases(std::begin(kPosCases), std::end(kPosCases));
  const PosRun was = Dispatch(true, cases);
  const PosRun now = Dispatch(false, cases);
  EXPECT_EQ(now.triggers, was.triggers);
  EXPECT_EQ(now.header, was.header);
  EXPECT_EQ(now.lines, was.lines);
  EXPECT_EQ(now.tenders, was.tenders);
  EXPECT_EQ(now.ledger, was.ledger);
  EXPECT_EQ(now.balances, was.balances);
  EXPECT_EQ(now.log, was.log);
  // Each outcome happened (posted, refused, posted before), so the
  // comparison covers them all.
  for (const char* outcome : {"|9|Transactions Successfull|", "|5|Header/Detail VAT Totals DONT MATCH",
                              "|9|DEBTxan Already Exists", "|5|Error Finding Account on DEBMaster",
                              "|5|Document Debit/Credit Indicator", "|5|Header/Detail Inclusive Totals DONT MATCH"}) {
    EXPECT_NE(now.triggers.find(outcome), std::string::npos) << outcome << "\n" << now.triggers;
  }
  // The posting never reads the tenders, and reads less than it did.
  EXPECT_EQ(now.reads.Of("DOCPAYMENTS"), 0);
  EXPECT_LT(now.reads.total, was.reads.total);
}

const PosCase& PosCaseNamed(const std::string& what) {
  for (const PosCase& c : kPosCases) {
    if (what == c.what) return c;
  }
  throw std::runtime_error("no case " + what);
}

// The document's own tables, read after the copy only where the branch's
// rows could differ from what the copy wrote. DocHeader is read twice by
// the copy itself (an earlier copy; a duplicate from the same source
// branch).
TEST_P(PosPosting, ItReadsBackOnlyWhatCouldDiffer) {
  const struct {
    const char* what;
    int header_reads, line_reads;
  } cases[] = {
      {"an earlier copy at the branch", 2, 0},
      {"an earlier copy of an account sale", 2, 0},
      {"a cash sale", 2, 1},                           // no earlier copy: lines may be there without it
      {"lines at the branch without a header", 2, 1},
      {"two lines with one number", 2, 1},             // the branch's order of the two
      {"line amounts beyond four decimals", 2, 1},
      {"a header amount beyond four decimals", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PosRun now = Dispatch(false, {PosCaseNamed(c.what)});
    EXPECT_EQ(now.reads.Of("DOCHEADER"), c.header_reads);
    EXPECT_EQ(now.reads.Of("DOCDETAILS"), c.line_reads);
    EXPECT_EQ(now.reads.Of("DOCPAYMENTS"), 0);
  }
}

// One cash sale and one account sale (a company of 17 periods, the
// account's ledger over a year of them) on their own: what each costs the
// branch in reads, now and with the former code (the test's properties
// branch_reads_*). The account sale's recalculation reads the periods once
// and the ledger three times (the account's first period, the row's totals,
// its balances).
TEST_P(PosPosting, OneSaleReadsTheBranchLess) {
  for (const char* what : {"a cash sale", "an account sale"}) {
    SCOPED_TRACE(what);
    const PosCase& c = PosCaseNamed(what);
    const PosRun was = Dispatch(true, {c});
    const PosRun now = Dispatch(false, {c});
    EXPECT_EQ(now.triggers, was.triggers);
    EXPECT_EQ(now.ledger, was.ledger);
    EXPECT_EQ(now.balances, was.balances);
    const bool account_sale = std::string(what) == "an account sale";
    const std::string name = account_sale ? "account_sale" : "cash_sale";
    RecordProperty("branch_reads_former_" + name, was.reads.total);
    RecordProperty("branch_reads_" + name, now.reads.total);
    EXPECT_EQ(now.reads.Of("SYSAP"), account_sale ? 2 : 1);    // today's period; the recalculation's periods
    EXPECT_EQ(now.reads.Of("DEBTXAN"), account_sale ? 4 : 1);  // posted before?; the recalculation
    EXPECT_LT(now.reads.total, was.reads.total);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PosPosting, ::testing::ValuesIn(test::kBothEngines), test::EngineTestName);

// ---- Values as written -------------------------------------------------------------

TEST(NumberAsWritten, GivesTheNumberOnlyWhereEveryEngineReadsItBackSo) {
  const struct {
    double v;
    std::optional<double> expected;
  } cases[] = {
      {0, 0.0},
      {115, 115.0},
      {-3.5, -3.5},
      {15.004, 15.004},
      {2.675, 2.675},
      {0.0001, 0.0001},
      {1234567890.1234, 1234567890.1234},
      {999999999999999, 999999999999999.0},
      {0.1 + 0.2, 0.3},  // written with 15 significant digits
      {12.34567, std::nullopt},
      {0.875222, std::nullopt},
      {0.00001, std::nullopt},
      {1e15, std::nullopt},
      {-1e20, std::nullopt},
      {INFINITY, std::nullopt},
      {NAN, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(NumberAsWritten(c.v), c.expected);
  }
}

class WrittenValues : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::EngineAvailable(GetParam()));
    f = std::make_unique<test::SuiteFixture>(GetParam());
    f->OpenBranchAndHq();
  }
  void TearDown() override { f->ctx->data.CloseALLDatabases(*f->ctx, CloseDisplay::kSilent); }
  std::unique_ptr<test::SuiteFixture> f;
};

// Amounts of up to four decimals, of every size up to 1e11, written as the
// program writes them and read back through the engine: each is the number
// NumberAsWritten gives.
TEST_P(WrittenValues, AmountsReadBackAsNumberAsWrittenSays) {
  f->Exec("branch", "CREATE TABLE AmountProbe ([RecID] int IDENTITY(1,1) NOT NULL PRIMARY KEY, [V] float NOT NULL)");
  std::vector<double> values;
  uint64_t x = 88172645463325252ull;  // xorshift: the same values every run
  for (int i = 0; i < 4000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const int decimals = i % 5;
    const double scale = std::pow(10.0, decimals);
    const auto whole = static_cast<int64_t>(x % static_cast<uint64_t>(std::pow(10.0, 1 + i % 11) * scale));
    values.push_back((i % 2 == 0 ? 1 : -1) * static_cast<double>(whole) / scale);
  }
  auto& branch = f->ctx->data.Corvane;
  LiteralWriter w;
  for (size_t at = 0; at < values.size(); at += 500) {
    std::string sql = "INSERT INTO AmountProbe ([V]) VALUES ";
    for (size_t i = at; i < std::min(values.size(), at + 500); ++i) {
      sql += std::string(i > at ? ", (" : "(") + w.Number(values[i], "V") + ")";
    }
    ASSERT_TRUE(branch->Execute(sql).ok());
  }
  RowSet back;
  ASSERT_TRUE(ReadRows(branch, "SELECT [V] FROM AmountProbe ORDER BY [RecID]", &back).ok());
  ASSERT_EQ(back.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const std::optional<double> written = NumberAsWritten(values[i]);
    ASSERT_TRUE(written.has_value()) << values[i];
    EXPECT_EQ(back.At(i, "V").AsFloat(), *written) << w.Number(values[i], "V");
  }
}

// A header and its lines as the copy builds them, written, then read back
// through the engine: every value the written rows hold is what the read
// gives, a key cut to a line's width included.
TEST_P(WrittenValues, AWrittenRowIsWhatTheBranchGivesBack) {
  Context& ctx = *f->ctx;
  TDocHeader header(&ctx.data.Corvane);
  header.Prepare();
  for (const auto& [p, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"CO", "01"}, {"Branch", "900"}, {"Account", "O'Brien "}, {"TxTp", "POSCSH"}, {"DocNo", "LONGDOCUMENTNO01"},
           {"Details", "Tea, \"mugs\" & more"}, {"DrCr", "D"}, {"AP", "17"}, {"TotalIncl", "115.0049"},
           {"TotalVAT", "-0.0001"}, {"DCurr", "123456789.5"}}) {
    header.Set(p, v);
  }
  header.SetDouble("Balance", 0.1 + 0.2);  // 0.30000000000000004, written with 15 digits
  TDocDetails line;
  line.Prepare();
  for (const auto& [p, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"CO", "01"}, {"Branch", "900"}, {"Account", "O'Brien "}, {"TxTp", "POSCSH"}, {"DocNo", "LONGDOCUMENTNO01"},
           {"LineNo", "3"}, {"StockCode", "MUG"}, {"LineVAT", "7.5025"}, {"LineTotalIncl", "50.0025"}}) {
    line.Set(p, v);
  }
  ASSERT_EQ(header.GenerateSQL(ctx), "0");
  ASSERT_EQ(line.GenerateSQL(ctx), "0");
  ASSERT_TRUE(ctx.data.Corvane->Execute(header.ReturnSQL() + " ; " + line.ReturnSQL()).ok());
  RowSet written_header, written_lines;
  header.AppendWrittenRow(&written_header);
  line.AppendWrittenRow(&written_lines);
  EXPECT_EQ(written_lines.At(0, "DocNo").AsText(), "LONGDOCUMENTNO0");  // cut to the line's 15
  for (const auto& [table, written] : {std::pair<const char*, const RowSet*>{"DocHeader", &written_header},
                                       {"DocDetails", &written_lines}}) {
    RowSet back;
    ASSERT_TRUE(ReadRows(ctx.data.Corvane, std::string("SELECT * FROM ") + table, &back).ok());
    ASSERT_EQ(back.size(), 1u);
    ASSERT_FALSE(written->columns.empty());
    for (size_t c = 0; c < written->columns.size(); ++c) {
      const std::string& column = written->columns[c];
      SCOPED_TRACE(std::string(table) + "." + column);
      const Value& w = written->rows[0][c];
      const Value& r = back.At(0, column);
      ASSERT_FALSE(r.IsNull());
      switch (w.kind) {
        case Value::Kind::kText: EXPECT_EQ(r.AsText(), w.s); break;
        case Value::Kind::kInt: EXPECT_EQ(r.AsInt(), w.i); break;
        default:
          ASSERT_TRUE(NumberAsWritten(w.d).has_value());
          EXPECT_EQ(r.AsFloat(), w.d);
          EXPECT_EQ(r.AsText(), w.AsText());
          break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, WrittenValues, ::testing::ValuesIn(test::kBothEngines), test::EngineTestName);

}  // namespace
}  // namespace bs
