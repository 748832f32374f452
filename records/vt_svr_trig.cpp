/*
 * Builds the SvrTrig inserts that queue server work. The three leading entries, AllBranches,
 * ExcludeBranch and Priority, are held properties that steer GenerateSQL but are not written.
 * Status has an empty property name, so it keeps its default "0". GenerateSQL checks CO, Branch
 * and TxTp and stamps the create fields. It then writes one insert for Branch, or, in fan-out
 * mode, reads SYSBranch through qry_branch_ and writes one insert per branch.
 */
#include "records/vt_svr_trig.h"

#include "db/context.h"
#include "db/text.h"

namespace bs {
namespace {

// Statement order; AllBranches, ExcludeBranch and Priority are held only.
constexpr ColumnDef kColumns[] = {
    {nullptr, ColKind::kText, "N", 0, "AllBranches"},
    {nullptr, ColKind::kText, nullptr, 0, "ExcludeBranch"},
    {nullptr, ColKind::kInt, "9", 0, "Priority"},
    {"Status", ColKind::kText, "0", 0, ""},
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"StockCode", ColKind::kText},
    {"LinkCode", ColKind::kText},
    {"Description1", ColKind::kText},
    {"PriceCode", ColKind::kText},
    {"Account", ColKind::kText},
    {"SubAccount", ColKind::kText},
    {"DocNo", ColKind::kText},
    {"TillNo", ColKind::kText},
    {"Text1", ColKind::kText},
    {"Text2", ColKind::kText},
    {"Text3", ColKind::kText},
    {"CreateDate", ColKind::kText},
    {"CreateTime", ColKind::kText},
    {"CreateUser", ColKind::kText},
    {"CreateMacID", ColKind::kText},
    {"ProcessDate", ColKind::kText},
    {"ProcessTime", ColKind::kText},
    {"ProcessUser", ColKind::kText},
    {"ProcessMacID", ColKind::kText},
    {"ReturnMSG", ColKind::kText, nullptr, 0, "ReturnMsg"},
    {"RetryCnt", ColKind::kInt},
    {"APIRequest", ColKind::kText},
    {"APIResponse", ColKind::kText},
};

constexpr RecordTest kTests[] = {
    {"1", "[vtSvrTrig]-Company Code is Blank", BlankText, "CO"},
    {"2", "[vtSvrTrig]-Branch Code is Blank", BlankText, "Branch"},
    {"3", "[vtSvrTrig]-Transaction Type is Blank", BlankText, "TxTp"},
};

}  // namespace

const ColumnTable& TSvrTrig::Table() {
  static const ColumnTable table("SvrTrig", kColumns);
  return table;
}

TSvrTrig::TSvrTrig(std::unique_ptr<Connection>* db) : RecordBuilder(Table()), qry_branch_(db) {}

// Example: AllBranches "Y", ExcludeBranch "02" and SYSBranch rows 01, 02 and 03 give inserts for
// 01 and 03, each followed by " ;". The caller's Branch must still pass its blank check in fan-out
// mode, even though each insert replaces it with the row's branch.
std::string TSvrTrig::GenerateSQL(Context& ctx) {
  BeginGenerate();
  const bool ok = RunTests(kTests, TestRule::kLastFailureReported);
  // "N" (the default) is the one-branch mode; any other flag fans out.
  const bool fan_out = Get("AllBranches") != "N";
  // This is cleared before the return on failed tests, so one-branch mode never leaves an
  // exclusion for a later fan-out call on the same builder.
  if (!fan_out) Set("ExcludeBranch", "");
  DefaultStamps(ctx, "CreateDate", "CreateTime", "CreateUser", "CreateMacID");
  if (!ok) return Result();

  if (!fan_out) {
    std::string one;
    if (!InsertSQL(&one, ")")) return Result();
    zReturnSQL = std::move(one);
    return "0";
  }
  const std::string co = Get("CO");
  // The query reads only trading branches of CO outside category H, in branch order.
  const Status s = qry_branch_.Open("SELECT [Branch] FROM SYSBranch WITH (NOLOCK) " + std::string(" WHERE [CO] = ") +
                                    QuotedStr(co) + "   AND [TradingBranch] = " + QuotedStr("Y") +
                                    "   AND [BranchCategory] <> " + QuotedStr("H") + " ORDER BY [Branch]");
  if (!s.ok()) {
    qry_branch_.Close();
    SetError("9", "[vtSvrTrig]-SQL Error on Table: SYSBranch:-\r" + s.message());
    return Result();
  }
  const std::string exclude = Get("ExcludeBranch");
  std::string sql;
  for (qry_branch_.First(); !qry_branch_.Eof(); qry_branch_.Next()) {
    const std::string branch = qry_branch_.Str("Branch");
    // An empty ExcludeBranch skips nothing. The match is an exact string comparison, so a value
    // differing in case or padding still gets an insert.
    if (!exclude.empty() && branch == exclude) continue;
    if (!InsertSQL(&sql, ")", {{"Branch", branch}})) {
      qry_branch_.Close();
      return Result();
    }
    sql += " ;";
  }
  qry_branch_.Close();
  zReturnSQL = std::move(sql);
  return "0";
}

}  // namespace bs
