/*
 * Copies one customer account from HQ into the branch. debms_Process reads HQ's account, contacts,
 * addresses and current-period balance rows, then looks for the branch's account row. It then
 * queues, in the local batch, either an insert or an update with its audit rows, followed by
 * contact and address upserts, and runs the batch. The delete type never reads HQ: an account with
 * ledger rows is marked Status X, otherwise its rows in four tables are deleted.
 * debcontacts_Process replaces an account's contacts with HQ's, and SysDebMasterCopyPlans
 * publishes this file's copy plans under fixed names.
 */
#include "handlers/debtors/sys_deb_master.h"

#include <cmath>
#include <vector>

#include "db/query.h"
#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "handlers/common/handler_steps.h"
#include "records/deb_columns.h"
#include "records/vt_deb_master.h"
#include "records/vt_sys_audit.h"

namespace bs {
namespace {

// The columns an update rewrites, spelled as the statement spells them;
// CO, Branch and Account are the key, and ICCrdAccount, ContraCRDAccount,
// CustOrderNo, BeesAccountID, Channel, HasEmptiesLoan, PickupAllowed,
// LicenseType, LicenseDescription, BEESInd, DeliveryScheduleId and
// ReasonCode are written only when the account is inserted.
constexpr const char* kUpdated[] = {
    "DebtorType", "Name", "TradeName", "LegalName", "BusAddress1", "BusAddress2", "BusAddress3", "BusAddress4",
    "BuspostCode", "PostAddress1", "PostAddress2", "PostAddress3", "PostAddress4", "PostCode", "TelePhone2", "Fax",
    "Email", "CellPhone", "Idno", "Contact", "AccountType", "SaleType", "VATIndicator", "Interest", "Status",
    "MainAccount", "Reason", "CreditLimit", "LimitChk", "TermCode", "Area", "Region", "Route", "Salesrep",
    "Category2", "Balance", "Pricecat", "CostPlus", "CostPlusf", "Allowpromo", "Sellplus", "Sellpluspromo",
    "Sellminus", "Sellminuspromo", "DeptPrice", "LastPrice", "AltCode", "CgsLimit", "Cgsexpdt", "Cgsfile",
    "CreateDate", "CreateTime", "CreateUser", "CreateMacID", "DTODate", "DTOTime", "DTOUser", "DTOMacID", "Notepad",
    "TelePhone", "VATnumber", "GroupType", "Paymthd", "Currency", "Category", "GroupCode", "PartialOrders",
    "BankName", "BankBranchName", "BankBranchCode", "BankAccNo", "BankAccName", "Commsmthd", "BankCheqLimit",
    "Inhouse", "Vip", "TermfromValue", "TermfromType", "Termfrom", "TermDiscount", "Monthend", "DefBranch", "PDCs",
    "RentalIncl", "Website", "Destco", "DestBranch", "CrdAccount", "Intercomp", "Version", "ConsoliDate",
    "ItemPrice", "CrmCode", "Mailind", "Vendorno", "Cgslimgranted", "Coregno", "Debdeal", "Smsind", "BlockReturns",
    "Ecommind", "Stokvelind", "Stokvelpswd", "Distribution", "Longitude", "Latitude", "Grading", "TempcrLimit",
    "TempcrLimitDate", "CrmAccNo", "Licenseno", "LicenseExpDate", "TravelDistance", "ECommPswd", "StmtFreq",
    "StmtFreqDOW", "PreAuthInd", "LicenseExpAction", "CostPlusCode", "CityCode", "BPNumber", "InterCompany",
    "ICCompanyCode", "ICBranchCode", "Corvane_API_Client", "Corvane_API_ShopCode", "Corvane_API_CO",
    "Corvane_API_Branch",
};
// The account's key: served company, shared debtor branch, the trigger's
// account.
constexpr CopyKey kAccountKey[] = {{"CO", kKeyDefCO},
                                   {"Branch", KeyShare(&ShareSettings::SHDEB)},
                                   {"Account", KeyTrigger(&TriggerRow::Account)}};
// The columns that identify an existing contact for the upsert, so an HQ contact is matched to a
// branch contact by account and title.
constexpr const char* kContactMatch[] = {"CO", "Branch", "Account", "Title"};
// The columns a matched contact has rewritten by kContactUpsert, the DTO stamp columns included.
constexpr const char* kContactColumns[] = {
    "CO", "Branch", "DebtorType", "Account", "Title", "Name", "Surname", "Birthday", "Designation", "ResTelCode1",
    "ResTelPhone1", "ResTelCode2", "ResTelPhone2", "BizTelCode1", "BizTelPhone1", "BizFaxCode1", "BizFax", "CellPhone",
    "Telphone", "Fax", "Department", "Email", "Website", "MailStmt", "MailInv", "MailOTP", "SMSOTP", "Status",
    "PrtySeq", "SMSTxans", "SMSMarketing", "DTODate", "DTOTime", "DTOUser", "DTOMacID"};
// debms: every HQ contact upserted by its title, with this server's stamp.
const CopyPlan kContactUpsert{.columns = DEBContactsColumns, .keys = kAccountKey, .mode = CopyMode::kUpsert,
                              .match = kContactMatch, .update = kContactColumns, .stamp = Stamp::kOwn};
// DEBACT: the account's contacts replaced by HQ's, with HQ's stamps.
const CopyPlan kContactReplace{.columns = DEBContactsColumns, .keys = kAccountKey,
                               .read_error = "[debcontacts_GetSourceData]: SQL Error Reading DEBCONTACTS : \r{}",
                               .hq_table = "DEBCOntacts", .nolock = false};

// The order is relied on by debms_UpsertAddresses: entries 0 to 21 (CO to ShippingAddr) take HQ's
// values in an insert, and entries 22 to 25 (DTODate, DTOTime, DTOUser, DTOMacID) take this
// server's stamp.
constexpr const char* kAddressColumns[] = {
    "CO", "Branch", "Account", "Description", "Surname", "FirstName", "Company", "Telephone", "Cellphone",
    "Address1", "Address2", "Address3", "Address4", "PostCode", "CityCode", "VATNumber", "RegNo", "Longitude",
    "Latitude", "TravelDistance", "BillingAddr", "ShippingAddr", "DTODate", "DTOTime", "DTOUser", "DTOMacID"};

// Quotes a value as an SQL text literal.
std::string Q(std::string_view s) { return QuotedStr(s); }

// The key every account read and write of this file uses, on both HQ and the branch: the served
// company, the shared debtor branch and the trigger's account.
std::string AccountWhere(Context& ctx) {
  return " WHERE [CO] = " + Q(ctx.DefCO()) + "   AND [Branch] = " + Q(ctx.share.SHDEB) + "   AND [Account] = " +
         Q(ctx.trig.Account);
}


// An HQ value as the statement writes it, by the kind of the account
// column it belongs to.
std::string AccountValue(const RowSet& hq, std::string_view column, LiteralWriter& w) {
  // A column that TDebMaster's table does not list is written as text. A listed one, for example
  // CreditLimit, is written by its own kind. Literal errors collect in `w` and the caller checks
  // them once.
  const ColumnTable& table = TDebMaster::Table();
  const int f = table.FindColumn(column);
  const ColKind kind = f < 0 ? ColKind::kText : table[static_cast<size_t>(f)].kind;
  return w.Of(hq.At(0, column), kind, column);
}

// One audit row of the account (the work values the step set).
bool debms_WriteAudit(Context& ctx) {
  // Works on a copy, so the DEB and DEBMST codes are set only on this audit row and ctx.audit
  // keeps its own module and form codes.
  AuditValues values = ctx.audit;
  values.MODCode = "DEB";
  values.FormCode = "DEBMST";
  const std::string r = AddSysAudit(ctx, values);
  // AddSysAudit returns "0" on success and any other text is its error.
  if (r != "0") return Fail(ctx, "Error Writing SysAudit - " + r);
  return true;
}

}  // namespace

// The delete type is handled before anything is read from HQ. All reads finish before the batch is
// cleared, so a failed read leaves the batch untouched.
bool debms_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  if (EqualsNoCase(ctx.trig.TxTp, "DEBMSD")) return debms_DeleteAccount(ctx);
  DebmsWork w;
  if (!debms_GetSourceData(ctx, w) || !debms_FindTargetData(ctx, w)) return false;
  sg_ClearAuditValues(ctx);
  sg_ClearBatch(ctx, Batch::kLocal);
  // Keep is called only after every statement has been queued without error, so each early return
  // below leaves the guard unkept.
  BatchGuard guard(ctx.batch1);
  AuditValues& a = ctx.audit;
  // These audit values come from HQ's row and are shared by the insert audit and every change
  // audit that the update writes.
  a.Account = w.account.At(0, "Account").AsText();
  a.Description1 = w.account.At(0, "Name").AsText();
  a.DTODate = w.account.At(0, "DTODate").AsText();
  a.DTOTime = w.account.At(0, "DTOTime").AsText();
  a.DTOUser = w.account.At(0, "DTOUser").AsText();
  a.DTOMACID = w.account.At(0, "DTOMacID").AsText();
  // Whether the branch already holds the account decides between a full insert and an update of
  // the kUpdated columns.
  if (!(w.found ? debms_UpdateAccount(ctx, w) : debms_InsertAccount(ctx, w))) return false;
  if (!debms_UpsertContacts(ctx, w) || !debms_UpsertAddresses(ctx, w)) return false;
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

bool debms_GetSourceData(Context& ctx, DebmsWork& w) {
  const std::string& account = ctx.trig.Account;
  const std::string where = AccountWhere(ctx);
  auto& hq = ctx.data.RemoteDB;
  Status s = ReadRows(hq, "SELECT * FROM [DEBMaster] WITH (NOLOCK)" + where, &w.account);
  if (!s.ok()) return Fail(ctx, "SQL Error reading \"DEBMaster\" account \"" + account + "\" - " + s.message());
  // A missing HQ account fails before contacts, addresses or balance are read.
  if (w.account.empty()) return Fail(ctx, "[SysDEBMaster - debms_GetSourceData] Source Data NOT FOUND ");
  s = ReadRows(hq, "SELECT * FROM [DEBContacts] WITH (NOLOCK) " + where, &w.contacts);
  if (!s.ok()) return Fail(ctx, "SQL Error reading \"DEBContacts\" for account \"" + account + "\" - " + s.message());
  s = ReadRows(hq, "SELECT * FROM [DEBMstAddresses] WITH (NOLOCK) " + where, &w.addresses);
  if (!s.ok()) {
    return Fail(ctx, "SQL Error reading \"DEBMstAddresses\" for account \"" + account + "\" - " + s.message());
  }
  // Only HQ's balance row for the current period is read, with the period written as a quoted
  // number.
  s = ReadRows(hq, "SELECT * FROM [DEBBalance] WITH (NOLOCK) " + where + "   AND [AP] = " +
                       Q(std::to_string(ctx.CurrentPeriod)),
               &w.balance);
  if (!s.ok()) return Fail(ctx, "SQL Error reading \"DEBBalance\" for account \"" + account + "\" - " + s.message());
  return true;
}

bool debms_FindTargetData(Context& ctx, DebmsWork& w) {
  // The branch row is read from the branch database. Its RecID is what the update targets.
  const Status s = ReadRows(ctx.data.Corvane, "SELECT * FROM [DEBMaster] WITH (NOLOCK) " + AccountWhere(ctx), &w.branch);
  if (!s.ok()) return Fail(ctx, "SQL Error Reading \"DEBMaster\" - " + s.message());
  w.found = !w.branch.empty();
  w.rec_id = w.found ? w.branch.At(0, "RecID").AsInt() : 0;
  return true;
}

// TDebMaster builds the whole insert from HQ's row, insert-only columns included. GenerateSQL
// returns "0" on success.
bool debms_InsertAccount(Context& ctx, DebmsWork& w) {
  TDebMaster m;
  m.Prepare();
  m.CopyFrom(w.account, 0);
  const std::string r = m.GenerateSQL(ctx);
  if (r != "0") return Fail(ctx, "Error writing to \"DEBMaster\" - " + r);
  sg_AddSQL(ctx, m.ReturnSQL());
  ctx.audit.FieldName = "INSERT";
  ctx.audit.FieldDesc = "INSERT NEW DEBTOR";
  const bool ok = debms_WriteAudit(ctx);
  // Cleared so the INSERT field name and description do not remain in ctx.audit after this audit
  // row is written.
  ctx.audit.FieldName.clear();
  ctx.audit.FieldDesc.clear();
  return ok;
}

// Each kUpdated column gets HQ's value from row 0, and insert-only columns keep the branch's
// values. One bad literal fails the whole update before anything is queued.
bool debms_UpdateAccount(Context& ctx, DebmsWork& w) {
  LiteralWriter lw;
  std::string sql = "UPDATE DEBMaster SET ";
  bool first = true;
  for (const char* column : kUpdated) {
    if (!first) sql += ",";
    first = false;
    sql += std::string("[") + column + "] = " + AccountValue(w.account, column, lw);
  }
  sql += " WHERE [RecID] = " + Q(std::to_string(w.rec_id));
  if (!lw.ok()) return Fail(ctx, "Error writing to \"DEBMaster\" - " + lw.error());
  sg_AddSQL(ctx, sql);
  return debms_AuditChanges(ctx, w);
}

// Compares the branch's value (old) with HQ's (new) for each watched column. Text columns are
// compared as text and the others as floats by exact equality. Each difference writes one audit
// row. For example, a branch CreditLimit of 5000 and an HQ value of 7500 give a CRLIMIT row with
// old 5000 and new 7500.
bool debms_AuditChanges(Context& ctx, DebmsWork& w) {
  struct Watched {
    const char* column;
    bool text;
    const char* field;
    const char* desc;
  };
  static constexpr Watched kWatched[] = {
      {"Name", true, "NAME", "DEBTORS NAME"},
      {"CreditLimit", false, "CRLIMIT", "CREDIT LIMIT"},
      {"LimitChk", true, "LIMITCHK", "CREDIT LIMIT CHECK"},
      {"DebDeal", true, "DEBDEAL", "ALLOWED DEBTORS DEALS"},
      {"CostPlus", false, "CostPlus", "CostPlus PERCENTAGE"},
      {"CostPlusF", false, "COSTPLUSF", "COSTPLUS FOOD PERCENTAGE"},
      {"BankCheqLimit", false, "BANKCHEQLIMIT", "BANK CHEQUE LIMIT AMOUNT"},
  };
  AuditValues& a = ctx.audit;
  for (const Watched& c : kWatched) {
    const Value& old_value = w.branch.At(0, c.column);
    const Value& new_value = w.account.At(0, c.column);
    if (c.text ? old_value.AsText() == new_value.AsText() : old_value.AsFloat() == new_value.AsFloat()) continue;
    a.FieldName = c.field;
    a.FieldDesc = c.desc;
    if (c.text) {
      a.OldText = old_value.AsText();
      a.NewText = new_value.AsText();
    } else {
      a.OldValue = old_value.AsFloat();
      a.NewValue = new_value.AsFloat();
    }
    const bool ok = debms_WriteAudit(ctx);
    // Cleared even when the audit failed, so the next watched column never carries the previous
    // column's old or new values.
    a.OldText.clear();
    a.NewText.clear();
    a.OldValue = a.NewValue = 0;
    if (!ok) return false;
  }
  return true;
}

// HQ contacts are matched by title, and this server's stamp is written, as kContactUpsert defines.
bool debms_UpsertContacts(Context& ctx, DebmsWork& w) { return AddCopyOf(ctx, kContactUpsert, w.contacts); }

bool debms_UpsertAddresses(Context& ctx, DebmsWork& w) {
  // The update keeps HQ's stamps; a new address gets this server's.
  const std::string stamp[] = {ctx.Today.empty() ? sg_ServerDate(ctx) : ctx.Today, sg_LocalTime(ctx),
                               ctx.ServerUser, ctx.ComputerName};
  // Queues one statement per HQ address. The update sets all 26 columns, HQ's DTO values included,
  // and the insert puts this server's stamp in the last four. Each row has its own writer, so a
  // bad value fails at that row.
  for (size_t r = 0; r < w.addresses.size(); ++r) {
    LiteralWriter lw;
    auto value = [&](const char* column) {
      // TravelDistance is the only column written as a number; every other column, Longitude and
      // Latitude included, is written as text.
      return EqualsNoCase(column, "TravelDistance") ? lw.Number(w.addresses.At(r, column).AsFloat(), column)
                                                    : lw.Text(w.addresses.At(r, column).AsText(), column);
    };
    // The WHERE clause is built from the HQ row's own key values, so an address is identified by
    // its account and Description.
    const std::string where = " WHERE [CO] = " + value("CO") + "   AND [Branch] = " + value("Branch") +
                              "   AND [Account] = " + value("Account") + "   AND [Description] = " +
                              value("Description");
    std::string set, columns, values;
    for (size_t c = 0; c < std::size(kAddressColumns); ++c) {
      const char* column = kAddressColumns[c];
      set += std::string(c == 0 ? "" : ",") + "       [" + column + "] = " + value(column);
      columns += std::string(c == 0 ? "" : ", ") + "[" + column + "]";
      values += std::string(c == 0 ? "" : ",") + (c < 22 ? value(column) : lw.Text(stamp[c - 22], column));
    }
    if (!lw.ok()) return Fail(ctx, "Error writing to \"DEBMstAddresses\" - " + lw.error());
    sg_AddSQL(ctx, "IF EXISTS ( SELECT [RecID] FROM [DEBMstAddresses] WITH (NOLOCK)" + where + " ) " +
                       "UPDATE [DEBMstAddresses] SET " + set + where + " ELSE " + "INSERT INTO [DEBMstAddresses] ( " +
                       columns + " ) VALUES ( " + values + " )");
  }
  return true;
}

bool debms_DeleteAccount(Context& ctx) {
  // The audit is cleared first, so the delete audit holds only DELETE, the account and the
  // description chosen below.
  sg_ClearAuditValues(ctx);
  ctx.audit.FieldName = "DELETE";
  ctx.audit.Account = ctx.trig.Account;
  sg_ClearBatch(ctx, Batch::kLocal);
  BatchGuard guard(ctx.batch1);
  const std::string where = AccountWhere(ctx);
  RowSet txans;
  // Whether the account has branch ledger rows decides between archiving and deleting.
  const Status s = ReadRows(ctx.data.Corvane, "SELECT [RecID] FROM DEBTxan WITH (NOLOCK)" + where, &txans);
  if (!s.ok()) {
    return Fail(ctx, "SQL Error reading \"DEBTxan\" for account \"" + ctx.trig.Account + "\" - " + s.message());
  }
  if (!txans.empty()) {
    // An account with ledger rows is only marked Status X, so its postings keep their account row.
    sg_AddSQL(ctx, "UPDATE DEBMaster SET        [Status] = " + Q("X") + where);
    ctx.audit.FieldDesc = "MARK ACCOUNT AS ARCHIVE";
  } else {
    // Without ledger rows, the account, its contacts, balances and addresses are deleted by the
    // same key.
    for (const char* table : {"DEBMaster", "DEBContacts", "DEBBalance", "DEBMstAddresses"}) {
      sg_AddSQL(ctx, std::string("DELETE FROM ") + table + " " + where);
    }
    ctx.audit.FieldDesc = "ACCOUNT DELETED";
  }
  // The audit row is queued in the same batch, so it is written together with the archive or
  // delete statements.
  if (!debms_WriteAudit(ctx)) return false;
  guard.Keep();
  return sg_ExecSQL(ctx, Batch::kLocal);
}

bool debcontacts_Process(Context& ctx) {
  sg_SetLastError(ctx, "");
  RowSet hq;
  // A failed read keeps its own text as the reason (logged by the read).
  const bool read = ReadCopy(ctx, kContactReplace, &hq);
  // Both a failed read and an empty HQ result log a line and leave the branch's contacts as they
  // were. Only the empty case sets "Source Data NOT FOUND"; a failed read keeps its own error
  // text.
  if (!read || hq.empty()) {
    sg_WriteLog(ctx, "[" + ctx.trig.TxTp + "] - Source Data not Found");
    if (read) sg_SetLastError(ctx, "Source Data NOT FOUND");
    return false;
  }
  sg_ClearBatch(ctx, Batch::kLocal);
  // Queues the replacement of the account's contacts with HQ's rows under kContactReplace, then
  // runs the batch.
  return AddCopyOf(ctx, kContactReplace, hq) && sg_ExecSQL(ctx, Batch::kLocal);
}

namespace {

// The account row alone as the sync keeps it, for mending one account: an
// existing row takes HQ's values in the columns the update rewrites, a
// missing one is written as HQ holds it.
constexpr const char* kAccountMatch[] = {"CO", "Branch", "Account"};
// The plan is built on the first call, with its update list taken from kUpdated as matched against
// TDebMaster's table. Because it is static, the pointer handed out by SysDebMasterCopyPlans stays
// valid.
const CopyPlan& AccountSyncPlan() {
  static const std::vector<const char*> update = ListedColumns(TDebMaster::Table(), kUpdated);
  static const CopyPlan plan{.columns = &TDebMaster::Table, .keys = kAccountKey, .mode = CopyMode::kUpsert,
                             .match = kAccountMatch, .update = update};
  return plan;
}

}  // namespace

// Appends three named plans after any entries already in `out`. Each entry points to an object
// that stays alive for the whole program.
void SysDebMasterCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"sys_deb_master: kContactUpsert", &kContactUpsert},
                            {"sys_deb_master: kContactReplace", &kContactReplace},
                            {"sys_deb_master: AccountSyncPlan", &AccountSyncPlan()}});
}

}  // namespace bs
