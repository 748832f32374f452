/*
 * Syncs one stock item from HQ into the branch for the STKMaster triggers. stkms_Process reads the
 * branch row first. It then deletes (STKMSD), or reads HQ and updates or inserts, ensures the
 * default warehouse balance row, copies images and may write offline-till triggers. Update and
 * insert each build one local batch (item statement, kit and size rows, audit rows, online-store
 * data) and run it at once. Kit costing and margin recalculation follow separately. StkmsWork
 * carries rows, flags, RecID and costs between steps, and ctx.audit carries the values every audit
 * row shares.
 */
#include "handlers/stock/sys_stk_master.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "db/sysgen.h"
#include "db/text.h"
#include "db/sql_literal.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "handlers/common/handler_steps.h"
#include "handlers/stock/sys_stk_calc_kit_costs.h"
#include "handlers/stock/sys_stk_online_data.h"
#include "records/stk_columns.h"
#include "records/vt_online_svr_trig.h"
#include "records/vt_stk_master.h"
#include "records/vt_sys_audit.h"
#include "triggers/sys_otl_triggers.h"

namespace bs {
namespace {

// Returned by reference for absent columns or rows, so it must outlive every caller; it is a
// namespace-level constant.
const Value kNullValue;


// The first row's value of a column (NULL when the column or row is absent).
const Value& FirstRowValue(const RowSet& rs, std::string_view column) {
  // Find gives -1 for a column the result lacks.
  const int c = rs.Find(column);
  if (c < 0 || rs.rows.empty()) return kNullValue;
  return rs.rows[0][static_cast<size_t>(c)];
}

std::string Q(const std::string& s) { return QuotedStr(s); }

// This server's company and branch with the trigger's stock code (every link
// code), and with its link code too (one item).
constexpr CopyKey kStockKeys[] = {
    {"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"StockCode", KeyTrigger(&TriggerRow::StockCode)}};
constexpr CopyKey kItemKeys[] = {{"CO", kKeyDefCO},
                                 {"Branch", kKeyDefBranch},
                                 {"StockCode", KeyTrigger(&TriggerRow::StockCode)},
                                 {"LinkCode", KeyTrigger(&TriggerRow::LinkCode)}};

// KeyWhere builds the WHERE clause from the key list; leaving out LinkCode reaches every link code
// of the stock code.
std::string StockWhere(Context& ctx) { return KeyWhere(ctx, kStockKeys); }
std::string ItemWhere(Context& ctx) { return KeyWhere(ctx, kItemKeys); }

// The kit's components, replaced whole.
const CopyPlan kKitItems{
    .columns = STKKitMasterColumns,
    .keys = kStockKeys,
    .read_error = "[stkms_RangeKitItems] SQL Error Reading object \"STKKitMaster\". Details: {}",
};

// Size rows still holding a quantity are replaced; those at 0 stay unless HQ
// rewrites them. Rows are written as HQ holds them.
constexpr const char* kSizeMatch[] = {"CO", "Branch", "StockCode", "LinkCode", "SizeCode"};
// Columns rewritten on a size row that matches on kSizeMatch.
constexpr const char* kSizeUpdate[] = {"Seq", "Quantity", "CostExcl", "CostIncl", "SellExcl", "SellIncl"};
const CopyPlan kSizeItems{
    .columns = STKMstSizesColumns,
    .keys = kStockKeys,
    .read_error = "[stkms_RangeSizeItems] SQL Error Reading object \"STKMstSizes\". Details: {}",
    .delete_also = "[Quantity] <> 0",
    .match = kSizeMatch,
    .update = kSizeUpdate,
};

// The balance row of the default warehouse (the handler's value 0): a new
// one holds nothing, an existing one is only touched. It serves every link
// code of the stock code.
constexpr CopyKey kBalanceKeys[] = {{"CO", kKeyDefCO},
                                    {"Branch", kKeyDefBranch},
                                    {"StockCode", KeyTrigger(&TriggerRow::StockCode)},
                                    {"WH", KeyArg(0)}};
// An existing balance row gets only DTODate rewritten, with the plan's own stamp.
constexpr const char* kBalanceTouch[] = {"DTODate"};
// With read_hq off the row is built from the keys and defaults, not read from HQ; KeyArg(0) is the
// warehouse stkms_EnsureBalance passes from module parameter 1.
const CopyPlan kBalanceRow{
    .columns = STKBalanceColumns,
    .keys = kBalanceKeys,
    .mode = CopyMode::kUpsert,
    .read_hq = false,
    .update = kBalanceTouch,
    .stamp = Stamp::kOwn,
};

// The online-store link on the add and update paths: AppType "WC" ignoring
// case and AppActive exactly "Y" after trimming.
bool StoreLinkActive(const Context& ctx) {
  return EqualsNoCase(ctx.svc.AppType, "WC") && Trim(ctx.svc.AppActive) == "Y";
}

// The columns the update assigns: every column of the item but its keys and
// those the branch keeps for itself.
struct UpdateColumn {
  // Column name as in the table definition.
  std::string name;
  // Upper-cased once here for the ColumnIndex lookups in stkms_UpdateItem.
  std::string upper;
  ColKind kind;
  int cost;  // 0 always written; 1 last cost pair; 2 average cost pair
};

const std::vector<UpdateColumn>& UpdateColumns() {
  // Built once on first use from TSTKMaster's definitions; the SET clause follows the definitions'
  // order.
  static const std::vector<UpdateColumn> columns = [] {
    static constexpr std::string_view kNotUpdated[] = {
        "CO", "Branch", "StockType", "StockCode", "LinkCode",  // the keys
        "Binlocation", "GRVBinLocation", "RebateAvgExcl", "RebateLastExcl", "CostCode", "MinQty", "MaxQty",
        "LastCountedDate", "LastSaleDate", "AverageSTK", "ItemID", "BinlocMin", "BinlocRate", "AvgSalesQty", "WooID",
        "MiscBuyoutItem", "DeliveryItem",
    };
    std::vector<UpdateColumn> out;
    for (const ColumnDef& def : TSTKMaster::Table().defs()) {
      // Definitions with no column name cannot be assigned and are skipped.
      if (def.column == nullptr) continue;
      const std::string n = def.column;
      // Exclusions match ignoring case, so "BINLOCATION" in a definition is excluded too.
      if (std::any_of(std::begin(kNotUpdated), std::end(kNotUpdated),
                      [&](std::string_view k) { return EqualsNoCase(k, n); })) {
        continue;
      }
      // For example "AvgCostIncl" gets 2 and "BuyCostExcl" gets 0; the cost comparison is
      // case-sensitive, unlike the exclusions.
      const int cost = (n == "LastCostExcl" || n == "LastCostIncl") ? 1
                       : (n == "AvgCostExcl" || n == "AvgCostIncl") ? 2
                                                                      : 0;
      out.push_back({n, Upper(n), def.kind, cost});
    }
    return out;
  }();
  return columns;
}

// The item row alone as the sync keeps it, for mending one item: an
// existing row takes HQ's values in the columns the update assigns, the
// costs excepted (the last and average cost pairs reach the branch only when
// the company asks for it; the buying cost pair is rewritten by the branch's
// price changes and kit costing); a missing row is written as HQ holds it,
// but for the columns an insert leaves at their defaults.
constexpr const char* kItemMatch[] = {"CO", "Branch", "StockCode", "LinkCode"};
constexpr FixedColumn kItemInsertDefaults[] = {
    {"GRVBinLocation", ""}, {"BinlocMin", "0"}, {"MiscBuyoutItem", "N"}, {"DeliveryItem", "N"}};
const CopyPlan& ItemSyncPlan() {
  // Holds c_str pointers into UpdateColumns' strings, which stay valid because that vector is
  // static and never changes after it is built.
  static const std::vector<const char*> update = [] {
    std::vector<const char*> out;
    for (const UpdateColumn& c : UpdateColumns()) {
      // Leaves out both cost pairs (cost 1 and 2) and the buying cost pair, so this plan never
      // writes any cost on an existing row.
      if (c.cost == 0 && c.name != "BuyCostExcl" && c.name != "BuyCostIncl") out.push_back(c.name.c_str());
    }
    return out;
  }();
  // Static so the plan, and the update list it points to, live as long as the catalogue that
  // registers it.
  static const CopyPlan plan{
      .columns = &TSTKMaster::Table,
      .keys = kItemKeys,
      .mode = CopyMode::kUpsert,
      .match = kItemMatch,
      .update = update,
      .fixed = kItemInsertDefaults,
  };
  return plan;
}

// Positions of a result's columns by upper-cased name, for many lookups in
// one result.
class ColumnIndex {
 public:
  // Pairs sorted by name then position, for binary search; e.g. columns {"RecID","Units"} give
  // {("RECID",0),("UNITS",1)} and Find("UNITS") returns 1.
  explicit ColumnIndex(const RowSet& rs) {
    names_.reserve(rs.columns.size());
    for (size_t c = 0; c < rs.columns.size(); ++c) names_.emplace_back(Upper(rs.columns[c]), static_cast<int>(c));
    std::sort(names_.begin(), names_.end());
  }
  int Find(const std::string& upper) const {
    // Position -1 sorts before every real position, so lower_bound lands on the first entry of
    // that name; with duplicate names the lowest position wins.
    auto it = std::lower_bound(names_.begin(), names_.end(), std::make_pair(upper, -1));
    return (it != names_.end() && it->first == upper) ? it->second : -1;
  }

 private:
  std::vector<std::pair<std::string, int>> names_;
};

// Adds one audit row of the current audit work values to the local batch and
// clears the per-row values again.
bool AuditRow(Context& ctx, const std::string& field, const std::string& desc) {
  // The other audit fields (module, form, codes, DTO stamp) stay as stkms_Process and
  // stkms_GetSourceData set them for every row.
  ctx.audit.FieldName = field;
  ctx.audit.FieldDesc = desc;
  const bool ok = WriteSysAudit(ctx);
  // Cleared because stkms_AuditChanges sets only the text pair or only the value pair, and the
  // next row must not carry the old one.
  ctx.audit.OldText.clear();
  ctx.audit.NewText.clear();
  ctx.audit.OldValue = 0;
  ctx.audit.NewValue = 0;
  return ok;
}

// After the item's batch: runs the kit costing of a kit item (its outcome
// does not change the trigger's result).
void CostKit(Context& ctx, const StkmsWork& w) {
  // stock_type comes from the HQ row.
  if (w.stock_type != "K") return;
  // Runs after the item's batch has executed, so the costing reads the kit components just
  // written; write flag "Y" makes it write its results itself.
  const KitCosting kit = skit_CalcKitCosts(ctx, ctx.trig.StockCode, "Y");
  if (!kit.ok()) sg_WriteLog(ctx, "[stkms_Process] Kit costing of " + ctx.trig.StockCode + " : " + kit.ErrorText);
}

// Kit components, size rows and the online-store data of the item, added to
// the local batch after the item's own statement; each reads HQ before it
// adds anything.
bool AddDependants(Context& ctx, StkmsWork& w, bool update) {
  // Each step only adds statements to the local batch. The first failure stops the rest, and the
  // caller then does not execute the batch.
  if (w.stock_type == "K" && !stkms_RangeKitItems(ctx, w)) return false;
  if (w.size_item == "Y" && !stkms_RangeSizeItems(ctx, w)) return false;
  // An update audits each changed field, and an insert writes one "INSERT" audit row.
  if (update && !stkms_AuditChanges(ctx, w)) return false;
  if (!update && !AuditRow(ctx, "INSERT", "INSERT NEW STOCK ITEM")) return false;
  if (StoreLinkActive(ctx) && !stkms_WriteOnlineData(ctx)) return false;
  return true;
}

}  // namespace

// Equal within a relative tolerance of 1e-12 of the smaller magnitude, with 1e-12 as the floor;
// e.g. 100 and 100.00000000001 differ by 1e-11 within a tolerance of 1e-10, so they count as the
// same.
bool stkms_SameCost(double a, double b) {
  const double tol = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  return std::fabs(a - b) <= tol;
}

bool stkms_Process(Context& ctx) {
  StkmsWork w;
  // Cleared so a failure message belongs to this trigger.
  ctx.LastError.clear();
  sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - " + ctx.trig.StockCode);
  // Audit values set here are shared by every audit row this trigger writes.
  sg_ClearAuditValues(ctx);
  ctx.audit.MODCode = "STK";
  ctx.audit.FormCode = "STKMST";
  ctx.audit.StockCode = ctx.trig.StockCode;
  ctx.audit.LinkCode = ctx.trig.LinkCode;

  // The branch read comes first because a delete needs only it, and w.found then chooses update or
  // insert.
  if (!stkms_FindTargetData(ctx, w)) return false;

  // The type is compared ignoring case.
  if (EqualsNoCase(ctx.trig.TxTp, "STKMSD")) {
    // Nothing to remove is not a failure.
    return w.found ? stkms_DeleteItem(ctx, w) : true;
  }

  if (!stkms_GetSourceData(ctx, w)) return false;
  if (!(w.found ? stkms_UpdateItem(ctx, w) : stkms_InsertItem(ctx, w))) return false;
  // Runs after the item's batch has executed, so a failure from here on fails the trigger with the
  // item already written.
  if (!stkms_EnsureBalance(ctx, w)) return false;
  if (!stkms_UploadImage(ctx, w)) return false;

  if (OfflineTillsWanted(ctx)) {
    otltrig_Reset(ctx);
    ctx.otl.Company = ctx.DefCO();
    ctx.otl.Branch = ctx.DefBranch();
    ctx.otl.SubAccount = "STKMST";
    ctx.otl.StockCode = ctx.trig.StockCode;
    ctx.otl.Description1 = ctx.trig.Description1;
    bool write_failed = false;
    // Fails on either a failed call or a reported write failure.
    if (!otltrig_Process(ctx, &write_failed) || write_failed) {
      return Fail(ctx, "[stkms_Process] Offline till triggers not written : " + ctx.otl.ErrorText);
    }
  }
  return true;
}

bool stkms_FindTargetData(Context& ctx, StkmsWork& w) {
  // All columns are kept in branch_row for the audit comparison in stkms_AuditChanges.
  const Status s = ReadRows(ctx.data.Corvane, "SELECT * FROM STKMaster WITH (NOLOCK)" + ItemWhere(ctx), &w.branch_row);
  if (!s.ok()) {
    return Fail(ctx, "[stkms_FindTargetData] SQL Error Reading local object \"STKMaster\". Details: " + s.message());
  }
  w.found = !w.branch_row.empty();
  if (w.found) {
    // The branch costs are compared with HQ's to decide which cost pairs an update copies.
    w.rec_id = FirstRowValue(w.branch_row, "RecID").AsInt();
    w.br_avg = FirstRowValue(w.branch_row, "AvgCostExcl").AsFloat();
    w.br_last = FirstRowValue(w.branch_row, "LastCostExcl").AsFloat();
    w.br_buy = FirstRowValue(w.branch_row, "BuyCostExcl").AsFloat();
  }
  return true;
}

bool stkms_GetSourceData(Context& ctx, StkmsWork& w) {
  const Status s = ReadRows(ctx.data.RemoteDB, "SELECT * FROM STKMaster WITH (NOLOCK)" + ItemWhere(ctx), &w.hq_row);
  if (!s.ok()) {
    return Fail(ctx,
                "[stkms_GetSourceData] SQL Error Reading remote database object \"STKMaster\". Details: " + s.message());
  }
  // An empty HQ result fails, so later steps can rely on hq_row having a first row.
  if (w.hq_row.empty()) {
    return Fail(ctx, "[stkms_GetSourceData] \"" + ctx.trig.TxTp + "\" - Stock item data not found for code \"" +
                         ctx.trig.StockCode + "\"");
  }
  // The HQ row's DTO stamp goes onto every audit row of this trigger.
  ctx.audit.DTODate = FirstRowValue(w.hq_row, "DTODate").AsText();
  ctx.audit.DTOTime = FirstRowValue(w.hq_row, "DTOTime").AsText();
  ctx.audit.DTOUser = FirstRowValue(w.hq_row, "DTOUser").AsText();
  ctx.audit.DTOMACID = FirstRowValue(w.hq_row, "DTOMacID").AsText();
  // These flags decide whether kit components and size rows are copied.
  w.stock_type = FirstRowValue(w.hq_row, "StockType").AsText();
  w.size_item = FirstRowValue(w.hq_row, "SizeItem").AsText();
  w.hq_avg = FirstRowValue(w.hq_row, "AvgCostExcl").AsFloat();
  w.hq_last = FirstRowValue(w.hq_row, "LastCostExcl").AsFloat();
  w.hq_buy = FirstRowValue(w.hq_row, "BuyCostExcl").AsFloat();
  return true;
}

bool stkms_InsertItem(Context& ctx, StkmsWork& w) {
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  {
    TSTKMaster item;
    item.Prepare();
    // Copies HQ's first row except these four columns, the same ones ItemSyncPlan fixes on insert.
    item.CopyFrom(w.hq_row, 0, {"GRVBinLocation", "BinlocMin", "MiscBuyoutItem", "DeliveryItem"});
    const std::string r = item.GenerateSQL(ctx);
    // GenerateSQL returns "0" on success, and otherwise the error text becomes the trigger's
    // failure.
    if (r != "0") return Fail(ctx, r);
    sg_AddSQL(ctx, item.ReturnSQL());
  }
  if (!AddDependants(ctx, w, false)) return false;
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
  CostKit(ctx, w);
  return true;
}

bool stkms_UpdateItem(Context& ctx, StkmsWork& w) {
  // Module parameter 27 of the company, trimmed, must be exactly "Y" for HQ's last and average
  // costs to reach the branch.
  const bool copy_costs = Trim(GetModuleParameter(ctx, ctx.DefCO(), "", "", "27")) == "Y";
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  // For example, branch last cost 10.5 and HQ last cost 11 with the parameter "Y" give copy_last
  // true and last_changed "Y".
  const bool copy_last = copy_costs && !stkms_SameCost(w.br_last, w.hq_last);
  const bool copy_avg = copy_costs && !stkms_SameCost(w.br_avg, w.hq_avg);
  if (copy_last) w.last_changed = "Y";
  if (copy_avg) w.avg_changed = "Y";

  const ColumnIndex hq(w.hq_row);
  // Safe to index because stkms_GetSourceData fails on an empty HQ result.
  const std::vector<Value>& row = w.hq_row.rows[0];
  std::string sql = "UPDATE STKMaster SET ";
  LiteralWriter lit;
  bool first = true;
  for (const UpdateColumn& c : UpdateColumns()) {
    // Skips a cost pair not being copied; the buying cost pair has cost 0, so this update always
    // writes it.
    if ((c.cost == 1 && !copy_last) || (c.cost == 2 && !copy_avg)) continue;
    const int at = hq.Find(c.upper);
    // A column HQ's result lacks is written as NULL.
    const Value& v = at < 0 ? kNullValue : row[static_cast<size_t>(at)];
    if (!first) sql += ",";
    first = false;
    sql += "[" + c.name + "] = " + lit.Of(v, c.kind, c.name);
  }
  // Any literal error found during the loop fails here, before the statement is added.
  if (!lit.ok()) return Fail(ctx, "[stkms_UpdateItem] " + lit.error());
  // The RecID is the one stkms_FindTargetData read from the branch row.
  sql += " WHERE [RecID] = " + Q(std::to_string(w.rec_id));
  sg_AddSQL(ctx, sql);

  if (!AddDependants(ctx, w, true)) return false;
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
  CostKit(ctx, w);
  // Margins are recalculated only when a cost pair was copied, and the result does not change the
  // trigger's outcome.
  if (w.avg_changed == "Y" || w.last_changed == "Y") stkms_RecalcMargins(ctx, w);
  return true;
}

// Each compared field that differs adds one audit row: text ignoring case, numbers by exact
// equality, so a difference stkms_SameCost ignores is still audited.
bool stkms_AuditChanges(Context& ctx, StkmsWork& w) {
  struct Compared {
    const char* column;
    const char* field;
    const char* desc;
    bool text;
  };
  static constexpr Compared kCompared[] = {
      {"Description1", "Description1", "Description LINE 1", true},
      {"Description2", "Description2", "Description LINE 2", true},
      {"BuyCostExcl", "BUYCOSTEXCL", "BUYING COST EXCLUSIVE", false},
      {"AvgCostExcl", "AVGCOSTEXCL", "AVERAGE COST EXCLUSIVE", false},
      {"LastCostExcl", "LASTCOSTEXCL", "LAST COST EXCLUSIVE", false},
      {"Units", "UNITS", "UNITS PER PACK", false},
  };
  for (const Compared& c : kCompared) {
    const Value& old_v = FirstRowValue(w.branch_row, c.column);
    const Value& new_v = FirstRowValue(w.hq_row, c.column);
    if (c.text) {
      const std::string o = old_v.AsText(), n = new_v.AsText();
      if (EqualsNoCase(o, n)) continue;
      ctx.audit.OldText = o;
      ctx.audit.NewText = n;
    } else {
      const double o = old_v.AsFloat(), n = new_v.AsFloat();
      if (o == n) continue;
      ctx.audit.OldValue = o;
      ctx.audit.NewValue = n;
    }
    if (!AuditRow(ctx, c.field, c.desc)) return false;
  }
  return true;
}

// The plan replaces the kit's components whole.
bool stkms_RangeKitItems(Context& ctx, StkmsWork&) { return AddCopy(ctx, {&kKitItems}); }

bool stkms_RangeSizeItems(Context& ctx, StkmsWork&) { return AddCopy(ctx, {&kSizeItems}); }

bool stkms_EnsureBalance(Context& ctx, StkmsWork&) {
  // Module parameter 1 at branch level names the warehouse and becomes the plan's KeyArg(0).
  const std::string wh = GetModuleParameter(ctx, ctx.DefCO(), ctx.DefBranch(), "", "1");
  // RunCopy leaves its reason in LastError, which is prefixed here.
  if (!RunCopy(ctx, {&kBalanceRow}, {&wh, 1})) return Fail(ctx, "[stkms_EnsureBalance] " + ctx.LastError);
  return true;
}

bool stkms_UploadImage(Context& ctx, StkmsWork&) {
  RowSet images;
  Status s = ReadRows(ctx.data.RemoteDB,
                      "SELECT * FROM STKMstImages WITH (NOLOCK) WHERE [CO] = " + Q(ctx.DefCO()) +
                          "   AND [StockCode] = " + Q(ctx.trig.StockCode),
                      &images);
  if (!s.ok()) {
    return Fail(ctx, "[stkms_UploadImage] SQL Error Reading remote object \"STKMstImages\". Details: " + s.message());
  }
  // With no rows, or no ImageData column, there are no images to copy.
  const int c_data = images.Find("ImageData");
  if (images.empty() || c_data < 0) return true;
  const int c_lc = images.Find("LinkCode"), c_name = images.Find("Name"), c_src = images.Find("Src"),
            c_alt = images.Find("Alt"), c_type = images.Find("ImageType"), c_up = images.Find("Uploaded"),
            c_no = images.Find("ImageNo");
  // A column typed as blob accepts every row, and otherwise each row's value must itself be a
  // blob.
  const bool blob_column = images.kinds.size() > static_cast<size_t>(c_data) &&
                           images.kinds[static_cast<size_t>(c_data)] == ColumnKind::kBlob;
  auto& branch = ctx.data.Corvane;
  for (const auto& r : images.rows) {
    // Columns the result lacks read as NULL.
    auto v = [&](int c) -> const Value& { return c < 0 ? kNullValue : r[static_cast<size_t>(c)]; };
    const Value& data = r[static_cast<size_t>(c_data)];
    if (!blob_column && data.kind != Value::Kind::kBlob) continue;  // not a picture field
    const Value co = Value::Text(ctx.DefCO()), sc = Value::Text(ctx.trig.StockCode),
                lc = Value::Text(v(c_lc).AsText()), name = Value::Text(v(c_name).AsText());
    RowSet found;
    // The connection is checked for each row, and a closed one fails the whole step.
    if (branch == nullptr || !branch->IsOpen()) {
      s = Status::Error("Connection is not open");
    } else {
      // An existing branch image is matched by company, stock code, link code and name, not by
      // branch.
      s = branch->Query("SELECT * FROM STKMstImages WITH (NOLOCK) WHERE [CO] = :CO   AND [StockCode] = "
                        ":StockCode   AND [LinkCode] = :LinkCode   AND [Name] = :Name",
                        {{"CO", co}, {"StockCode", sc}, {"LinkCode", lc}, {"Name", name}}, &found);
    }
    // These statements run directly on the connection, not in the batch, so rows written before a
    // failure stay written.
    if (s.ok() && !found.empty()) {
      // Only the descriptive columns are rewritten, and ImageData and ImageNo of an existing image
      // are left as they are.
      s = branch->Execute(
          "UPDATE STKMstImages SET [Src] = :Src, [Name] = :Name, [Alt] = :Alt, [ImageType] = :ImageType, "
          "[Uploaded] = :Uploaded WHERE [CO] = :CO AND [StockCode] = :StockCode AND [LinkCode] = :LinkCode AND "
          "[Name] = :WName",
          {{"Src", Value::Text(v(c_src).AsText())},
           {"Name", name},
           {"Alt", Value::Text(v(c_alt).AsText())},
           {"ImageType", Value::Text(v(c_type).AsText())},
           {"Uploaded", Value::Text(v(c_up).AsText())},
           {"CO", co},
           {"StockCode", sc},
           {"LinkCode", lc},
           {"WName", name}});
    } else if (s.ok()) {
      s = branch->Execute(
          "INSERT INTO STKMstImages ([CO], [StockCode], [LinkCode], [ImageType], [ImageNo], [Uploaded], [Src], "
          "[Name], [Alt], [ImageData]) VALUES (:CO, :StockCode, :LinkCode, :ImageType, :ImageNo, :Uploaded, :Src, "
          ":Name, :Alt, :ImageData)",
          {{"CO", co},
           {"StockCode", sc},
           {"LinkCode", lc},
           {"ImageType", Value::Text(v(c_type).AsText())},
           {"ImageNo", Value::Int(v(c_no).AsInt())},
           {"Uploaded", Value::Text(v(c_up).AsText())},
           {"Src", Value::Text(v(c_src).AsText())},
           {"Name", name},
           {"Alt", Value::Text(v(c_alt).AsText())},
           {"ImageData", data.IsNull() ? Value::Null() : Value::Blob(data.s)}});
    }
    if (!s.ok()) {
      return Fail(ctx, "[stkms_UploadImage] SQL Error Reading/Editing local object \"STKMstImages\". Details: " +
                           s.message());
    }
  }
  return true;
}

bool stkms_Read_STKPrice(Context& ctx, StkmsWork&, RowSet* prices) {
  // Joined to the branch item row for its SellDecimal and VATCode.
  const Status s = ReadRows(ctx.data.Corvane,
                            "SELECT T0.Excl, T0.Incl, T0.Rounding, T0.PriceCode, T1.SellDecimal, T1.VATCode"
                            " FROM STKPrice T0 WITH (NOLOCK) "
                            " INNER JOIN STKMaster T1 WITH (NOLOCK)"
                            "    ON T1.CO = T0.CO"
                            "   AND T1.Branch = T0.Branch "
                            "   AND T1.StockCode = T0.StockCode"
                            "   AND T1.LinkCode = T0.LinkCode"
                            " WHERE T0.CO = " +
                                Q(ctx.DefCO()) + "   AND T0.Branch = " + Q(ctx.DefBranch()) +
                                "   AND T0.StockCode = " + Q(ctx.trig.StockCode) + "   AND T0.LinkCode = " +
                                Q(ctx.trig.LinkCode),
                            prices);
  if (!s.ok()) {
    return Fail(ctx, "[stkms_Read_STKPrice] SQL Error Reading local object \"STKPrice\". Details: " + s.message());
  }
  return true;
}

bool stkms_RecalcMargins(Context& ctx, StkmsWork& w) {
  double base = 0;
  // When both pairs changed, company module parameter 3 picks the base: "L" last, "A" average,
  // anything else 0.
  if (w.avg_changed == "Y" && w.last_changed == "Y") {
    const std::string p3 = GetModuleParameter(ctx, ctx.DefCO(), "", "", "3");
    base = p3 == "L" ? w.hq_last : p3 == "A" ? w.hq_avg : 0;
  } else if (w.avg_changed == "Y") {
    base = w.hq_avg;
  } else if (w.last_changed == "Y") {
    base = w.hq_last;
  }
  RowSet prices;
  // Having no price rows counts as a failure here, though stkms_UpdateItem ignores the result.
  if (!stkms_Read_STKPrice(ctx, w, &prices) || prices.empty()) return false;
  const int c_incl = prices.Find("Incl"), c_round = prices.Find("Rounding"), c_code = prices.Find("PriceCode"),
            c_dec = prices.Find("SellDecimal"), c_vat = prices.Find("VATCode");
  // Caches each VAT code's rate so sg_GetTaxRate is called once per code.
  std::map<std::string, double> rates;  // one SYSTAX read per VAT code
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  LiteralWriter lit;
  for (const auto& r : prices.rows) {
    const std::string vat = r[static_cast<size_t>(c_vat)].AsText();
    auto it = rates.find(vat);
    if (it == rates.end()) it = rates.emplace(vat, sg_GetTaxRate(ctx, vat)).first;
    const int dec = static_cast<int>(r[static_cast<size_t>(c_dec)].AsInt());
    const double incl = sg_RoundPrice(r[static_cast<size_t>(c_round)].AsText(), r[static_cast<size_t>(c_incl)].AsFloat());
    // For example, a rounded incl of 115 with rate 15 gives excl 115 / 1.15 = 100, and a base of
    // 80 gives diff 20, MUP 25 and GP 20.
    const double excl = sg_Round(dec, incl / (it->second / 100 + 1));
    const double diff = excl - base;
    // A zero or negative base gives MUP 0, and an excl of 0 or less gives GP 0, so neither divides
    // by zero.
    const double mup = sg_Round(dec, base > 0 ? diff / base * 100 : 0);
    const double gp = sg_Round(dec, excl > 0 ? diff / excl * 100 : 0);
    // One update per price code of this item.
    sg_AddSQL(ctx, "UPDATE STKPrice SET[MUP] = " + lit.Number(mup, "MUP") + ",[GP] = " + lit.Number(gp, "GP") +
                       ItemWhere(ctx) + " AND [PriceCode] = " + Q(r[static_cast<size_t>(c_code)].AsText()));
  }
  // Literal errors are checked once after all rows, before anything runs.
  if (!lit.ok()) return Fail(ctx, "[stkms_RecalcMargins] " + lit.error());
  return sg_ExecSQL(ctx, Batch::kLocal);
}

bool stkms_FindTxans(Context& ctx, StkmsWork& w) {
  Query& q = ctx.data.vQuery2;
  const Status s = q.Open("SELECT COUNT(*) AS TxanCnt FROM STKTxan WITH (NOLOCK)" + StockWhere(ctx));
  if (!s.ok()) {
    q.Close();
    return Fail(ctx, "[stkms_FindTxans] SQL Error Reading object \"STKTxan\". Details: " + s.message());
  }
  // An empty result counts as no transactions.
  w.has_txans = !q.Eof() && q.Int("TxanCnt") > 0;
  q.Close();
  return true;
}

bool stkms_GetOnhand(Context& ctx, StkmsWork& w) {
  Query& q = ctx.data.vQuery2;
  const Status s = q.Open("SELECT SUM(Onhand) AS Onhand FROM STKBalance WITH (NOLOCK)" + StockWhere(ctx));
  if (!s.ok()) {
    q.Close();
    return Fail(ctx, "[stkms_GetOnhand] SQL Error Reading object \"STKBalance\". Details: " + s.message());
  }
  // No result row counts as 0 on hand.
  w.onhand = q.Eof() ? 0 : q.Dbl("Onhand");
  q.Close();
  return true;
}

bool stkms_DeleteItem(Context& ctx, StkmsWork& w) {
  if (!stkms_FindTxans(ctx, w)) return false;
  if (!stkms_GetOnhand(ctx, w)) return false;
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  // Only the first two keys, CO and Branch, so the statements below add their own stock-code
  // column.
  const std::string co_br = KeyWhere(ctx, std::span(kStockKeys).first(2));
  const std::string code = Q(ctx.trig.StockCode);
  std::string desc;
  // The item is removed only when nothing is on hand and it has no transactions; e.g. 3 on hand
  // marks it with status "D" instead.
  if (w.onhand == 0 && !w.has_txans) {
    static constexpr std::pair<const char*, const char*> kDeletes[] = {
        {"DELETE FROM STKMaster ", "   AND [StockCode] = "},
        {"DELETE FROM STKPrice ", "   AND [StockCode] = "},
        {"DELETE FROM STKBalance ", "   AND [StockCode] = "},
        {"DELETE FROM STKBalHist ", "   AND [StockCode] = "},
        {"DELETE FROM STKBalBins ", "   AND [StockCode] = "},
        {"DELETE FROM STKBalHistBins ", "   AND [StockCode] = "},
        {"DELETE FROM STKKitMaster ", "   AND [KitStockCode] = "},
        {"DELETE FROM STKMstSizes ", "   AND [StockCode] = "},
        {"DELETE FROM STKAltBarcodes ", "   AND [StockCode] = "},
        {"DELETE FROM STKAltStockCodes ", "   AND [StockCode] = "},
        {"DELETE FROM STKAltStockCodes ", "   AND [AltStockCode] = "},
        {"DELETE FROM STKAltSuppliers ", "   AND [StockCode] = "},
    };
    // Kit rows match on KitStockCode, and alternate codes are removed both where the item is the
    // stock code and where it is the alternate.
    for (const auto& [start, last] : kDeletes) sg_AddSQL(ctx, start + co_br + last + code);
    desc = "ITEM DELETED FROM STOCK FILE";
  } else {
    sg_AddSQL(ctx, "UPDATE STKMaster SET [Status] = " + Q("D") + co_br + "   AND [StockCode] = " + code);
    desc = "ITEM MARKED AS PENDING DELETE";
  }
  bool ok = AuditRow(ctx, "DELETE", desc);
  // Unlike StoreLinkActive, AppActive here is compared ignoring case and without trimming.
  if (ok && EqualsNoCase(ctx.svc.AppType, "WC") && EqualsNoCase(ctx.svc.AppActive, "Y")) {
    ok = stkms_WriteOnlineSvrTrig(ctx);
  }
  if (!ok) return false;
  // The batch runs only after the audit row, and any online trigger, were added.
  return sg_ExecSQL(ctx, Batch::kLocal);
}

bool stkms_WriteOnlineSvrTrig(Context& ctx) {
  return AddOnlineSvrTrig(ctx, "[stkms_WriteOnlineSvrTrig] Error writing insert SQL for \"OnlineSvrTrig\" object. Details: ");
}

// Calling ItemSyncPlan here builds that static plan on first use.
void SysStkMasterCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"sys_stk_master: kKitItems", &kKitItems},
                            {"sys_stk_master: kSizeItems", &kSizeItems},
                            {"sys_stk_master: kBalanceRow", &kBalanceRow},
                            {"sys_stk_master: ItemSyncPlan", &ItemSyncPlan()}});
}

}  // namespace bs
