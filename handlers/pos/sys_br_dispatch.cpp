/*
 * Two dispatch handlers read HQ's and the branch's rows of a branch document and write the
 * branch's side. sysbrdsp_Process books a dispatch request. HQ's request header, request line,
 * document header and item line must exist, while the branch's copies are optional and decide
 * between insert and update. sysbddspr_Process books a rejected request back: every read row must
 * exist on both sides, and it reverses the quantities, writes an STKDRR stock transaction and
 * returns stock to the dispatch warehouse. The key arrays give Read its WHERE clauses, and the
 * CopyPlans turn HQ's or composed rows into inserts.
 */
#include "handlers/pos/sys_br_dispatch.h"

#include <string>

#include "db/rowset.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "handlers/common/handler_steps.h"
#include "records/pos_columns.h"
#include "records/vt_doc_details.h"
#include "records/vt_doc_header.h"

namespace bs {
namespace {

using T = TriggerRow;

// The conditions of the reads, in the order they are written.
constexpr CopyKey kRequestHeader[] = {
    {"CO", KeyTrigger(&T::CO)}, {"Branch", KeyTrigger(&T::Branch)}, {"DocNo", KeyTrigger(&T::DocNo)}};
// The request line is matched on the dispatch number the trigger holds in Text1.
constexpr CopyKey kRequestLine[] = {{"CO", KeyTrigger(&T::CO)},           {"Branch", KeyTrigger(&T::Branch)},
                                    {"DocNo", KeyTrigger(&T::DocNo)},     {"StockCode", KeyTrigger(&T::StockCode)},
                                    {"LinkCode", KeyTrigger(&T::LinkCode)}, {"DispatchNo", KeyTrigger(&T::Text1)}};
// The document is the one of the branch in Description1, matched as SourceBranch.
constexpr CopyKey kDocument[] = {
    {"CO", KeyTrigger(&T::CO)}, {"SourceBranch", KeyTrigger(&T::Description1)}, {"DocNo", KeyTrigger(&T::DocNo)}};
constexpr CopyKey kDocumentItem[] = {{"CO", KeyTrigger(&T::CO)},
                                     {"SourceBranch", KeyTrigger(&T::Description1)},
                                     {"DocNo", KeyTrigger(&T::DocNo)},
                                     {"StockCode", KeyTrigger(&T::StockCode)}};
// The invoice record belongs to the branch in SubAccount and to the trigger's account.
constexpr CopyKey kInvoiceRecord[] = {{"CO", KeyTrigger(&T::CO)},
                                      {"Branch", KeyTrigger(&T::SubAccount)},
                                      {"DocNo", KeyTrigger(&T::DocNo)},
                                      {"Account", KeyTrigger(&T::Account)}};
// The rejection: the request was made to the branch in Description1, the
// document is this branch's; the dispatch number is the handler's value 0.
constexpr CopyKey kRejectedHeader[] = {
    {"CO", KeyTrigger(&T::CO)}, {"Branch", KeyTrigger(&T::Description1)}, {"DocNo", KeyTrigger(&T::DocNo)}};
// DispatchNo takes args[0], the number from Text1 after it has been checked.
constexpr CopyKey kRejectedLine[] = {{"CO", KeyTrigger(&T::CO)},           {"Branch", KeyTrigger(&T::Description1)},
                                     {"DocNo", KeyTrigger(&T::DocNo)},     {"StockCode", KeyTrigger(&T::StockCode)},
                                     {"LinkCode", KeyTrigger(&T::LinkCode)}, {"DispatchNo", KeyArg(0)}};
// Here the document is this branch's own, with the trigger's Branch as SourceBranch.
constexpr CopyKey kOwnDocument[] = {
    {"CO", KeyTrigger(&T::CO)}, {"SourceBranch", KeyTrigger(&T::Branch)}, {"DocNo", KeyTrigger(&T::DocNo)}};
constexpr CopyKey kOwnDocumentItem[] = {{"CO", KeyTrigger(&T::CO)},
                                        {"SourceBranch", KeyTrigger(&T::Branch)},
                                        {"DocNo", KeyTrigger(&T::DocNo)},
                                        {"StockCode", KeyTrigger(&T::StockCode)}};
// The branch's request line, under SubAccount as branch, with the checked dispatch number from
// args[0].
constexpr CopyKey kOwnRequestLine[] = {{"CO", KeyTrigger(&T::CO)},
                                       {"Branch", KeyTrigger(&T::SubAccount)},
                                       {"DocNo", KeyTrigger(&T::DocNo)},
                                       {"DispatchNo", KeyArg(0)},
                                       {"StockCode", KeyTrigger(&T::StockCode)}};
// The key of the branch-side existence checks of a rejection.
constexpr CopyKey kOwnRecords[] = {
    {"CO", KeyTrigger(&T::CO)}, {"Branch", KeyTrigger(&T::SubAccount)}, {"DocNo", KeyTrigger(&T::DocNo)}};

// The records the dispatching branch writes from HQ's rows.
const CopyPlan kRequestHeaderCopy{.columns = DEBBRDispHdrColumns, .mode = CopyMode::kInsertOnly};
const CopyPlan kRequestLineCopy{.columns = DEBBRDispDetColumns, .mode = CopyMode::kInsertOnly};
const CopyPlan kInvoiceRecordCopy{.columns = DEBDispInvColumns, .mode = CopyMode::kInsertOnly};
// Inserts the STKDRR row that sysbddspr_Process composes.
const CopyPlan kStockTxanCopy{.columns = STKTxanColumns, .mode = CopyMode::kInsertOnly};
// The document line, every value as HQ holds it: a dispatch line is not a
// new sale, so the line builder's checks do not apply.
const CopyPlan kDocLineCopy{.columns = TDocDetails::Table, .mode = CopyMode::kInsertOnly};

// A trigger whose own data cannot be dispatched: the rule's text with the
// reason after it.
bool RefuseDispatch(Context& ctx, const std::string& reason) {
  return RefuseTrigger(ctx, "ERROR - SysBRDispatch Not Processed : " + reason);
}

// Picks the connection and the step name: RemoteDB for HQ, Corvane for the branch.
enum class Side { kHq, kBranch };

// "SELECT * FROM <table> WITH (NOLOCK)  WHERE ..." at HQ or the branch. A
// read error is logged with the step's name; a row required and missing
// fails the step too.
bool Read(Context& ctx, Side side, const char* table, std::span<const CopyKey> keys, RowSet* rows, bool required,
          std::span<const std::string> args = {}) {
  // args feeds the KeyArg entries of keys, such as DispatchNo in kRejectedLine.
  const Status s = ReadRows(side == Side::kHq ? ctx.data.RemoteDB : ctx.data.Corvane,
                            std::string("SELECT * FROM ") + table + " WITH (NOLOCK) " + KeyWhere(ctx, keys, args), rows);
  const char* step = side == Side::kHq ? "sysbrdsp_ReadSourceDoc" : "sysbrdsp_ReadLocalDoc";
  if (!s.ok()) return Fail(ctx, std::string("SysBRDispatch - [") + step + "] Error Reading " + table + "\r" + s.message());
  // An empty result fails only when the row is required; an optional read returns true with rows
  // empty, so the caller can choose insert or update.
  if (required && rows->empty()) {
    return Fail(ctx, std::string("SysBRDispatch - [") + step + "] No " + table + " row for document " +
                         ctx.trig.DocNo + ", item " + ctx.trig.StockCode);
  }
  return true;
}

// The branch's document line of the item joined with the item (the item's
// columns empty when the branch lacks it). False with the reason when the
// read fails or finds no line.
bool Get_Stock_Info(Context& ctx, const std::string& source_branch, RowSet* info) {
  // The item side is always the trigger's Branch, while the line side is source_branch.
  // sysbddspr_Process reads only the first row.
  const std::string sql =
      "SELECT T0.[Price], T0.[PriceExcl], T0.[PriceIncl], T1.[LastCostExcl], T1.[LastCostIncl], "
      " T1.[AvgCostExcl], T1.[AvgCostIncl], T0.[LineNo], T1.[RebateAvgExcl], T1.[StockType], "
      " T0.[Units], T0.[VATRate], T0.[VATIndicator] "
      " FROM DocDetails T0 WiTH (NOLOCK) "
      " LEFT JOIN STKMaster T1 WITH (NOLOCK) "
      " ON T0.[CO] = T1.[CO] "
      " AND T1.[Branch] = " + QuotedStr(ctx.trig.Branch) +
      " AND T0.[Stockcode] = T1.[Stockcode] "
      " WHERE T0.[CO] = " + QuotedStr(ctx.trig.CO) +
      " AND T0.[SourceBranch] = " + QuotedStr(source_branch) +
      " AND T0.[Stockcode] = " + QuotedStr(ctx.trig.StockCode);
  const Status s = ReadRows(ctx.data.Corvane, sql, info);
  if (!s.ok()) return Fail(ctx, "SysBRDispatch - [Get_Stock_Info] Error Reading STKMaster - DocDetails \r" + s.message());
  if (info->empty()) return Fail(ctx, "SysBRDispatch - [Get_Stock_Info] No document line of item " + ctx.trig.StockCode);
  return true;
}

// Sets a column of the first row (added when the result lacks it).
void SetCell(RowSet& rows, std::string_view column, Value v) {
  // A missing column is appended to every row as an empty value, which keeps all rows the same
  // width; only row 0 receives v.
  int c = rows.Find(column);
  if (c < 0) {
    rows.columns.emplace_back(column);
    rows.kinds.push_back(ColumnKind::kUnknown);
    for (auto& r : rows.rows) r.emplace_back();
    c = static_cast<int>(rows.columns.size()) - 1;
  }
  rows.rows[0][static_cast<size_t>(c)] = std::move(v);
}

// One composed row with the given columns.
RowSet ComposedRow(std::initializer_list<std::pair<const char*, Value>> cells) {
  // The row keeps the order given, and each column's kind is left unknown.
  RowSet r;
  r.rows.emplace_back();
  for (const auto& [column, value] : cells) {
    r.columns.emplace_back(column);
    r.kinds.push_back(ColumnKind::kUnknown);
    r.rows[0].push_back(value);
  }
  return r;
}

// A SET fragment with the four DTO stamps (server date, local time, server user, computer name),
// comma separated, without a trailing comma.
std::string Stamps(Context& ctx) {
  return " [DTODate] = " + QuotedStr(sg_ServerDate(ctx)) + "," + " [DTOTime] = " + QuotedStr(sg_LocalTime(ctx)) +
         "," + " [DTOUser] = " + QuotedStr(ctx.ServerUser) + "," + " [DTOMacID] = " + QuotedStr(ctx.ComputerName);
}

}  // namespace

bool sysbrdsp_Process(Context& ctx) {
  // Cleared first, so an earlier trigger's text cannot remain on success.
  sg_SetLastError(ctx, "");
  const TriggerRow& t = ctx.trig;
  // Text2 must parse as a number before anything is read.
  const std::optional<double> qty = FieldNumber(t.Text2);
  if (!qty) return RefuseDispatch(ctx, "The quantity to dispatch (Text2) is not a number : \"" + t.Text2 + "\"");
  // sysbrdsp_ReadSourceDoc
  RowSet request, line, doc, doc_lines;
  // HQ's four rows are required and read in order; the first read that fails ends the trigger with
  // its own message.
  if (!Read(ctx, Side::kHq, "DEBBRDispHdr", kRequestHeader, &request, true) ||
      !Read(ctx, Side::kHq, "DEBBRDispDet", kRequestLine, &line, true) ||
      !Read(ctx, Side::kHq, "DocHeader", kDocument, &doc, true) ||
      !Read(ctx, Side::kHq, "DocDetails", kDocumentItem, &doc_lines, true)) {
    return false;
  }
  // sysbrdsp_ReadLocalDoc
  RowSet own_invoice, own_request, own_doc, own_lines;
  // The branch's rows are optional; each empty result selects an insert below, and each found row
  // an update or a skip.
  if (!Read(ctx, Side::kBranch, "DEBDISPINV", kInvoiceRecord, &own_invoice, false) ||
      !Read(ctx, Side::kBranch, "DEBBRDispHdr", kRequestHeader, &own_request, false) ||
      !Read(ctx, Side::kBranch, "DocHeader", kDocument, &own_doc, false) ||
      !Read(ctx, Side::kBranch, "DocDetails", kDocumentItem, &own_lines, false)) {
    return false;
  }
  // The document copy and the dispatch records commit together.
  Transaction tx(ctx.data.Corvane);
  if (!tx.status().ok()) return Fail(ctx, "[SysBRDispatch] " + tx.status().message());
  sg_ClearBatch(ctx, Batch::kLocal);
  // The header is copied from HQ's first document row only when the branch lacks it.
  if (own_doc.empty()) {
    TDocHeader header(&ctx.data.Corvane);
    header.Prepare();
    header.CopyFrom(doc, 0);
    const std::string r = header.GenerateSQL(ctx);
    if (r != "0") return Fail(ctx, "[SysBRDispatch] Error Generating SQL DocHeader: " + r);
    sg_AddSQL(ctx, header.ReturnSQL());
  }
  // An existing line has the quantity added: DispatchBalance 3 and Text2 2 give 5. The sum goes
  // through LiteralWriter, so a non-finite value fails the trigger.
  if (!own_lines.empty()) {
    LiteralWriter lw;
    const std::string balance = lw.Number(own_lines.At(0, "DispatchBalance").AsFloat() + *qty, "DispatchBalance");
    if (!lw.ok()) return Fail(ctx, "[SysBRDispatch] " + lw.error());
    sg_AddSQL(ctx, "UPDATE DocDetails SET  [DispatchBalance] = " + balance + " WHERE [CO] = " +
                       QuotedStr(t.CO) + " AND [SourceBranch] = " + QuotedStr(t.Description1) +
                       " AND [StockCode] = " + QuotedStr(t.StockCode) + " AND [DocNo] = " + QuotedStr(t.DocNo));
  } else {
    // Otherwise only HQ's first item line is copied, with its DispatchBalance set to the quantity.
    doc_lines.rows.resize(1);
    SetCell(doc_lines, "DispatchBalance", Value::Float(*qty));
    if (!AddCopyOf(ctx, kDocLineCopy, doc_lines)) return false;
  }
  // This first batch runs before Get_Stock_Info, so the document line just written is in place for
  // that read.
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
  RowSet info;
  // info feeds nothing below; only this call's success or failure affects the trigger.
  if (!Get_Stock_Info(ctx, t.Description1, &info)) return false;

  // A second batch starts for the dispatch records while the transaction still spans both batches.
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  if (!own_invoice.empty()) {
    // An existing invoice record stays O when it is O, and any other status becomes P; its comment
    // is cleared and its stamps renewed.
    const std::string status = own_invoice.At(0, "Status").AsText() == "O" ? "O" : "P";
    sg_AddSQL(ctx, "UPDATE [DEBDispInv] SET  [Status] = " + QuotedStr(status) + ", [Comment] = " + QuotedStr("") +
                       "," + Stamps(ctx) + KeyWhere(ctx, kInvoiceRecord));
  } else {
    // A new invoice record takes type, name, date and telephone from HQ's document header, opens
    // with Status O and is marked to dispatch.
    const RowSet record = ComposedRow({{"CO", Value::Text(t.CO)},
                                       {"Branch", Value::Text(t.SubAccount)},
                                       {"TxTp", doc.At(0, "TxTp")},
                                       {"DocNo", Value::Text(t.DocNo)},
                                       {"Account", Value::Text(t.Account)},
                                       {"Name", doc.At(0, "Name")},
                                       {"DocDate", doc.At(0, "TranDate")},
                                       {"Status", Value::Text("O")},
                                       {"DTODate", Value::Text(sg_ServerDate(ctx))},
                                       {"DTOTime", Value::Text(sg_LocalTime(ctx))},
                                       {"DTOUser", Value::Text(ctx.ServerUser)},
                                       {"DTOMacID", Value::Text(ctx.ComputerName)},
                                       {"Telephone", doc.At(0, "Telephone")},
                                       {"Collect", Value::Text("0")},
                                       {"Deliver", Value::Text("0")},
                                       {"Dispatch", Value::Text("0")},
                                       {"ToDispatch", Value::Text("Y")},
                                       {"ToDeliver", Value::Text("N")},
                                       {"Comment", Value::Text("")}});
    if (!AddCopyOf(ctx, kInvoiceRecordCopy, record)) return false;
  }
  // The request header is inserted only when the branch lacks it; the request line below is
  // inserted every time.
  if (own_request.empty()) {
    request.rows.resize(1);
    if (!AddCopyOf(ctx, kRequestHeaderCopy, request)) return false;
  }
  line.rows.resize(1);
  // The requested quantity is read before SetCell overwrites DispatchQty. HQ's DispatchQty 4
  // becomes a line with DispatchQty 0 and DispatchBalance 4.
  const Value requested = line.At(0, "DispatchQty");
  SetCell(line, "DispatchQty", Value::Float(0));
  SetCell(line, "DispatchBalance", requested);
  if (!AddCopyOf(ctx, kRequestLineCopy, line)) return false;
  guard.Keep();
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
  // Only this commit makes both batches permanent; every earlier return leaves the transaction
  // uncommitted.
  const Status s = tx.Commit();
  if (!s.ok()) return Fail(ctx, "[SysBRDispatch] " + s.message());
  return true;
}

// Text1 must be a whole number. Its text form is the KeyArg of the line reads and appears in the
// UPDATE conditions.
bool sysbddspr_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  const TriggerRow& t = ctx.trig;
  const std::optional<int32_t> number = FieldWholeNumber(t.Text1);
  if (!number) return RefuseDispatch(ctx, "The dispatch number (Text1) is not a whole number : \"" + t.Text1 + "\"");
  const std::string no = std::to_string(*number);
  const std::string args[] = {no};
  // sysbrdsp_ReadSourceDoc
  RowSet request, line, doc, doc_lines;
  // The rejected request is read at HQ under the rejecting branch (Description1), against this
  // branch's own document.
  if (!Read(ctx, Side::kHq, "DEBBRDispHdr", kRejectedHeader, &request, true) ||
      !Read(ctx, Side::kHq, "DEBBRDispDet", kRejectedLine, &line, true, args) ||
      !Read(ctx, Side::kHq, "DocHeader", kOwnDocument, &doc, true) ||
      !Read(ctx, Side::kHq, "DocDetails", kOwnDocumentItem, &doc_lines, true)) {
    return false;
  }
  // sysbrdsp_ReadLocalDoc
  RowSet own_line, own_rows;
  // Every branch read is required. own_rows is reused, so its four reads only prove that the
  // records exist.
  if (!Read(ctx, Side::kBranch, "DEBBRDispDet", kOwnRequestLine, &own_line, true, args) ||
      !Read(ctx, Side::kBranch, "DEBBRDispHdr", kOwnRecords, &own_rows, true) ||
      !Read(ctx, Side::kBranch, "DEBDispDet", kOwnRecords, &own_rows, true) ||
      !Read(ctx, Side::kBranch, "DEBDispHdr", kOwnRecords, &own_rows, true) ||
      !Read(ctx, Side::kBranch, "DocDetails", kOwnDocumentItem, &own_rows, true)) {
    return false;
  }
  // The quantity booked back is the branch request line's Quantity, not the trigger's.
  const double q = own_line.At(0, "Quantity").AsFloat();
  LiteralWriter lw;
  const std::string qty = lw.Number(q, "Quantity");
  // Both values go through one LiteralWriter; a non-finite Quantity or BROnhand refuses the
  // trigger before any statement is built.
  const std::string br_onhand = lw.Number(line.At(0, "BROnhand").AsFloat(), "BROnhand");
  if (!lw.ok()) return Fail(ctx, "[SysBRDispatch] " + lw.error());
  RowSet info;
  // The trigger's own branch is the source; the first row supplies price, tax and cost for the
  // stock transaction.
  if (!Get_Stock_Info(ctx, t.Branch, &info)) return false;

  // sysbddspr_Get_DispWH: the item must be at this branch and have a
  // dispatch warehouse (its own or the trigger's Text3).
  RowSet item;
  Status s = ReadRows(ctx.data.Corvane,
                      "SELECT [DispatchWH] FROM STKMaster WITH (NOLOCK)  WHERE [CO] = " + QuotedStr(t.CO) +
                          " AND [Branch] = " + QuotedStr(t.Branch) + " AND [LinkCode] = " + QuotedStr(t.LinkCode) +
                          " AND [StockCode] = " + QuotedStr(t.StockCode),
                      &item);
  if (!s.ok()) return Fail(ctx, "SysBRDispatch - [sysbddspr_Get_DispWH] Error Reading STKMaster\r" + s.message());
  if (item.empty()) {
    return RefuseDispatch(ctx, "Item " + t.StockCode + " / " + t.LinkCode + " is not in the stock master of branch " +
                                  t.Branch + ": the rejected dispatch cannot be booked back");
  }
  // The item's DispatchWH wins; Text3 is used only when that is blank after trimming.
  std::string wh = Trim(item.At(0, "DispatchWH").AsText());
  if (wh.empty()) wh = Trim(t.Text3);
  if (wh.empty()) {
    return RefuseDispatch(ctx, "Item " + t.StockCode + " / " + t.LinkCode +
                                  " has no dispatch warehouse and the trigger names none (Text3)");
  }
  // Get_Stock_Onhand: 0 when the balance cannot be read.
  RowSet balance;
  s = ReadRows(ctx.data.Corvane,
               "SELECT [Onhand] FROM STKBalance WITH (NOLOCK)  WHERE [CO] = " + QuotedStr(t.CO) + " AND [Branch] = " +
                   QuotedStr(t.Branch) + " AND [Stockcode] = " + QuotedStr(t.StockCode) + " AND [WH] = " +
                   QuotedStr(wh),
               &balance);
  if (!s.ok()) sg_WriteLog(ctx, "SysBRDispatch - [Get_Stock_Onhand] Error Reading STKBalance\r" + s.message());
  // Onhand is recorded as 0 when the read fails or finds no balance row; a failed read is only
  // logged.
  const double onhand = s.ok() && !balance.empty() ? balance.At(0, "Onhand").AsFloat() : 0;

  const Value& price = info.At(0, "Price");
  // A kit (StockType K) also records the quantity as KitQty.
  const bool kit = info.At(0, "StockType").AsText() == "K";
  const std::string where_item = " AND [StockCode] = " + QuotedStr(t.StockCode) + " AND [LinkCode] = " + QuotedStr(t.LinkCode);
  // own limits the updates to the company and to the branch in SubAccount.
  const std::string own = " WHERE [CO] = " + QuotedStr(t.CO) + " AND [Branch] = " + QuotedStr(t.SubAccount);
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  // The dispatch line is zeroed, and its balance becomes the booked-back quantity.
  sg_AddSQL(ctx, "UPDATE [DEBDispDet] SET [Quantity] = " + QuotedStr("0") + ",[DispatchQty] = " + QuotedStr("0") +
                     ",[DispatchBalance] = " + qty + own + where_item + " AND [DocNo] = " + QuotedStr(t.DocNo) +
                     " AND [DispatchNo] = " + QuotedStr(no));
  // The request header takes HQ's BRDispStatus and fresh stamps.
  sg_AddSQL(ctx, "UPDATE [DEBBRDispHdr] SET " + Stamps(ctx) + ",[BRDispStatus] = " +
                     QuotedStr(request.At(0, "BRDispStatus").AsText()) + own + " AND [DocNo] = " +
                     QuotedStr(t.DocNo) + " AND [DispatchNo] = " + QuotedStr(no));
  // The request line takes HQ's dispatch details and BROnhand and gets q added back to its
  // balance.
  sg_AddSQL(ctx, "UPDATE [DEBBRDispDet] SET [DispatchQty] =  " + QuotedStr("0") +
                     ",[DispatchBalance] = [DispatchBalance] + " + qty + ",[BROnhand] = " + br_onhand + ",[BRDispatchNo] = " +
                     QuotedStr(std::to_string(line.At(0, "BRDispatchNo").AsInt())) + ",[BRDispDate] = " +
                     QuotedStr(line.At(0, "BRDispDate").AsText()) + ",[BRDispStatus] = " +
                     QuotedStr(line.At(0, "BRDispStatus").AsText()) + ",[BRDispNotes] = " +
                     QuotedStr(line.At(0, "BRDispNotes").AsText()) + own + where_item + " AND [DispatchNo] = " +
                     QuotedStr(no));
  // The document line moves q from DispatchQty back to DispatchBalance: DispatchQty 5, balance 0
  // and q 2 give 3 and 2.
  sg_AddSQL(ctx, "UPDATE [DOCDetails] SET [DispatchQty] = [DispatchQty] - " + qty +
                     ",[DispatchBalance] = [DispatchBalance] + " + qty + own + " AND [DocNo] = " +
                     QuotedStr(t.DocNo) + where_item);
  // The invoice record is set to P with an explanatory comment.
  sg_AddSQL(ctx, "UPDATE [DEBDispInv] SET  [Status] = " + QuotedStr("P") + "," + Stamps(ctx) + ", [Comment] = " +
                     QuotedStr("Partial status auto-refresh: Some items on the invoice were returned or dispatched.") +
                     own + " AND [DocNo] = " + QuotedStr(t.DocNo));
  // The stock transaction is booked under the shared company and branch, as a credit, in the
  // current period. For example, q 2 at price 15.5 gives Amount 31. TaxAmount is one unit's price
  // including VAT minus excluding VAT.
  const RowSet txan = ComposedRow({{"CO", Value::Text(ctx.share.ShareCO)},
                                   {"Branch", Value::Text(ctx.share.ShareBranch)},
                                   {"StockCode", Value::Text(t.StockCode)},
                                   {"LinkCode", Value::Text("")},
                                   {"TxTp", Value::Text("STKDRR")},
                                   {"TranDate", Value::Text(ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today)},
                                   {"AP", Value::Int(ctx.CurrentPeriod)},
                                   {"DocNo", Value::Text(t.DocNo)},
                                   {"RefNo", Value::Int(*number)},
                                   {"Qty", Value::Float(q)},
                                   {"LinkQty", Value::Float(q)},
                                   {"Price", price},
                                   {"Amount", Value::Float(q * price.AsFloat())},
                                   {"DrCr", Value::Text("C")},
                                   {"TaxAmount", Value::Float(info.At(0, "PriceIncl").AsFloat() -
                                                              info.At(0, "PriceExcl").AsFloat())},
                                   {"TaxRate", info.At(0, "VATRate")},
                                   {"TaxIndicator", info.At(0, "VATIndicator")},
                                   {"LastCostExcl", info.At(0, "LastCostExcl")},
                                   {"LastCostIncl", info.At(0, "LastCostIncl")},
                                   {"AvgCostExcl", info.At(0, "AvgCostExcl")},
                                   {"AvgCostIncl", info.At(0, "AvgCostIncl")},
                                   {"Adjustment", Value::Text("")},
                                   {"Details", Value::Text("Dispatch request rejected by Branch: " + t.Description1)},
                                   {"Onhand", Value::Float(onhand)},
                                   {"WH", Value::Text(wh)},
                                   {"RebateAmnt", Value::Float(0)},
                                   {"Supervisor", Value::Text("")},
                                   {"BatchNo", Value::Text("")},
                                   {"KitQty", Value::Float(kit ? q : 0)},
                                   {"Version", Value::Text(ctx.ProgramVersion)},
                                   {"Units", Value::Int(info.At(0, "Units").AsInt())},
                                   {"RebateAvgExcl", info.At(0, "RebateAvgExcl")},
                                   {"LineNo", Value::Int(info.At(0, "LineNo").AsInt())},
                                   {"Cases", Value::Float(0)},
                                   {"DTODate", Value::Text(sg_ServerDate(ctx))},
                                   {"DTOTime", Value::Text(sg_LocalTime(ctx))},
                                   {"DTOUser", Value::Text(ctx.ServerUser)},
                                   {"DTOMacID", Value::Text(ctx.ComputerName)}});
  if (!AddCopyOf(ctx, kStockTxanCopy, txan)) return false;
  // The item's balance in the dispatch warehouse loses q from Onhand and gains it in Dispatch.
  sg_AddSQL(ctx, "UPDATE STKBalance SET  [Onhand] = [Onhand] - " + qty + ", [Dispatch] = [Dispatch] + " + qty +
                     ", [LastInvoiceNo] = " + QuotedStr(t.DocNo) + ", [LastQuantity] = " + qty +
                     "," + Stamps(ctx) + " WHERE [CO] = " + QuotedStr(t.CO) + " AND [Branch] = " +
                     QuotedStr(t.Branch) + where_item + " AND [WH] = " + QuotedStr(wh));
  // Every statement runs here as one batch; nothing was executed before this point.
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// Registers the five insert plans for AllCopyPlans.
void SysBrDispatchCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"sys_br_dispatch: kRequestHeaderCopy", &kRequestHeaderCopy},
                            {"sys_br_dispatch: kRequestLineCopy", &kRequestLineCopy},
                            {"sys_br_dispatch: kInvoiceRecordCopy", &kInvoiceRecordCopy},
                            {"sys_br_dispatch: kStockTxanCopy", &kStockTxanCopy},
                            {"sys_br_dispatch: kDocLineCopy", &kDocLineCopy}});
}

}  // namespace bs
