/*
 * Drains a stock-item trigger queue held in an HQ SQLite database into a branch database and
 * measures the run. Each poll reads up to 200 pending rows from HQ, applies each one not already
 * applied to the branch, and writes every outcome back to HQ. MakeTexts builds the item, update
 * and store-table statements once from the branch's own schema. Poll owns the two Links and every
 * prepared Stmt, and Worker runs one poll's work over a Poll, caching parameters, tax rates, tills
 * and store apps for that poll. Each row's branch changes commit together with an SVRTrigJournal
 * entry, so a later poll can write only the status of a row already applied but still pending at
 * HQ.
 */
#include "bench/lean_stock_master.h"

#include "db/sysgen.h"
#include "triggers/trigger_journal.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/process_stats.h"

namespace bs::bench {
namespace {

using SteadyClock = std::chrono::steady_clock;

// ---- Text -------------------------------------------------------------------

// ASCII letters without regard to case (the queue's codes and flags are ASCII).
bool SameNoCase(std::string_view a, std::string_view b) {
  // Texts of different length never match; otherwise the bytes are compared one by one.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // Setting bit 0x20 folds an ASCII capital to its small letter. The range check keeps
    // non-letters from matching, so '@' (0x40) and '`' (0x60) fold to the same value but are still
    // told apart.
    const unsigned lower = x | 0x20u;
    if (lower != (y | 0x20u) || lower < 'a' || lower > 'z') return false;
  }
  return true;
}

// Without leading and trailing blanks and control characters.
std::string_view Trimmed(std::string_view s) {
  // Every byte at or below the space (0x00 to 0x20) counts as blank. Bytes of 0x80 and up, such as
  // UTF-8 sequences, are kept, because the comparison is on unsigned values.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// The first n characters of a UTF-8 text.
std::string_view Cut(std::string_view s, size_t n) {
  // Counts lead bytes only (those not of the form 10xxxxxx), so a multi-byte character counts
  // once. When the (n+1)th lead byte is reached, the text before it is returned: for "héllo" and n
  // = 2 the cut falls at byte 3, giving "hé". A text of n characters or fewer comes back whole.
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n) return s.substr(0, i);
  }
  return s;
}

double NumberOf(std::string_view text) {
  // Blank text reads as 0, and so does text strtod cannot read, since only the parsed prefix
  // counts: " 12.5x" gives 12.5.
  const std::string t(Trimmed(text));
  return t.empty() ? 0 : std::strtod(t.c_str(), nullptr);
}

// ---- Connections and statements --------------------------------------------

int CountCommit(void* counter) {
  // Commit hook that counts each commit on the connection into the caller's counter; returning 0
  // lets the commit go ahead.
  ++*static_cast<int64_t*>(counter);
  return 0;
}

// One open database file. Closed when it goes (after its statements).
class Link {
 public:
  // The file is opened read-write without the create flag, so it must already exist. The
  // connection mutex is off, so one Link must not be used by two threads at once.
  Link(const std::string& path, int lock_wait_ms, int64_t* commits, int64_t* statements) : statements_(statements) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      // The message is taken before closing, since SQLite may hand back a handle that holds it
      // even when opening fails.
      const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
      sqlite3_close_v2(db_);
      throw std::runtime_error(why + " (" + path + ")");
    }
    // A locked database is retried for up to lock_wait_ms milliseconds before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, lock_wait_ms);
    sqlite3_commit_hook(db_, &CountCommit, commits);
  }
  ~Link() { sqlite3_close_v2(db_); }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  sqlite3* db() const { return db_; }
  // Both Links of a Poll point at the same counter, so it totals statement runs over HQ and branch
  // together.
  int64_t& statements() { return *statements_; }

 private:
  sqlite3* db_ = nullptr;
  // Not owned; it points into the run's LeanResult, which must outlive the link.
  int64_t* statements_;
};

// A statement of one connection, prepared when first used and kept for the
// connection's life. Values are bound in parameter order; texts must stay
// valid until the statement has run (Run) or been read to its end (Next).
class Stmt {
 public:
  // Only the SQL text is kept here, so a statement that is never used is never prepared.
  Stmt(Link& link, std::string sql) : link_(link), sql_(std::move(sql)) {}
  ~Stmt() { sqlite3_finalize(st_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  // Each binder prepares on first need and binds to the next parameter slot, numbered from 1 by
  // the pre-increment. SQLITE_STATIC means the bytes are not copied, which is why the text must
  // stay alive until the run ends.
  Stmt& T(std::string_view v) {
    Check(sqlite3_bind_text(Ready(), ++n_, v.data(), static_cast<int>(v.size()), SQLITE_STATIC));
    return *this;
  }
  Stmt& I(int64_t v) {
    Check(sqlite3_bind_int64(Ready(), ++n_, v));
    return *this;
  }
  Stmt& D(double v) {
    Check(sqlite3_bind_double(Ready(), ++n_, v));
    return *this;
  }
  // Binds a column value read from another statement; HQ rows are copied to the branch column for
  // column this way, without knowing their types.
  Stmt& V(sqlite3_value* v) {
    Check(sqlite3_bind_value(Ready(), ++n_, v));
    return *this;
  }

  // The next row: true while there is one; at the end the statement is
  // reset and false returned.
  bool Next() {
    // Preparing here covers a statement that is read without any bound values.
    Ready();
    if (!active_) {
      // Checked once per run, at the first step. A call chain that binds too few or too many
      // values fails before any row is read or written.
      if (n_ != sqlite3_bind_parameter_count(st_)) BadCount();
      active_ = true;
      // Counts one execution per run, not one per row.
      ++link_.statements();
    }
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    // Reset on both done and error, so the statement can be bound afresh even after Fail throws.
    Reset();
    if (rc != SQLITE_DONE) Fail(rc);
    return false;
  }
  // Runs the statement to its end; the rows it changed.
  int Run() {
    while (Next()) {
    }
    // sqlite3_changes is the connection's count for the last INSERT, UPDATE or DELETE, so the
    // value means something only after a write. Callers take 0 to mean no row matched and then
    // insert.
    return sqlite3_changes(link_.db());
  }
  // Ends a read before its end.
  void Reset() {
    // Clears the run state and the bind counter, so the next binder starts at parameter 1 again.
    // The bound values themselves stay until rebound. Before the first prepare there is nothing to
    // reset.
    if (st_ != nullptr) sqlite3_reset(st_);
    active_ = false;
    n_ = 0;
  }

  std::string_view Text(int c) const {
    // The view points into the statement's current row and is valid only until the next step or
    // reset, so callers copy into std::string before Reset. SQL NULL gives an empty view. The text
    // pointer is fetched before the byte count, the order SQLite needs for a correct length.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
    return p == nullptr ? std::string_view() : std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st_, c)));
  }
  double Dbl(int c) const { return sqlite3_column_double(st_, c); }
  int64_t Int(int c) const { return sqlite3_column_int64(st_, c); }
  // The value belongs to this statement's current row; it has to be bound elsewhere before this
  // statement steps or resets.
  sqlite3_value* Val(int c) const { return sqlite3_column_value(st_, c); }

 private:
  sqlite3_stmt* Ready() {
    // Prepared once with the persistent hint, since each statement is reused for every row of the
    // run.
    if (st_ == nullptr &&
        sqlite3_prepare_v3(link_.db(), sql_.c_str(), static_cast<int>(sql_.size()), SQLITE_PREPARE_PERSISTENT, &st_,
                           nullptr) != SQLITE_OK) {
      // Only the first 200 characters of the SQL go into the message, which keeps long generated
      // statements from flooding it.
      throw std::runtime_error(std::string(sqlite3_errmsg(link_.db())) + " in: " + sql_.substr(0, 200));
    }
    return st_;
  }
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail(rc);
  }
  [[noreturn]] void Fail(int rc) {
    throw std::runtime_error(std::string(sqlite3_errstr(rc)) + " (" + sqlite3_errmsg(link_.db()) +
                             ") in: " + sql_.substr(0, 200));
  }
  [[noreturn]] void BadCount() {
    // Both counts are read before Reset clears n_.
    const int expected = sqlite3_bind_parameter_count(st_);
    const int bound = n_;
    Reset();
    throw std::runtime_error(std::to_string(bound) + " values bound, " + std::to_string(expected) +
                             " expected: " + sql_.substr(0, 200));
  }

  Link& link_;
  std::string sql_;
  sqlite3_stmt* st_ = nullptr;
  int n_ = 0;
  bool active_ = false;
};

// ---- The statements' texts, made once per run from the branch's tables -----

struct Column {
  std::string name;
  int flag = 0;  // 1: written -1 / 0 (a bit the program writes bare), 2: written '1' / '0'
};

// The columns of a table but its identity (RecID), in the table's order.
std::vector<Column> TableColumns(sqlite3* db, const std::string& table) {
  // Primary-key columns (pk not 0 in table_info) are skipped, so copies never write the row
  // identity and the branch assigns its own.
  std::vector<Column> out;
  sqlite3_stmt* st = nullptr;
  const std::string sql = "PRAGMA table_info(" + table + ")";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
  }
  // A step error ends the loop the same way as the end of the table.
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (sqlite3_column_int(st, 5) != 0) continue;  // the identity
    out.push_back({name});
  }
  sqlite3_finalize(st);
  // A missing table yields no table_info rows, so an empty list is reported as a missing table.
  if (out.empty()) throw std::runtime_error("the branch database has no table " + table);
  return out;
}

std::string Names(const std::vector<Column>& columns) {
  std::string s;
  // Each name is wrapped in brackets and joined by ", ": columns A and B give "[A], [B]".
  for (const Column& c : columns) s += (s.empty() ? "[" : ", [") + c.name + "]";
  return s;
}

std::string Marks(size_t n) {
  std::string s;
  // n placeholders: Marks(3) gives "?, ?, ?", and Marks(0) gives an empty text.
  for (size_t i = 0; i < n; ++i) s += i == 0 ? "?" : ", ?";
  return s;
}

int IndexOf(const std::vector<Column>& columns, std::string_view name) {
  for (size_t i = 0; i < columns.size(); ++i) {
    // Matches without case, so the schema's spelling need not match the constant's.
    if (SameNoCase(columns[i].name, name)) return static_cast<int>(i);
  }
  // A column the code depends on but the branch table lacks stops the run before any work is done.
  throw std::runtime_error("no column " + std::string(name));
}

// The online store's tables of an item, copied whole as HQ holds them.
constexpr const char* kStoreTables[] = {"WooProductAttributes", "WooProductAttributeTerms",
                                        "WooProductDefaultAttributes", "WooProductCategories",
                                        "WooProductTags", "WooRelatedProducts",
                                        "WooUpSellProducts", "WooCrossSellProducts"};
// This count sizes every per-table array in Texts and Poll.
constexpr size_t kStoreTableCount = std::size(kStoreTables);

// The columns the item update leaves as the branch has them.
constexpr std::string_view kNotUpdated[] = {
    "CO", "Branch", "StockType", "StockCode", "LinkCode", "Binlocation", "GRVBinLocation", "RebateAvgExcl",
    "RebateLastExcl", "CostCode", "MinQty", "MaxQty", "LastCountedDate", "LastSaleDate", "AverageSTK", "ItemID",
    "BinlocMin", "BinlocRate", "AvgSalesQty", "WooID", "MiscBuyoutItem", "DeliveryItem",
};

// Statement texts and column positions derived from the branch schema and shared read-only by
// every Poll of the run. The positions index both the branch column list and HQ's SELECT, which
// lists the same columns in the same order.
struct Texts {
  // STKMaster: every column but RecID, HQ and branch alike.
  std::vector<Column> item;
  // hq_item names the branch's columns in a SELECT on HQ, so HQ's STKMaster must have every one of
  // them.
  std::string hq_item, insert_item;
  // The insert's own values for four columns the copy leaves out.
  int grv_bin = -1, bin_min = -1, misc_buyout = -1, delivery = -1;
  // The update in its four forms (bit 1: last cost pair, bit 2: average
  // cost pair) with the HQ column of each assignment.
  std::array<std::string, 4> update_item;
  // update_from[f][j] is the HQ column position whose value binds the j-th SET of update_item[f].
  std::array<std::vector<int>, 4> update_from;
  // HQ columns the handler works with.
  int c_type, c_size, c_avg, c_last, c_buy, c_desc1, c_desc2, c_units, c_dto_date, c_dto_time, c_dto_user, c_dto_mac;
  // The online store's tables.
  std::array<std::vector<Column>, kStoreTableCount> store;
  std::array<std::string, kStoreTableCount> store_read, store_delete, store_insert;
};

Texts MakeTexts(sqlite3* branch) {
  Texts t;
  t.item = TableColumns(branch, "STKMaster");
  const std::string names = Names(t.item);
  // These four key columns select HQ's item; the branch update instead keys on the branch's own
  // RecID.
  const std::string key = " WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ? AND [LinkCode] = ?";
  t.hq_item = "SELECT " + names + " FROM STKMaster" + key;
  t.insert_item = "INSERT INTO STKMaster (" + names + ") VALUES (" + Marks(t.item.size()) + ")";
  // At these four positions the insert binds its own values instead of HQ's.
  t.grv_bin = IndexOf(t.item, "GRVBinLocation");
  t.bin_min = IndexOf(t.item, "BinlocMin");
  t.misc_buyout = IndexOf(t.item, "MiscBuyoutItem");
  t.delivery = IndexOf(t.item, "DeliveryItem");
  // Form bit 1 adds LastCostExcl and LastCostIncl, and bit 2 adds AvgCostExcl and AvgCostIncl.
  // Form 0 leaves both cost pairs as the branch has them, and form 3 copies both.
  for (int form = 0; form < 4; ++form) {
    std::string sql = "UPDATE STKMaster SET ";
    bool first = true;
    for (size_t i = 0; i < t.item.size(); ++i) {
      const std::string& n = t.item[i].name;
      // Columns the branch keeps are left out of every form.
      if (std::any_of(std::begin(kNotUpdated), std::end(kNotUpdated), [&](std::string_view k) { return SameNoCase(k, n); })) {
        continue;
      }
      const bool last = SameNoCase(n, "LastCostExcl") || SameNoCase(n, "LastCostIncl");
      const bool avg = SameNoCase(n, "AvgCostExcl") || SameNoCase(n, "AvgCostIncl");
      if ((last && (form & 1) == 0) || (avg && (form & 2) == 0)) continue;
      sql += (first ? "[" : ", [") + n + "] = ?";
      first = false;
      // Records the item position, which is also the HQ SELECT column, in SET order.
      t.update_from[form].push_back(static_cast<int>(i));
    }
    // RecID is the last parameter, after every SET value.
    t.update_item[form] = sql + " WHERE [RecID] = ?";
  }
  // Each lookup throws when the layout lacks the column, since Master reads these values by
  // position.
  t.c_type = IndexOf(t.item, "StockType");
  t.c_size = IndexOf(t.item, "SizeItem");
  t.c_avg = IndexOf(t.item, "AvgCostExcl");
  t.c_last = IndexOf(t.item, "LastCostExcl");
  t.c_buy = IndexOf(t.item, "BuyCostExcl");
  t.c_desc1 = IndexOf(t.item, "Description1");
  t.c_desc2 = IndexOf(t.item, "Description2");
  t.c_units = IndexOf(t.item, "Units");
  t.c_dto_date = IndexOf(t.item, "DTODate");
  t.c_dto_time = IndexOf(t.item, "DTOTime");
  t.c_dto_user = IndexOf(t.item, "DTOUser");
  t.c_dto_mac = IndexOf(t.item, "DTOMacID");
  for (size_t k = 0; k < kStoreTableCount; ++k) {
    const std::string table = kStoreTables[k];
    std::vector<Column>& cols = t.store[k];
    cols = TableColumns(branch, table);
    for (Column& c : cols) {
      // Visible and Variation are written as -1 or 0, and IsDefault as the text '1' or '0',
      // whatever numeric form HQ stores.
      if (SameNoCase(c.name, "Visible") || SameNoCase(c.name, "Variation")) c.flag = 1;
      if (SameNoCase(c.name, "IsDefault")) c.flag = 2;
    }
    // Store rows are keyed by application id and stock code.
    const std::string where = " WHERE [AppId] = ? AND [StockCode] = ?";
    t.store_read[k] = "SELECT " + Names(cols) + " FROM " + table + where;
    t.store_delete[k] = "DELETE FROM " + table + where;
    t.store_insert[k] = "INSERT INTO " + table + " (" + Names(cols) + ") VALUES (" + Marks(cols.size()) + ")";
  }
  return t;
}

// The kit components' columns (STKKitMaster but RecID), HQ and branch alike.
constexpr const char* kKitColumns =
    "[CO], [Branch], [StockCode], [KitStockCode], [KitLinkCode], [KitQty], [KitLinkQty], [KitUnits], "
    "[KitFixedCost], [KitWaste], [KitProdItem], [KitPrintPrice], [KitPriceExcl], [KitPriceIncl], [DTODate], "
    "[DTOTime], [DTOUser], [DTOMacID]";
// Must equal the number of names in kKitColumns; it sizes the insert's placeholders and the copy
// loop.
constexpr int kKitColumnCount = 18;
// The size rows' columns the copy writes.
constexpr const char* kSizeColumns =
    "[CO], [Branch], [StockCode], [LinkCode], [Seq], [SizeCode], [Quantity], [CostExcl], [CostIncl], [SellExcl], "
    "[SellIncl]";
// Must equal the number of names in kSizeColumns, for the same reasons as kKitColumnCount.
constexpr int kSizeColumnCount = 11;

// ---- One poll: both connections and their statements ------------------------

struct Poll {
  // Opens both databases and prepares nothing yet. Member order matters: the two Links and texts
  // are set before the Stmt members that use them, and the Stmts are destroyed before the Links.
  // texts must outlive the Poll, and both Links count into r.
  Poll(const std::string& branch_path, const std::string& hq_path, const Texts& t, const LeanSetup& setup,
       LeanResult* r)
      : branch(branch_path, setup.lock_wait_ms, &r->branch_commits, &r->statements),
        hq(hq_path, setup.lock_wait_ms, &r->hq_commits, &r->statements),
        texts(t) {}

  Link branch, hq;
  const Texts& texts;

  // The poll.
  Stmt period{branch, "SELECT [AP], [FromDate], [ToDate] FROM SYSAP WHERE [CO] = ? AND [FromDate] <= ? AND [ToDate] >= ?"};
  // Bound with company, branch, module and number, each a text.
  Stmt parameter{branch,
                 "SELECT [ParamValue] FROM SYSParameter WHERE [CO] = ? AND [Branch] = ? AND [ModCode] = ? AND "
                 "[ParamNo] = ?"};
  // Only rows with Status '0' for this company and branch, oldest RecID first, at most 200 per
  // poll; the rest wait for later polls.
  Stmt queue{hq,
             "SELECT [RecID], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], [CreateDate], "
             "[CreateTime] FROM SVRTrig WHERE [CO] = ? AND [Branch] = ? AND [Status] = '0' ORDER BY [RecID] LIMIT 200"};
  // Gives the shared company and stock branch that kit costing reads from.
  Stmt share{branch, "SELECT [CO], [SHSTK] FROM SYSBrShare WHERE [CO] = ? AND [Branch] = ?"};
  Stmt tax{branch, "SELECT [TaxRate] FROM SYSTAX WHERE [TaxCode] = ?"};
  Stmt tills{branch,
             "SELECT [TillNo] FROM POSTillMaster WHERE [CO] = ? AND [Branch] = ? AND [OfflineTill] = 'Y' ORDER BY "
             "[TillNo]"};
  Stmt store_apps{branch, "SELECT [AppID] FROM SysAppSettings WHERE [Platform] = 'WC' AND [AppActive] = 'Y'"};

  // The journal and the HQ status.
  Stmt begin{branch, "BEGIN"};
  Stmt commit{branch, "COMMIT"};
  // Entries applied at the branch whose HQ outcome has not yet been confirmed.
  Stmt journal_open{branch,
                    "SELECT [RecID], [CO], [Branch], [TxTp], [CreateDate], [CreateTime], [Status], [ReturnMsg] FROM "
                    "SVRTrigJournal WHERE [Reported] = 'N'"};
  Stmt hq_row{hq, "SELECT [Status], [CO], [Branch], [TxTp], [CreateDate], [CreateTime] FROM SVRTrig WHERE [RecID] = ?"};
  Stmt journal_cleanup{branch, "DELETE FROM SVRTrigJournal WHERE [Reported] = 'Y' AND [AppliedDate] < ?"};
  // Journal entries are addressed by RecID together with the row-key fingerprint.
  Stmt journal_mark{branch, "UPDATE SVRTrigJournal SET [Reported] = 'Y' WHERE [RecID] = ? AND [RowKey] = ?"};
  Stmt journal_delete{branch, "DELETE FROM SVRTrigJournal WHERE [RecID] = ? AND [RowKey] = ?"};
  // Takes 13 bound values; Reported always starts as 'N'.
  Stmt journal_insert{branch,
                      "INSERT INTO SVRTrigJournal ([RecID], [RowKey], [CO], [Branch], [TxTp], [CreateDate], "
                      "[CreateTime], [Status], [ReturnMsg], [ProcessDate], [ProcessTime], [AppliedDate], "
                      "[AppliedTime], [Reported]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"};
  Stmt hq_begin{hq, "BEGIN"};
  Stmt hq_commit{hq, "COMMIT"};
  // ProcessUser is fixed; the machine id is bound from the setup.
  Stmt status{hq,
              "UPDATE SvrTrig SET [Status] = ?, [ReturnMsg] = ?, [ProcessDate] = ?, [ProcessTime] = ?, "
              "[ProcessUser] = 'SYSTEM', [ProcessMacID] = ? WHERE [RecID] = ?"};

  // The item.
  Stmt branch_item{branch,
                   "SELECT [RecID], [AvgCostExcl], [LastCostExcl], [BuyCostExcl], [Description1], [Description2], "
                   "[Units] FROM STKMaster WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ? AND [LinkCode] = ?"};
  // Built from texts, which is why texts is declared before these members.
  Stmt hq_item{hq, texts.hq_item};
  Stmt insert_item{branch, texts.insert_item};
  // One prepared statement per update form; Master picks one by the cost bits.
  std::array<Stmt, 4> update_item{Stmt{branch, texts.update_item[0]}, Stmt{branch, texts.update_item[1]},
                                  Stmt{branch, texts.update_item[2]}, Stmt{branch, texts.update_item[3]}};
  // Takes 14 bound values; ModCode, FormCode, Account and Description1 are fixed.
  Stmt audit{branch,
             "INSERT INTO SYSAUDIT ([CO], [Branch], [ModCode], [FormCode], [Account], [StockCode], [LinkCode], "
             "[Description1], [FieldName], [Fielddesc], [Oldtext], [Newtext], [OldValue], [NewValue], [DTODate], "
             "[DTOTime], [DTOUser], [DTOMacID]) VALUES (?, ?, 'STK', 'STKMST', '', ?, ?, '', ?, ?, ?, ?, ?, ?, ?, "
             "?, ?, ?)"};
  Stmt hq_kit{hq, std::string("SELECT ") + kKitColumns +
                      " FROM STKKitMaster WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"};
  // The branch's kit rows for the item are removed before HQ's rows are inserted.
  Stmt delete_kit{branch, "DELETE FROM STKKitMaster WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"};
  Stmt insert_kit{branch, std::string("INSERT INTO STKKitMaster (") + kKitColumns + ") VALUES (" +
                              Marks(kKitColumnCount) + ")"};
  Stmt hq_sizes{hq, std::string("SELECT ") + kSizeColumns +
                        " FROM STKMstSizes WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"};
  // Only size rows with a nonzero quantity are removed; rows with quantity 0 stay and may be
  // updated in place.
  Stmt delete_sizes{branch,
                    "DELETE FROM STKMstSizes WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ? AND [Quantity] <> 0"};
  // Keyed on five identity columns; the other six take HQ's values.
  Stmt update_size{branch,
                   "UPDATE STKMstSizes SET [Seq] = ?, [Quantity] = ?, [CostExcl] = ?, [CostIncl] = ?, [SellExcl] = ?, "
                   "[SellIncl] = ? WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ? AND [LinkCode] = ? AND "
                   "[SizeCode] = ?"};
  Stmt insert_size{branch, std::string("INSERT INTO STKMstSizes (") + kSizeColumns + ") VALUES (" +
                               Marks(kSizeColumnCount) + ")"};
  // Built on first use, since the store tables are copied only when the store application is
  // active.
  std::array<std::unique_ptr<Stmt>, kStoreTableCount> store_read, store_delete, store_insert;
  // Takes 10 bound values; one row is written per active store application.
  Stmt notify{branch,
              "INSERT INTO OnlineSvrTrig ([Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], "
              "[PriceCode], [Account], [SubAccount], [DocNo], [Text1], [Text2], [Text3], [CreateDate], [CreateTime], "
              "[CreateUser], [CreateMacID], [ProcessDate], [ProcessTime], [ProcessUser], [ProcessMacID], [ReturnMsg], "
              "[APIRequest], [APIResponse], [AppID]) VALUES ('0', ?, ?, ?, ?, ?, '', '', '', '', '', '', '', '', ?, "
              "?, ?, ?, '', '', '', '', '', '', '', ?)"};
  Stmt touch_balance{branch,
                     "UPDATE STKBalance SET [DTODate] = ? WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ? AND "
                     "[WH] = ?"};
  // A new balance row with zero quantities and eight bound values: company, branch, stock code,
  // warehouse and the four stamp fields.
  Stmt insert_balance{
      branch,
      "INSERT INTO STKBalance ([CO], [Branch], [StockCode], [LinkCode], [WH], [Onhand], [SalesOrder], [PurOrder], "
      "[Laybye], [Dispatch], [Consignment], [Unpacked], [Intransit], [LastSupplier], [LastQuantity], [LastCostExcl], "
      "[LastInvoiceNo], [LastGRVNo], [BinLoc1], [BinLoc2], [Binloc3], [Binloc4], [Binloc5], [DTODate], [DTOTime], "
      "[DTOUser], [DTOMacID], [Onhand01], [Onhand02], [Onhand03], [Onhand04], [Onhand05], [Onhand06], [Onhand07], "
      "[Onhand08], [Onhand09], [Onhand10], [Onhand11], [Onhand12], [Onhand13], [Onhand14], [Onhand15], [Onhand16], "
      "[Onhand17], [Onhand18], [Onhand19], [Onhand20], [Onhand21], [Onhand22], [Onhand23], [Onhand24], [Onhand25], "
      "[Onhand26], [Onhand27], [Onhand28], [Onhand29], [Onhand30], [Onhand31], [Damaged], [Cases], [Weight], "
      "[SplitQty]) VALUES (?, ?, ?, '', ?, 0, 0, 0, 0, 0, 0, 0, 0, ' ', 0, 0, ' ', 0, ' ', ' ', ' ', ' ', ' ', ?, ?, "
      "?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"};
  // Reads HQ's pictures for every link code of the item.
  Stmt hq_images{hq,
                 "SELECT [LinkCode], [ImageType], [ImageNo], [Uploaded], [Src], [Name], [Alt], [ImageData] FROM "
                 "STKMstImages WHERE [CO] = ? AND [StockCode] = ?"};
  Stmt update_image{branch,
                    "UPDATE STKMstImages SET [Src] = ?, [Name] = ?, [Alt] = ?, [ImageType] = ?, [Uploaded] = ? WHERE "
                    "[CO] = ? AND [StockCode] = ? AND [LinkCode] = ? AND [Name] = ?"};
  Stmt insert_image{branch,
                    "INSERT INTO STKMstImages ([CO], [StockCode], [LinkCode], [ImageType], [ImageNo], [Uploaded], "
                    "[Src], [Name], [Alt], [ImageData]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
  // TxTp is 'OTLSVR'; the till number is bound twice, to TillNo and to Text3.
  Stmt till_trigger{branch,
                    "INSERT INTO SVRTrig ([Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], "
                    "[PriceCode], [Account], [SubAccount], [DocNo], [TillNo], [Text1], [Text2], [Text3], [CreateDate], "
                    "[CreateTime], [CreateUser], [CreateMacID], [ProcessDate], [ProcessTime], [ProcessUser], "
                    "[ProcessMacID], [ReturnMsg], [SAPRetnCode], [SAPRetnMsg], [SAPKey], [RetryCnt]) VALUES ('0', ?, "
                    "?, 'OTLSVR', ?, '', ?, '', '', 'STKMST', '', ?, '', '', ?, ?, ?, ?, ?, '', '', '', '', '', '', "
                    "'', '', 0)"};

  // Kit costing and price margins.
  Stmt kit_row{branch,
               "SELECT [RecID], [LastCostExcl], [KitCost1], [KitCost2], [KitCost3], [KitCostFactor], [KitWastePerc], "
               "[KitFunction] FROM STKMaster WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ? AND [StockType] = 'K'"};
  Stmt kit_components{branch,
                      "SELECT [KitStockCode], [KitLinkCode], [KitProdItem], [KitQty] FROM STKKitMaster WHERE [CO] = ? "
                      "AND [Branch] = ? AND [StockCode] = ?"};
  // The six cost columns come in the same order as CostKit's enum, so cost[k] is column k.
  Stmt component_costs{branch,
                       "SELECT [LastCostExcl], [LastCostIncl], [AvgCostExcl], [AvgCostIncl], [BuyCostExcl], "
                       "[BuyCostIncl], [VATCode] FROM STKMaster WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ? AND "
                       "[LinkCode] = ?"};
  Stmt write_kit_costs{branch,
                       "UPDATE STKMaster SET [VATCode] = ?, [CustomVATRate] = ?, [LastCostExcl] = ?, [LastCostIncl] = "
                       "?, [AvgCostExcl] = ?, [AvgCostIncl] = ?, [BuyCostExcl] = ?, [BuyCostIncl] = ?, "
                       "[RebateLastExcl] = 0, [RebateAvgExcl] = 0 WHERE [RecID] = ?"};
  Stmt kit_prices{branch, "SELECT [RecID], [Incl] FROM STKPrice WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"};
  Stmt write_kit_price{branch,
                       "UPDATE STKPrice SET [Excl] = ?, [Incl] = ?, [Mup] = ?, [Gp] = ?, [Version] = ?, [DTODate] = ?, "
                       "[DTOTime] = ?, [DTOUser] = ?, [DTOMacID] = ? WHERE [RecID] = ?"};
  // The join supplies each price row's sell decimals and VAT code from its item.
  Stmt item_prices{branch,
                   "SELECT T0.[Incl], T0.[Rounding], T0.[PriceCode], T1.[SellDecimal], T1.[VATCode] FROM STKPrice T0 "
                   "INNER JOIN STKMaster T1 ON T1.[CO] = T0.[CO] AND T1.[Branch] = T0.[Branch] AND T1.[StockCode] = "
                   "T0.[StockCode] AND T1.[LinkCode] = T0.[LinkCode] WHERE T0.[CO] = ? AND T0.[Branch] = ? AND "
                   "T0.[StockCode] = ? AND T0.[LinkCode] = ?"};
  Stmt write_margin{branch,
                    "UPDATE STKPrice SET [MUP] = ?, [GP] = ? WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ? AND "
                    "[LinkCode] = ? AND [PriceCode] = ?"};

  // Removing an item.
  Stmt count_txans{branch, "SELECT COUNT(*) FROM STKTxan WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"};
  // SUM over no rows is NULL, which Dbl reads as 0.
  Stmt sum_onhand{branch, "SELECT SUM([Onhand]) FROM STKBalance WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"};
  Stmt mark_deleted{branch, "UPDATE STKMaster SET [Status] = 'D' WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"};
  // Each delete is run in this order with the same three values. Two of them match on KitStockCode
  // and AltStockCode, so the item also leaves other items' kits and alternate codes.
  std::array<Stmt, 12> deletes{
      Stmt{branch, "DELETE FROM STKMaster WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKPrice WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKBalance WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKBalHist WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKBalBins WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKBalHistBins WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKKitMaster WHERE [CO] = ? AND [Branch] = ? AND [KitStockCode] = ?"},
      Stmt{branch, "DELETE FROM STKMstSizes WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKAltBarcodes WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKAltStockCodes WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
      Stmt{branch, "DELETE FROM STKAltStockCodes WHERE [CO] = ? AND [Branch] = ? AND [AltStockCode] = ?"},
      Stmt{branch, "DELETE FROM STKAltSuppliers WHERE [CO] = ? AND [Branch] = ? AND [StockCode] = ?"},
  };

  // Store statements are built on demand: reads run on HQ, deletes and inserts on the branch.
  Stmt& StoreRead(size_t k) { return Lazy(store_read[k], hq, texts.store_read[k]); }
  Stmt& StoreDelete(size_t k) { return Lazy(store_delete[k], branch, texts.store_delete[k]); }
  Stmt& StoreInsert(size_t k) { return Lazy(store_insert[k], branch, texts.store_insert[k]); }

 private:
  static Stmt& Lazy(std::unique_ptr<Stmt>& s, Link& link, const std::string& sql) {
    if (!s) s = std::make_unique<Stmt>(link, sql);
    return *s;
  }
};

// ---- The work ----------------------------------------------------------------

struct Trigger {
  int64_t rec_id = 0;
  // Text copies of the queue row, so they outlive the queue statement.
  std::string co, branch, txtp, stock, link, desc1, create_date, create_time;
};

// The journal's fingerprint of the row's identity.
std::string RowKey(const Trigger& t) {
  // Only the five identity fields go into the fingerprint; RecID, stock code and link code do not.
  TriggerRow row;
  row.CO = t.co;
  row.Branch = t.branch;
  row.TxTp = t.txtp;
  row.CreateDate = t.create_date;
  row.CreateTime = t.create_time;
  return jn_RowKey(row);
}

// An applied trigger whose status has not been seen at HQ.
struct Pending {
  // The status and message recorded when the row was applied, written to HQ again instead of
  // reapplying the row.
  Trigger key;
  std::string status, message;
};

bool SameRow(const Trigger& a, const Trigger& b) {
  // Matches on RecID plus the five identity fields, so a queue row with the same RecID but other
  // identity values is not taken as already applied.
  return a.rec_id == b.rec_id && a.co == b.co && a.branch == b.branch && a.txtp == b.txtp &&
         a.create_date == b.create_date && a.create_time == b.create_time;
}

// The four stamp values of an audit row.
struct Stamp {
  std::string date, time, user, mac;
};

// Whether two costs are the same for the copy of the cost pairs.
bool SameCost(double a, double b) {
  // The tolerance is 1e-12 of the smaller magnitude, never below 1e-12 absolute. For example, 100
  // and 100.00000000001 differ by 1e-11, under the tolerance of 1e-10, so they count as the same.
  const double tol = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  return std::fabs(a - b) <= tol;
}

// Does one poll's branch work over a Poll's statements, keeping lookups that stay fixed for that
// poll.
class Worker {
 public:
  // The date and time texts are fixed from the poll's clock, and all caches start empty. app_type
  // and app_active are held by reference and must outlive the Worker.
  Worker(Poll& p, const LeanSetup& s, const std::string& app_type, const std::string& app_active, int64_t app_id,
         const LocalDateTime& now)
      : p_(p), s_(s), app_type_(app_type), app_active_(app_active), app_id_(app_id), date_(now.DateText()),
        time_(now.TimeText()) {}

  const std::string& date() const { return date_; }
  const std::string& time() const { return time_; }

  // A module parameter, read once per poll.
  const std::string& Parameter(std::string_view co, std::string_view branch, std::string_view module,
                               std::string_view number) {
    // Linear search over this poll's lookups. A parameter with no row is cached as an empty text
    // too, so it is queried only once. The returned reference stays valid only until the next
    // lookup that adds an entry, since adding can move the vector.
    for (const Param& prm : params_) {
      if (prm.co == co && prm.branch == branch && prm.module == module && prm.number == number) return prm.value;
    }
    Param prm{std::string(co), std::string(branch), std::string(module), std::string(number), {}};
    Stmt& q = p_.parameter.T(co).T(branch).T(module).T(number);
    if (q.Next()) {
      prm.value = std::string(q.Text(0));
      q.Reset();
    }
    params_.push_back(std::move(prm));
    return params_.back().value;
  }

  void ReadPeriod() {
    Stmt& q = p_.period.T(s_.co).T(date_).T(date_);
    if (q.Next()) q.Reset();
  }

  // The share settings; false when the branch has none (the rows wait).
  bool ReadShare() {
    Stmt& q = p_.share.T(s_.co).T(s_.branch);
    if (!q.Next()) return false;
    // Kept for kit costing, which reads the kit and its components under this company and branch
    // instead of the setup's.
    share_co_ = std::string(q.Text(0));
    shstk_ = std::string(q.Text(1));
    q.Reset();
    return true;
  }

  // Runs one trigger row's branch work; its outcome in `status` / `message`.
  void Apply(const Trigger& t, std::string* status, std::string* message) {
    *status = "9";
    *message = "Transaction Successful";
    // Status 9 with the success message is the default, and only STKMST can turn it into 2. Any
    // other transaction type throws, which ends the run.
    if (SameNoCase(t.txtp, "STKMSD")) {
      Delete(t);
    } else if (SameNoCase(t.txtp, "STKMST")) {
      if (!Master(t, message)) *status = "2";
    } else {
      throw std::runtime_error("the lean stock master program takes STKMST and STKMSD triggers only, not " + t.txtp);
    }
  }

 private:
  struct Param {
    std::string co, branch, module, number, value;
  };

  // Stamp for rows this code writes on its own account, as opposed to the HQ row's stamp used for
  // a copied item.
  Stamp OwnStamp() const { return {date_, time_, "vsHQInSvr", "00-00-00-00"}; }

  void Audit(const Trigger& t, std::string_view field, std::string_view desc, std::string_view old_text,
             std::string_view new_text, double old_value, double new_value, const Stamp& stamp) {
    // Each text is cut to its column's width in characters: 25 for codes, 50 for fields and texts,
    // and 10, 8, 10 and 20 for the stamp parts.
    p_.audit.T(s_.co).T(s_.branch).T(Cut(t.stock, 25)).T(Cut(t.link, 25)).T(Cut(field, 50)).T(Cut(desc, 50))
        .T(Cut(old_text, 50)).T(Cut(new_text, 50)).D(old_value).D(new_value).T(Cut(stamp.date, 10))
        .T(Cut(stamp.time, 8)).T(Cut(stamp.user, 10)).T(Cut(stamp.mac, 20)).Run();
  }

  double TaxRate(const std::string& code) {
    // Codes are cached per poll; an unknown code reads as rate 0 and is cached that way.
    for (const auto& [c, rate] : taxes_) {
      if (c == code) return rate;
    }
    double rate = 0;
    Stmt& q = p_.tax.T(code);
    if (q.Next()) {
      rate = q.Dbl(0);
      q.Reset();
    }
    taxes_.emplace_back(code, rate);
    return rate;
  }

  const std::vector<int64_t>& StoreApps() {
    // Loaded once per poll, then reused by every Notify.
    if (!store_apps_) {
      store_apps_.emplace();
      Stmt& q = p_.store_apps;
      while (q.Next()) store_apps_->push_back(q.Int(0));
    }
    return *store_apps_;
  }

  const std::vector<std::string>& Tills() {
    // Offline tills in till order, loaded once per poll.
    if (!tills_) {
      tills_.emplace();
      Stmt& q = p_.tills.T(s_.co).T(s_.branch);
      while (q.Next()) tills_->emplace_back(q.Text(0));
    }
    return *tills_;
  }

  // One notification per active store application.
  void Notify(const Trigger& t) {
    for (int64_t app : StoreApps()) {
      p_.notify.T(s_.co).T(s_.branch).T(t.txtp).T(t.stock).T(t.link).T(date_).T(time_).T(s_.server_user)
          .T(s_.computer_name).I(app).Run();
    }
  }

  // ---- STKMSD.
  void Delete(const Trigger& t) {
    // Existence is judged on stock and link code, but the removal below acts on every row of the
    // stock code.
    Stmt& b = p_.branch_item.T(s_.co).T(s_.branch).T(t.stock).T(t.link);
    const bool found = b.Next();
    // An item that is already absent counts as success and gets no audit row.
    if (!found) return;  // nothing to remove
    b.Reset();
    Stmt& c = p_.count_txans.T(s_.co).T(s_.branch).T(t.stock);
    const bool txans = c.Next() && c.Int(0) > 0;
    c.Reset();
    Stmt& o = p_.sum_onhand.T(s_.co).T(s_.branch).T(t.stock);
    // An item with no balance rows counts as holding nothing.
    const double onhand = o.Next() ? o.Dbl(0) : 0;
    o.Reset();
    std::string_view desc;
    // The item is removed outright only when nothing is on hand and it has no transactions;
    // otherwise it is only marked 'D'. Both paths write one audit row.
    if (onhand == 0 && !txans) {
      // Each delete statement gets the same company, branch and stock code.
      for (Stmt& d : p_.deletes) d.T(s_.co).T(s_.branch).T(t.stock).Run();
      desc = "ITEM DELETED FROM STOCK FILE";
    } else {
      p_.mark_deleted.T(s_.co).T(s_.branch).T(t.stock).Run();
      desc = "ITEM MARKED AS PENDING DELETE";
    }
    Audit(t, "DELETE", desc, "", "", 0, 0, OwnStamp());
    // Store notifications go out only when the service row's app type is WC and it is active,
    // compared without case.
    if (SameNoCase(app_type_, "WC") && SameNoCase(app_active_, "Y")) Notify(t);
  }

  // ---- STKMST. False (with the handler's message) when HQ has no such item.
  bool Master(const Trigger& t, std::string* message) {
    const Texts& x = p_.texts;
    // The branch's copy, if any.
    struct {
      bool found = false;
      int64_t rec_id = 0;
      double avg = 0, last = 0, buy = 0, units = 0;
      std::string desc1, desc2;
    } br;
    {
      // The branch's values are copied before Reset. They decide between insert and update, and
      // they are audited against HQ's.
      Stmt& b = p_.branch_item.T(s_.co).T(s_.branch).T(t.stock).T(t.link);
      if (b.Next()) {
        br.found = true;
        br.rec_id = b.Int(0);
        br.avg = b.Dbl(1);
        br.last = b.Dbl(2);
        br.buy = b.Dbl(3);
        br.desc1 = std::string(b.Text(4));
        br.desc2 = std::string(b.Text(5));
        br.units = b.Dbl(6);
        b.Reset();
      }
    }
    // HQ's item: the statement stays on its row while the item is written.
    Stmt& h = p_.hq_item.T(s_.co).T(s_.branch).T(t.stock).T(t.link);
    // From here until h.Reset, h stays on this row, and its Text views and Val values feed the
    // write, the copies and the audits. If HQ has no such row, the message names the item and
    // Apply sets status 2.
    if (!h.Next()) {
      *message = "[stkms_GetSourceData] \"" + t.txtp + "\" - Stock item data not found for code \"" + t.stock + "\"";
      return false;
    }
    // Empty or NULL HQ text falls back to the given value, so a copied item's audit rows carry the
    // poll's date and time, or the fixed user and machine, when HQ's are blank.
    auto text_or = [&](int c, std::string_view fallback) {
      const std::string_view v = h.Text(c);
      return std::string(v.empty() ? fallback : v);
    };
    const Stamp hq_stamp{text_or(x.c_dto_date, date_), text_or(x.c_dto_time, time_), text_or(x.c_dto_user, "vsHQInSvr"),
                         text_or(x.c_dto_mac, "00-00-00-00")};
    // Copied because both are still needed after h is reset.
    const std::string type(h.Text(x.c_type)), size_item(h.Text(x.c_size));
    const double hq_avg = h.Dbl(x.c_avg), hq_last = h.Dbl(x.c_last);
    bool copy_last = false, copy_avg = false;

    // A new item takes every HQ column in branch column order, except four that get fixed values:
    // GRVBinLocation '', BinlocMin 0, and MiscBuyoutItem and DeliveryItem 'N'.
    if (!br.found) {
      Stmt& ins = p_.insert_item;
      for (int c = 0; c < static_cast<int>(x.item.size()); ++c) {
        if (c == x.grv_bin) ins.T("");
        else if (c == x.bin_min) ins.D(0);
        else if (c == x.misc_buyout || c == x.delivery) ins.T("N");
        else ins.V(h.Val(c));
      }
      ins.Run();
    } else {
      // Parameter 27 is read at company level (empty branch and module), and only 'Y' lets cost
      // pairs that differ be copied. For example, branch last cost 10, HQ last cost 12 and equal
      // averages give form 1: the last cost pair is written and the branch's average pair is kept.
      const bool copy_costs = Trimmed(Parameter(s_.co, "", "", "27")) == "Y";
      copy_last = copy_costs && !SameCost(br.last, hq_last);
      copy_avg = copy_costs && !SameCost(br.avg, hq_avg);
      const int form = (copy_last ? 1 : 0) | (copy_avg ? 2 : 0);
      Stmt& upd = p_.update_item[static_cast<size_t>(form)];
      for (int c : x.update_from[static_cast<size_t>(form)]) upd.V(h.Val(c));
      // RecID is bound after the SET values, matching the WHERE at the end of the text.
      upd.I(br.rec_id).Run();
    }
    // Kit components, size rows, audit rows and the store's data.
    if (type == "K") CopyKit(t);
    // Size rows are copied only for items whose HQ row has SizeItem 'Y'; kits ('K') get their
    // components copied just before.
    if (size_item == "Y") CopySizes(t);
    if (br.found) {
      // Text fields are audited when they differ other than in ASCII case, and numbers when they
      // differ at all. The audits compare against HQ's values whether or not the update form
      // copied those costs.
      auto text = [&](std::string_view field, std::string_view desc, const std::string& old_v, std::string_view new_v) {
        if (!SameNoCase(old_v, new_v)) Audit(t, field, desc, old_v, new_v, 0, 0, hq_stamp);
      };
      auto number = [&](std::string_view field, std::string_view desc, double old_v, double new_v) {
        if (old_v != new_v) Audit(t, field, desc, "", "", old_v, new_v, hq_stamp);
      };
      text("Description1", "Description LINE 1", br.desc1, h.Text(x.c_desc1));
      text("Description2", "Description LINE 2", br.desc2, h.Text(x.c_desc2));
      number("BUYCOSTEXCL", "BUYING COST EXCLUSIVE", br.buy, h.Dbl(x.c_buy));
      number("AVGCOSTEXCL", "AVERAGE COST EXCLUSIVE", br.avg, hq_avg);
      number("LASTCOSTEXCL", "LAST COST EXCLUSIVE", br.last, hq_last);
      number("UNITS", "UNITS PER PACK", br.units, h.Dbl(x.c_units));
    } else {
      // A new item gets one INSERT audit row instead of per-field rows.
      Audit(t, "INSERT", "INSERT NEW STOCK ITEM", "", "", 0, 0, hq_stamp);
    }
    // Every read from HQ's item row is done by this point.
    h.Reset();
    // Store data are copied only when the app type is WC and the trimmed active flag is exactly
    // 'Y'.
    if (SameNoCase(app_type_, "WC") && Trimmed(app_active_) == "Y") CopyStoreData(t);
    // Kit costing runs after the item and its components are written, so it costs from the new
    // rows.
    if (type == "K") CostKit(t);
    // Margins are recalculated only when a cost pair was copied.
    if (copy_avg || copy_last) Margins(t, copy_avg, copy_last, hq_avg, hq_last);
    Balance(t);
    Pictures(t);
    // With branch parameter 134 set to 'Y', each offline till gets its own trigger row for the
    // item.
    if (Parameter(s_.co, s_.branch, "", "134") == "Y") {
      for (const std::string& till : Tills()) {
        p_.till_trigger.T(s_.co).T(s_.branch).T(t.stock).T(t.desc1).T(till).T(till).T(date_).T(time_)
            .T(s_.server_user).T(s_.computer_name).Run();
      }
    }
    return true;
  }

  // The kit's components, replaced whole.
  void CopyKit(const Trigger& t) {
    // The branch's component rows go first, so components dropped at HQ are dropped here too.
    p_.delete_kit.T(s_.co).T(s_.branch).T(t.stock).Run();
    Stmt& h = p_.hq_kit.T(s_.co).T(s_.branch).T(t.stock);
    while (h.Next()) {
      Stmt& ins = p_.insert_kit.T(s_.co).T(s_.branch).T(t.stock);
      // The first three insert columns take this setup's company, branch and stock code; the other
      // 15 come from HQ's columns 3 to 17.
      for (int c = 3; c < kKitColumnCount; ++c) ins.V(h.Val(c));
      ins.Run();
    }
  }

  // Size rows holding a quantity go; HQ's rows are written as HQ holds them.
  void CopySizes(const Trigger& t) {
    // Together with the update-or-insert below, this leaves HQ's size rows plus any branch rows of
    // quantity 0 that HQ does not have.
    p_.delete_sizes.T(s_.co).T(s_.branch).T(t.stock).Run();
    Stmt& h = p_.hq_sizes.T(s_.co).T(s_.branch).T(t.stock);
    while (h.Next()) {
      // The SET values are HQ columns 4 and 6 to 10 (Seq, Quantity, costs and sells). The key is
      // columns 0 to 3 and 5 (company, branch, stock, link and size code).
      const int changed = p_.update_size.V(h.Val(4)).V(h.Val(6)).V(h.Val(7)).V(h.Val(8)).V(h.Val(9)).V(h.Val(10))
                              .V(h.Val(0)).V(h.Val(1)).V(h.Val(2)).V(h.Val(3)).V(h.Val(5)).Run();
      // No row matched the key, so the HQ row is inserted whole.
      if (changed == 0) {
        Stmt& ins = p_.insert_size;
        for (int c = 0; c < kSizeColumnCount; ++c) ins.V(h.Val(c));
        ins.Run();
      }
    }
  }

  // The store's rows of the item, replaced whole, and its notification.
  void CopyStoreData(const Trigger& t) {
    const Texts& x = p_.texts;
    for (size_t k = 0; k < kStoreTableCount; ++k) {
      // Rows under this application id are deleted before HQ's are inserted, so the branch ends
      // with exactly HQ's rows for the item.
      p_.StoreDelete(k).I(app_id_).T(t.stock).Run();
      Stmt& h = p_.StoreRead(k).I(app_id_).T(t.stock);
      while (h.Next()) {
        Stmt& ins = p_.StoreInsert(k);
        for (size_t c = 0; c < x.store[k].size(); ++c) {
          const int col = static_cast<int>(c);
          switch (x.store[k][c].flag) {
            // Flag 1 writes any nonzero value as -1 and zero as 0; flag 2 writes the text '1' or
            // '0'.
            case 1: ins.I(h.Int(col) != 0 ? -1 : 0); break;
            case 2: ins.T(h.Int(col) != 0 ? "1" : "0"); break;
            default: ins.V(h.Val(col)); break;
          }
        }
        ins.Run();
      }
    }
    // Whether to notify after the store copy depends on SYS parameter 222 for the trigger's own
    // company and branch.
    if (SameNoCase(Parameter(t.co, t.branch, "SYS", "222"), "Y")) Notify(t);
  }

  // The kit's costs from its components (a kit that cannot be costed keeps
  // its costs; the trigger's outcome does not depend on it).
  void CostKit(const Trigger& t) {
    // The order matches the six cost columns of component_costs; odd positions are the inclusive
    // costs.
    enum { kLastExcl, kLastIncl, kAvgExcl, kAvgIncl, kBuyExcl, kBuyIncl, kCount };
    static constexpr bool kIncl[kCount] = {false, true, false, true, false, true};
    int64_t rec_id = 0;
    double old_last = 0, extras = 0, factor = 0, waste_pct = 0;
    std::string function;
    {
      // Reads under the shared company and branch from ReadShare; a stock code that is not a kit
      // there is left uncosted.
      Stmt& q = p_.kit_row.T(share_co_).T(shstk_).T(t.stock);
      if (!q.Next()) return;
      rec_id = q.Int(0);
      old_last = q.Dbl(1);
      // The three extra kit costs are summed: 4, 3 and 3 give 10.
      extras = q.Dbl(2) + q.Dbl(3) + q.Dbl(4);
      factor = q.Dbl(5);
      waste_pct = q.Dbl(6);
      function = std::string(q.Text(7));
      q.Reset();
    }
    struct Component {
      std::string code, link;
      bool production;
      double qty;
    };
    std::vector<Component> components;
    {
      Stmt& q = p_.kit_components.T(share_co_).T(shstk_).T(t.stock);
      while (q.Next()) components.push_back({std::string(q.Text(0)), std::string(q.Text(1)), q.Text(2) == "Y", q.Dbl(3)});
    }
    // A kit with no components keeps its costs.
    if (components.empty()) return;
    // Company parameter 1 is the standard rate, read as 0 when blank.
    const double standard = NumberOf(Parameter(s_.co, "", "", "1"));
    // Waste is a percentage of the extras, rounded to 2 places: extras 10 at 5% give 0.5, so
    // extras_excl and extras_incl are both 10.5. Only the inclusive extras are rounded.
    const double waste = waste_pct > 0 ? LeanRound(2, extras * waste_pct / 100) : 0;
    const double extras_excl = extras + waste, extras_incl = LeanRound(2, extras + waste);
    std::array<double, kCount> sums{};
    double production_qty = 0;
    bool non_standard_vat = false;
    for (const Component& c : components) {
      std::array<double, kCount> cost{};
      std::string vat;
      Stmt& q = p_.component_costs.T(share_co_).T(shstk_).T(c.code).T(c.link);
      // A component with no row costs 0 and has a blank VAT code.
      if (q.Next()) {
        for (int k = 0; k < kCount; ++k) cost[k] = q.Dbl(k);
        vat = std::string(q.Text(6));
        q.Reset();
      }
      // Any component whose VAT code is not 'S' marks the kit as non-standard.
      if (Trimmed(vat) != "S") non_standard_vat = true;
      for (int k = 0; k < kCount; ++k) sums[k] += c.qty * cost[k];
      // At each production component with a nonzero factor, all six running sums so far are scaled
      // by factor/100 and rounded to 5 places. Components added later are not scaled by that step.
      if (c.production) {
        production_qty += c.qty;
        if (factor != 0) {
          for (double& sum : sums) sum = LeanRound(5, sum * factor / 100);
        }
      }
    }
    std::array<double, kCount> costs{};
    // Each cost is its component sum plus the extras, exclusive or inclusive by position, rounded
    // to 5 places.
    for (int k = 0; k < kCount; ++k) costs[k] = LeanRound(5, sums[k] + (kIncl[k] ? extras_incl : extras_excl));
    // Kit function '3' spreads the cost over the production quantity: 21 with a production
    // quantity of 3 gives 7.
    if (function == "3" && production_qty > 0) {
      for (double& cost : costs) cost = LeanRound(5, cost / production_qty);
    }
    double rate = standard;
    // A non-standard kit derives its rate from the average costs: excl 100 and incl 115 give (115
    // - 100) / 100 * 100 = 15.
    if (non_standard_vat && costs[kAvgIncl] != 0 && costs[kAvgExcl] != 0) {
      rate = LeanRound(4, (costs[kAvgIncl] - costs[kAvgExcl]) / costs[kAvgExcl] * 100);
    }
    // The code is 'C' by default, 'Z' when the rate truncates to 0, and 'S' when it truncates to
    // the standard; 'S' wins even when both truncate to 0.
    const char* vat = "C";
    if (std::trunc(rate) == 0) vat = "Z";
    if (std::trunc(rate) == std::trunc(standard)) vat = "S";
    // The prices are read before the kit's row is written, as the costing does.
    std::vector<std::pair<int64_t, double>> prices;
    // Prices are recalculated only for a 'C' kit.
    if (std::strcmp(vat, "C") == 0) {
      Stmt& q = p_.kit_prices.T(share_co_).T(shstk_).T(t.stock);
      while (q.Next()) prices.emplace_back(q.Int(0), q.Dbl(1));
    }
    // The rate is written as the kit's own VAT rate along with the six costs, and the two rebate
    // costs are zeroed.
    p_.write_kit_costs.T(vat).D(rate).D(costs[kLastExcl]).D(costs[kLastIncl]).D(costs[kAvgExcl]).D(costs[kAvgIncl])
        .D(costs[kBuyExcl]).D(costs[kBuyIncl]).I(rec_id).Run();
    // The audit row records the old and new last cost excl.
    Audit(t, "AvgCostExcl", "Costs Update from KITS Revaluation (" + t.stock + ")", "", "", old_last,
          costs[kLastExcl], OwnStamp());
    const double avg = costs[kAvgExcl];
    for (const auto& [price_id, incl] : prices) {
      // Each price keeps its inclusive amount, and excl, mark-up and GP are derived from it. Incl
      // 115 at 15% gives excl 100; with an average of 80, the difference of 20 gives mark-up 25
      // and GP 20.
      const double excl = LeanRound(2, incl / (rate / 100 + 1));
      const double diff = excl - avg;
      // A zero average or a zero difference gives mark-up 0; GP is likewise 0 for a zero
      // difference or a zero excl.
      const double mup = (avg != 0 && diff != 0) ? LeanRound(2, diff / avg * 100) : 0;
      const double gp = (diff != 0 && excl != 0) ? LeanRound(2, diff / excl * 100) : 0;
      p_.write_kit_price.D(excl).D(incl).D(mup).D(gp).T(s_.program_version).T(date_).T(time_).T(s_.server_user)
          .T(s_.computer_name).I(price_id).Run();
    }
  }

  // Mark-up and gross profit of the item's prices on the cost HQ sent.
  void Margins(const Trigger& t, bool avg_changed, bool last_changed, double hq_avg, double hq_last) {
    double base = 0;
    // With both pairs copied, company parameter 3 picks the base: 'L' the last cost, 'A' the
    // average, anything else 0. With one pair copied, that pair's HQ cost is the base.
    if (avg_changed && last_changed) {
      const std::string& p3 = Parameter(s_.co, "", "", "3");
      base = p3 == "L" ? hq_last : p3 == "A" ? hq_avg : 0;
    } else if (avg_changed) {
      base = hq_avg;
    } else {
      base = hq_last;
    }
    struct Row {
      double incl;
      std::string rounding, code, vat;
      int64_t decimals;
    };
    std::vector<Row> rows;
    {
      // Collected first so that STKPrice is not updated while its select is still stepping.
      Stmt& q = p_.item_prices.T(s_.co).T(s_.branch).T(t.stock).T(t.link);
      while (q.Next()) {
        rows.push_back({q.Dbl(0), std::string(q.Text(1)), std::string(q.Text(2)), std::string(q.Text(4)), q.Int(3)});
      }
    }
    for (const Row& r : rows) {
      const double rate = TaxRate(r.vat);
      const int dec = static_cast<int>(r.decimals);
      const double incl = sg_RoundPrice(r.rounding, r.incl);  // the program's own rule (pure arithmetic)
      // Excl uses the row's sell decimals: incl 57.5 at 15% with 2 decimals gives 50, and with
      // base 40 the mark-up is 25 and GP 20. A base or excl of 0 or less gives 0 for that figure.
      const double excl = LeanRound(dec, incl / (rate / 100 + 1));
      const double diff = excl - base;
      const double mup = LeanRound(dec, base > 0 ? diff / base * 100 : 0);
      const double gp = LeanRound(dec, excl > 0 ? diff / excl * 100 : 0);
      // Only MUP and GP are written; the stored prices stay as they are.
      p_.write_margin.D(mup).D(gp).T(s_.co).T(s_.branch).T(t.stock).T(t.link).T(r.code).Run();
    }
  }

  // The default warehouse's balance row: touched, or made.
  void Balance(const Trigger& t) {
    // Branch parameter 1 names the default warehouse. The reference is bound as it is, with no
    // other lookup in between.
    const std::string& wh = Parameter(s_.co, s_.branch, "", "1");
    // Touches the row's date; when no row exists, a zeroed one is inserted.
    if (p_.touch_balance.T(date_).T(s_.co).T(s_.branch).T(t.stock).T(wh).Run() == 0) {
      p_.insert_balance.T(s_.co).T(s_.branch).T(t.stock).T(wh).T(date_).T(time_).T(s_.server_user)
          .T(s_.computer_name).Run();
    }
  }

  // HQ's pictures of the item, updated or added at the branch.
  void Pictures(const Trigger& t) {
    // HQ pictures are matched by company and stock code, across every link code.
    Stmt& h = p_.hq_images.T(s_.co).T(t.stock);
    while (h.Next()) {
      // These views point into h's current row; they are bound without copying and used before h
      // steps again.
      const std::string_view link = h.Text(0), type = h.Text(1), uploaded = h.Text(3), src = h.Text(4),
                             name = h.Text(5), alt = h.Text(6);
      // A picture is matched on company, stock, link code and name. With no match it is added with
      // HQ's number and image data.
      if (p_.update_image.T(src).T(name).T(alt).T(type).T(uploaded).T(s_.co).T(t.stock).T(link).T(name).Run() == 0) {
        p_.insert_image.T(s_.co).T(t.stock).T(link).T(type).I(h.Int(2)).T(uploaded).T(src).T(name).T(alt)
            .V(h.Val(7)).Run();
      }
    }
  }

  Poll& p_;
  const LeanSetup& s_;
  // References to RunLeanQueue's strings.
  const std::string& app_type_;
  const std::string& app_active_;
  int64_t app_id_;
  // The poll's date and time texts, also used for stamps and journal times.
  std::string date_, time_;
  std::string share_co_, shstk_;
  // Per-poll caches, empty when the Worker is made.
  std::vector<Param> params_;
  std::vector<std::pair<std::string, double>> taxes_;
  std::optional<std::vector<int64_t>> store_apps_;
  std::optional<std::vector<std::string>> tills_;
};

// The service row's store application.
void ReadService(const EmbeddedSuite& suite, const LeanSetup& setup, std::string* type, std::string* active,
                 int64_t* id) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  bool found = false;
  // An empty service_database means the suite's common database.
  const std::string path = setup.service_database.empty() ? suite.Path(suite.common) : setup.service_database;
  // Opened read-only; the values are bound transient, so SQLite copies them.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT [AppType], [AppActive], [AppID] FROM vcServices WHERE [DefCO] = ? AND [DefBranch] = ?",
                         -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, setup.co.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, setup.branch.c_str(), -1, SQLITE_TRANSIENT);
    // Only the first matching row is used.
    if (sqlite3_step(st) == SQLITE_ROW) {
      found = true;
      *type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      *active = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      *id = sqlite3_column_int64(st, 2);
    }
  }
  // The message is captured before closing; when opening failed with no handle, a fixed text is
  // used.
  const std::string why = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  // Any failure to open, prepare or find the row ends as this one error.
  if (!found) throw std::runtime_error("no service row for " + setup.co + "/" + setup.branch + " (" + why + ")");
}

}  // namespace

// Rounds to |digits| decimal places on the value's 15-digit decimal text, with exact halves going
// to the even digit.
double LeanRound(int digits, double value) {
  // Zero, infinities and NaN come back unchanged.
  if (!std::isfinite(value) || value == 0) return value;
  const int n = std::abs(digits);
  const bool negative = value < 0;
  // The 15 significant digits and the exponent: value = d.ddd x 10^exp.
  char buf[40];
  // Works on the value's decimal text, not its binary form. %.14e gives 15 significant digits, so
  // 2.675, stored just below 2.675, prints as 2.67500000000000e+00 and rounds as the decimal
  // 2.675.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  const char* e = std::strchr(buf, 'e');
  char mant[16];
  int len = 0;
  mant[len++] = buf[0];
  // Collects up to 15 digits, skipping the point; trailing zeros are then dropped, so the
  // example's mantissa is "2675" with exponent 0.
  for (const char* p = buf + 2; p < e && len < 15; ++p) mant[len++] = *p;
  while (len > 1 && mant[len - 1] == '0') --len;
  const int exp = std::atoi(e + 1);
  // The fixed-point text without its point: `ip` whole digits, then the
  // fraction's `fp` digits.
  char all[64];
  int ip = 0, fp = 0;
  if (exp >= 0) {
    // A value with no fraction digits is returned as it is; that covers every exponent of 14 or
    // more.
    if (len <= exp + 1) return value;  // a whole number
    // 2.675 gives all = "2675", ip = 1 and fp = 3.
    std::memcpy(all, mant, static_cast<size_t>(len));
    ip = exp + 1;
    fp = len - ip;
  } else {
    // These are the zeros after the point: 0.00123 has exponent -3, which gives 2 zeros and all =
    // "000123".
    const int zeros = -exp - 1;
    // When the first significant digit lies beyond the kept places, such as 0.0004 to 2 places (3
    // zeros), the result is zero with the value's sign.
    if (zeros > n) return negative ? -0.0 : 0.0;  // below half a unit of the last place kept
    all[0] = '0';
    std::memset(all + 1, '0', static_cast<size_t>(zeros));
    std::memcpy(all + 1 + zeros, mant, static_cast<size_t>(len));
    ip = 1;
    fp = zeros + len;
  }
  // A value with no more fraction digits than asked is returned unchanged.
  if (fp <= n) return value;
  // all[keep] is the first dropped digit.
  const int keep = ip + n;
  bool up;
  if (all[keep] > '5') {
    up = true;
  } else if (all[keep] < '5') {
    up = false;
  } else {
    // A dropped 5 followed only by zeros is an exact half and rounds to even. For 2.675 to 2
    // places the kept 7 is odd, so it goes up to 2.68; 2.665 stays 2.66.
    bool exact_half = true;
    for (int i = keep + 1; i < ip + fp; ++i) exact_half = exact_half && all[i] == '0';
    up = !exact_half || ((all[keep - 1] - '0') % 2 == 1);
  }
  char out[72];
  int o = 1;  // out[0] takes a carry out of the first digit
  out[0] = '0';
  std::memcpy(out + 1, all, static_cast<size_t>(keep));
  o += keep;
  // The carry runs left through 9s: 9.996 to 2 places gives "0999", then "1000".
  if (up) {
    int i = o - 1;
    while (i >= 1 && out[i] == '9') out[i--] = '0';
    ++out[i];
  }
  // The point n digits from the end.
  if (n > 0) {
    // Shifts the last n digits right one place and puts the point before them: "0268" becomes
    // "02.68".
    std::memmove(out + o - n + 1, out + o - n, static_cast<size_t>(n));
    out[o - n] = '.';
    ++o;
  }
  out[o] = '\0';
  // strtod reads the leading zero harmlessly, and the sign is put back at the end.
  const double r = std::strtod(out, nullptr);
  return negative ? -r : r;
}

// Polls until the queue is empty or max_polls is reached, then reports timings, counters and HQ's
// status counts.
LeanResult RunLeanQueue(const EmbeddedSuite& suite, const LeanSetup& setup) {
  LeanResult r;
  const std::string branch_path = suite.Path(suite.branch), hq_path = suite.Path(suite.hq);
  std::string app_type, app_active;
  int64_t app_id = 0;
  // The service row's store settings hold for the whole run.
  ReadService(suite, setup, &app_type, &app_active, &app_id);
  // The statements' texts, and what the connections run with.
  Texts texts;
  {
    sqlite3* db = nullptr;
    // The branch database is opened read-only just to build the statement texts; its schema
    // decides the column lists for all polls.
    if (sqlite3_open_v2(branch_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      throw std::runtime_error("cannot open " + branch_path);
    }
    try {
      texts = MakeTexts(db);
    } catch (...) {
      sqlite3_close_v2(db);
      throw;
    }
    sqlite3_stmt* st = nullptr;
    // Records the synchronous and journal mode values as this connection reports them.
    if (sqlite3_prepare_v2(db, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      r.synchronous = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      r.journal_mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }

  // Timing starts after setup, so the schema reads are not measured.
  const auto t0 = SteadyClock::now();
  const double cpu0 = platform::ProcessCpuSeconds();
  std::unique_ptr<Poll> kept;
  for (int poll = 0; poll < setup.max_polls; ++poll) {
    LocalDateTime now;
    // Poll i uses the i-th given clock time; beyond the list, times step on from the last one.
    // With 3 times and a 60 s step, poll 3 runs at the last time plus 60 s and poll 4 at plus 120
    // s. With no list, poll 0 uses a fixed start time.
    if (static_cast<size_t>(poll) < setup.tick_times.size()) {
      now = setup.tick_times[static_cast<size_t>(poll)];
    } else {
      const LocalDateTime last = setup.tick_times.empty() ? LocalDateTime{2024, 6, 14, 10, 30, 1} : setup.tick_times.back();
      const int64_t beyond = poll - static_cast<int64_t>(setup.tick_times.size()) + (setup.tick_times.empty() ? 0 : 1);
      now = last.AddSeconds(beyond * setup.tick_step_seconds);
    }
    ++r.polls;
    // Connections (and their prepared statements) of this poll only, or
    // kept for the whole run.
    std::unique_ptr<Poll> fresh;
    // With keep_connections, one Poll is made on the first pass and reused with its prepared
    // statements. Otherwise each pass opens and prepares afresh and closes at the end of the pass.
    if (setup.keep_connections && !kept) kept = std::make_unique<Poll>(branch_path, hq_path, texts, setup, &r);
    if (!setup.keep_connections) fresh = std::make_unique<Poll>(branch_path, hq_path, texts, setup, &r);
    Poll& p = setup.keep_connections ? *kept : *fresh;
    // A new Worker each poll, so the parameter, tax, till and store caches last one poll.
    Worker w(p, setup, app_type, app_active, app_id, now);
    w.ReadPeriod();
    (void)w.Parameter(setup.co, setup.branch, "SVR", "100");
    std::vector<Trigger> rows;
    {
      // Queue rows are copied out in full before any work, so the queue statement is finished
      // before HQ is written.
      Stmt& q = p.queue.T(setup.co).T(setup.branch);
      while (q.Next()) {
        Trigger t;
        t.rec_id = q.Int(0);
        t.co = q.Text(1);
        t.branch = q.Text(2);
        t.txtp = q.Text(3);
        t.stock = q.Text(4);
        t.link = q.Text(5);
        t.desc1 = q.Text(6);
        t.create_date = q.Text(7);
        t.create_time = q.Text(8);
        rows.push_back(std::move(t));
      }
    }
    // An empty queue ends the run early and marks it as drained.
    if (rows.empty()) {
      r.drained = true;
      break;
    }
    // Share settings are needed only when there is work; missing ones stop the run.
    if (!w.ReadShare()) throw std::runtime_error("no shared branches for " + setup.co + "/" + setup.branch);

    // Applied rows whose status HQ may not have: those still pending at HQ
    // get only their status written when their turn comes.
    std::vector<Pending> waiting;
    {
      // Read into a list first so the journal is not changed while its select is still stepping.
      std::vector<Pending> open;
      Stmt& q = p.journal_open;
      while (q.Next()) {
        Pending e;
        e.key.rec_id = q.Int(0);
        e.key.co = q.Text(1);
        e.key.branch = q.Text(2);
        e.key.txtp = q.Text(3);
        e.key.create_date = q.Text(4);
        e.key.create_time = q.Text(5);
        e.status = q.Text(6);
        e.message = q.Text(7);
        open.push_back(std::move(e));
      }
      for (Pending& e : open) {
        Stmt& h = p.hq_row.I(e.key.rec_id);
        bool still_pending = false;
        if (h.Next()) {
          // An entry is still pending only when HQ shows status '0' for a row with the same
          // identity; a changed or missing row means HQ no longer waits for it.
          still_pending = h.Text(0) == "0" && h.Text(1) == e.key.co && h.Text(2) == e.key.branch &&
                          h.Text(3) == e.key.txtp && h.Text(4) == e.key.create_date && h.Text(5) == e.key.create_time;
          h.Reset();
        }
        if (still_pending) {
          waiting.push_back(std::move(e));
        } else {
          // Entries HQ no longer waits on are marked reported.
          p.journal_mark.I(e.key.rec_id).T(RowKey(e.key)).Run();
        }
      }
      // Removes reported entries whose AppliedDate text sorts before the date journal_keep_days
      // back from now.
      p.journal_cleanup.T(now.AddDays(-setup.journal_keep_days).DateText()).Run();
    }

    // Each row's branch work commits with its journal entry; the poll's
    // statuses go to HQ in one transaction at its end, then their entries
    // are marked together.
    std::string status, message;
    // One HQ transaction covers every status of the poll.
    p.hq_begin.Run();
    for (const Trigger& t : rows) {
      const Pending* done = nullptr;
      for (const Pending& e : waiting) {
        // The last matching entry wins.
        if (SameRow(e.key, t)) done = &e;
      }
      // A row already applied is not run again; its recorded outcome is written to HQ.
      if (done != nullptr) {
        status = done->status;
        message = done->message;
      } else {
        // Each row's branch work and its journal entry commit in one branch transaction, so a row
        // is either applied and recorded or neither. If HQ's status write is lost later, the next
        // poll finds the entry with HQ still at '0' and writes only the status.
        p.begin.Run();
        w.Apply(t, &status, &message);
        const std::string_view msg = Cut(message, 200);
        const std::string key = RowKey(t);
        // Delete then insert replaces any entry with the same RecID and key.
        p.journal_delete.I(t.rec_id).T(key).Run();
        // The apply time serves as both the process stamp and the applied stamp.
        p.journal_insert.I(t.rec_id).T(key).T(t.co).T(t.branch).T(t.txtp).T(t.create_date).T(t.create_time)
            .T(status).T(msg).T(w.date()).T(w.time()).T(w.date()).T(w.time()).Run();
        p.commit.Run();
      }
      // The message is cut to 200 characters, as in the journal.
      p.status.T(status).T(Cut(message, 200)).T(w.date()).T(w.time()).T(setup.mac_address).I(t.rec_id).Run();
      ++r.triggers;
    }
    // HQ's statuses commit before the journal is marked. In the other order, entries could be
    // marked reported whose status HQ never received.
    p.hq_commit.Run();
    p.begin.Run();
    // All of the poll's entries are marked in one branch transaction.
    for (const Trigger& t : rows) p.journal_mark.I(t.rec_id).T(RowKey(t)).Run();
    p.commit.Run();
  }
  r.seconds = std::chrono::duration<double>(SteadyClock::now() - t0).count();
  r.cpu_seconds = platform::ProcessCpuSeconds() - cpu0;
  // Closes the kept connections before the outcome is read on a new one.
  kept.reset();

  // The outcome on the HQ rows.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(hq_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // Counts HQ's queue rows by status over the whole table, not just this run's rows.
    if (sqlite3_prepare_v2(db, "SELECT Status, COUNT(*) FROM SVRTrig GROUP BY Status", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        r.statuses[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
      }
    }
    sqlite3_finalize(st);
  }
  // Called even when opening failed, since a handle may still have been made.
  sqlite3_close_v2(db);
  return r;
}

}  // namespace bs::bench
