/*
 * Six trigger handlers share three routines. PostJournal copies HQ's journal or refund rows once
 * and adds each row to an aged bucket. PostManualDocument replaces the branch's copy of a document
 * and recalculates its balances inside one transaction. PostPayment builds one ledger row from the
 * branch's DOCHeader copy. JournalKind and PaymentKind only swap the lock hint, the error texts
 * and the reversal rules; each routine empties the local batch, fills it through sg_AddSQL and
 * AddCopyOf and runs it with sg_ExecSQL.
 */
#include "handlers/debtors/sys_deb_postings.h"

#include <array>

#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "db/transaction.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "handlers/common/handler_steps.h"
#include "handlers/debtors/sys_deb_balance_recalc.h"
#include "records/vt_deb_balance.h"
#include "records/vt_deb_txan.h"

namespace bs {
namespace {

std::string Q(std::string_view s) { return QuotedStr(s); }



// Both plans take the DEBTxan column list from this function.
const ColumnTable& DebTxanColumns() { return TDebTxan::Table(); }

// A document of the ledger: served company, shared debtor branch, the
// trigger's account, type and number.
constexpr CopyKey kDocumentKey[] = {{"CO", kKeyDefCO},
                                    {"Branch", KeyShare(&ShareSettings::SHDEB)},
                                    {"Account", KeyTrigger(&TriggerRow::Account)},
                                    {"TxTp", KeyTrigger(&TriggerRow::TxTp)},
                                    {"DocNo", KeyTrigger(&TriggerRow::DocNo)}};
// Every HQ row of the document, as HQ holds it.
const CopyPlan kLedgerRows{.columns = DebTxanColumns, .keys = kDocumentKey, .mode = CopyMode::kInsertOnly};
// The branch's rows of the document replaced by HQ's.
const CopyPlan kLedgerReplace{.columns = DebTxanColumns, .keys = kDocumentKey};

// The WHERE clause of kDocumentKey, filled from the trigger and the share settings; the HQ and
// branch reads use this same clause, so both select one document.
std::string DocumentWhere(Context& ctx) { return KeyWhere(ctx, kDocumentKey); }

// Bucket posting: the row's signed amount added to the bucket of its age,
// on the balance row of its own period.
bool PostToBucket(Context& ctx, TDebBalance& balance, const RowSet& rows, size_t r) {
  const std::string date = rows.At(r, "TranDate").AsText();
  const int ap = sg_GetPeriod(ctx, date);
  // The age indexes kBuckets: 0 is DCurr, 2 is D060 and 7 is DOver. An age outside 0 to 7 sets no
  // bucket, yet the balance row's statement is still generated.
  const int age = sg_PeriodAge(ctx, date, 0);
  const double amount = rows.At(r, "Amount").AsFloat();
  // A credit subtracts: Amount 100 with DrCr 'C' adds -100 to the bucket, and any other DrCr adds
  // +100.
  const double signed_amount = rows.At(r, "DrCr").AsText() == "C" ? -amount : amount;
  static constexpr const char* kBuckets[] = {"DCurr", "D030", "D060", "D090", "D120", "D150", "D180", "DOver"};
  // One TDebBalance serves every row of the document, so Prepare resets it before each row is set.
  balance.Prepare();
  balance.Set("CO", rows.At(r, "CO").AsText());
  balance.Set("Branch", ctx.share.SHDEB);
  balance.Set("Account", rows.At(r, "Account").AsText());
  balance.SetInt("AP", ap);
  if (age >= 0 && age <= 7) balance.SetDouble(kBuckets[age], signed_amount);
  const std::string result = balance.GenerateSQL(ctx);
  // GenerateSQL returns "0" on success and otherwise the error text, which becomes the trigger's
  // failure.
  if (result != "0") return Fail(ctx, result);
  sg_AddSQL(ctx, balance.ReturnSQL());
  return true;
}

// What tells the journal handler from the refund handler.
struct JournalKind {
  // True selects the [DEBTxan] WITH (NOLOCK) form of the reads (journals); false selects the plain
  // table name (refunds).
  bool nolock;
  const char* hq_error;      // + StockCode + "\r" + message
  const char* branch_error;  // + "\r" + message
};
constexpr JournalKind kJournal{true, "SQL Error Reading DEBTxan (debj_GetSourceData) : ",
                               "SQL Error Reading : DEBTxan (debj_FindTargetData) "};
constexpr JournalKind kRefund{false, "SQL Error Reading DEBTxan : ", "SQL Error Reading : DEBTxan"};

// HQ without rows is logged and counts as done. Any branch row of the document means it is already
// posted. Otherwise every HQ row is inserted and bucketed in one batch.
bool PostJournal(Context& ctx, const JournalKind& kind) {
  const TriggerRow& t = ctx.trig;
  const std::string from = std::string("SELECT * FROM ") + (kind.nolock ? "[DEBTxan] WITH (NOLOCK)" : "DEBTxan ");
  RowSet hq;
  Status s = ReadRows(ctx.data.RemoteDB, from + DocumentWhere(ctx), &hq);
  if (!s.ok()) return Fail(ctx, kind.hq_error + t.StockCode + "\r" + s.message());
  if (hq.empty()) {
    sg_WriteLog(ctx, "[" + t.TxTp + "] - Source Journal not Found : " + t.StockCode);
    return true;
  }
  RowSet branch;
  s = ReadRows(ctx.data.Corvane, from + " " + DocumentWhere(ctx), &branch);
  if (!s.ok()) return Fail(ctx, std::string(kind.branch_error) + "\r" + s.message());
  // Any branch row counts as posted, so running the trigger again posts nothing twice.
  if (!branch.empty()) return true;  // posted before
  // The period is checked before any statement is built; 0 means no period holds today. The
  // message shows ctx.Today, or the server date when Today is empty.
  if (ctx.CurrentPeriod == 0) {
    return Fail(ctx, "[" + t.TxTp + "] No accounting period contains today's date " +
                         (ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today));
  }
  // The batch starts empty, so this document's inserts and bucket updates are the only statements
  // run.
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  if (!AddCopyOf(ctx, kLedgerRows, hq)) return false;
  TDebBalance balance(&ctx.data.Corvane);
  // One bucket statement per ledger row; the first that fails to generate ends the trigger before
  // anything is executed.
  for (size_t r = 0; r < hq.size(); ++r) {
    if (!PostToBucket(ctx, balance, hq, r)) return false;
  }
  // Keep is reached only after every statement was added; each earlier return leaves the guard
  // un-kept.
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

// Replaces the branch's copy of a manual invoice or credit note with HQ's rows, then recalculates
// the account's balances; step names the handler in the messages.
bool PostManualDocument(Context& ctx, const char* step) {
  const TriggerRow& t = ctx.trig;
  RowSet hq;
  const Status s = ReadRows(ctx.data.RemoteDB, "SELECT * FROM DEBTxan WITH (NOLOCK)" + DocumentWhere(ctx), &hq);
  if (!s.ok()) {
    // A failed read is logged with the document number and fails the trigger with the connection's
    // message.
    sg_WriteLog(ctx, "SQL ERROR - Reading DEBTxan : " + t.DocNo);
    sg_SetLastError(ctx, "SQL Error Reading DEBTxan Data : " + s.message());
    return false;
  }
  // With no HQ rows the branch is untouched and the result is true with only the error text set;
  // Status is not changed.
  if (hq.empty()) {
    sg_SetLastError(ctx, std::string("[") + step + "] - No DEBTxan Records Found in HO for document: " + t.DocNo);
    return true;
  }
  // Every row of the document, replacing the branch's, and the account's
  // balances recalculated: both or neither (a recalculation that fails
  // takes the ledger rows back with it).
  Transaction tx(ctx.data.Corvane);
  if (!tx.status().ok()) return Fail(ctx, "[" + std::string(step) + "] " + tx.status().message());
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  if (!AddCopyOf(ctx, kLedgerReplace, hq)) return false;
  guard.Keep();
  if (!sg_ExecSQL(ctx, Batch::kLocal)) return Fail(ctx, "Failed to commit DEBTxan record!");
  // Emptied after running, so the recalculation starts from an empty local batch.
  sg_ClearBatch(ctx, Batch::kLocal);
  // The period comes from the first HQ row only.
  if (!debbal_ReCalc(ctx, t.Account, static_cast<int>(hq.At(0, "AP").AsInt()))) return false;
  if (const Status c = tx.Commit(); !c.ok()) return Fail(ctx, "Failed to commit DEBTxan record!");
  // Status 9 and the success text are set only once the commit has succeeded.
  ctx.trig.Status = "9";
  sg_SetLastError(ctx, "Successfully Processed!");
  return true;
}

// What tells a payment from a reversal.
struct PaymentKind {
  bool reversal;
};

// The DOCDetails and DOCPayments rows read below feed nothing into the posting; a failure to read
// them still refuses the trigger. The ledger row comes from the branch's DOCHeader copy alone.
bool PostPayment(Context& ctx, const PaymentKind& kind) {
  const TriggerRow& t = ctx.trig;
  // unit names the step in messages, spm_ReadDoc or spr_ReadDoc.
  const std::string unit = kind.reversal ? "spr" : "spm";
  sg_ClearBatch(ctx, Batch::kLocal);
  auto& branch = ctx.data.Corvane;
  // The branch copy of the document carries the company it was copied
  // with (the trigger's); the ledger is the shared company's.
  const std::string copy_where = " WHERE [CO] = " + Q(t.CO) + " AND [Branch] = " + Q(ctx.share.SHDEB);
  const std::string ledger_where = " WHERE [CO] = " + Q(ctx.share.ShareCO) + " AND [Branch] = " + Q(ctx.share.SHDEB);
  // A reversal needs the account in the shared company's DEBMaster; a payment skips this check.
  if (kind.reversal) {
    RowSet debtor;
    const Status s = ReadRows(branch, "SELECT [AccountType] FROM DEBMaster WITH (NOLOCK)" + ledger_where +
                                          " AND [Account] = " + Q(t.Account),
                              &debtor);
    if (!s.ok()) return RefuseDocument(ctx, s.message());
    if (debtor.empty()) return RefuseDocument(ctx, "[SysPayments - spr_ReadDoc] : Account Not Found on DEBMASTER : " + t.Account);
  }
  RowSet header, lines, tenders;
  Status s = ReadRows(branch, "SELECT * FROM DOCHeader WITH (NOLOCK) " + copy_where + " AND [Account] = " +
                                  Q(t.Account) + " AND [TxTp] = " + Q(t.TxTp) + " AND [DocNo] = " + Q(t.DocNo),
                      &header);
  if (!s.ok()) return RefuseDocument(ctx, "SQL Error on Table: DOCHeader\r" + s.message());
  // A missing header sets Status 5 and fails directly, not through RefuseDocument.
  if (header.empty()) {
    sg_WriteLog(ctx, "DOCUMENT NUMBER NOT FOUND ON LOCAL DATABASE - " + unit + "_ReadDoc");
    ctx.trig.Status = "5";
    sg_SetLastError(ctx, "[SysPayments(" + unit + "_ReadDoc): DOCUMENT NUMBER NOT FOUND ON LOCAL DATABASE");
    return false;
  }
  const std::string doc_where = copy_where + " AND [TxTp] = " + Q(t.TxTp) + " AND [DocNo] = " + Q(t.DocNo);
  s = ReadRows(branch, "SELECT * FROM DOCDetails WITH (NOLOCK) " + doc_where, &lines);
  if (!s.ok()) {
    return RefuseDocument(ctx, (kind.reversal ? "[SysPayments - spr_ReadDoc] : SQL Error on Table: DOCDetails\r"
                                      : "[SysPayments - spm_ReadDoc] : SQL Error on Table: DocDetails\r") +
                           s.message());
  }
  s = ReadRows(branch, "SELECT * FROM DOCPayments WITH (NOLOCK) " + doc_where, &tenders);
  if (!s.ok()) {
    return RefuseDocument(ctx, std::string(kind.reversal ? "SQL Error on Table: DocPayments\r" : "SQL Error on Table: DOCPayments\r") +
                           s.message());
  }

  // Posted before? A lookup that fails is no answer.
  std::string posted_where = ledger_where + " AND [Account] = " + Q(t.Account) + " AND [TxTp] = " + Q(t.TxTp) +
                             " AND [DocNo] = " + Q(t.DocNo);
  // A reversal also matches TranDate against the trigger's CreateDate, so a reversal of the same
  // document on another date is posted as new.
  if (kind.reversal) posted_where += " AND [TranDate] = " + Q(t.CreateDate);
  RowSet posted;
  s = ReadRows(branch, "SELECT RecID FROM DEBTxan WITH (NOLOCK) " + posted_where, &posted);
  if (!s.ok()) return RefuseDocument(ctx, "[SysPayments - " + unit + "_isProcessed] Error Reading DEBTXAN\r" + s.message());
  // Already posted: Status 9, yet the result is false.
  if (!posted.empty()) {
    ctx.trig.Status = "9";
    sg_SetLastError(ctx, kind.reversal ? "DEBTxan Already Exists - Document Already Processed Successfully"
                                       : "DEBTXan Already Exists - Document Already Processed Successfully");
    return false;
  }
  const std::string drcr = header.At(0, "DrCr").AsText();
  // Only D or C passes; the check runs before any statement is built.
  if (drcr != "D" && drcr != "C") {
    return RefuseDocument(ctx, "Document Debit/Credit Indicator is neither D nor C: '" + drcr + "'");
  }

  TDebTxan txan;
  txan.Prepare();
  // The ledger row carries the shared company and debtor branch, whatever company the branch copy
  // holds.
  txan.Set("CO", ctx.share.ShareCO);
  txan.Set("Branch", ctx.share.SHDEB);
  txan.Set("DebtorType", "D");
  txan.Set("Account", header.At(0, "Account").AsText());
  // Only a payment sets SubAccount, equal to Account.
  if (!kind.reversal) txan.Set("SubAccount", header.At(0, "Account").AsText());
  for (const char* c : {"SourceBranch", "TranDate", "DocNo", "Reference", "TxTp", "Details", "DrCr"}) {
    txan.Set(c, header.At(0, c).AsText());
  }
  txan.SetInt("AP", header.At(0, "AP").AsInt());
  // The aged balances are copied from the document header as the branch holds them.
  for (const char* c : {"Balance", "DCurr", "D030", "D060", "D090", "D120", "D150", "D180", "DOver"}) {
    txan.SetDouble(c, header.At(0, c).AsFloat());
  }
  txan.Set("DocType", "R");
  // Amount is the document's total including VAT, and VATAmount is its total VAT.
  txan.SetDouble("Amount", header.At(0, "TotalIncl").AsFloat());
  txan.SetDouble("VATAmount", header.At(0, "TotalVAT").AsFloat());
  // A reversal is booked zero-rated (Z, rate 0). A payment takes code S with the tax table's rate
  // and keeps the header's DTO stamps.
  if (kind.reversal) {
    txan.Set("VATCode", "Z");
    txan.SetDouble("VATRate", 0);
  } else {
    // The standard rate as the tax table holds it.
    txan.Set("VATCode", "S");
    txan.SetDouble("VATRate", sg_GetTaxRate(ctx, "S"));
    for (const char* c : {"DTODate", "DTOTime", "DTOUser", "DTOMacID"}) txan.Set(c, header.At(0, c).AsText());
  }
  const std::string r = txan.GenerateSQL(ctx);
  if (r != "0") return RefuseDocument(ctx, r);
  sg_AddSQL(ctx, txan.ReturnSQL());
  const bool ok = sg_ExecSQL(ctx, Batch::kLocal);
  // A failed execution sets Status 5; the false result is kept for the return.
  if (!ok) ctx.trig.Status = "5";
  // The balances follow the ledger as it now stands, posted or not; the
  // posting's outcome and text stand.
  const std::string posting_text = ctx.LastError;
  // Recalculated from the header's account and period; the recalculation's own result is not used.
  debbal_ReCalc(ctx, header.At(0, "Account").AsText(), static_cast<int>(header.At(0, "AP").AsInt()));
  sg_SetLastError(ctx, posting_text);
  return ok;
}

}  // namespace

// Journals and refunds share PostJournal and differ only in their kind.
bool debj_Process(Context& ctx) { return PostJournal(ctx, kJournal); }
bool debr_Process(Context& ctx) { return PostJournal(ctx, kRefund); }
// The step name appears in PostManualDocument's messages.
bool debmin_Process(Context& ctx) { return PostManualDocument(ctx, "debmin_GetSourceData"); }
bool debmcr_Process(Context& ctx) { return PostManualDocument(ctx, "debmcr_GetSourceData"); }
// spm posts a payment and spr a reversal, through the same routine.
bool spm_Process(Context& ctx) { return PostPayment(ctx, {false}); }
bool spr_Process(Context& ctx) { return PostPayment(ctx, {true}); }

// Adds both ledger plans to the list that AllCopyPlans gathers.
void SysDebPostingsCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"sys_deb_postings: kLedgerRows", &kLedgerRows},
                            {"sys_deb_postings: kLedgerReplace", &kLedgerReplace}});
}

}  // namespace bs
