/*
 * Copies a price-change document from HQ to the branch and applies its new costs and selling
 * prices to the branch's stock once their dates have come. stkxc_Process reads HQ's header and
 * lines into a StkxcWork, which carries the document number, the date and time stamps, the branch
 * header's RECID and a cache of stocked items through every step. STKXCD deletes the branch copy,
 * STKXCA replaces it and STKXCH overwrites only its header. Costs and selling prices are then each
 * applied in their own batch, which also closes that half's status on the branch header; lines of
 * items the branch does not stock are skipped.
 */
#include "handlers/stockdocs/sys_stk_price_changes.h"

#include <string_view>

#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "platform/program_version.h"
#include "records/stk_columns.h"
#include "records/vt_sys_audit.h"

namespace bs {
namespace {

// The header and line tables spell their key columns differently (PRCHGNO against PRChgNo), so
// each has its own key list.
constexpr CopyKey kHeaderKeys[] = {
    {"CO", kKeyDefCO}, {"BRANCH", kKeyDefBranch}, {"PRCHGNO", KeyTrigger(&TriggerRow::DocNo)}};
constexpr CopyKey kLineKeys[] = {
    {"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"PRChgNo", KeyTrigger(&TriggerRow::DocNo)}};
// A copied header is marked open in both halves; ApplyHalf sets each half to "C" once it is
// applied.
constexpr FixedColumn kOpened[] = {{"COSTSTATUS", "O"}, {"SELLSTATUS", "O"}};

// The branch copy: HQ's header, opened again, and HQ's lines, as HQ holds
// them. With kDeleteOnly, removed.
const CopyPlan kHeaderCopy{
    .columns = STKPrChgHdrColumns, .keys = kHeaderKeys, .fixed = kOpened};
const CopyPlan kLinesCopy{.columns = STKPrChgDetColumns, .keys = kLineKeys};
// The delete plans are given empty row sets and remove the branch copy by company, branch and
// document number alone.
const CopyPlan kHeaderDelete{.columns = STKPrChgHdrColumns, .keys = kHeaderKeys, .mode = CopyMode::kDeleteOnly};
const CopyPlan kLinesDelete{.columns = STKPrChgDetColumns, .keys = kLineKeys, .mode = CopyMode::kDeleteOnly};

// The three selling prices of a line.
struct PriceType {
  const char* code;       // the line's price-code column
  const char* new_excl;
  const char* new_incl;
  const char* old_excl;
  const char* audit;      // the audit description, before PrChgNo
};
// WritePrice walks these in order for each line, so one line can change up to three STKPrice rows,
// one per price code it carries.
constexpr PriceType kPriceTypes[] = {
    {"PRCode", "NewSellExcl", "NewSellIncl", "OldSellExcl", "Default SellExcl : PrChg : "},
    {"DealPRCode", "NewDealExcl", "NewDealIncl", "OldDealExcl", "Deal SellExcl : PrChg : "},
    {"ExpPRCode", "NewExpExcl", "NewExpIncl", "OldExpExcl", "Express Sell.Excl : PrChg : "},
};

// The handler's own stamp on status updates and audit rows.
constexpr const char* kUser = "CRVBRSVR";
constexpr const char* kMac = "SYSTEM";

std::string Q(std::string_view s) { return QuotedStr(s); }

// One line of HQ's document.
class Line {
 public:
  // Holds a reference to the row set, so a Line must not outlive the StkxcWork lines it reads;
  // each accessor converts the named column of its one row.
  Line(const RowSet& lines, size_t row) : lines_(lines), row_(row) {}
  std::string Text(std::string_view column) const { return lines_.At(row_, column).AsText(); }
  double Number(std::string_view column) const { return lines_.At(row_, column).AsFloat(); }
  int64_t Whole(std::string_view column) const { return lines_.At(row_, column).AsInt(); }

 private:
  const RowSet& lines_;
  size_t row_;
};

// Logs `log` and keeps `last_error` (cut to 200 characters); false.
bool FailWith(Context& ctx, const std::string& log, const std::string& last_error) {
  sg_WriteLog(ctx, log);
  sg_SetLastError(ctx, last_error);
  return false;
}

// The same text runs against HQ in ReadSource and against the branch in FindBranchHeader, scoped
// by this server's company and branch in both.
std::string HeaderLookup(const Context& ctx, const std::string& prchgno) {
  return "SELECT * FROM STKPrChgHdr  WHERE CO = " + Q(ctx.DefCO()) + " AND BRANCH = " + Q(ctx.DefBranch()) +
         " AND PRCHGNO = " + Q(prchgno);
}

// Step 4: the branch header's RECID, 0 when the branch has none.
bool FindBranchHeader(Context& ctx, StkxcWork& w) {
  Query q(&ctx.data.Corvane);
  const Status s = q.Open(HeaderLookup(ctx, w.prchgno));
  if (!s.ok()) {
    return FailWith(ctx, "SQL Error Reading : STKPRCHGHDR\r" + s.message(),
                    "SQL Error Reading : STKPrChgHdr : " + s.message());
  }
  // With RECID 0 the later status updates and the STKXCH overwrite target RecID 0.
  w.rec_id = q.IsEmpty() ? 0 : q.Int("RECID");
  return true;
}

bool ReadSource(Context& ctx, StkxcWork& w) {
  const std::string& txtp = ctx.trig.TxTp;
  Status s;
  auto& hq = ctx.data.RemoteDB;
  // A missing or closed HQ connection becomes an ordinary read error, so it is logged and reported
  // the same way.
  if (hq == nullptr || !hq->IsOpen()) s = Status::Error("Connection is not open");
  if (s.ok()) s = hq->Query(HeaderLookup(ctx, w.prchgno), &w.header);
  if (!s.ok()) {
    sg_WriteLog(ctx, "Error Reading STKPRCHGHDR : CO/Branch : " + ctx.DefCO() + "/" + ctx.DefBranch());
    return FailWith(ctx, "                      Price Change No : " + w.prchgno,
                    "SQL Error Reading STKPrChgHdr : " + s.message());
  }
  // Unlike promotions, a document HQ lacks leaves the branch copy as it is: the trigger fails
  // before any branch write.
  if (w.header.empty()) {
    return FailWith(ctx, "[" + txtp + "] - Source Price Change Header NOT Found : " + w.prchgno,
                    "Source Price Change Header NOT Found : " + w.prchgno);
  }
  s = hq->Query("SELECT * FROM STKPrChgDet  WHERE CO = " + Q(ctx.DefCO()) + " AND Branch = " + Q(ctx.DefBranch()) +
                    " AND PRChgNo = " + Q(w.prchgno),
                &w.lines);
  if (!s.ok()) {
    return FailWith(ctx, "SQL Error Reading STKPRCHGDET : " + w.prchgno + " - " + s.message(),
                    "SQL Error Reading STKPrChgDet : " + s.message());
  }
  if (w.lines.empty()) {
    return FailWith(ctx, "[" + txtp + "] No Source Detail lines found for Price Change : " + w.prchgno,
                    "No Detail Lines found for Price Change : " + w.prchgno);
  }
  return true;
}

// STKXCA: the branch copy replaced by HQ's in one batch.
bool CopyDocument(Context& ctx, StkxcWork& w) {
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  // The header goes in with both statuses "O" from kOpened, so both halves can be applied again
  // after a replace.
  if (!AddCopyOf(ctx, kHeaderCopy, w.header) || !AddCopyOf(ctx, kLinesCopy, w.lines)) return false;
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// STKXCH: the branch header overwritten from HQ's.
bool OverwriteHeader(Context& ctx, StkxcWork& w) {
  // Each HQ value passes through LiteralWriter, which records a value it cannot write; the
  // statement is queued only when none failed.
  LiteralWriter lw;
  auto hq = [&](const char* column) { return lw.Text(w.header.At(0, column).AsText(), column); };
  // Both statuses are reset to "O" here too, and the row is found by the RECID that
  // FindBranchHeader read before this call.
  const std::string sql = "UPDATE STKPRCHGHDR SET DESCRIPTION = " + hq("DESCRIPTION") + ",DATECOSTUPD = " +
                          hq("DATECOSTUPD") + ",DATESELLUPD = " + hq("DATESELLUPD") + ",COSTSTATUS = " + Q("O") +
                          ",SELLSTATUS = " + Q("O") + ",DTODATE = " + hq("DTODATE") + ",DTOTIME = " + hq("DTOTIME") +
                          ",DTOUSER = " + hq("DTOUSER") + ",DTOMACID = " + hq("DTOMACID") + ",DEBCOMPANY = " +
                          hq("DEBCOMPANY") + ",DEBBRANCH = " + hq("DEBBRANCH") +
                          " WHERE RecID = " + Q(std::to_string(w.rec_id));
  if (!lw.ok()) return Fail(ctx, "[stkxc_Process] " + lw.error());
  sg_ClearBatch(ctx, Batch::kLocal);
  sg_AddSQL(ctx, sql);
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// Find-Item: whether the branch stocks the line's stock code (any link
// code). False with the reason in the last error text when it cannot tell.
bool FindItem(Context& ctx, StkxcWork& w, const std::string& stock_code, bool* found) {
  // Answers, found or not, are cached per stock code in w.stocked for the rest of the trigger, so
  // costs and selling prices query each code once; a failed query caches nothing.
  if (auto it = w.stocked.find(stock_code); it != w.stocked.end()) {
    *found = it->second;
    return true;
  }
  Query q(&ctx.data.Corvane);
  const Status s = q.Open("SELECT RecID FROM STKMaster  WHERE CO = " + Q(ctx.DefCO()) + " AND Branch = " +
                          Q(ctx.DefBranch()) + " AND StockCode = " + Q(stock_code));
  if (!s.ok()) {
    return FailWith(ctx, "SQL Error Reading STKMASTER [Find-Item] : " + w.prchgno + " - " + s.message(),
                    "SQL Error Reading STKMASTER : " + s.message());
  }
  *found = w.stocked[stock_code] = !q.IsEmpty();
  return true;
}

// stkxc_Audit: one audit row of a line's changed value into the local batch.
bool AddAudit(Context& ctx, const StkxcWork& w, const Line& line, const char* form, const std::string& account,
              const char* field, const std::string& desc, double old_value, double new_value) {
  // The audit row joins the half's batch, so it is written only if that batch executes; date and
  // time are the trigger's stamp, shared by every row of the run.
  return WriteSysAudit(ctx, {.MODCode = "STK",
                             .FormCode = form,
                             .Account = account,
                             .StockCode = line.Text("StockCode"),
                             .LinkCode = line.Text("LinkCode"),
                             .Description1 = line.Text("DESCRIPTION1"),
                             .FieldName = field,
                             .FieldDesc = desc,
                             .OldValue = old_value,
                             .NewValue = new_value,
                             .DTODate = w.today,
                             .DTOTime = w.now,
                             .DTOUser = kUser,
                             .DTOMACID = kMac});
}

void AddDealRemoval(Context& ctx, const Line& line) {
  // Removes every DEBDeals row of the line's company and stock code, whatever its branch or link
  // code.
  sg_AddSQL(ctx, "DELETE FROM DEBDeals  WHERE CO = " + Q(line.Text("CO")) + " AND StockCode = " +
                     Q(line.Text("StockCode")));
}

// stkxc_ApplyLinkedCosts: the item's other pack sizes get the line's cost
// per unit times their own units, each rounded to 3 decimals.
bool ApplyLinkedCosts(Context& ctx, StkxcWork& w, const Line& line, LiteralWriter& lw) {
  const int64_t units = line.Whole("Units");
  // A zero pack would divide by zero below, so the spread is skipped with a log line and the half
  // still succeeds.
  if (units == 0) {
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] Price Change " + w.prchgno + " : " + line.Text("StockCode") + "/" +
                         line.Text("LinkCode") + " has 0 units; its cost is not spread over the other pack sizes");
    return true;
  }
  Query q(&ctx.data.Corvane);
  // The pack sizes are read now, before the batch runs, so the cost statements already queued for
  // this line do not affect what is read here.
  const Status s = q.Open("SELECT RecID, StockCode, LinkCode, Units  FROM STKMaster  WHERE CO = " + Q(ctx.DefCO()) +
                          " AND Branch = " + Q(ctx.DefBranch()) + " AND StockCode = " + Q(line.Text("StockCode")) +
                          " ORDER BY Units ");
  if (!s.ok()) {
    return FailWith(ctx, "SQL Error Reading STKMaster : " + w.prchgno + " - " + s.message(),
                    "SQL Error Reading STKMaster : " + s.message());
  }
  // Cost per unit, then times each pack's units, rounding both times: NewCostExcl 100 over 12
  // units gives 8.333, and a 6-unit pack gets 49.998.
  const double e = sg_Round(3, line.Number("NewCostExcl") / static_cast<double>(units));
  const double i = sg_Round(3, line.Number("NewCostIncl") / static_cast<double>(units));
  const std::string stock_code = Trim(line.Text("StockCode"));
  const std::string link_code = Trim(line.Text("LinkCode"));
  for (q.First(); !q.Eof(); q.Next()) {
    // The line's own pack was costed directly, so it is skipped; codes are compared trimmed on
    // both sides.
    if (Trim(q.Str("StockCode")) == stock_code && Trim(q.Str("LinkCode")) == link_code) continue;
    const double u = static_cast<double>(q.Int("Units"));
    sg_AddSQL(ctx, "UPDATE STKMaster SET  BuyCostExcl = " + lw.Number(sg_Round(3, u * e), "BuyCostExcl") +
                       ", BuyCostIncl = " + lw.Number(sg_Round(3, u * i), "BuyCostIncl") +
                       " WHERE RecID = " + Q(std::to_string(q.Int("RecID"))));
  }
  return true;
}

std::string StatusUpdate(const StkxcWork& w, const char* status_column) {
  // Closes one half on the branch header by RECID with this handler's user and machine stamp; the
  // caller passes the status column's text as it should appear in the SQL.
  return std::string("UPDATE STKPrChgHdr SET ") + status_column + " = " + Q("C") + ",[DTODate] = " + Q(w.today) +
         ",[DTOTime] = " + Q(w.now) + ",[DTOUser] = " + Q(kUser) + ",[DTOMacID] = " + Q(kMac) +
         " WHERE RecID = " + Q(std::to_string(w.rec_id));
}

// stkxc_WritePrice: one price type of a line. A line without a code for the
// type writes nothing for it.
bool WritePrice(Context& ctx, const StkxcWork& w, const Line& line, const PriceType& type, LiteralWriter& lw) {
  const std::string code = line.Text(type.code);
  // A blank code means the line has no price of this type.
  if (Trim(code).empty()) return true;
  const double x = line.Number(type.new_excl);
  const double y = line.Number(type.new_incl);
  const double c = line.Number("NewCostExcl");
  const double d = x - c;
  // Markup is over cost and gross profit over the selling price, zero when the difference or
  // divisor is zero: sell 150 at cost 100 gives MUP 50.00 and GP 33.33, and at cost 0 MUP is 0 and
  // GP 100.
  const double mup = (d == 0 || c == 0) ? 0 : sg_Round(2, d / c * 100);
  const double gp = (d == 0 || x == 0) ? 0 : sg_Round(2, d / x * 100);
  const std::string desc = type.audit + w.prchgno + "[" + code + "]";
  const std::string version = sg_GetProgramVersion();
  // The update matches on the line's own CO and Branch, while a new row is inserted under this
  // server's company and branch.
  const std::string where = " WHERE CO = " + Q(line.Text("CO")) + " AND Branch = " + Q(line.Text("Branch")) +
                            " AND StockCode = " + Q(line.Text("StockCode")) + " AND LinkCode = " +
                            Q(line.Text("LinkCode")) + " AND PriceCode = " + lw.Text(code, type.code);
  const std::string X = lw.Number(x, type.new_excl), Y = lw.Number(y, type.new_incl);
  const std::string MUP = lw.Number(mup, "MUP"), GP = lw.Number(gp, "GP");
  const std::string user = lw.Text(line.Text("DTOUser"), "DTOUser");
  // One statement updates the row if it exists, else inserts it with FromDate today, an empty
  // ToDate and zero discounts; either way it carries the trigger's stamp, the line's DTOUser and
  // the program version.
  sg_AddSQL(ctx, "IF EXISTS ( SELECT RECID FROM STKPrice" + where + " ) UPDATE STKPRICE SET [Excl] = " + X +
                     ",[Incl] = " + Y + ",[Mup] = " + MUP + ",[Gp] = " + GP + ",[DTODate] = " + Q(w.today) +
                     ",[DTOTime] = " + Q(w.now) + ",[DTOUser] = " + user + ",[DTOMacID] = " + Q(kMac) +
                     ",[Version] = " + Q(version) + where +
                     " ELSE INSERT INTO STKPRICE ( CO, Branch, StockCode, LinkCode, PriceCode, Description, FromDate, "
                     "ToDate, Excl, Incl, MUP, GP, DiscP, DiscV, MaxDiscP, MaxDiscV, MinGP, PriceRule, Rounding, "
                     "DefaultMUP, DefaultGP, DTODate, DTOTime, DTOUser, DTOMacID, Version ) VALUES ( " +
                     Q(ctx.DefCO()) + "," + Q(ctx.DefBranch()) + "," + Q(line.Text("StockCode")) + "," +
                     Q(line.Text("LinkCode")) + "," + lw.Text(code, type.code) + "," + lw.Text(desc, "Description") +
                     "," + Q(w.today) + "," + Q("") + "," + X + "," + Y + "," + MUP + "," + GP + "," + Q("0") + "," +
                     Q("0") + "," + Q("0") + "," + Q("0") + "," + Q("0") + "," + Q(" ") + "," + Q("0") + "," +
                     Q("0") + "," + Q("0") + "," + Q(w.today) + "," + Q(w.now) + "," + user + "," + Q(kMac) + "," +
                     Q(version) + " )");
  // Each price type written also removes the item's deals and audits the excluding price, with the
  // price code as the account.
  AddDealRemoval(ctx, line);
  return AddAudit(ctx, w, line, ".", code, "SELLEXCL", desc, line.Number(type.old_excl), x);
}

// One half of the application in one batch: `apply` adds each line's
// statements (lines of items the branch does not stock are skipped), then
// the copy's status for the half is set to "C".
template <class Apply>
bool ApplyHalf(Context& ctx, StkxcWork& w, const char* status_column, Apply apply) {
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  LiteralWriter lw;
  // Any failure in this loop returns before guard.Keep, so sg_ExecSQL never runs and nothing of
  // this half is executed.
  for (size_t r = 0; r < w.lines.size(); ++r) {
    const Line line(w.lines, r);
    bool found = false;
    if (!FindItem(ctx, w, line.Text("StockCode"), &found)) return false;
    if (found && !apply(line, lw)) return false;
  }
  // The status is closed even when no line was stocked, since the update is added regardless of
  // what the loop wrote.
  sg_AddSQL(ctx, StatusUpdate(w, status_column));
  // LiteralWriter errors are checked once, after every line, and fail the half as a whole.
  if (!lw.ok()) return Fail(ctx, "[stkxc_Process] " + lw.error());
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

}  // namespace

bool stkxc_Process(Context& ctx) {
  StkxcWork w;
  w.prchgno = ctx.trig.DocNo;
  // A date set on the context wins over the server's; the time always comes from this server.
  w.today = ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today;
  w.now = sg_LocalTime(ctx);
  sg_SetLastError(ctx, "");
  const std::string& txtp = ctx.trig.TxTp;

  if (EqualsNoCase(txtp, "STKXCD")) {
    // The copy goes by its key, whatever HQ still holds.
    sg_ClearBatch(ctx, Batch::kLocal);
    BatchGuard guard(ctx.batch1);
    // Removal needs neither HQ nor the branch header, so it runs before any read.
    if (!AddCopyOf(ctx, kHeaderDelete, RowSet{}) || !AddCopyOf(ctx, kLinesDelete, RowSet{})) return false;
    guard.Keep();
    return sg_ExecSQL(ctx, Batch::kLocal);
  }
  // Every other TxTp needs HQ's document and reads the branch header's RECID before any change.
  if (!ReadSource(ctx, w) || !FindBranchHeader(ctx, w)) return false;
  // A TxTp other than STKXCA or STKXCH copies nothing but still applies the halves whose HQ dates
  // have come.
  if (EqualsNoCase(txtp, "STKXCA")) {
    // The copy replaces the header row, so its RECID is read again for the status updates that
    // follow.
    if (!CopyDocument(ctx, w) || !FindBranchHeader(ctx, w)) return false;
  } else if (EqualsNoCase(txtp, "STKXCH")) {
    if (!OverwriteHeader(ctx, w)) return false;
  }
  // A date not later than today has come; an empty date always has.
  if (Trim(w.header.At(0, "DATECOSTUPD").AsText()) <= w.today && !stkxc_ApplyCosts(ctx, w)) return false;
  // Costs are executed before selling prices are tried, each in its own batch, so a failing
  // sell-price half leaves the applied costs in place.
  if (Trim(w.header.At(0, "DATESELLUPD").AsText()) <= w.today && !stkxc_ApplySellPrices(ctx, w)) return false;
  return true;
}

bool stkxc_ApplyCosts(Context& ctx, StkxcWork& w) {
  return ApplyHalf(ctx, w, "[CostStatus]", [&](const Line& line, LiteralWriter& lw) {
    // Only lines flagged as purchase items change costs; others add nothing to the batch.
    if (Trim(line.Text("PurchaseItem")) != "Y") return true;
    sg_AddSQL(ctx, "UPDATE STKMaster SET BuyCostExcl = " + lw.Number(line.Number("NewCostExcl"), "NewCostExcl") +
                       ",BuyCostIncl = " + lw.Number(line.Number("NewCostIncl"), "NewCostIncl") + " WHERE CO = " +
                       Q(line.Text("CO")) + " AND Branch = " + Q(line.Text("Branch")) + " AND StockCode = " +
                       Q(line.Text("StockCode")) + " AND LinkCode = " + Q(line.Text("LinkCode")));
    if (!AddAudit(ctx, w, line, "STKMSU", line.Text("PRCode"), "BUYCOSTEXCL", "Buying Cost Excl : PrChg : " + w.prchgno,
                  line.Number("OldCostExcl"), line.Number("NewCostExcl"))) {
      return false;
    }
    // Other pack sizes are recosted only when the line names a link code.
    if (!Trim(line.Text("LinkCode")).empty() && !ApplyLinkedCosts(ctx, w, line, lw)) return false;
    AddDealRemoval(ctx, line);
    return true;
  });
}

bool stkxc_ApplySellPrices(Context& ctx, StkxcWork& w) {
  return ApplyHalf(ctx, w, " SellStatus", [&](const Line& line, LiteralWriter& lw) {
    // The three types run in kPriceTypes order, and the first failure stops the line and the half.
    for (const PriceType& type : kPriceTypes) {
      if (!WritePrice(ctx, w, line, type, lw)) return false;
    }
    return true;
  });
}

void SysStkPriceChangesCopyPlans(std::vector<NamedPlan>* out) {
  // Appends the four plans, each named by the file and its variable.
  out->insert(out->end(), {{"sys_stk_price_changes: kHeaderCopy", &kHeaderCopy},
                            {"sys_stk_price_changes: kLinesCopy", &kLinesCopy},
                            {"sys_stk_price_changes: kHeaderDelete", &kHeaderDelete},
                            {"sys_stk_price_changes: kLinesDelete", &kLinesDelete}});
}

}  // namespace bs
