/*
 * Copies a sales document from HQ to the branch and, for point-of-sale documents, posts it to the
 * debtor ledger. sud_UploadDoc and poscsh_Process both start from the trigger's key: company, the
 * shared SHDEB branch, account, type and number. sud_ReadSourceDoc reads the header, lines,
 * tenders and current-period balance from the HQ connection, and sud_Validation asks the branch
 * whether a header with that key exists. sud_WriteDoc then deletes any earlier copy and writes the
 * new one with the balance row in one transaction. poscsh_Process reuses the written rows or reads
 * them again, stops at documents that are already posted, unknown or unbalanced, and queues one or
 * two DEBTxan rows; status "5" marks a failed step and "9" a posted or already-posted document.
 */
#include "handlers/pos/sys_upload_doc.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"
#include "handlers/common/copy_plan.h"
#include "handlers/common/handler_steps.h"
#include "handlers/debtors/sys_deb_balance_recalc.h"
#include "records/vt_deb_txan.h"
#include "records/vt_doc_details.h"
#include "records/vt_doc_header.h"
#include "records/vt_doc_payments.h"

namespace bs {
namespace {

// Every key value goes into SQL through QuotedStr.
std::string Q(std::string_view s) { return QuotedStr(s); }

// The five-column document key as a WHERE clause; the same clause selects the HQ rows, the
// branch's existing header and the rows deleted on replace.
std::string DocWhere(const UploadDocWork& w) {
  return " WHERE [CO] = " + Q(w.co) + " AND [Branch] = " + Q(w.branch) + " AND [Account] = " + Q(w.account) +
         " AND [TxTp] = " + Q(w.txtp) + " AND [DocNo] = " + Q(w.docno);
}

// The key as "[CO/Branch] [Account] [TxTp] [DocNo]", used only in messages.
std::string KeyText(const UploadDocWork& w) {
  return "[" + w.co + "/" + w.branch + "] [" + w.account + "] [" + w.txtp + "] [" + w.docno + "]";
}



// 0.01 times the nearest integer to 100 times v, an exact half to even.
double Cents(double v) { return std::nearbyint(v * 100) / 100; }

// The HQ balance row of the current period, written as HQ holds it.
bool AddBalance(Context& ctx, const UploadDocWork& w) {
  if (w.balance.empty()) return true;  // nothing at HQ: the branch's row is left alone
  // The SET list and the VALUES list are built from these three arrays in this order, so the
  // INSERT column list below must keep the same order: amounts, then stamps, then balances.
  static constexpr const char* kAmounts[] = {"DCurr", "D030", "D060", "D090", "D120", "D150", "D180", "Dover", "PDC"};
  static constexpr const char* kStamps[] = {"DTODate", "DTOTime", "DTOUser", "DTOMacID"};
  static constexpr const char* kBalances[] = {"BCurr", "B030", "B060", "B090", "B120", "B150", "B180", "BOver"};
  LiteralWriter lw;
  // Both lambdas format only the HQ row's first row; a value the writer can't turn into a literal
  // is recorded in lw and reported after every column, not at once.
  auto number = [&](const char* c) { return lw.Number(w.balance.At(0, c).AsFloat(), c); };
  auto text = [&](const char* c) { return lw.Text(w.balance.At(0, c).AsText(), c); };
  // The period key comes from the HQ row's own AP and is quoted like the text keys.
  const std::string ap = Q(std::to_string(w.balance.At(0, "AP").AsInt()));
  const std::string where = " WHERE [CO] = " + Q(w.co) + " AND [Branch] = " + Q(w.branch) + " AND [Account] = " +
                            Q(w.account) + " AND [AP] = " + ap;
  std::string set, values;
  for (const char* c : kAmounts) {
    set += std::string("[") + c + "] = " + number(c) + ",";
    values += "," + number(c);
  }
  for (const char* c : kStamps) {
    set += std::string("[") + c + "] = " + text(c) + ",";
    values += "," + text(c);
  }
  for (const char* c : kBalances) {
    // BOver is last in the SET list, so it alone gets no trailing comma before the WHERE clause.
    set += std::string("[") + c + "] = " + number(c) + (std::string(c) == "BOver" ? "" : ",");
    values += "," + number(c);
  }
  if (!lw.ok()) return Fail(ctx, "[SysUploadDoc] " + lw.error());
  // Only queued in the local batch: it runs with the document rows when sud_WriteDoc executes the
  // batch, updating an existing period row in place or inserting a missing one with DebtorType
  // from HQ.
  sg_AddSQL(ctx, "IF EXISTS ( SELECT [RecID] FROM DEBBalance WITH (NOLOCK) " + where + " ) UPDATE DEBBalance SET " +
                     set + where + " ELSE INSERT INTO DEBBalance ( [CO], [Branch], [DebtorType], [Account], [AP], "
                     "[DCurr], [D030], [D060],  [D090], [D120], [D150], [D180], [Dover], [PDC], [DTODate], [DTOTime], "
                     "[DTOUser],  [DTOMacID], [BCurr], [B030], [B060], [B090], [B120], [B150], [B180], [BOver]    ) "
                     "VALUES ( " + Q(w.co) + "," + Q(w.branch) + "," + text("DebtorType") + "," + Q(w.account) + "," +
                     ap + values + ")");
  return true;
}

// Whether every value of these amount columns reads back from the branch
// as written (NumberAsWritten).
bool AmountsReadBack(const RowSet& rows, std::initializer_list<const char*> columns) {
  // An empty row set passes, since no value can fail to read back.
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const char* c : columns) {
      if (!NumberAsWritten(rows.At(r, c).AsFloat())) return false;
    }
  }
  return true;
}

// Whether no two lines share a line number (the order a read gives such
// lines in is the database's own).
bool DistinctLineNumbers(const RowSet& lines) {
  // insert reports false on a repeat; for line numbers 1, 2, 2 the check fails at the third row.
  std::set<int64_t> seen;
  for (size_t r = 0; r < lines.size(); ++r) {
    if (!seen.insert(lines.At(r, "LineNo").AsInt()).second) return false;
  }
  return true;
}

// The lines ordered by line number, as a read ORDER BY [LineNo] gives them.
RowSet InLineOrder(RowSet lines) {
  // Without a LineNo column the rows come back in their given order.
  const int c = lines.Find("LineNo");
  if (c < 0) return lines;
  // stable_sort keeps rows with equal numbers in their written order; the caller only sorts after
  // DistinctLineNumbers passed, so no ties arise there.
  std::stable_sort(lines.rows.begin(), lines.rows.end(), [c](const std::vector<Value>& a, const std::vector<Value>& b) {
    return a[static_cast<size_t>(c)].AsInt() < b[static_cast<size_t>(c)].AsInt();
  });
  return lines;
}

// The current trigger's document.
UploadDocWork TriggerDocument(Context& ctx) {
  // The branch key is the shared SHDEB value, not the trigger's Branch; poscsh_Process uses the
  // trigger's Branch only as the posting's SourceBranch.
  UploadDocWork w;
  w.co = ctx.trig.CO;
  w.branch = ctx.share.SHDEB;
  w.account = ctx.trig.Account;
  w.txtp = ctx.trig.TxTp;
  w.docno = ctx.trig.DocNo;
  return w;
}

bool UploadDoc(Context& ctx, UploadDocWork& w) {
  // Status and last error are cleared first, so a message from an earlier trigger can't outlive a
  // successful copy.
  ctx.trig.Status.clear();
  sg_SetLastError(ctx, "");
  bool found = false;
  // The steps stop at the first false; what sud_Validation finds decides whether sud_WriteDoc
  // replaces, and any failure leaves status "5" with whatever message the step set.
  if (!sud_ReadSourceDoc(ctx, w) || !sud_Validation(ctx, w, &found) || !sud_WriteDoc(ctx, w, found)) {
    ctx.trig.Status = "5";
    return false;
  }
  return true;
}

}  // namespace

bool sud_UploadDoc(Context& ctx) {
  UploadDocWork w = TriggerDocument(ctx);
  return UploadDoc(ctx, w);
}

bool sud_ReadSourceDoc(Context& ctx, UploadDocWork& w) {
  // The balance row belongs to the current period.
  if (ctx.CurrentPeriod == 0) {
    return Fail(ctx, "[SysUploadDoc-sud_ReadSourceDoc] No accounting period contains today's date " +
                         (ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today));
  }
  // All reads go to the HQ connection, header first, so a missing header stops before lines,
  // tenders and balance are read.
  auto& hq = ctx.data.RemoteDB;
  const std::string where = DocWhere(w);
  struct Read {
    const char* table;
    std::string sql;
    RowSet* into;
  };
  // Lines and tenders are read in RecID order, which is the order sud_WriteDoc queues them in.
  const Read reads[] = {
      {"DocHeader", "SELECT * FROM DocHeader WITH (NOLOCK) " + where, &w.header},
      {"DocDetails", "SELECT * FROM DocDetails WITH (NOLOCK) " + where + " ORDER BY [RecID]", &w.lines},
      {"DocPayments", "SELECT * FROM DocPayments WITH (NOLOCK) " + where + " ORDER BY [RecID]", &w.tenders},
      {"DEBBalance",
       "SELECT * FROM DEBBalance WITH (NOLOCK)  WHERE [CO] = " + Q(w.co) + " AND [Branch] = " + Q(w.branch) +
           " AND [Account] = " + Q(w.account) + " AND [AP] = " + Q(std::to_string(ctx.CurrentPeriod)),
       &w.balance},
  };
  for (const Read& r : reads) {
    // A read error stops at that table; rows already read stay in w.
    const Status s = ReadRows(hq, r.sql, r.into);
    if (!s.ok()) {
      sg_WriteLog(ctx, std::string("SysUploadDoc [sud_ReadSourceDoc] Error Reading ") + r.table + "\r" + s.message());
      sg_SetLastError(ctx, std::string("[SysUploadDoc-sud_ReadSourceDoc] Error Reading ") + r.table + "\r" + s.message());
      return false;
    }
    if (r.into == &w.header && w.header.empty()) {
      return Fail(ctx, "[SysUploadDoc-sud_ReadSourceDoc]: Source DocHeader NOT FOUND : " + KeyText(w));
    }
    // Types starting with DEBPM may have no lines without any message; for other types Fail's
    // result is ignored.
    if (r.into == &w.lines && w.lines.empty() && w.txtp.rfind("DEBPM", 0) != 0) {
      // Logged and kept as the reason; the copy goes on.
      Fail(ctx, "[SysUploadDoc-sud_ReadSourceDoc]: Source DocDetails NO Recs : " + KeyText(w));
    }
  }
  return true;
}

bool sud_Validation(Context& ctx, UploadDocWork& w, bool* found) {
  RowSet rows;
  // Only whether a row comes back matters; the selected columns are not used.
  const Status s = ReadRows(ctx.data.Corvane, "SELECT [RecID], [TranDate], [SourceBranch]  FROM DocHeader WITH (NOLOCK) " +
                                                  DocWhere(w),
                            &rows);
  // A read error returns false, so UploadDoc sets status "5" and nothing is written.
  if (!s.ok()) {
    sg_WriteLog(ctx, "[SysUploadDoc - sud_Validation] Error Reading DocHeader\r" + s.message());
    sg_SetLastError(ctx, "[SysUploadDoc - sud_Validation] SQL Error reading DocHeader");
    return false;
  }
  *found = !rows.empty();
  return true;
}

bool sud_WriteDoc(Context& ctx, UploadDocWork& w, bool replace) {
  // The outputs are reset first and filled only after the commit, so a failed write never leaves
  // rows in w that were not committed.
  w.written_header.clear();
  w.written_lines.clear();
  w.replaced = false;
  RowSet written_header, written_lines;
  // The earlier copy goes and the new one comes in one transaction; the
  // new header's duplicate check runs after the earlier copy is gone.
  Transaction tx(ctx.data.Corvane);
  if (!tx.status().ok()) return Fail(ctx, "[SysUploadDoc] " + tx.status().message());
  // The deletes execute at once inside the transaction, ahead of the batch that carries the new
  // rows.
  if (replace) {
    sg_ClearBatch(ctx, Batch::kLocal);
    for (const char* table : {"DocHeader", "DocDetails", "DocPayments"}) {
      sg_AddSQL(ctx, std::string("DELETE FROM ") + table + " " + DocWhere(w));
    }
    if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
  }
  // Cleared again, so the new rows start an empty batch whether or not deletes ran.
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  TDocHeader header(&ctx.data.Corvane);
  header.Prepare();
  header.Set("DocTable", "DOC");
  // The listed columns are not taken from the HQ row.
  header.CopyFrom(w.header, 0,
                  {"RegNo", "SallyDiscExcl", "SallyDiscIncl", "SallyDiscVAT", "InUsePick", "DocOrigin", "DocOriginRef"});
  // GenerateSQL returns "0" on success and a reason otherwise; that reason becomes the trigger's
  // message.
  std::string r = header.GenerateSQL(ctx);
  if (r != "0") return Fail(ctx, "[SysUploadDoc] Error Generating SQL DocHeader: " + r);
  sg_AddSQL(ctx, header.ReturnSQL());
  // The row as written is kept for poscsh_Process, which can then skip reading it back.
  header.AppendWrittenRow(&written_header);
  TDocDetails line;
  for (size_t i = 0; i < w.lines.size(); ++i) {
    line.Prepare();
    line.Set("DocTable", "DOC");
    // Purchase-order request columns are not taken from HQ lines.
    line.CopyFrom(w.lines, i, {"PORequest", "POReqNo", "POReqQty"});
    r = line.GenerateSQL(ctx);
    if (r != "0") return Fail(ctx, "[SysUploadDoc] Error Generating SQL DocDetails : " + r);
    sg_AddSQL(ctx, line.ReturnSQL());
    line.AppendWrittenRow(&written_lines);
  }
  TDocPayments tender;
  for (size_t i = 0; i < w.tenders.size(); ++i) {
    tender.Prepare();
    tender.Set("DocTable", "DOC");
    // Tenders take every column from HQ.
    tender.CopyFrom(w.tenders, i);
    r = tender.GenerateSQL(ctx);
    if (r != "0") return Fail(ctx, "[SysUploadDoc] Error Generating SQL DocPayments : " + r);
    sg_AddSQL(ctx, tender.ReturnSQL());
  }
  // The balance upsert joins the same batch, so the document and its balance are executed and
  // committed together.
  if (!AddBalance(ctx, w)) return false;
  // Reached only once every statement is queued; each earlier return leaves the guard unkept.
  guard.Keep();
  // A failed batch returns before the commit.
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return false;
  const Status c = tx.Commit();
  if (!c.ok()) return Fail(ctx, "[SysUploadDoc] " + c.message());
  w.written_header = std::move(written_header);
  w.written_lines = std::move(written_lines);
  w.replaced = replace;
  return true;
}

// ---- SysPOSCSH --------------------------------------------------------------

bool poscsh_Process(Context& ctx) {
  // The copy comes first; a failed copy returns with status "5" and nothing is posted.
  UploadDocWork w = TriggerDocument(ctx);
  if (!UploadDoc(ctx, w)) return false;
  const TriggerRow& t = ctx.trig;
  const std::string where = " WHERE [CO] = " + Q(w.co) + " AND [Branch] = " + Q(w.branch) + " AND [TxTp] = " +
                            Q(w.txtp) + " AND [DocNo] = " + Q(w.docno) + " AND [Account] = " + Q(w.account);
  auto& branch = ctx.data.Corvane;
  // poscsh_ReadDoc: the document as the branch now holds it. That is the
  // copy's own header and lines, read back only where they could differ
  // from what the branch holds (see poscsh_Process in the header).
  RowSet header, lines;
  // The lines are reused only when the copy replaced an earlier one, their line numbers are
  // distinct and their amounts read back; the header needs only its amounts to read back.
  const bool header_as_written = AmountsReadBack(w.written_header, {"TotalVAT", "TotalIncl", "Balance"});
  const bool lines_as_written = w.replaced && DistinctLineNumbers(w.written_lines) &&
                                AmountsReadBack(w.written_lines, {"LineVAT", "LineTotalIncl"});
  if (header_as_written) header = w.written_header;
  // Written lines are in HQ RecID order; sorting gives the order the reread's ORDER BY [LineNo]
  // would.
  if (lines_as_written) lines = InLineOrder(w.written_lines);
  struct Read {
    const char* name;
    std::string sql;
    RowSet* into;
  };
  for (const Read& r : {Read{"DOCHEADER", "SELECT * FROM DocHeader WITH (NOLOCK) " + where, &header},
                        Read{"DOCDetails", "SELECT * FROM DOCDetails WITH (NOLOCK) " + where + " ORDER BY [LineNo]",
                             &lines}}) {
    // A part already taken from the written rows is not read again.
    if (r.into == &header ? header_as_written : lines_as_written) continue;
    const Status s = ReadRows(branch, r.sql, r.into);
    if (!s.ok()) {
      return Fail(ctx, std::string("[SysUploadDoc - sud_ReadSourceDoc] Error Reading ") + r.name + "\r" + s.message());
    }
    if (r.into == &header && header.empty()) return RefuseDocument(ctx, "NO DocHeader Record Found");
  }
  const RowSet& h = header;
  // The posting and the DEBMaster lookup use the header's Account, while the DEBTxan check below
  // uses the trigger's account.
  const std::string account = h.At(0, "Account").AsText();

  // sud_isProcessed: a lookup that fails is no answer; the document is not
  // posted on a guess.
  RowSet posted;
  // The document counts as posted when DEBTxan holds its key with TranDate equal to the trigger's
  // CreateDate; then status "9" is set and false returned without writing.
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
  // The account must exist at this branch; DebtorType is read but not used.
  if (debtor.empty()) return RefuseDocument(ctx, "Error Finding Account on DEBMaster: " + account);
  double vat = 0, incl = 0;
  // With no lines both sums stay 0, so the header totals must then round to 0.
  for (size_t i = 0; i < lines.size(); ++i) {
    vat += lines.At(i, "LineVAT").AsFloat();
    incl += lines.At(i, "LineTotalIncl").AsFloat();
  }
  // Compared in whole cents: a header of 12.34 against lines summing 12.344 both give 1234 and
  // pass, while 12.35 gives 1235 and is refused.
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
  // DebtorType is always "D" here, whatever DEBMaster holds.
  txan.Set("DebtorType", "D");
  txan.Set("Account", account);
  txan.Set("SubAccount", account);
  txan.Set("SourceBranch", t.Branch);
  // These six columns are copied from the branch header as text.
  for (const char* c : {"TranDate", "DocNo", "TxTp", "Reference", "Details", "DrCr"}) txan.Set(c, h.At(0, c).AsText());
  txan.SetInt("AP", h.At(0, "AP").AsInt());
  txan.SetDouble("Balance", h.At(0, "Balance").AsFloat());
  // A debit document posts as DocType "I", a credit as "C".
  txan.Set("DocType", drcr == "D" ? "I" : "C");
  txan.SetDouble("Amount", h.At(0, "TotalIncl").AsFloat());
  txan.SetDouble("DCurr", h.At(0, "TotalIncl").AsFloat());
  txan.SetDouble("VATAmount", h.At(0, "TotalVAT").AsFloat());
  txan.Set("DTODate", ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today);
  txan.Set("DTOTime", sg_LocalTime(ctx));
  txan.Set("DTOUser", ctx.ServerUser);
  std::string r = txan.GenerateSQL(ctx);
  // A generation error refuses the document before any statement runs.
  if (r != "0") return RefuseDocument(ctx, r);
  sg_AddSQL(ctx, txan.ReturnSQL());
  // POSASL and POSART stay on account; every other type also gets a settlement row.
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
  // Both rows execute in one batch; status "9" follows success and "5" failure.
  const bool ok = sg_ExecSQL(ctx, Batch::kLocal);
  if (ok) {
    ctx.trig.Status = "9";
    sg_SetLastError(ctx, "Transactions Successfull");
  } else {
    ctx.trig.Status = "5";
  }
  // The recalculation runs for on-account types even when the batch failed.
  if (on_account) {
    // The account's balances from the document's period; the posting's
    // outcome and text stand whatever the recalculation gives.
    const std::string posting_text = ctx.LastError;
    debbal_ReCalc(ctx, account, static_cast<int>(h.At(0, "AP").AsInt()));
    sg_SetLastError(ctx, posting_text);
  }
  // The result is the batch's outcome, not the recalculation's.
  return ok;
}

}  // namespace bs
