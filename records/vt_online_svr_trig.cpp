/*
 * Builds the online store's notices in OnlineSvrTrig. The builder checks CO, Branch and TxTp and
 * stamps the create fields. It then reads the active applications of Platform_ from SysAppSettings
 * into query1_ and writes one insert per row, with that row's AppID and Status "0".
 * AddOnlineSvrTrig fills a fresh builder from the context's current trigger and defaults, then
 * appends its statements to the local batch. GenerateSQL closes query1_ on every path after
 * ReadSysAppSettings opens it.
 */
#include "records/vt_online_svr_trig.h"

#include "db/context.h"
#include "db/sysgen.h"
#include "db/text.h"

namespace bs {
namespace {

// Platform_ has no column and defaults to "WC"; it only filters SysAppSettings.
constexpr ColumnDef kColumns[] = {
    {nullptr, ColKind::kText, "WC", 0, "Platform_"},
    {"Status", ColKind::kText, "0"},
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
    {"ReturnMsg", ColKind::kText},
    {"APIRequest", ColKind::kText},
    {"APIResponse", ColKind::kText},
    {"AppID", ColKind::kInt},
};

constexpr RecordTest kTests[] = {
    {"1", "[vTOnlineSvrTrig]-Company Code is Blank", BlankText, "CO"},
    {"2", "[vTOnlineSvrTrig]-Branch Code is Blank", BlankText, "Branch"},
    {"3", "[vTOnlineSvrTrig]-Transaction Type is Blank", BlankText, "TxTp"},
};

}  // namespace

const ColumnTable& TOnlineSvrTrig::Table() {
  static const ColumnTable table("OnlineSvrTrig", kColumns);
  return table;
}

TOnlineSvrTrig::TOnlineSvrTrig(std::unique_ptr<Connection>* db) : RecordBuilder(Table()), query1_(db) {}

// On failure the query is closed before error 9 is set. The message gets the database text after a
// carriage return.
bool TOnlineSvrTrig::ReadSysAppSettings() {
  const Status s = query1_.Open("SELECT * FROM SysAppSettings WITH (NOLOCK) " + std::string(" WHERE [Platform] = ") +
                                QuotedStr(Get("Platform_")) + "   AND [AppActive] = " + QuotedStr("Y"));
  if (s.ok()) return true;
  query1_.Close();
  SetError("9", "[ReadSysAppSettings]-SQL Error on Table: SysAppSettings:-\r" + s.message());
  return false;
}

// Stamps are defaulted before the early return on ok, so a failed call still fills the create
// fields. Example: a blank CO and a blank TxTp give code 3, the last failing test, and
// SysAppSettings is not read. Two active applications give two inserts, each ended by " ;". None
// gives "0" with empty SQL.
std::string TOnlineSvrTrig::GenerateSQL(Context& ctx) {
  BeginGenerate();
  const bool ok = RunTests(kTests, TestRule::kLastFailureReported);
  DefaultStamps(ctx, "CreateDate", "CreateTime", "CreateUser", "CreateMacID");
  if (!ok) return Result();
  if (!ReadSysAppSettings()) return Result();
  std::string sql;
  for (query1_.First(); !query1_.Eof(); query1_.Next()) {
    // This overwrites the caller's AppID on every row, so after the loop the builder holds the
    // last application's number.
    SetInt("AppID", query1_.Int("AppID"));
    // Status is forced to "0" in each insert, whatever the property holds.
    if (!InsertSQL(&sql, ")", {{"Status", "0"}})) {
      query1_.Close();
      return Result();
    }
    sql += " ;";
  }
  query1_.Close();
  zReturnSQL = std::move(sql);
  return "0";
}

bool AddOnlineSvrTrig(Context& ctx, const std::string& failure, OnlineNotice notice) {
  TOnlineSvrTrig t(&ctx.data.Corvane);
  // Prepare loads the column defaults, including Platform_ "WC", before the fields are set. The
  // AppID set next is replaced per application inside GenerateSQL.
  t.Prepare();
  t.SetInt("AppID", ctx.svc.AppID);
  t.Set("CO", ctx.DefCO());
  t.Set("Branch", ctx.DefBranch());
  t.Set("TxTp", notice.txtp != nullptr ? notice.txtp : ctx.trig.TxTp);
  if (notice.stock) {
    t.Set("StockCode", ctx.trig.StockCode);
    t.Set("LinkCode", ctx.trig.LinkCode);
  }
  if (notice.price_code) t.Set("PriceCode", ctx.trig.PriceCode);
  if (notice.doc_no) t.Set("DocNo", ctx.trig.DocNo);
  // An empty ctx.Today falls back to the server date.
  t.Set("CreateDate", ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today);
  t.Set("CreateTime", sg_LocalTime(ctx));
  t.Set("CreateUser", ctx.ServerUser);
  t.Set("CreateMacID", notice.mac_address ? ctx.MacAddress : ctx.ComputerName);
  const std::string r = t.GenerateSQL(ctx);
  // The failure text is joined to the result with no separator, so a caller's prefix must carry
  // its own.
  if (r != "0") return Fail(ctx, failure + r);
  sg_AddSQL(ctx, t.ReturnSQL());  // one insert per active application; none adds nothing
  return true;
}

}  // namespace bs
