/*
 * Builds the statement for one debtor balance row. It first checks the key fields and fills
 * defaults, then asks the branch database whether a row with the same CO, Branch, Account and AP
 * exists. A found row, or a key this builder has already inserted in the current batch, gets an
 * UPDATE that adds each non-zero amount and overwrites the stamps. Any other key gets an INSERT,
 * and that key is remembered in inserted_ until Forget().
 */
#include "records/vt_deb_balance.h"

#include "db/context.h"
#include "db/sql_literal.h"
#include "db/text.h"

namespace bs {
namespace {

// The B amounts have no column name, so they are held as properties but never written; the column
// Dover is written from the property DOver.
constexpr ColumnDef kColumns[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"DebtorType", ColKind::kText},
    {"Account", ColKind::kText},
    {"AP", ColKind::kInt},
    {"DCurr", ColKind::kDouble},
    {"D030", ColKind::kDouble},
    {"D060", ColKind::kDouble},
    {"D090", ColKind::kDouble},
    {"D120", ColKind::kDouble},
    {"D150", ColKind::kDouble},
    {"D180", ColKind::kDouble},
    {"Dover", ColKind::kDouble, nullptr, 0, "DOver"},
    {"PDC", ColKind::kDouble},
    {"DTODate", ColKind::kText, nullptr, 10},
    {"DTOTime", ColKind::kText, nullptr, 8},
    {"DTOUser", ColKind::kText, nullptr, 10},
    {"DTOMacID", ColKind::kText, nullptr, 20},
    {nullptr, ColKind::kDouble, nullptr, 0, "BCurr"},
    {nullptr, ColKind::kDouble, nullptr, 0, "B030"},
    {nullptr, ColKind::kDouble, nullptr, 0, "B060"},
    {nullptr, ColKind::kDouble, nullptr, 0, "B090"},
    {nullptr, ColKind::kDouble, nullptr, 0, "B120"},
    {nullptr, ColKind::kDouble, nullptr, 0, "B150"},
    {nullptr, ColKind::kDouble, nullptr, 0, "B180"},
    {nullptr, ColKind::kDouble, nullptr, 0, "BOver"},
};

bool ZeroInt(const RecordBuilder& r, const char* property) { return r.GetInt(property) == 0; }

constexpr RecordTest kTests[] = {
    {"1", "[vtDebBalance]-Company Code is Blank", BlankText, "CO"},
    {"2", "[vtDebBalance]-Branch Code is Blank", BlankText, "Branch"},
    {"3", "[vtDebBalance]-Debtors Account Number is Blank", BlankText, "Account"},
    {"4", "[vtDebBalance]-Accounting Period is Blank", ZeroInt, "AP"},
};

// The amounts an update adds, with what each assignment begins with.
constexpr std::pair<const char*, const char*> kAdded[] = {
    {"DCurr", "DCURR = DCURR + "}, {"D030", "D030 = D030 + "}, {"D060", "D060 = D060 + "},
    {"D090", "D090 = D090 + "},    {"D120", "D120 = D120 + "}, {"D150", "D150 = D150 + "},
    {"D180", "D180 = D180 + "},    {"DOver", "DOVER = DOVER + "}, {"PDC", "PDC = PDC + "},
};

}  // namespace

const ColumnTable& TDebBalance::Table() {
  static const ColumnTable table("DEBBalance", kColumns);
  return table;
}

TDebBalance::TDebBalance(std::unique_ptr<Connection>* db) : RecordBuilder(Table()), query_(db) {}

std::string TDebBalance::GenerateSQL(Context& ctx) {
  zErrorCode = "0";
  zErrorMessage.clear();
  // Every check runs and only the last failure is kept, so a record missing both CO and AP reports
  // code 4; the defaults below are filled before the early return.
  const bool ok = RunTests(kTests, TestRule::kLastFailureReported);
  DefaultIfEmpty("DebtorType", "D", true);
  DefaultAccountStamps(ctx, "SYSTEM", "0000000000");
  if (!ok) return Result();

  // AP is compared as quoted text, e.g. AP 3 gives [AP] = '3'.
  const std::string key_where = " WHERE [CO] = " + QuotedStr(Get("CO")) + " AND [Branch] = " +
                                QuotedStr(Get("Branch")) + " AND [Account] = " + QuotedStr(Get("Account")) +
                                " AND [AP] = " + QuotedStr(std::to_string(GetInt("AP")));
  zFoundRecID = 0;
  const Status s = query_.Open("SELECT [RecID] FROM DEBBalance WITH (NOLOCK) " + key_where);
  if (!s.ok()) {
    SetError("99", "[vtDebBalance]-SQL Error Reading DEBBalance - " + s.message());
    return Result();
  }
  if (!query_.IsEmpty()) zFoundRecID = query_.Int("RecID");
  // The parts are joined with a 0x1F separator so that, for example, Branch "A" with Account "BC"
  // and Branch "AB" with Account "C" give different keys.
  const std::string key = Get("CO") + '\x1f' + Get("Branch") + '\x1f' + Get("Account") + '\x1f' +
                          std::to_string(GetInt("AP"));
  const bool pending = zFoundRecID == 0 && inserted_.count(key) > 0;

  std::string sql;
  if (zFoundRecID != 0 || pending) {
    LiteralWriter w;
    sql = "UPDATE DEBBalance SET ";
    for (const auto& [property, prefix] : kAdded) {
      const double v = GetDouble(property);
      // Zero amounts are left out, and each one written ends with a comma that the stamp
      // assignments after it absorb; e.g. with only DCurr set the SET list is DCURR = DCURR + the
      // number, followed by DTODATE = ...
      if (v != 0) sql += std::string(prefix) + w.Number(v, property) + ",";
    }
    // The update cuts the date and time to 10 and 8 characters but writes the user and machine id
    // whole.
    sql += "DTODATE = " + QuotedStr(CutText(Get("DTODate"), 10)) + "," + "DTOTIME = " +
           QuotedStr(CutText(Get("DTOTime"), 8)) + "," + "DTOUSER = " + QuotedStr(Get("DTOUser")) + "," +
           "DTOMACID = " + QuotedStr(Get("DTOMacID"));
    // A row inserted by a statement still waiting in the batch has no RecID
    // yet: it is found by its key.
    sql += pending ? key_where : " WHERE RECID = " + QuotedStr(std::to_string(zFoundRecID));
    // This is checked once the whole statement is built. If the literal writer could not render a
    // number, the statement is dropped and the writer's error is reported.
    if (!w.ok()) {
      SetError(kValueErrorCode, w.error());
      return Result();
    }
  } else {
    if (!InsertSQL(&sql, ")")) return Result();
    // The key is remembered only after InsertSQL succeeds, so a failed insert does not turn the
    // next record for that key into an UPDATE.
    inserted_.insert(key);
  }
  zReturnSQL = sql + "\r\n";
  return "0";
}

}  // namespace bs
