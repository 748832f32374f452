/*
 * Builds one document header INSERT for the family named by DocTable, optionally refusing a
 * document that already exists. After three checks, FindDocFamily resolves the code to a family
 * whose header table receives the row. For family "DOC" with CheckDuplicate "Y", it first queries
 * DOCHeader through query_ on the branch connection. Only when no row matches does
 * InsertIntoFamily produce the statement; the Context is not used.
 */
#include "records/vt_doc_header.h"

#include "db/context.h"
#include "records/doc_families.h"
#include "db/text.h"

namespace bs {
namespace {

constexpr ColumnDef kColumns[] = {
    {nullptr, ColKind::kText, "DOC", 0, "DocTable"},
    {nullptr, ColKind::kText, "Y", 0, "CheckDuplicate"},
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"TxTp", ColKind::kText},
    {"TillNo", ColKind::kText},
    {"DocNo", ColKind::kText},
    {"Account", ColKind::kText},
    {"TranDate", ColKind::kText},
    {"TranTime", ColKind::kText},
    {"Name", ColKind::kText},
    {"Address1", ColKind::kText},
    {"Address2", ColKind::kText},
    {"Address3", ColKind::kText},
    {"Address4", ColKind::kText},
    {"Contact", ColKind::kText},
    {"Telephone", ColKind::kText},
    {"Fax", ColKind::kText},
    {"VATNumber", ColKind::kText},
    {"SalesRep", ColKind::kText},
    {"Reference", ColKind::kText},
    {"BaseType", ColKind::kText},
    {"BaseRef", ColKind::kText},
    {"VATIndicator", ColKind::kText},
    {"DocDiscount", ColKind::kDouble},
    {"TotalVAT", ColKind::kDouble},
    {"TotalExcl", ColKind::kDouble},
    {"TotalIncl", ColKind::kDouble},
    {"TotalTaxable", ColKind::kDouble},
    {"TotalExempt", ColKind::kDouble},
    {"TotalCostExcl", ColKind::kDouble},
    {"TotalCostIncl", ColKind::kDouble},
    {"Profit", ColKind::kDouble},
    {"AP", ColKind::kInt},
    {"WH", ColKind::kText},
    {"PaymentDate", ColKind::kText},
    {"Details", ColKind::kText},
    {"Notes", ColKind::kText},
    {"DeliveryMethod", ColKind::kText},
    {"DeliveryDate", ColKind::kText},
    {"Dispatch", ColKind::kText},
    {"Cash", ColKind::kDouble},
    {"Cheques", ColKind::kDouble},
    {"CreditCards", ColKind::kDouble},
    {"Vouchers", ColKind::kDouble},
    {"Transfers", ColKind::kDouble},
    {"TenderAmount1", ColKind::kDouble},
    {"TenderAmount2", ColKind::kDouble},
    {"TenderAmount3", ColKind::kDouble},
    {"TenderAmount4", ColKind::kDouble},
    {"Tendered", ColKind::kDouble},
    {"TenderChange", ColKind::kDouble},
    {"RoundingDown", ColKind::kDouble},
    {"RoundingUp", ColKind::kDouble},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
    {"DTOMacID", ColKind::kText},
    {"CashUpnumber", ColKind::kInt, nullptr, 0, "CashUpNumber"},
    {"CashUpdate", ColKind::kText, nullptr, 0, "CashUpDate"},
    {"CashUptime", ColKind::kText, nullptr, 0, "CashUpTime"},
    {"UField1", ColKind::kText},
    {"UField2", ColKind::kText},
    {"UField3", ColKind::kText},
    {"UField4", ColKind::kText},
    {"UnAllocated", ColKind::kText},
    {"ReturnInvoice", ColKind::kText},
    {"Deposit", ColKind::kDouble},
    {"Paid", ColKind::kDouble},
    {"Balance", ColKind::kDouble},
    {"RefInv", ColKind::kText},
    {"OrderBy", ColKind::kText},
    {"PurchaseOrder", ColKind::kText},
    {"TermDays", ColKind::kInt},
    {"Status", ColKind::kText, "0", 0},
    {"PrintCount", ColKind::kInt},
    {"SBO_TimeStamp", ColKind::kText},
    {"DeliveryAddress1", ColKind::kText},
    {"DeliveryAddress2", ColKind::kText},
    {"DeliveryAddress3", ColKind::kText},
    {"DeliveryAddress4", ColKind::kText},
    {"EODDate", ColKind::kText},
    {"Supervisor", ColKind::kText},
    {"SAPDocNo", ColKind::kText},
    {"ServerStatus", ColKind::kText},
    {"ServerDate", ColKind::kText},
    {"ServerTime", ColKind::kText},
    {"DCurr", ColKind::kDouble},
    {"D030", ColKind::kDouble},
    {"D060", ColKind::kDouble},
    {"D090", ColKind::kDouble},
    {"D120", ColKind::kDouble},
    {"D150", ColKind::kDouble},
    {"D180", ColKind::kDouble},
    {"DOver", ColKind::kDouble},
    {"TotalLineDisc", ColKind::kDouble},
    {"TotalRebAmnt", ColKind::kDouble},
    {"Weight", ColKind::kDouble},
    {"Cases", ColKind::kDouble},
    {"Pallets", ColKind::kDouble},
    {"Dimensions", ColKind::kDouble},
    {"DrCr", ColKind::kText},
    {"DetailLines", ColKind::kInt},
    {"TotalDiscount", ColKind::kDouble},
    {"FinalTotal", ColKind::kDouble},
    {"ManProfit", ColKind::kDouble},
    {"ManDiscount", ColKind::kDouble},
    {"ManVAT", ColKind::kDouble},
    {"ManTotal", ColKind::kDouble},
    {"Version", ColKind::kText, "0.0.0.0", 0},
    {"ScanUser", ColKind::kText},
    {"ScanDate", ColKind::kText},
    {"ScanTime", ColKind::kText},
    {"SourceBranch", ColKind::kText},
    {"InUse", ColKind::kText, "N", 0},
    {"CellPhone", ColKind::kText},
    {"DocDiscVAT", ColKind::kDouble},
    {"DropSafe", ColKind::kDouble},
    {"DispatchBranch", ColKind::kText},
    {"OnlineAccount", ColKind::kText},
    {"Wallets", ColKind::kDouble},
    {"LoyaltyPnts", ColKind::kInt},
    {"LicenseNo", ColKind::kText},
    {"LicenseExpDate", ColKind::kText},
    {"CashierID", ColKind::kText},
    {"ExportDoc", ColKind::kText},
    {"Transport", ColKind::kDouble},
    {"CCYSale", ColKind::kText},
    {"RegNo", ColKind::kText},
    {"SallyDiscExcl", ColKind::kDouble},
    {"SallyDiscIncl", ColKind::kDouble},
    {"SallyDiscVAT", ColKind::kDouble},
    {"InUsePick", ColKind::kText},
    {"DocOrigin", ColKind::kText, nullptr, 10},
    {"DocOriginRef", ColKind::kText},
};

// The checks stop at the first failure, so a record missing both CO and Branch reports only code
// 1. DocTable fails here only when set blank, since it defaults to "DOC".
constexpr RecordTest kTests[] = {
    {"1", "Company Code is Blank", BlankText, "CO"},
    {"2", "Branch Code is Blank", BlankText, "Branch"},
    {"3", "Document Table Code is Blank", BlankText, "DocTable"},
};

}  // namespace

const ColumnTable& TDocHeader::Table() {
  static const ColumnTable table("DOCHeader", kColumns);
  return table;
}

// query_ reads through the connection slot it is given and is used only for the duplicate check.
TDocHeader::TDocHeader(std::unique_ptr<Connection>* db) : RecordBuilder(Table()), query_(db) {}

std::string TDocHeader::GenerateSQL(Context&) {
  zErrorCode = "0";
  zErrorMessage.clear();
  if (!RunTests(kTests, TestRule::kStopAtFirstFailure)) return Result();
  const std::string code = Get("DocTable");
  // A code with no family and a family without a header table both end in error 4.
  const DocFamily* family = FindDocFamily(code);
  const char* table = family != nullptr ? family->header : nullptr;
  if (table == nullptr) {
    SetError("4", "Document Table Code is Invalid");
    return Result();
  }
  // Both comparisons are exact: CheckDuplicate "y" or DocTable "ORD" skips the lookup and goes
  // straight to the insert.
  if (Get("CheckDuplicate") == "Y" && code == "DOC") {
    // A duplicate is a DOCHeader row with the same CO, SourceBranch, TxTp and DocNo; Branch is not
    // part of the match, and NOLOCK lets uncommitted rows be seen as well.
    const Status s = query_.Open("SELECT [RecID] FROM DOCHeader WITH (NOLOCK) WHERE [CO] = " + QuotedStr(Get("CO")) +
                                 "   AND [SourceBranch] = " + QuotedStr(Get("SourceBranch")) + "   AND [TxTp] = " +
                                 QuotedStr(Get("TxTp")) + "   AND [DocNo] = " + QuotedStr(Get("DocNo")));
    if (!s.ok()) {
      SetError("99", "SQL Error Reading [DOCHeader]. - " + s.message());
      return Result();
    }
    // Any matching row counts; e.g. DocNo 100 of TxTp INV already present gives code 98 with
    // "Doc.No : 100  [INV]" and no statement.
    if (!query_.IsEmpty()) {
      SetError("98", "Duplicate Document Found. Doc.No : " + Get("DocNo") + "  [" + Get("TxTp") + "]");
      return Result();
    }
  }
  // The invalid-table message is passed along to InsertIntoFamily with the resolved header table.
  return InsertIntoFamily(table, "Document Table Code is Invalid");
}

}  // namespace bs
