/*
 * Builds the whole-suite benchmark's HQ queue on top of a generated stock suite.
 * GenerateMixedSuite splits the requested trigger count among the families by their shares and
 * generates the suite with as many items as stock triggers. It then writes the shared reference
 * rows and each other family's HQ rows and SVRTrig rows through one Loader per database file.
 * AddMoneyFamilies adds voucher, cheque and transfer triggers, with their HQ, branch and PIN rows,
 * to a suite already built. Both end by rewriting SVRTrig in a hashed order inside the still-open
 * load transaction, then call Finish on every Loader to commit it and restore write-ahead logging.
 */
#include "bench/mixed_queue.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "bench/bench_suite.h"

namespace bs::bench {
namespace {

// The families, in report order. Each generated row follows the rows the
// family's scenario file (tests/scenarios) gives HQ for a trigger that
// succeeds, with keys numbered per trigger.
enum FamilyIndex {
  // The values index both kFamilies and MixedQueue::triggers, so the two lists must keep the same
  // order. kStock is index 0, and it is the one family AddTrigger writes nothing for, because its
  // rows come from the generated suite.
  kStock, kPrices, kPos, kGrv, kTransfers, kLedger,
  kCategories, kCustomerGroups, kCreditorRef, kSystem, kPromotions, kPurchasing,
};

// Each entry gives the report name, the percentage share and the trigger types. The shares are
// 35+30+9+4+4+12 plus six families at 1, which makes 100. FamilyOf searches the entries in this
// order, so a type listed under two families would map to the first of them.
const std::vector<Family> kFamilies = {
    {"stock items", 35, {"STKMST", "STKMSD"}},
    {"prices", 30, {"STKSPU", "STKSPA", "STKSPD"}},
    {"POS documents", 9, {"POSCSH", "POSASL"}},
    {"goods received", 4, {"STKGRV"}},
    {"transfers", 4, {"STKIBI"}},
    {"ledger postings", 12, {"DEBJNL", "DEBPMT"}},
    {"stock categories", 1, {"STKC1U", "STKDEP"}},
    {"customer groups", 1, {"DEBGRP"}},
    {"creditor reference", 1, {"CRDATU", "CRDGRP"}},
    {"system tables", 1, {"SYSUSR", "SYSBRU"}},
    {"promotions", 1, {"STKXAA", "STKCXA"}},
    {"purchasing", 1, {"PURORD", "PURDLA"}},
};

// A database being loaded: no journal, no syncs, one transaction; the file
// goes back to write-ahead logging when the load is done.
class Loader {
 public:
  // The file is opened without SQLITE_OPEN_CREATE, so it must already exist. When the open fails,
  // SQLite may still return a handle; its message is used for the exception and the handle is
  // closed before throwing.
  explicit Loader(const std::string& path) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      const std::string msg = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
      sqlite3_close(db_);
      throw std::runtime_error(msg + " (" + path + ")");
    }
    // These are set before BEGIN, so every insert a caller makes lands in the one transaction that
    // Finish commits.
    Exec("PRAGMA journal_mode=OFF");
    Exec("PRAGMA synchronous=OFF");
    Exec("BEGIN");
  }
  // Finish is the only place that commits; the destructor only closes the connection.
  ~Loader() { sqlite3_close(db_); }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // sqlite3_exec runs every statement in the text. On failure, the message carries the first 300
  // characters of the SQL and the file's path.
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string msg = err != nullptr ? err : "error";
      sqlite3_free(err);
      throw std::runtime_error(msg + " in: " + sql.substr(0, 300) + " (" + path_ + ")");
    }
  }
  void Finish() {
    // The commit comes first because the connection cannot switch into write-ahead logging while a
    // transaction is open.
    Exec("COMMIT");
    Exec("PRAGMA journal_mode=WAL");
  }
  // MixQueue uses the raw handle to prepare its column query inside the same transaction.
  sqlite3* db() const { return db_; }

 private:
  std::string path_;
  sqlite3* db_ = nullptr;
};

// Trigger and AddMoneyFamilies both use this list, so every value list they write must give these
// 14 columns in this order. RecID is not listed.
constexpr const char* kTrigColumns = "([Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [PriceCode], "
                                     "[Account], [DocNo], [Text1], [CreateDate], [CreateTime], [CreateUser], "
                                     "[CreateMacID])";

// One SVRTrig row for company 01, branch 001.
std::string Trigger(const std::string& txtp, const std::string& stock_code, const std::string& price_code,
                    const std::string& account, const std::string& doc_no, const std::string& text1,
                    const std::string& date) {
  // Status '0' is the pending state that process_runs' QueueCount polls for. LinkCode is always
  // empty, and the time, user and PC are fixed. The arguments are spliced into the SQL text as
  // they are, so none of them may hold a single quote.
  return fmt::format("INSERT INTO SVRTrig {} VALUES ('0', '01', '001', '{}', '{}', '', '{}', '{}', '{}', '{}', '{}', "
                     "'09:15:00', 'HQUSER', 'HQPC')",
                     kTrigColumns, txtp, stock_code, price_code, account, doc_no, text1, date);
}

// For example, Item(42) gives "BI0000042".
std::string Item(int64_t i) { return fmt::format("BI{:07d}", i); }
// Only 50 supplier codes exist, SUP000 to SUP049, reused in turn: Supplier(123) gives "SUP023".
std::string Supplier(int64_t k) { return fmt::format("SUP{:03d}", k % 50); }

// The rows every trigger of a family shares: the branch's customers, the
// company's reference tables at HQ, more branches of the company.
void AddSharedRows(Loader& hq, Loader& branch, int64_t accounts) {
  // Each customer is written to DEBMaster in both databases, but its DEBBalance row only at HQ.
  for (int64_t a = 0; a < accounts; ++a) {
    const std::string acc = fmt::format("ACC{:05d}", a);
    const std::string master = fmt::format(
        "INSERT INTO DEBMaster ([CO], [Branch], [Account], [Name]) VALUES ('01', '001', '{}', 'Customer {}')", acc, a);
    hq.Exec(master);
    branch.Exec(master);
    hq.Exec(fmt::format("INSERT INTO DEBBalance ([CO], [Branch], [DebtorType], [Account], [AP], [DCurr], [PDC], "
                        "[DTOUser], [BCurr]) VALUES ('01', '001', 'D', '{}', 6, 0, 0, 'HQUSER', 0)", acc));
  }
  // This gives 20 categories, C100 to C119, each tied to one of the departments D00 to D19. STKDEP
  // triggers name one of these department codes.
  for (int c = 0; c < 20; ++c) {
    hq.Exec(fmt::format("INSERT INTO STKCategory1 ([CO], [Category1], [Description], [Foodlink], [DeptCode], "
                        "[OnlineID], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) VALUES ('01', 'C1{:02d}', "
                        "'Category {}', 'N', 'D{:02d}', {}, '2024/01/01', '08:00:00', 'HQUSER', 'HQPC')",
                        c, c, c, c));
    hq.Exec(fmt::format("INSERT INTO STKDept ([CO], [DeptCode], [Description], [DefGP], [PriceRounding], "
                        "[GLSubAccNo], [StockCodeSeq], [StockCodePrefix]) VALUES ('01', 'D{:02d}', 'Department {}', "
                        "25.5, '9', 100, 7, 'F')", c, c));
  }
  // The ten groups G0 to G9 are written both as customer groups and as supplier groups. CRDGRP
  // triggers name G{k%10}, so the group they name always exists.
  for (int g = 0; g < 10; ++g) {
    hq.Exec(fmt::format("INSERT INTO DEBGROUP ([CO], [Custgroup], [Description], [SapCode], [DTODate], [DTOUser]) "
                        "VALUES ('01', 'G{}', 'Group {}', {}, '2024/05/30', 'HQUSER')", g, g, g));
    hq.Exec(fmt::format("INSERT INTO CRDGroups ([CO], [GroupCode], [Description], [SAPCode]) VALUES ('01', 'G{}', "
                        "'Supplier group {}', 'S{}')", g, g, g));
  }
  // Branches 002 to 006 are added next to the suite's own 001; transfers come from 002.
  for (int b = 2; b <= 6; ++b) {
    hq.Exec(fmt::format("INSERT INTO SysBranch ([CO], [Branch], [BRName], [Online], [DisplaySeq]) VALUES ('01', "
                        "'{:03d}', 'Branch {}', 'N', {})", b, b, b));
  }
}

// The HQ rows and the trigger of trigger `k` of family `f`.
void AddTrigger(Loader& hq, int f, int64_t k, int64_t items, int prices, int64_t accounts, const std::string& date) {
  // The max guards the modulo against zero accounts. With 10 accounts, k=23 uses ACC00003.
  const std::string acc = fmt::format("ACC{:05d}", k % std::max<int64_t>(accounts, 1));
  const std::string sup = Supplier(k);
  // Families with two trigger types use this to split their triggers half and half, even k against
  // odd k.
  const bool even = k % 2 == 0;
  switch (f) {
    case kPrices: {
      // Ten percent of these triggers are deletes (k%10==0), ten percent adds (k%10==1) and eighty
      // percent updates.
      const std::string type = k % 10 == 0 ? "STKSPD" : k % 10 == 1 ? "STKSPA" : "STKSPU";
      const int64_t i = k % items;
      // The item index cycles fastest, and the price code moves on after each full pass over the
      // items. With items=100, prices=3 and k=250, this gives item 50 and code P3.
      const int p = 1 + static_cast<int>((k / items) % std::max(prices, 1));
      hq.Exec(Trigger(type, Item(i), fmt::format("P{}", p), "", "", "", date));
      break;
    }
    case kPos: {
      // k%10 < 3 makes 30% of documents account sales, and only those carry a balance of 115.
      const bool account_sale = k % 10 < 3;
      const std::string type = account_sale ? "POSASL" : "POSCSH";
      const std::string doc = fmt::format("P{:07d}", k);
      const std::string key = fmt::format("'01', '001', '{}', '{}', 'T1', '{}'", acc, type, doc);
      // The header totals match the two lines written below: 57.5 + 57.5 = 115 including tax, and
      // 7.5 + 7.5 = 15 tax.
      hq.Exec(fmt::format("INSERT INTO DocHeader ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], "
                          "[SourceBranch], [TranDate], [AP], [Reference], [Details], [DrCr], [TotalIncl], [TotalVAT], "
                          "[Balance]) VALUES ({}, '001', '2024/06/13', 6, 'Ref {}', 'Till sale', 'D', 115, 15, {})",
                          key, doc, account_sale ? 115 : 0));
      for (int line = 1; line <= 2; ++line) {
        hq.Exec(fmt::format("INSERT INTO DocDetails ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [LineNo], "
                            "[StockCode], [LineVAT], [LineTotalIncl]) VALUES ({}, {}, '{}', 7.5, 57.5)",
                            key, line, Item((k + line) % items)));
      }
      hq.Exec(fmt::format("INSERT INTO DocPayments ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], [LineNo], "
                          "[PayCode], [Amount]) VALUES ({}, 1, '{}', 115)", key, account_sale ? "ACC" : "CSH"));
      hq.Exec(Trigger(type, "", "", acc, doc, "", date));
      break;
    }
    case kGrv: {
      // Goods-received numbers start at 100000 + k, and the trigger names the number as its
      // document number.
      const int64_t grv = 100000 + k;
      hq.Exec(fmt::format("INSERT INTO STKGRVHEAD ([CO], [BRANCH], [ACCOUNT], [TXTP], [GRVNO], [GRVDATE], [DOCNO], "
                          "[DOCTOTALINCL], [DOCTOTALEXCL], [GRVSTATUS], [CREATEUSER], [AP], [DETAILLINES]) VALUES "
                          "('01', '001', '{}', 'STKGRV', {}, '2024/06/13', 'INV-{}', 115, 100, 'P', 'HQUSER', 6, 2)",
                          sup, grv, k));
      // Each of the two lines is 10 units at 5, which makes 50. Together they match the header's
      // 100 excluding tax.
      for (int line = 1; line <= 2; ++line) {
        hq.Exec(fmt::format("INSERT INTO STKGRVDETL ([CO], [BRANCH], [ACCOUNT], [TXTP], [GRVNO], [LINENO], "
                            "[STOCKCODE], [LINKCODE], [DESCRIPTION1], [RECVQTY], [RECVPRICE], [RECVTOTAL], [DTOUSER]) "
                            "VALUES ('01', '001', '{}', 'STKGRV', {}, {}, '{}', '', 'Received item', 10, 5, 50, "
                            "'HQUSER')", sup, grv, line, Item((k + line) % items)));
      }
      hq.Exec(Trigger("STKGRV", "", "", "", std::to_string(grv), "", date));
      break;
    }
    case kTransfers: {
      // The inter-branch transfer goes from branch 002 into branch 001, with two lines of quantity
      // 12 still unreceived.
      const int64_t doc = 1000 + k;
      hq.Exec(fmt::format("INSERT INTO STKDocHdr ([CO], [Branch], [TxTp], [DocNo], [TranDate], [Reference], "
                          "[TotalExcl], [FromBranch], [ToBranch], [Status], [AP], [Detaillines]) VALUES ('01', '001', "
                          "'STKIBI', {}, '2024/06/13', 'Transfer {}', 100, '002', '001', 'P', 6, 2)", doc, k));
      for (int line = 1; line <= 2; ++line) {
        hq.Exec(fmt::format("INSERT INTO STKDocDet ([CO], [Branch], [TxTp], [DocNo], [LineNo], [StockCode], "
                            "[LinkCode], [Quantity], [RecvQty], [Status], [Units]) VALUES ('01', '001', 'STKIBI', {}, "
                            "{}, '{}', '', 12, 0, 'P', 1)", doc, line, Item((k + line) % items)));
      }
      hq.Exec(Trigger("STKIBI", "", "", "", std::to_string(doc), "", date));
      break;
    }
    case kLedger: {
      // Dated in the clock's year, whose periods the branch has.
      const std::string year = date.substr(0, 4);
      // k%10 < 7 makes 70% of postings debtor journals; the remaining 30% are payments held in
      // DocHeader.
      if (k % 10 < 7) {
        const std::string doc = fmt::format("J{:07d}", k);
        hq.Exec(fmt::format("INSERT INTO DEBTxan ([CO], [Branch], [Account], [TxTp], [DocNo], [TranDate], [AP], "
                            "[Amount], [DrCr], [Details]) VALUES ('01', '001', '{}', 'DEBJNL', '{}', '{}/06/10', 6, "
                            "250, 'D', 'Journal')", acc, doc, year));
        // The journal number is passed both in the stock-code position and as the document number.
        hq.Exec(Trigger("DEBJNL", doc, "", acc, doc, "", date));
      } else {
        const std::string doc = fmt::format("R{:07d}", k);
        hq.Exec(fmt::format("INSERT INTO DocHeader ([CO], [Branch], [Account], [TxTp], [TillNo], [DocNo], "
                            "[SourceBranch], [TranDate], [AP], [Details], [DrCr], [TotalIncl], [TotalVAT], [DTODate], "
                            "[DTOUser]) VALUES ('01', '001', '{}', 'DEBPMT', 'T1', '{}', '001', '{}/06/12', 6, "
                            "'Payment', 'C', 100, 0, '{}/06/12', 'HQUSER')", acc, doc, year, year));
        hq.Exec(Trigger("DEBPMT", "", "", acc, doc, "", date));
      }
      break;
    }
    case kCategories:
      // STKC1U triggers carry no keys. STKDEP triggers name D{k%20}, one of the departments
      // AddSharedRows wrote.
      hq.Exec(even ? Trigger("STKC1U", "", "", "", "", "", date)
                   : Trigger("STKDEP", fmt::format("D{:02d}", k % 20), "", "", "", "", date));
      break;
    case kCustomerGroups:
      hq.Exec(Trigger("DEBGRP", "", "", "", "", "", date));
      break;
    case kCreditorRef:
      if (even) {
        const std::string term = fmt::format("T{}", k);
        hq.Exec(fmt::format("INSERT INTO CRDTERMS ([CO], [BRANCH], [ACCOUNT], [TERMCODE], [CALCSTART], "
                            "[TERMDISCOUNT], [DTOUSER], [SAPCODE]) VALUES ('01', '001', '{}', '{}', 'I', 2.5, "
                            "'HQUSER', 'S{}')", sup, term, k));
        // The supplier goes into the Account column and the new term code into Text1.
        hq.Exec(Trigger("CRDATU", "", "", sup, "", term, date));
      } else {
        // The group code G{k%10} is always one of the CRDGroups rows AddSharedRows wrote.
        hq.Exec(Trigger("CRDGRP", fmt::format("G{}", k % 10), "", "", "", "", date));
      }
      break;
    case kSystem:
      if (even) {
        const std::string user = fmt::format("U{}", k);
        hq.Exec(fmt::format("INSERT INTO SysUser ([UserCode], [Username], [DefBranch], [LimitCash], [UserID]) "
                            "VALUES ('{}', 'User {}', '001', 500, {})", user, k, k));
        hq.Exec(fmt::format("INSERT INTO SysUserAccess ([CO], [Branch], [UserCode], [ModCode], [AccessNo], "
                            "[AccessName]) VALUES ('01', '001', '{}', 'STK', 1, 'Stock'), ('01', '001', '{}', 'DEB', "
                            "2, 'Debtors')", user, user));
        // The new user code appears both as the account and as Text1.
        hq.Exec(Trigger("SYSUSR", "", "", user, "", user, date));
      } else {
        hq.Exec(Trigger("SYSBRU", "", "", "", "", "", date));
      }
      break;
    case kPromotions:
      if (even) {
        const std::string cpr = fmt::format("C{}", k);
        hq.Exec(fmt::format("INSERT INTO STKCPRHdr ([CO], [Branch], [CPRNo], [CPRType], [Description], [FromDate], "
                            "[ToDate], [Source], [Status], [DTOUser]) VALUES ('01', '001', '{}', 'D', 'Contract {}', "
                            "'2024/06/01', '2024/08/31', 'H', 'A', 'HQUSER')", cpr, k));
        hq.Exec(fmt::format("INSERT INTO STKCPRDet ([CO], [Branch], [CPRNo], [StockCode], [LinkCode], [PriceExcl], "
                            "[PriceIncl], [PageNo], [Units], [DTOUser]) VALUES ('01', '001', '{}', '{}', '', 20, 23, "
                            "1, 1, 'HQUSER'), ('01', '001', '{}', '{}', '', 40, 46, 2, 1, 'HQUSER')",
                            cpr, Item(k % items), cpr, Item((k + 1) % items)));
        hq.Exec(Trigger("STKXAA", "", "", "", cpr, "", date));
      } else {
        const int64_t combo = 1000 + k;
        hq.Exec(fmt::format("INSERT INTO STKComboHdr ([CO], [Branch], [ComboNo], [Description], [SellIncl], "
                            "[MaxCust], [DTOUser]) VALUES ('01', '001', {}, 'Combo {}', 50, 2, 'HQUSER')", combo, k));
        hq.Exec(fmt::format("INSERT INTO STKComboDet ([CO], [Branch], [ComboNo], [StockCode], [LinkCode], "
                            "[Quantity]) VALUES ('01', '001', {}, '{}', '', 1), ('01', '001', {}, '{}', '', 1)",
                            combo, Item(k % items), combo, Item((k + 1) % items)));
        // Combo numbers start at 1000 + k; the trigger names the number as its document number.
        hq.Exec(Trigger("STKCXA", "", "", "", std::to_string(combo), "", date));
      }
      break;
    case kPurchasing:
      if (even) {
        const int64_t order = 100000 + k;
        hq.Exec(fmt::format("INSERT INTO PUROrdHdr ([CO], [Branch], [Account], [OrderNo], [OrderDate], [Status], "
                            "[TotalExcl], [GRVNo], [Notes], [DTOUser]) VALUES ('01', '001', '{}', {}, '2024/06/13', "
                            "'O', 250.5, 0, 'Order {}', 'HQUSER')", sup, order, k));
        hq.Exec(fmt::format("INSERT INTO PUROrdDet ([CO], [Branch], [Account], [OrderNo], [LineNo], [StockCode], "
                            "[Quantity], [PriceExcl], [Units]) VALUES ('01', '001', '{}', {}, 1, '{}', 10, 20.05, 1), "
                            "('01', '001', '{}', {}, 2, '{}', 6, 8.3, 6)",
                            sup, order, Item(k % items), sup, order, Item((k + 1) % items)));
        hq.Exec(Trigger("PURORD", "", "", sup, std::to_string(order), "", date));
      } else {
        const int64_t deal = 500000 + k;
        hq.Exec(fmt::format("INSERT INTO PURDealHdr ([CO], [Branch], [Account], [Dealno], [Description], [Status], "
                            "[DealType], [DTOUser]) VALUES ('01', '001', '{}', {}, 'Deal {}', 'A', 'R', 'HQUSER')",
                            sup, deal, k));
        hq.Exec(fmt::format("INSERT INTO PURDealDet ([CO], [Branch], [Account], [Dealno], [SeqNo], [RebateCode], "
                            "[Rebateperc]) VALUES ('01', '001', '{}', {}, 1, 'R1', 2.5)", sup, deal));
        hq.Exec(fmt::format("INSERT INTO PURDealProd ([CO], [Branch], [Account], [Dealno], [SeqNo], [StockCode], "
                            "[Units], [CostExcl]) VALUES ('01', '001', '{}', {}, 1, '{}', 1, 18)",
                            sup, deal, Item(k % items)));
        // Orders are numbered from 100000 + k and deals from 500000 + k; each trigger names the
        // supplier and its number.
        hq.Exec(Trigger("PURDLA", "", "", sup, std::to_string(deal), "", date));
      }
      break;
    // kStock, and any index not listed, writes nothing.
    default: break;
  }
}

// Mixes the queue: the rows are written again in an order scattered by a
// multiplicative hash of their first position, so that the families are
// interleaved as they would be at HQ.
void MixQueue(Loader& hq) {
  // Builds a bracketed list of every SVRTrig column except RecID, in table order.
  std::string columns;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(hq.db(), "SELECT name FROM pragma_table_info('SVRTrig') WHERE name <> 'RecID'", -1, &st,
                         nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(hq.db()));
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (!columns.empty()) columns += ", ";
    columns += std::string("[") + reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + "]";
  }
  sqlite3_finalize(st);
  // The whole queue is copied to a temporary table and the original emptied. RecID is left out of
  // the copy back, so the old RecID values are not carried over.
  hq.Exec("CREATE TEMP TABLE Queue AS SELECT * FROM SVRTrig");
  hq.Exec("DELETE FROM SVRTrig");
  // The order key is RecID × 2654435761 mod 1000003. RecIDs 1, 2 and 3 get keys 427799, 855598 and
  // 283394, so they go back in the order 3, 1, 2. RecIDs exactly 1000003 apart share a key, and
  // the second term orders those by RecID.
  hq.Exec("INSERT INTO SVRTrig (" + columns + ") SELECT " + columns +
          " FROM temp.Queue ORDER BY ([RecID] * 2654435761) % 1000003, [RecID]");
  hq.Exec("DROP TABLE temp.Queue");
}

}  // namespace

// Each k writes a POSVCA, an STKIBA and an STKIBI trigger, plus a POSCQA trigger on odd k. So n=4
// gives 14 triggers.
void AddMoneyFamilies(const EmbeddedSuite& suite, int64_t n, const Clock& clock) {
  const std::string date = clock.Now().DateText();
  Loader hq(suite.Path(suite.hq));
  Loader branch(suite.Path(suite.branch));
  // A third Loader opens the suite's PIN database, which is committed and switched back to
  // write-ahead logging with the other two.
  Loader hq_pin(suite.Path(suite.hq_pin));
  for (int64_t k = 0; k < n; ++k) {
    const std::string voucher = fmt::format("V{:07d}", k);
    // Voucher amounts run from 50 to 56, following k%7.
    hq.Exec(fmt::format("INSERT INTO POSVouchers ([CO], [VoucherBranch], [VoucherNo], [VoucherType], [Amount], "
                        "[Status], [Name], [DTOUser]) VALUES ('01', '001', '{}', 'G', {}, 'O', 'Holder {}', 'HQUSER')",
                        voucher, 50 + k % 7, k));
    hq.Exec(fmt::format("INSERT INTO SVRTrig {} VALUES ('0', '01', '001', 'POSVCA', '', '', '', '', '{}', '', '{}', "
                        "'09:15:00', 'HQUSER', 'HQPC')", kTrigColumns, voucher, date));
    // Cheques of one day, amounts shared by two cheques now and then.
    const std::string amount = fmt::format("{}.00", 100 + k / 2);
    // Cheque k has the amount 100 + k/2, so cheques 0 and 1 both have 100. The trigger written at
    // k=1 carries "100.00" in Text1, naming the amount those two cheques share.
    hq.Exec(fmt::format("INSERT INTO POSCheqMst ([CO], [Branch], [TranDate], [Amount], [CheqNo], [Name], [Status]) "
                        "VALUES ('01', '001', '{}', {}, '{}', 'Drawer {}', 'O')", date, 100 + k / 2, 200000 + k, k));
    if (k % 2 == 1) {
      hq.Exec(fmt::format("INSERT INTO SVRTrig {} VALUES ('0', '01', '001', 'POSCQA', '', '', '', '', '', '{}', '{}', "
                          "'09:15:00', 'HQUSER', 'HQPC')", kTrigColumns, amount, date));
    }
    // An outgoing transfer of the branch arriving: its stock leaves transit.
    const int64_t out = 700000 + k;
    // The branch's own outgoing transfer, 700000 + k, leaves warehouse WT{k%5} with item BI{k%50}
    // and a quantity of 1 to 3. The STKIBA trigger names the same number.
    branch.Exec(fmt::format("INSERT INTO STKDocHdr ([CO], [Branch], [TxTp], [DocNo], [FromWH]) VALUES ('01', '001', "
                            "'STKIBO', {}, 'WT{}')", out, k % 5));
    branch.Exec(fmt::format("INSERT INTO STKDocDet ([CO], [Branch], [TxTp], [DocNo], [LineNo], [StockCode], [LinkQty]) "
                            "VALUES ('01', '001', 'STKIBO', {}, 1, '{}', {})", out, Item(k % 50), 1 + k % 3));
    hq.Exec(fmt::format("INSERT INTO SVRTrig {} VALUES ('0', '01', '001', 'STKIBA', '', '', '', '', '{}', '', '{}', "
                        "'09:15:00', 'HQUSER', 'HQPC')", kTrigColumns, out, date));
    // An incoming transfer with virtual-card PINs at HQ.
    const int64_t in = 800000 + k;
    hq.Exec(fmt::format("INSERT INTO STKDocHdr ([CO], [Branch], [TxTp], [DocNo], [Reference]) VALUES ('01', '001', "
                        "'STKIBI', {}, 'Airtime {}')", in, k));
    hq.Exec(fmt::format("INSERT INTO STKDocDet ([CO], [Branch], [TxTp], [DocNo], [LineNo], [StockCode], [Quantity], "
                        "[Virtualcard]) VALUES ('01', '001', 'STKIBI', {}, 1, 'CARD{}', 3, 'Y')", in, k % 4));
    // Three PINs are written per incoming transfer, matching its quantity of 3. Each PIN's sale
    // document is the transfer number.
    for (int pin = 0; pin < 3; ++pin) {
      hq_pin.Exec(fmt::format("INSERT INTO PinMaster ([CO], [Branch], [StockCode], [SerialNo], [SerialPin], "
                              "[SaleTxTp], [SaleDocNo], [Status]) VALUES ('01', '001', 'CARD{}', 'S{}-{}', 'P{}-{}', "
                              "'STKIBO', {}, '5')", k % 4, in, pin, in, pin, in));
    }
    hq.Exec(fmt::format("INSERT INTO SVRTrig {} VALUES ('0', '01', '001', 'STKIBI', '', '', '', '', '{}', '', '{}', "
                        "'09:15:00', 'HQUSER', 'HQPC')", kTrigColumns, in, date));
  }
  // Stock in transit for the arriving transfers.
  for (int64_t i = 0; i < 50; ++i) {
    // The 50 items times warehouses WT0 to WT4 cover every item and warehouse pair the STKIBO rows
    // above use (k%50, k%5). Each pair gets 100000 in transit.
    for (int wh = 0; wh < 5; ++wh) {
      branch.Exec(fmt::format("INSERT INTO STKBalance ([CO], [Branch], [StockCode], [WH], [Intransit]) VALUES ('01', "
                              "'001', '{}', 'WT{}', 100000)", Item(i), wh));
    }
  }
  // SVRTrig is mixed after every insert, so the new triggers are interleaved with the ones already
  // queued.
  MixQueue(hq);
  hq.Finish();
  branch.Finish();
  hq_pin.Finish();
}

const std::vector<Family>& Families() { return kFamilies; }

// The search is linear over every family's types. The money types return -1, except STKIBI, which
// is listed under transfers.
int FamilyOf(std::string_view txtp) {
  for (size_t f = 0; f < kFamilies.size(); ++f) {
    for (const char* t : kFamilies[f].types) {
      if (txtp == t) return static_cast<int>(f);
    }
  }
  return -1;
}

MixedQueue GenerateMixedSuite(const std::string& folder, int triggers, const Clock& clock) {
  MixedQueue q;
  q.triggers.assign(kFamilies.size(), 0);
  int64_t others = 0;
  // Family 0, stock, is skipped here. The int64 product keeps triggers × percent from overflowing
  // an int. For 1000 triggers this gives 300, 90, 40, 40, 120 and six times 10, so the other
  // families total 650.
  for (size_t f = 1; f < kFamilies.size(); ++f) {
    q.triggers[f] = static_cast<int64_t>(triggers) * kFamilies[f].percent / 100;
    others += q.triggers[f];
  }
  // Stock takes the rest: 350 for 1000 triggers. Rounding down the other shares favours stock, so
  // 150 triggers give stock 56 rather than 52. The minimum of 1 keeps at least one item in the
  // suite.
  q.triggers[kStock] = std::max<int64_t>(triggers - others, 1);
  SuiteShape shape;
  shape.items = static_cast<int>(q.triggers[kStock]);
  q.suite = GenerateSuite(folder, shape, clock);
  // A customer per twenty documents and postings.
  const int64_t accounts = std::max<int64_t>((q.triggers[kPos] + q.triggers[kLedger]) / 20, 1);
  const std::string date = clock.Now().DateText();
  // The Loaders are opened only after GenerateSuite has written the files, because Loader never
  // creates a file.
  Loader hq(q.suite.Path(q.suite.hq));
  Loader branch(q.suite.Path(q.suite.branch));
  AddSharedRows(hq, branch, accounts);
  for (size_t f = 1; f < kFamilies.size(); ++f) {
    for (int64_t k = 0; k < q.triggers[f]; ++k) {
      AddTrigger(hq, static_cast<int>(f), k, shape.items, shape.prices, accounts, date);
    }
  }
  // The queue is mixed before Finish, inside the same transaction as the inserts.
  MixQueue(hq);
  hq.Finish();
  branch.Finish();
  return q;
}

}  // namespace bs::bench
