/*
 * Applies inter-branch transfer triggers at this branch. STKIBI copies an incoming document
 * (header, lines, sizes, serial numbers, bins) from HQ, then updates the serial master, and copies
 * PINs when any line is a virtual card. STKIBC and STKIRI copy a document or a transfer request
 * through RunCopy. STKIBB and STKIBA change only this branch's own rows: the first sets a copied
 * STKIBC document to status "9", the second takes an STKIBO document's quantities off InTransit.
 * The document plans key rows by this server's company and branch plus the trigger's type and
 * number, and their fixed columns overwrite status and authorisation fields on the way in.
 */
#include "handlers/stockdocs/inter_branch_transfers.h"

#include <cstdlib>
#include <set>
#include <string>

#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "records/stk_doc_columns.h"

namespace bs {
namespace {

constexpr KeyValue kTxTp = KeyTrigger(&TriggerRow::TxTp);
constexpr KeyValue kDoc = KeyTrigger(&TriggerRow::DocNo);
// HQ rows are read under these four values, and branch rows are replaced under the same four
// values.
constexpr CopyKey kDocKey[] = {{"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"TxTp", kTxTp}, {"DocNo", kDoc}};

// Incoming headers arrive at status "8" with every authorisation field blanked, whatever HQ held.
// kCopiedHeader does the same at "2", and copied lines only get status "2".
constexpr FixedColumn kIncoming[] = {
    {"Status", "8"}, {"Authuser", ""}, {"AuthDate", ""}, {"Authtime", ""}, {"AuthMacID", ""}};
constexpr FixedColumn kCopiedHeader[] = {
    {"Status", "2"}, {"Authuser", ""}, {"AuthDate", ""}, {"Authtime", ""}, {"AuthMacID", ""}};
constexpr FixedColumn kCopiedLine[] = {{"Status", "2"}};

// Plans given these texts treat an empty read as a failure. The sizes, serial-number and bin plans
// have none, so they may come back empty.
constexpr const char* kHeaderNotFound = "[{TxTp}] - Document Header NOT FOUND: {DocNo}";
constexpr const char* kLinesNotFound = "[{TxTp}] - NO Document Details FOUND: {DocNo}";

// STKIBI: rows as HQ holds them; the header arrives as "8".
const CopyPlan kIbiHeader{.columns = STKDocHdrColumns, .keys = kDocKey,
                          .read_error = "[SysStkIBI] SQL ERROR - Reading STKDocHdr : {DocNo}\r{}",
                          .not_found = kHeaderNotFound, .fixed = kIncoming};
const CopyPlan kIbiLines{.columns = STKDocDetColumns, .keys = kDocKey, .read_error = "SQL Error Reading STKDocDet : {}",
                         .not_found = kLinesNotFound};
const CopyPlan kSizes{.columns = STKDocSizesColumns, .keys = kDocKey,
                      .read_error = "SQL Error Reading STKDocSizes : {}"};
const CopyPlan kSerials{.columns = STKDocSerialsColumns, .keys = kDocKey,
                        .read_error = "SQL Error Reading STKDocSerials : {}"};
const CopyPlan kBins{.columns = STKDocBinsColumns, .keys = kDocKey, .read_error = "SQL Error Reading STKDocBins : {}"};

// STKIBC: header and lines with the trigger's codes, both at "2"; an older
// copy's sizes, serial numbers and bins go.
const CopyPlan kIbcHeader{.columns = STKDocHdrColumns, .keys = kDocKey,
                          .read_error = "[SysStkIBC] SQL ERROR - Reading STKDocHdr : {DocNo}\r{}",
                          .not_found = kHeaderNotFound, .fixed = kCopiedHeader};
const CopyPlan kIbcLines{.columns = STKDocDetColumns, .keys = kDocKey, .read_error = "SQL Error Reading STKDocDet : {}",
                         .not_found = kLinesNotFound, .order_by = "RecID", .fixed = kCopiedLine};
// Delete-only: the branch's sizes, serial numbers and bins of this document are removed and HQ's
// are not read, so an STKIBC copy holds only its header and lines.
const CopyPlan kOldSizes{.columns = STKDocSizesColumns, .keys = kDocKey, .mode = CopyMode::kDeleteOnly};
const CopyPlan kOldSerials{.columns = STKDocSerialsColumns, .keys = kDocKey, .mode = CopyMode::kDeleteOnly};
const CopyPlan kOldBins{.columns = STKDocBinsColumns, .keys = kDocKey, .mode = CopyMode::kDeleteOnly};

// STKIRI: the request with this server's codes and the trigger's type.
constexpr CopyKey kRequestKey[] = {{"CO", kKeyDefCO}, {"Branch", kKeyDefBranch}, {"TxTp", kTxTp}, {"IBRReqNo", kDoc}};
// A request is matched on IBRReqNo, not DocNo, with the trigger's document number as the value.
const CopyPlan kRequestHeader{.columns = STKIBTReqHdrColumns, .keys = kRequestKey,
                              .read_error = "[SysStkIRI] SQL ERROR - Reading STKIBTReqHdr : {DocNo}\r{}",
                              .not_found = kHeaderNotFound};
const CopyPlan kRequestLines{.columns = STKIBTReqDetlColumns, .keys = kRequestKey,
                             .read_error = "SQL Error Reading STKIBTReqDetl : {}", .not_found = kLinesNotFound,
                             .order_by = "RecID"};

// PINs new to the branch: this server's codes, the sale reset, received
// today (the handler's value 0).
constexpr FixedColumn kPinReset[] = {{"CO", nullptr, kKeyDefCO},   {"Branch", nullptr, kKeyDefBranch},
                                     {"DTOIn", nullptr, KeyArg(0)}, {"SaleTxTp", ""},
                                     {"SaleAcc", ""},               {"SaleDocNo", "0"},
                                     {"SaleDate", ""},              {"Status", "0"},
                                     {"Batchno", "0"},              {"BatchSeq", "0"},
                                     {"DTOOut", ""}};
// Insert-only with no keys, so nothing at the branch is deleted; stkibi_CopyPins therefore drops
// PINs the branch already holds before rows reach this plan. KeyArg(0) in kPinReset takes the
// first argument given to AddCopyOf, which WritePins sets to today's date.
const CopyPlan kNewPins{.columns = PinMasterColumns, .mode = CopyMode::kInsertOnly, .fixed = kPinReset};
// An upper bound on the PIN rows per execution: 12000 new PINs are written as 5000, 5000 and 2000.
constexpr size_t kPinsPerExecution = 5000;

std::string Q(std::string_view s) { return QuotedStr(s); }
// The context's date when it is set, otherwise the server's date; it stamps both the serial-master
// rows and the PINs.
std::string Today(Context& ctx) { return ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today; }

void LogStep(Context& ctx, const std::string& step) { sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] " + step); }

// The document's key at the branch for a given type: this server's codes.
std::string BranchDocWhere(Context& ctx, std::string_view txtp) {
  // The values are quoted literals rather than plan keys because txtp may differ from the
  // trigger's type: STKIBB reads STKIBC documents and STKIBA reads STKIBO ones.
  return " WHERE [CO] = " + Q(ctx.DefCO()) + " AND [Branch] = " + Q(ctx.DefBranch()) + " AND [TxTp] = " + Q(txtp) +
         " AND [DocNo] = " + Q(ctx.trig.DocNo);
}

// Reads the branch's document of type `txtp` with the trigger's number: the
// header's `header_columns`, and `lines_select` + " FROM STKDocDet ..." +
// `lines_tail`. False, with the reason in the last error text, when either
// cannot be read or is missing.
bool ReadLocalDocument(Context& ctx, const char* unit, std::string_view txtp, const char* header_columns,
                       const char* lines_select, const char* lines_tail, Query* header, Query* lines) {
  // Cleared first so that a stale reason from an earlier step is not reported for this read.
  sg_SetLastError(ctx, "");
  LogStep(ctx, "Reading Local Document");
  const std::string& doc = ctx.trig.DocNo;
  const std::string where = BranchDocWhere(ctx, txtp);
  Status s = header->Open(std::string("SELECT ") + header_columns + " FROM STKDocHdr WITH (NOLOCK)" + where);
  if (!s.ok()) return Fail(ctx, std::string("[") + unit + "] SQL ERROR - Reading STKDocHdr : " + doc + "\r" + s.message());
  // The header is checked before the lines are read, so a missing header is reported even when
  // lines exist.
  if (header->IsEmpty()) return Fail(ctx, "[" + ctx.trig.TxTp + "] - Document Header NOT FOUND: " + doc);
  s = lines->Open(std::string(lines_select) + " FROM STKDocDet WITH (NOLOCK)" + where + lines_tail);
  if (!s.ok()) return Fail(ctx, "SQL Error Reading STKDocDet : " + s.message());
  if (lines->IsEmpty()) return Fail(ctx, "[" + ctx.trig.TxTp + "] - NO Document Details FOUND: " + doc);
  return true;
}

// STKIBI with Text1 "REBATEFIX": the rebates of the branch's lines, from
// HQ's lines.
bool stkibi_RebateFix(Context& ctx, const RowSet& lines) {
  sg_ClearBatch(ctx, Batch::kLocal);
  LiteralWriter w;
  // Each HQ line updates the branch line with the same company, branch, document number, stock
  // code and link code, under type "STKIBI"; only the two rebate columns change.
  for (size_t r = 0; r < lines.size(); ++r) {
    auto text = [&](const char* c) { return Q(lines.At(r, c).AsText()); };
    sg_AddSQL(ctx, "UPDATE STKDocDet SET [RebAmnt] = " + w.Number(lines.At(r, "RebAmnt").AsFloat(), "RebAmnt") +
                       ",[RebAvgAmnt] = " + w.Number(lines.At(r, "RebAvgAmnt").AsFloat(), "RebAvgAmnt") +
                       " WHERE [CO] = " + text("CO") + " AND [Branch] = " + text("Branch") + " AND [TxTp] = " +
                       Q("STKIBI") + " AND [DocNo] = " + text("DocNo") + " AND [StockCode] = " + text("StockCode") +
                       " AND [LinkCode] = " + text("LinkCode"));
  }
  // The writer holds an error when a value could not be written as a literal. The partly built
  // batch is then cleared, so none of the updates runs.
  if (!w.ok()) {
    sg_ClearBatch(ctx, Batch::kLocal);
    return Fail(ctx, "[" + ctx.trig.TxTp + "] " + w.error());
  }
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// The serial master: each serial number of the document is updated to name
// this document, or inserted when the branch does not know it under the
// same stock and link code.
bool stkibi_UpdateSerialMaster(Context& ctx, const RowSet& serials) {
  LogStep(ctx, "Updating Serial Master Records");
  const TriggerRow& t = ctx.trig;
  const std::string today = Today(ctx), now = sg_LocalTime(ctx);
  // The lookup below reads the database, which does not yet hold the inserts queued in this batch.
  // A serial repeated within the document is therefore caught by this set and turned into an
  // update.
  std::set<std::string> added;  // inserted by this batch, not yet visible to the lookup
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  for (size_t r = 0; r < serials.size(); ++r) {
    const std::string stock = serials.At(r, "StockCode").AsText(), link = serials.At(r, "LinkCode").AsText();
    const std::string serial = serials.At(r, "SerialNo").AsText(), line = serials.At(r, "LineNo").AsText();
    const std::string where = " WHERE [CO] = " + Q(ctx.DefCO()) + " AND [Branch] = " + Q(ctx.DefBranch()) +
                              " AND [StockCode] = " + Q(stock) + " AND [LinkCode] = " + Q(link) +
                              " AND [SerialNo] = " + Q(serial);
    Query q(&ctx.data.Corvane);
    const Status s = q.Open("SELECT RecID FROM STKSerialMst WITH (NOLOCK)" + where);
    // A failed lookup returns before Keep, so the guard drops the serial statements queued so far;
    // the document itself was already written by its own execution.
    if (!s.ok()) return Fail(ctx, "[" + t.TxTp + "] SQL Error checking STKSerialMst: \r" + s.message());
    // The unit separator keeps the parts apart: stock "AB" with link "C" gives a different key
    // from stock "A" with link "BC".
    const std::string key = stock + '\x1f' + link + '\x1f' + serial;
    // Known serials get this document's fields and status "9". For example, serial S1 listed twice
    // is inserted at status "0" for the first row, and the second row's update, queued after that
    // insert, sets it to "9".
    if (!q.IsEmpty() || added.count(key) > 0) {
      sg_AddSQL(ctx, "UPDATE STKSerialMst SET [DEBDocNo] = " + Q(t.DocNo) + ", [DEBDocDate] = " + Q(today) +
                         ", [DEBDocLineNo] = " + Q(line) + ", [DOCTxTp] = " + Q(t.TxTp) + ", [Status] = " + Q("9") +
                         ", [DTODate] = " + Q(today) + ", [DTOTime] = " + Q(now) + ", [DTOUser] = " +
                         Q(ctx.ServerUser) + ", [DTOMacID] = " + Q(ctx.ComputerName) + where);
    } else {
      added.insert(key);
      sg_AddSQL(ctx, "INSERT INTO STKSerialMst ( [CO], [Branch], [StockCode], [LinkCode], [SerialNo], [Status], "
                     "[DEBDocNo], [DEBDocDate], [DEBDocLineNo], [DOCTxTp], [DTODate], [DTOTime], [DTOUser], "
                     "[DTOMacID] ) VALUES ( " +
                         Q(ctx.DefCO()) + "," + Q(ctx.DefBranch()) + "," + Q(stock) + "," + Q(link) + "," +
                         Q(serial) + "," + Q("0") + "," + Q(t.DocNo) + "," + Q(today) + "," + Q(line) + "," +
                         Q(t.TxTp) + "," + Q(today) + "," + Q(now) + "," + Q(ctx.ServerUser) + "," +
                         Q(ctx.MacAddress) + " )");
    }
  }
  // This batch runs as an execution of its own after the document's, so a failure here leaves the
  // copied document in place.
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// Runs the PIN inserts gathered so far on the branch's PIN database.
bool WritePins(Context& ctx, const RowSet& pins, const std::string& today) {
  sg_ClearBatch(ctx, Batch::kLocal);
  // args[0] is the value KeyArg(0) takes, so every PIN's DTOIn gets today's date.
  const std::string args[] = {today};
  const bool ok = AddCopyOf(ctx, kNewPins, pins, args) && sg_LocalVPN_ExecSQL(ctx);
  // Cleared even on failure, so no PIN statements stay in the local batch for a later step.
  sg_ClearBatch(ctx, Batch::kLocal);
  return ok;
}

// The virtual-card PINs HQ moved with transfer `n`, copied from HQ's PIN
// database to the branch's in executions of 5000; PINs the branch already
// has are counted and left alone.
bool stkibi_CopyPins(Context& ctx, const std::string& n) {
  const TriggerRow& t = ctx.trig;
  bool opened = false;
  Status s = ctx.data.Connect_HQ_VPN(ctx, &opened);
  // Fails both when the connection fails and when it reports that it did not open. When there is a
  // status message, it is logged before the host and database are reported.
  if (!s.ok() || !opened) {
    if (!s.ok()) sg_WriteLog(ctx, s.message());
    return Fail(ctx, "Error Connecting to HQ VPN Database : [" + ctx.data.hq_vpn_settings.host + "] " +
                         ctx.data.hq_vpn_settings.database);
  }
  // Closes HQ's PIN connection on every return from here on, including each failure below.
  struct CloseHqPins {
    Context& ctx;
    ~CloseHqPins() {
      if (ctx.data.RemoteVPN) ctx.data.RemoteVPN->Close();
    }
  } close_hq_pins{ctx};
  sg_WriteLog(ctx, "Reading HQ Pins");
  RowSet hq;
  // HQ's PINs for this transfer are those sold to the outgoing STKIBO document with number n,
  // under this server's company and branch.
  s = ctx.data.RemoteVPN->Query("SELECT * FROM PinMaster WITH (NOLOCK) WHERE [CO] = " + Q(ctx.DefCO()) +
                                    " AND [Branch] = " + Q(ctx.DefBranch()) + " AND [SaleTxTp] = " + Q("STKIBO") +
                                    " AND [SaleDocNo] = " + Q(n),
                                &hq);
  if (!s.ok()) return Fail(ctx, "SQL Error - Reading Remote Table: PinMaster :-\r" + s.message());
  // A virtual-card transfer with no PINs at HQ is a failure, not an empty copy.
  if (hq.empty()) return Fail(ctx, "[" + t.TxTp + "] - No PINS found on Source for IBT : " + n);
  sg_WriteLog(ctx, "[" + t.TxTp + "] - Pins to Upload : " + std::to_string(hq.size()));

  s = ctx.data.Connect_Branch_VPN(ctx);
  if (!s.ok()) return Fail(ctx, s.message());
  sg_WriteLog(ctx, "Writing PINS - Start...");
  const std::string today = Today(ctx);
  // Find gives a negative index for a missing column; the lookup below then matches on an empty
  // serial or stock code.
  const int serial_col = hq.Find("SerialNo"), stock_col = hq.Find("StockCode");
  RowSet pending;
  // pending takes HQ's columns and kinds so that kNewPins reads its rows exactly as it would read
  // HQ's.
  pending.columns = hq.columns;
  pending.kinds = hq.kinds;
  size_t written = 0, duplicates = 0;
  for (const std::vector<Value>& pin : hq.rows) {
    Query q(&ctx.data.VPN);
    s = q.Open("SELECT [RecID] FROM PinMaster WITH (NOLOCK) WHERE [CO] = " + Q(ctx.DefCO()) + " AND [Branch] = " +
               Q(ctx.DefBranch()) + " AND [SerialNo] = " + Q(serial_col < 0 ? "" : pin[static_cast<size_t>(serial_col)].AsText()) +
               " AND [StockCode] = " + Q(stock_col < 0 ? "" : pin[static_cast<size_t>(stock_col)].AsText()));
    if (!s.ok()) return Fail(ctx, "SQL Error - Reading Local Table: PinMaster :-\r" + s.message());
    // A PIN the branch already holds under the same serial and stock code is counted and skipped;
    // only new PINs are inserted.
    if (!q.IsEmpty()) {
      ++duplicates;
      continue;
    }
    pending.rows.push_back(pin);
    // Each full set of 5000 is written at once. When a later execution fails, the earlier
    // executions have already run.
    if (pending.rows.size() == kPinsPerExecution) {
      written += pending.rows.size();
      sg_WriteLog(ctx, "Writing PINS - Start...Written : " + std::to_string(written));
      if (!WritePins(ctx, pending, today)) return false;
      pending.rows.clear();
    }
  }
  // The remainder, fewer than 5000, is written last; with no remainder, no empty execution runs.
  // written counts the PINs queued, including the set being written.
  written += pending.rows.size();
  if (!pending.rows.empty() && !WritePins(ctx, pending, today)) return false;
  sg_WriteLog(ctx, "PINS Written   : " + std::to_string(written));
  sg_WriteLog(ctx, "Duplicate PINS : " + std::to_string(duplicates));
  sg_WriteLog(ctx, "Writing PINS - Complete!");
  return true;
}

}  // namespace

bool stkibi_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  LogStep(ctx, "Reading Source Document");
  RowSet header, lines, sizes, serials, bins;
  // Header and lines must both exist at HQ. They are read before anything is queued, so a failure
  // here leaves the branch unchanged.
  if (!ReadCopy(ctx, kIbiHeader, &header) || !ReadCopy(ctx, kIbiLines, &lines)) return false;
  // Text1 "REBATEFIX" (trimmed, exact case) only rewrites rebates from HQ's lines; sizes, serials,
  // bins, the serial master and PINs are not touched.
  if (Trim(ctx.trig.Text1) == "REBATEFIX") return stkibi_RebateFix(ctx, lines);
  if (!ReadCopy(ctx, kSizes, &sizes) || !ReadCopy(ctx, kSerials, &serials) || !ReadCopy(ctx, kBins, &bins)) {
    return false;
  }
  // Parameter STK 232 "Y": what was sent counts as received.
  if (Trim(GetModuleParameter(ctx, ctx.trig.CO, ctx.trig.Branch, "STK", "232")) == "Y") {
    const int qty = lines.Find("Quantity"), recv = lines.Find("RecvQty");
    if (qty >= 0 && recv >= 0) {
      for (auto& row : lines.rows) row[static_cast<size_t>(recv)] = row[static_cast<size_t>(qty)];
    }
  }
  bool virtual_cards = false;
  // Any single line flagged "Y" (trimmed) makes the whole document copy its PINs.
  for (size_t r = 0; r < lines.size(); ++r) virtual_cards |= Trim(lines.At(r, "Virtualcard").AsText()) == "Y";

  LogStep(ctx, "Searching for Target Document");
  sg_ClearBatch(ctx, Batch::kLocal);
  {
    // All five plans are queued together in one batch. A plan that cannot be added returns before
    // Keep, so nothing is queued for the document.
    BatchGuard guard(ctx.batch1);
    for (auto [plan, rows] : {std::pair{&kIbiHeader, &header}, std::pair{&kIbiLines, &lines},
                              std::pair{&kSizes, &sizes}, std::pair{&kSerials, &serials}, std::pair{&kBins, &bins}}) {
      if (!AddCopyOf(ctx, *plan, *rows)) return false;
    }
    guard.Keep();
  }
  // The document runs first, then the serial master, then the PINs, each in its own execution, so
  // a later failure leaves the earlier steps written.
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
  if (!stkibi_UpdateSerialMaster(ctx, serials)) return false;
  // The document number is passed as an integer: "00123" becomes "123", and text with no leading
  // digits becomes "0".
  return !virtual_cards || stkibi_CopyPins(ctx, std::to_string(std::strtoll(ctx.trig.DocNo.c_str(), nullptr, 10)));
}

bool stkibc_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  LogStep(ctx, "Reading Source Document");
  // Header and lines come from HQ at status "2", with the header's authorisation blanked. The
  // deletes clear an older copy's sizes, serial numbers and bins.
  return RunCopy(ctx, {&kIbcHeader, &kIbcLines, &kOldSizes, &kOldSerials, &kOldBins});
}

bool stkiri_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  LogStep(ctx, "Reading Source Document");
  // Copies the request header and its lines, the lines in RecID order; both must exist at HQ.
  return RunCopy(ctx, {&kRequestHeader, &kRequestLines});
}

bool stkibb_Process(Context& ctx) {
  Query header(&ctx.data.Corvane), lines(&ctx.data.Corvane);
  // Reads only the RecIDs of the branch's STKIBC document with the trigger's number; the header
  // and at least one line must exist.
  if (!ReadLocalDocument(ctx, "SysStkIBB", "STKIBC", "RecID", "SELECT RecID", " ORDER BY RecID", &header, &lines)) {
    return false;
  }
  sg_ClearBatch(ctx, Batch::kLocal);
  // The header and every line go to status "9" by RecID in one batch; the RecIDs are compared as
  // quoted text.
  sg_AddSQL(ctx, "UPDATE STKDocHdr SET [Status] = " + Q("9") + " WHERE RecID = " + Q(std::to_string(header.Int("RecID"))));
  for (lines.First(); !lines.Eof(); lines.Next()) {
    sg_AddSQL(ctx, "UPDATE STKDocDet SET [Status] = " + Q("9") + " WHERE RecID = " + Q(std::to_string(lines.Int("RecID"))));
  }
  return sg_ExecSQL(ctx, Batch::kLocal);
}

bool stkiba_Process(Context& ctx) {
  Query header(&ctx.data.Corvane), lines(&ctx.data.Corvane);
  // Reads the branch's STKIBO document: the header's FromWH and, for each stock code, the summed
  // LinkQty.
  if (!ReadLocalDocument(ctx, "SysStkIBA", "STKIBO", "[FromWH]", "SELECT StockCode, SUM(LinkQty) AS LinkQty",
                         " GROUP BY StockCode", &header, &lines)) {
    return false;
  }
  const std::string from_wh = header.Str("FromWH");
  sg_ClearBatch(ctx, Batch::kLocal);
  LiteralWriter w;
  // This server's balances only: the balance table holds every company's.
  for (lines.First(); !lines.Eof(); lines.Next()) {
    // One update per stock code: lines of stock A with LinkQty 2 and 3 take 5 off A's InTransit at
    // FromWH.
    sg_AddSQL(ctx, "UPDATE STKBalance SET [InTransit] = [InTransit] - " + w.Number(lines.Dbl("LinkQty"), "LinkQty") +
                       " WHERE StockCode = " + Q(lines.Str("StockCode")) + " AND WH = " + Q(from_wh) +
                       " AND CO = " + Q(ctx.DefCO()) + " AND Branch = " + Q(ctx.DefBranch()));
  }
  if (!w.ok()) {
    sg_ClearBatch(ctx, Batch::kLocal);
    return Fail(ctx, "[" + ctx.trig.TxTp + "] " + w.error());
  }
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// Lists all thirteen plans of this file by name.
void InterBranchTransfersCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"inter_branch_transfers: kIbiHeader", &kIbiHeader},
                            {"inter_branch_transfers: kIbiLines", &kIbiLines},
                            {"inter_branch_transfers: kSizes", &kSizes},
                            {"inter_branch_transfers: kSerials", &kSerials},
                            {"inter_branch_transfers: kBins", &kBins},
                            {"inter_branch_transfers: kIbcHeader", &kIbcHeader},
                            {"inter_branch_transfers: kIbcLines", &kIbcLines},
                            {"inter_branch_transfers: kOldSizes", &kOldSizes},
                            {"inter_branch_transfers: kOldSerials", &kOldSerials},
                            {"inter_branch_transfers: kOldBins", &kOldBins},
                            {"inter_branch_transfers: kRequestHeader", &kRequestHeader},
                            {"inter_branch_transfers: kRequestLines", &kRequestLines},
                            {"inter_branch_transfers: kNewPins", &kNewPins}});
}

}  // namespace bs
