/*
 * Copies one goods received voucher from HQ into the branch, driven by the kTables list. CreateNow
 * first reads each table at HQ into its own RowSet, keyed by company, branch and voucher number.
 * It stops on a read error, or when the header or lines are missing. It then opens a TUpdater
 * transaction on the branch connection and sends every delete as one batch. After that it sends
 * one batch of inserts per table, built by Insert and GrvValue from the column lists. A failed
 * batch or commit cancels the transaction and leaves the reason in ctx.GRVMessage.
 */
#include "handlers/stockdocs/vc_write_grv.h"

#include <span>
#include <vector>

#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "triggers/upd_class.h"

namespace bs {
namespace {

// The columns each insert names, in order; every value comes from HQ's
// column of the same name.
constexpr const char* kSTKGRVHEAD[] = {
    "CO", "BRANCH", "ACCOUNT", "SUBACCOUNT", "TXTP", "GRVNO", "GRVDATE", "DOCNO", "DOCDATE", "DOCTYPE",
    "DOCREFERENCE", "DOCTOTALINCL", "DOCTOTALEXCL", "DOCTAX", "GRVTOTALEXCL", "GRVTOTALINCL", "GRVTAX",
    "GRVDISCOUNT", "CREDITORPOST", "TAXINDICATOR", "CURRENCY", "RATE", "ORDERNO", "WH", "DRIVER", "TRUCKREGNO",
    "GRVSTATUS", "CREATEDATE", "CREATETIME", "CREATEUSER", "CREATEMACID", "AUTHUSER", "AUTHDATE", "AUTHTIME",
    "AUTHMACID", "INVTOTAL", "INVTAX", "POSTDATE", "DUEDATE", "INVDATE", "AP", "DETAILLINES",
};
constexpr const char* kSTKGRVDETL[] = {
    "CO", "BRANCH", "ACCOUNT", "SUBACCOUNT", "TXTP", "GRVNO", "LINENO", "STOCKCODE", "LINKCODE", "DESCRIPTION1",
    "DESCRIPTION2", "STOCKTYPE", "WH", "RECVQTY", "RECVFREEQTY", "RECVPRICE", "RECVDISCOUNT", "RECVTOTAL",
    "RECVTAX", "RECVNETUNIT", "RECVNNET", "TAXRATE", "UNITS", "RECVTAXCODE", "RECVTOTALINCL", "RECVDOCCHARGES",
    "RECVDOCDISC", "PACKSIZE", "SUPPCODE", "BARCODE", "ORDERQTY", "ORDERFREEQTY", "ORDERPRICE", "INVQTY",
    "INVFREEQTY", "INVPRICE", "INVTOTAL", "INVDISCOUNT", "INVTAX", "SQMBOX", "CASES", "FOREIGNCCY", "RATE",
    "REBATECOST", "REBATENCOST", "INPUTRTOTAL", "INPUTITOTAL", "LINKQTY", "LINKCODENETCOST", "DTODATE", "DTOTIME",
    "DTOUSER", "DTOMACID", "BASETYPE", "BASEREF", "BASELINE", "AP", "GRVDATE", "TAXINDICATOR",
};
constexpr const char* kSTKGRVDCLM[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "LINENO", "STOCKCODE", "LINKCODE", "DESCRIPTION1", "DESCRIPTION2",
    "SUPPCODE", "BARCODE", "CLAIMCODE", "CLAIMDESC", "QUANTITY", "PRICE", "PRICE1", "PRICE2", "NETPRICE",
    "DISCOUNT", "TOTAL", "TAXAMOUNT", "TAXRATE", "GLACNO", "VATCODE",
};
constexpr const char* kSTKGRVDDISC[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "LINENO", "STOCKCODE", "LINKCODE", "SEQNO", "DESCRIPTION",
    "DISCMETHOD", "DISCTYPE", "DISCVALUE", "DISCOUNT", "RECVPRICE", "COSTED", "GLACNO",
};
constexpr const char* kSTKGRVDREB[] = {
    "CO", "BRANCH", "ACCOUNT", "SUBACCOUNT", "TXTP", "GRVNO", "LINENO", "STOCKCODE", "LINKCODE", "SEQUENCENO",
    "REBATENO", "REBATECODE", "DESCRIPTION", "REBATEPERC", "REBATEVALUE", "REBATE", "QUANTITY", "REBATETOTAL",
    "REBATEVAT", "CLAIMMETHOD", "CLAIMFREQ", "COSTED", "SETTLEMENT", "PROFITCALC", "DTODATE", "DTOTIME", "DTOUSER",
    "DTOMACID",
};
constexpr const char* kSTKGRVDSER[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "LINENO", "STOCKCODE", "STSUBCODE", "SERIALNO", "RECVDATE",
    "PERIOD", "EXPIREDATE",
};
constexpr const char* kSTKGRVHCHG[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "CHGDESC", "CHGTYPE", "CHGVALUE", "CHGTOTAL", "COSTED", "GLACNO",
};
constexpr const char* kSTKGRVHDISC[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "SEQNO", "DESCRIPTION", "DISCMETHOD", "DISCTYPE", "DISCVALUE",
    "DISCOUNT", "COSTED", "GLACNO",
};
constexpr const char* kSTKGRVHINV[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "DOCNO", "DOCGRV", "DOCDATE", "DOCTOTAL", "RETURNTOTAL",
};
constexpr const char* kSTKGRVHPORD[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "ORDERNO", "IMPORTED",
};
constexpr const char* kSTKGRVHSUPP[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "SUPPLIER", "NAME", "DOCNO", "DOCTOTALINCL", "DOCTOTALEXCL",
    "DOCTAX", "CLAIMREASON", "CLAIMTOTAL",
};
constexpr const char* kSTKGRVPRICE[] = {
    "CO", "BRANCH", "ACCOUNT", "TXTP", "GRVNO", "LINENO", "STOCKCODE", "LINKCODE", "PRICECODE", "DESCRIPTION",
    "FROMDATE", "TODATE", "EXCL", "INCL", "MUP", "GP", "DISCP", "DISCV", "MAXDISCP", "MAXDISCV", "MINGP",
    "PRICERULE", "ROUNDING", "DEFAULTMUP", "DEFAULTGP", "OLDINCLPRICE", "OLDEXCLPRICE", "DTODATE", "DTOTIME",
    "DTOUSER", "DTOMACID",
};
constexpr const char* kSTKGLOG[] = {
    "CO", "BRANCH", "ACCOUNT", "SUBACCOUNT", "GRVNO", "GRVDATE", "DOCTYPE", "RECVDATE", "RECVTIME", "RECVUSER",
    "RECVMACID", "PRINTDATE", "PRINTTIME", "PRINTUSER", "PRINTMACID", "RECONDATE", "RECONTIME", "RECONUSER",
    "RECONMACID", "AUTHDATE", "AUTHTIME", "AUTHUSER", "AUTHMACID", "POSTDATE", "POSTTIME", "POSTUSER", "POSTMACID",
    "GRVTYPE", "TXTP",
};
// One of the thirteen tables, in copy order.
struct GrvTable {
  const char* name;
  // Differs from name only for the log table, which is read at HQ as STKGLog; the deletes and
  // inserts use name.
  const char* read_as;    // the name the HQ read uses
  bool must_exist;        // a voucher without such rows is not copied
  bool first_row_only;    // the header: one row whatever HQ holds
  // Either a bare closing parenthesis or one followed by an SQL line comment; because the comment
  // runs to the end of its line, whatever follows an insert has to begin on a new line.
  const char* trailing;   // what closes each insert's value list
  std::span<const char* const> columns;
};

// The header must stay first, since CreateNow caps the header's rows by first_row_only. The first
// two entries are the only must_exist ones, so a voucher lacking header or lines at HQ is rejected
// before any branch write.
const GrvTable kTables[] = {
    {"STKGRVHEAD", "STKGRVHEAD", true, true, ")  -- MATCHING (CO,BRANCH, GRVNO ) ", kSTKGRVHEAD},
    {"STKGRVDETL", "STKGRVDETL", true, false, ")", kSTKGRVDETL},
    {"STKGRVDCLM", "STKGRVDCLM", false, false, ")", kSTKGRVDCLM},
    {"STKGRVDDISC", "STKGRVDDISC", false, false, ")", kSTKGRVDDISC},
    {"STKGRVDREB", "STKGRVDREB", false, false, ")", kSTKGRVDREB},
    {"STKGRVDSER", "STKGRVDSER", false, false, ")  -- MATCHING (CO,BRANCH, ACCOUNT, TXTP, GRVNO, LINENO) ", kSTKGRVDSER},
    {"STKGRVHCHG", "STKGRVHCHG", false, false, ")  -- MATCHING (CO,BRANCH, ACCOUNT, TXTP, GRVNO ) ", kSTKGRVHCHG},
    {"STKGRVHDISC", "STKGRVHDISC", false, false, ")  -- MATCHING (CO,BRANCH, ACCOUNT, TXTP, GRVNO, SEQNO) ", kSTKGRVHDISC},
    {"STKGRVHINV", "STKGRVHINV", false, false, ")  -- MATCHING (CO,BRANCH, ACCOUNT, TXTP, GRVNO, DOCNO ) ", kSTKGRVHINV},
    {"STKGRVHPORD", "STKGRVHPORD", false, false, ")  -- MATCHING (CO,BRANCH, ACCOUNT, TXTP, GRVNO, ORDERNO ) ", kSTKGRVHPORD},
    {"STKGRVHSUPP", "STKGRVHSUPP", false, false, ")  -- MATCHING (CO,BRANCH, ACCOUNT, TXTP, GRVNO, SUPPLIER) ", kSTKGRVHSUPP},
    {"STKGRVPRICE", "STKGRVPRICE", false, false, ")", kSTKGRVPRICE},
    {"STKGLOG", "STKGLog", false, false, ")  -- MATCHING (CO,BRANCH, GRVNO) ", kSTKGLOG},
};

// The value rule: HQ's value as text; an empty value of a column that is
// not text is written "0". Text columns (of any text type) stay empty.
std::string GrvValue(const RowSet& rows, size_t row, int column) {
  // A listed column that HQ's result does not have (Find gave a negative index) is written as an
  // empty quoted string, whatever its type.
  if (column < 0) return QuotedStr("");
  const Value& v = rows.rows[row][static_cast<size_t>(column)];
  // The result set's column kinds decide; where none is known for this column, the value's own
  // kind stands in.
  const ColumnKind kind =
      static_cast<size_t>(column) < rows.kinds.size() ? rows.kinds[static_cast<size_t>(column)] : ColumnKind::kUnknown;
  const bool text = kind == ColumnKind::kText || (kind == ColumnKind::kUnknown && v.kind == Value::Kind::kText);
  const std::string s = v.AsText();
  // For example, an empty numeric DOCTAX is written as a quoted 0, an empty DESCRIPTION2 as empty
  // quotes, and 12.5 as its text quoted.
  return QuotedStr(s.empty() && !text ? "0" : s);
}

// Builds "INSERT INTO T ( [A], [B] ) VALUES ( 'a','b'" and then adds the table's trailing text,
// which supplies the closing parenthesis. Names and values are added in the same loop, so they
// stay paired. Each value is looked up by column name, so HQ's column order does not matter.
std::string Insert(const GrvTable& t, const RowSet& rows, size_t row) {
  std::string sql = std::string("INSERT INTO ") + t.name + " ( ";
  std::string values;
  for (size_t c = 0; c < t.columns.size(); ++c) {
    if (c > 0) {
      sql += ", ";
      values += ",";
    }
    sql += std::string("[") + t.columns[c] + "]";
    values += GrvValue(rows, row, rows.Find(t.columns[c]));
  }
  return sql + " ) VALUES ( " + values + t.trailing;
}

}  // namespace

// Stores references only, so ctx and the connection slot myDB points to must still be alive when
// CreateNow runs.
TWriteGRV::TWriteGRV(Context& ctx, std::string co, std::string branch, std::string txtp, std::string docno,
                     std::unique_ptr<Connection>* myDB)
    : ctx_(ctx),
      grv_co(std::move(co)),
      grv_branch(std::move(branch)),
      grv_txtp(std::move(txtp)),
      grv_docno(std::move(docno)),
      grv_db(myDB) {}

bool TWriteGRV::CreateNow() {
  // Cleared first, so every return leaves only this call's outcome in the message.
  std::string& message = ctx_.GRVMessage;
  message.clear();
  // Shared by the HQ reads and the branch deletes; each statement appends its own voucher-number
  // condition.
  const std::string key = " WHERE CO = " + QuotedStr(grv_co) + " AND BRANCH = " + QuotedStr(grv_branch);
  // Every table is read before the branch is touched.
  std::vector<RowSet> read(std::size(kTables));
  auto& hq = ctx_.data.RemoteDB;
  for (size_t i = 0; i < std::size(kTables); ++i) {
    const GrvTable& t = kTables[i];
    const std::string sql = std::string("SELECT * FROM ") + t.read_as + key + (i == 0 ? " AND GRVNO= " : " AND GRVNO = ") +
                            QuotedStr(grv_docno);
    // A missing or closed HQ connection is reported through the same message as a failed query.
    const Status s = hq == nullptr || !hq->IsOpen() ? Status::Error("Connection is not open") : hq->Query(sql, &read[i]);
    if (!s.ok()) {
      // For example, a failed lines read gives "Error reading REMOTE STKGRVDETL Table" followed
      // directly by the status text, with no separator.
      message = "Error reading REMOTE " + Upper(t.name) + " Table" + s.message();
      return false;
    }
    // An optional table without rows just yields no inserts later.
    if (read[i].empty() && t.must_exist) {
      message = "No Records Found to Process";
      return false;
    }
  }
  // One transaction: an earlier copy of the voucher goes, HQ's rows come.
  TUpdater updater(ctx_, grv_db);
  // Every failure after the updater exists goes through here: the updater's last error is appended
  // to the message and the transaction is cancelled.
  auto fail = [&](const std::string& what) {
    message = what + updater.upd_LastError();
    updater.upd_CancelTransaction();
    return false;
  };
  // The earlier copy's deletes go as one command, then each table's rows as
  // one command: a voucher is a handful of round trips, not one per row.
  std::string deletes;
  // Deletes cover all thirteen tables, including optional ones HQ now has no rows for, so child
  // rows of an earlier copy are not left behind.
  for (const GrvTable& t : kTables) {
    deletes += (deletes.empty() ? "" : " ;\r\n") + std::string("DELETE FROM ") + t.name + key + " AND GRVNO = " +
               QuotedStr(grv_docno);
  }
  if (!updater.upd_BatchSql(deletes)) return fail("Error removing the earlier copy of the voucher : ");
  for (size_t i = 0; i < std::size(kTables); ++i) {
    const GrvTable& t = kTables[i];
    // For example, two header rows at HQ give one insert, while five detail rows give five.
    const size_t rows = t.first_row_only ? std::min<size_t>(1, read[i].size()) : read[i].size();
    std::string inserts;
    // (A row's insert ends in a comment: the separator starts a line of its own.)
    for (size_t r = 0; r < rows; ++r) inserts += (inserts.empty() ? "" : "\r\n;\r\n") + Insert(t, read[i], r);
    // A table with no rows at HQ sends no batch at all.
    if (!inserts.empty() && !updater.upd_BatchSql(inserts)) return fail(std::string("Error writing ") + t.name + " : ");
  }
  // A failed commit is reported and cancelled like a failed batch.
  if (!updater.upd_CompleteTransaction()) return fail("Error committing the voucher : ");
  message = "Create GRV Record";
  return true;
}

// Always writes through the branch connection ctx.data.Corvane; the result and ctx.GRVMessage are
// CreateNow's.
bool grv_CopyVoucher(Context& ctx, const std::string& co, const std::string& branch, const std::string& txtp,
                     const std::string& docno) {
  TWriteGRV copy(ctx, co, branch, txtp, docno, &ctx.data.Corvane);
  return copy.CreateNow();
}

}  // namespace bs
