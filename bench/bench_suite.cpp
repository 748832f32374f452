/*
 * Generates a benchmark suite: an embedded suite is created, then its HQ and branch databases are
 * bulk-loaded through Db and Stmt inside one open transaction with no journal. Plan derives every
 * item's traits from the item number and SuiteShape's percentages alone. FillHq and FillBranch
 * therefore agree on which items exist where, and on how the branch's copies differ, without
 * sharing state. FillHq adds the items with prices, kits, sizes, images, store data and a shuffled
 * queue of one trigger per item. FillBranch adds older copies of the existing items, the
 * branch-only items and their history.
 */
#include "bench/bench_suite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace bs::bench {
namespace {

// ---- A thin layer over SQLite for bulk loading ---------------------------

class Stmt {
 public:
  // A failed prepare throws with SQLite's message and the start of the statement.
  Stmt(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) Fail(sql);
  }
  ~Stmt() { sqlite3_finalize(st_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& T(std::string_view v) {
    // Each bind takes the next parameter index, starting at 1, so values are given in the
    // statement's order. SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as
    // formatted strings can be bound.
    sqlite3_bind_text(st_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& I(int64_t v) {
    sqlite3_bind_int64(st_, ++n_, v);
    return *this;
  }
  Stmt& D(double v) {
    sqlite3_bind_double(st_, ++n_, v);
    return *this;
  }
  Stmt& B(std::string_view v) {
    sqlite3_bind_blob(st_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  void Go() {
    // The bound count must equal the statement's parameter count, so a missing or extra value
    // throws before the row is written. With numbered parameters that count is the highest number
    // used.
    if (n_ != sqlite3_bind_parameter_count(st_)) {
      throw std::runtime_error(fmt::format("{} values bound, {} expected: {}", n_, sqlite3_bind_parameter_count(st_),
                                           sqlite3_sql(st_)));
    }
    if (sqlite3_step(st_) != SQLITE_DONE) Fail(sqlite3_sql(st_));
    // Reset readies the statement for the next row; the counter restarts so the next row's values
    // overwrite the old bindings from index 1.
    sqlite3_reset(st_);
    n_ = 0;
  }

 private:
  [[noreturn]] void Fail(const std::string& sql) {
    // The SQL in the message is cut to its first 200 characters.
    throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql.substr(0, 200));
  }
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
  int n_ = 0;
};

class Db {
 public:
  explicit Db(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // SQLite can hand back a connection even when opening fails; its message is taken before
      // that connection is closed.
      std::string msg = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open";
      sqlite3_close(db_);
      throw std::runtime_error(msg + " (" + path + ")");
    }
    // Loading only: no journal, no syncs; the file goes back to write-ahead
    // logging (as the suite is created) when the load is done.
    Exec("PRAGMA journal_mode=OFF");
    Exec("PRAGMA synchronous=OFF");
    // The whole load runs in this one transaction, which Finish commits.
    Exec("BEGIN");
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Finish() {
    // Finish must be called after the fill: it commits the load and only then switches the journal
    // back to write-ahead logging.
    Exec("COMMIT");
    Exec("PRAGMA journal_mode=WAL");
  }
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err != nullptr ? err : "error";
      sqlite3_free(err);
      throw std::runtime_error(msg + " in: " + sql.substr(0, 200));
    }
  }
  // A prepared statement.
  std::unique_ptr<Stmt> Prepare(const std::string& sql) { return std::make_unique<Stmt>(db_, sql); }
  // A prepared INSERT of the named columns.
  std::unique_ptr<Stmt> Insert(const std::string& table, std::initializer_list<const char*> columns) {
    std::string names, marks;
    for (const char* c : columns) {
      if (!names.empty()) { names += ", "; marks += ", "; }
      // Column names are bracket-quoted and each gets one ? mark: columns A and B give INSERT INTO
      // table ([A], [B]) VALUES (?, ?).
      names += std::string("[") + c + "]";
      marks += "?";
    }
    return std::make_unique<Stmt>(db_, "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")");
  }

 private:
  sqlite3* db_ = nullptr;
};

// ---- What each item is ---------------------------------------------------

uint64_t Mix(uint64_t x) {  // splitmix64
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}
// Gives 0 to 99 per item and salt. Because salts stay below 16, each pair feeds Mix a distinct
// input, so an item's traits are drawn independently and repeat on every run.
int Pct(int i, int salt) { return static_cast<int>(Mix(static_cast<uint64_t>(i) * 16 + static_cast<uint64_t>(salt)) % 100); }

struct Item {
  std::string code;
  bool kit = false, sized = false, image = false, existing = false, remove = false, txan = false;
  int desc_change = 0;  // at the branch: 0 same, 1 other text, 2 other letter case
  bool cost_change = false;
  double cost = 0;
};

Item Plan(const SuiteShape& s, int i) {
  Item it;
  // Item 42 gets code BI0000042; the fixed width keeps the codes in numeric order as text.
  it.code = fmt::format("BI{:07d}", i);
  it.kit = Pct(i, 1) < s.kit_percent;
  // A kit is never also sized.
  it.sized = !it.kit && Pct(i, 2) < s.size_percent;
  it.image = Pct(i, 3) < s.image_percent;
  it.existing = Pct(i, 4) < s.existing_percent;
  it.remove = Pct(i, 5) < s.delete_percent;
  it.txan = Pct(i, 6) < 50;
  // Yields 0, 1 or 2, the three cases AddItem uses for the branch copy.
  it.desc_change = Pct(i, 7) % 3;
  it.cost_change = Pct(i, 8) < 50;
  // The cost runs from 1.00 to 500.99 in steps of 0.01.
  it.cost = 1.0 + static_cast<double>(Mix(static_cast<uint64_t>(i)) % 50000) / 100.0;
  return it;
}

// The components of kit `i`: three items that are not kits themselves.
std::vector<int> Components(const SuiteShape& s, int i) {
  std::vector<int> out;
  // Candidates are taken seven items apart, wrapping at the item count: with 10 items, kit 2 tries
  // 9, 6 and 3 first. Kits and the kit itself are skipped. The search stops after items-1 steps,
  // so fewer than three components come back when too few non-kits are reached.
  for (int step = 1; out.size() < 3 && step < s.items; ++step) {
    const int j = (i + step * 7) % s.items;
    if (j != i && !Plan(s, j).kit) out.push_back(j);
  }
  return out;
}

std::string Description(int i) { return fmt::format("Bench Item {} Assorted Colours", i); }
std::string Lower(std::string s) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

constexpr const char* kVat = "1";
constexpr int kStoreApp = 1;  // the online-store application of SuiteShape::store_link
constexpr double kVatRate = 15.0;

// ---- The tables ----------------------------------------------------------

void AddReferenceRows(Db& db, const SuiteShape& s, const std::string& date) {
  auto br = db.Insert("SysBranch", {"CO", "Branch", "BRName", "ShortName", "TradingBranch", "Online"});
  br->T(s.co).T(s.branch).T("Bench Branch").T("BENCH").T("Y").T("N").Go();
  auto share = db.Insert("SYSBrShare", {"CO", "Branch", "SHSTK", "SHCRD", "SHDEB", "SHGLG", "SHPUR", "SHVIP"});
  share->T(s.co).T(s.branch).T(s.branch).T(s.branch).T(s.branch).T(s.branch).T(s.branch).T(s.branch).Go();
  // Twelve monthly periods of the bench clock's year.
  auto ap = db.Insert("SYSAP", {"CO", "AP", "FromDate", "ToDate", "Description"});
  // The year is taken as the first four characters of the date text.
  const std::string year = date.substr(0, 4);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    ap->T(s.co).I(m).T(fmt::format("{}/{:02d}/01", year, m)).T(fmt::format("{}/{:02d}/{:02d}", year, m, kDays[m - 1]))
        .T(fmt::format("Period {}", m)).Go();
  }
  auto par = db.Insert("SYSParameter", {"CO", "Branch", "ModCode", "ParamNo", "ParamDesc", "ParamValue"});
  par->T(s.co).T(s.branch).T("").T("1").T("Default warehouse").T("01").Go();
  // Rows with an empty branch apply to the whole company; the offline-tills and store-notification
  // values follow fan_out and store_link.
  par->T(s.co).T("").T("").T("27").T("Copy costs from HQ").T("Y").Go();
  par->T(s.co).T("").T("").T("3").T("Margin cost base").T("L").Go();
  par->T(s.co).T(s.branch).T("").T("134").T("Offline tills").T(s.fan_out ? "Y" : "N").Go();
  par->T(s.co).T(s.branch).T("SYS").T("222").T("Online store notifications").T(s.store_link ? "Y" : "N").Go();
  auto tax = db.Insert("SYSTAX", {"TaxCode", "Description", "TaxRate"});
  tax->T("0").T("Zero rated").D(0).Go();
  tax->T(kVat).T("Standard").D(kVatRate).Go();
  if (s.fan_out) {
    // Offline tills: the ones the fan-out writes till triggers for.
    auto till = db.Insert("POSTillMaster", {"CO", "Branch", "TillNo", "Description", "OfflineTill"});
    // Three offline tills, numbered 01 to 03.
    for (int t = 1; t <= 3; ++t) {
      till->T(s.co).T(s.branch).T(fmt::format("{:02d}", t)).T(fmt::format("Till {}", t)).T("Y").Go();
    }
  }
  if (s.store_link) {
    auto app = db.Insert("SysAppSettings", {"CO", "Branch", "Platform", "AppID", "AppName", "AppActive"});
    app->T(s.co).T(s.branch).T("WC").I(kStoreApp).T("Bench store").T("Y").Go();
    // An inactive application with the next id sits beside the active one.
    app->T(s.co).T(s.branch).T("WC").I(kStoreApp + 1).T("Retired store").T("N").Go();
  }
}

// One STKMaster row. `branch_copy` gives the values the branch holds for an
// item HQ has changed since.
void AddItem(Stmt& st, const SuiteShape& s, int i, const Item& it, bool branch_copy, const std::string& date) {
  std::string desc = Description(i);
  double last = it.cost, avg = it.cost * 0.98;
  // For the branch copy, desc_change 1 prefixes Old, 2 lowercases the text, and cost_change lowers
  // last and average cost by a tenth. A 100.00 item then has 90.00 last and 88.20 average cost at
  // the branch, against 100.00 and 98.00 at HQ.
  if (branch_copy) {
    if (it.desc_change == 1) desc = "Old " + desc;
    if (it.desc_change == 2) desc = Lower(desc);
    if (it.cost_change) { last *= 0.9; avg *= 0.9; }
  }
  // f turns a cost excluding VAT into one including it: 1.15 at the 15 percent rate.
  const double f = 1 + kVatRate / 100;
  // The values must follow ItemInsert's column list one for one; Go throws if their count differs.
  st.T(s.co).T(s.branch).T(it.kit ? "K" : "S").T(it.code).T("").T(desc).T(fmt::format("Line two of item {}", i))
      .T(kVat).T(fmt::format("D{:02d}", i % 20)).T(fmt::format("SD{}", i % 7)).T(fmt::format("C{}", i % 9))
      .T(fmt::format("SUP{:03d}", i % 50)).T(fmt::format("SC-{}", i)).T(fmt::format("600{:010d}", i))
      .I(1).I(1).I(12).I(40).D(0.5)
      .T("N").T("N").T(it.kit ? "1" : "").T("Y").T("Y").T("Y").T("N").I(3).I(2).T("N").T("A")
      .D(last).D(last * f).D(avg).D(avg * f).D(it.cost).D(it.cost * f).D(it.cost * 1.1).D(it.cost * 1.1 * f)
      .T(branch_copy ? "2024/01/02" : date).T("09:15:00").T("HQUSER").T("HQPC")
      .T("2024/01/02").T("09:15:00").T("HQUSER").T("HQPC")
      .T(it.sized ? "Y" : "N").T("NNNNNNNNNNNNNNN").T("N").T("N").T("Y").T("N").T("Y").T("N").T("01")
      .Go();
}

std::unique_ptr<Stmt> ItemInsert(Db& db) {
  return db.Insert("STKMaster",
                   {"CO", "Branch", "StockType", "StockCode", "LinkCode", "Description1", "Description2", "VATCode",
                    "DeptCode", "SubDept", "Category1", "Supplier", "SuppCode", "BarCode", "Units", "Singles",
                    "PackCase", "CasePall", "Weight", "SerialTrack", "LinkedSerial", "KitFunction", "PurchaseItem",
                    "SaleItem", "InventoryItem", "PrintLabel", "CostDecimal", "SellDecimal", "KVI", "Status",
                    "LastCostExcl", "LastCostIncl", "AvgCostExcl", "AvgCostIncl", "BuyCostExcl", "BuyCostIncl",
                    "ListCostExcl", "ListCostIncl", "DTODate", "DTOTime", "DTOUser", "DTOMacID", "CreateDate",
                    "CreateTime", "CreateUser", "CreateMacID", "SizeItem", "IntegrationFlags", "DCItem", "TDSS",
                    "ChangeSelling", "Express", "SellBelowCost", "ExpressItem", "DefaultWH"});
}

std::unique_ptr<Stmt> BalanceInsert(Db& db) {
  return db.Insert("STKBalance", {"CO", "Branch", "StockCode", "LinkCode", "WH", "Onhand", "LastSupplier",
                                  "LastInvoiceNo", "BinLoc1", "DTODate", "DTOTime", "DTOUser", "DTOMacID"});
}

void AddPrices(Db& db, Stmt& st, const SuiteShape& s, const Item& it) {
  (void)db;
  for (int p = 1; p <= s.prices; ++p) {
    // Price p is the cost times 1.3 plus a tenth per price number, VAT added: price 2 of a 100.00
    // item is 150.00 excluding and 172.50 including VAT.
    const double incl = it.cost * (1.3 + 0.1 * p) * (1 + kVatRate / 100);
    st.T(s.co).T(s.branch).T(it.code).T("").T(fmt::format("P{}", p)).T(fmt::format("Price {}", p))
        .T("2024/01/01").T("2099/12/31").D(incl / (1 + kVatRate / 100)).D(incl).T("0").Go();
  }
}

std::unique_ptr<Stmt> PriceInsert(Db& db) {
  return db.Insert("STKPrice", {"CO", "Branch", "StockCode", "LinkCode", "PriceCode", "Description", "FromDate",
                                "ToDate", "Excl", "Incl", "Rounding"});
}

std::string Picture(int i) {
  std::string bytes(4096, '\0');
  // Each item's picture is 4096 bytes drawn from Mix, so images differ between items and repeat
  // between runs.
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(Mix(static_cast<uint64_t>(i) * 4096 + k) & 0xff);
  return bytes;
}

// The online store's category and tag of item `i`; the branch holds an older
// category name.
void AddStoreData(Db& db, int i, const Item& it, bool branch_copy) {
  auto category = db.Insert("WooProductCategories", {"AppID", "StockCode", "CategoryID", "Name", "Slug"});
  // The category id is 100 plus the item number's last digit, so items share ten categories; the
  // branch copy's name starts with Old.
  category->I(kStoreApp).T(it.code).I(100 + i % 10).T(fmt::format("{}Category {}", branch_copy ? "Old " : "", i % 10))
      .T(fmt::format("category-{}", i % 10)).Go();
  // Only HQ gets tags, so the branch lacks every store item's tag.
  if (branch_copy) return;
  auto tag = db.Insert("WooProductTags", {"AppId", "StockCode", "LinkCode", "ProductId", "TagId", "Name", "Slug",
                                          "Description"});
  tag->I(kStoreApp).T(it.code).T("").I(5000 + i).I(7).T("Bench").T("bench").T("Tagged by the benchmark").Go();
}

void FillHq(Db& db, const SuiteShape& s, const std::string& date) {
  AddReferenceRows(db, s, date);
  auto item = ItemInsert(db);
  auto price = PriceInsert(db);
  auto kit = db.Insert("STKKitMaster", {"CO", "Branch", "StockCode", "KitStockCode", "KitLinkCode", "KitQty",
                                        "KitLinkQty", "KitUnits", "KitFixedCost", "KitWaste", "KitProdItem",
                                        "KitPrintPrice", "KitPriceExcl", "KitPriceIncl", "DTODate", "DTOTime",
                                        "DTOUser", "DTOMacID"});
  auto size = db.Insert("STKMstSizes", {"CO", "Branch", "StockCode", "LinkCode", "Seq", "SizeCode", "Quantity",
                                        "CostExcl", "CostIncl", "SellExcl", "SellIncl"});
  auto image = db.Insert("STKMstImages", {"CO", "StockCode", "LinkCode", "ImageType", "ImageNo", "Uploaded", "Src",
                                          "Name", "Alt", "ImageData"});
  static const char* kSizes[] = {"M", "L", "XL", "XXL"};
  for (int i = 0; i < s.items; ++i) {
    const Item it = Plan(s, i);
    AddItem(*item, s, i, it, false, date);
    AddPrices(db, *price, s, it);
    if (it.kit) {
      int n = 0;
      for (int j : Components(s, i)) {
        // Component n, counted from 0, has quantity n+1 at HQ; the branch's kits use 2 for every
        // component, so each kit's quantities differ.
        kit->T(s.co).T(s.branch).T(it.code).T(Plan(s, j).code).T("").D(1 + n).D(0).I(1).T("N").T("N").T("N").T("N")
            .D(0).D(0).T(date).T("09:15:00").T("HQUSER").T("HQPC").Go();
        ++n;
      }
    }
    if (it.sized) {
      // Four sizes at HQ against three at the branch.
      for (int k = 0; k < 4; ++k) {
        size->T(s.co).T(s.branch).T(it.code).T("").I(k + 1).T(kSizes[k]).D(k + 1).D(it.cost).D(it.cost * 1.15)
            .D(it.cost * 1.5).D(it.cost * 1.5 * 1.15).Go();
      }
    }
    if (it.image) {
      image->T(s.co).T(it.code).T("").T("image/jpeg").I(1).T("N").T("https://img.example/" + it.code + ".jpg")
          .T(it.code + ".jpg").T(Description(i)).B(Picture(i)).Go();
    }
    // About one item in five gets store data, and only when the suite has the store link.
    if (s.store_link && Pct(i, 9) < 20) AddStoreData(db, i, it, false);
  }
  // The queue: one trigger per item, in a shuffled order.
  std::vector<int> order(static_cast<size_t>(s.items));
  std::iota(order.begin(), order.end(), 0);
  // A fixed seed gives the same queue order on every run.
  std::shuffle(order.begin(), order.end(), std::mt19937_64(20240615));
  auto trig = db.Insert("SVRTrig", {"Status", "CO", "Branch", "TxTp", "StockCode", "LinkCode", "Description1",
                                    "CreateDate", "CreateTime", "CreateUser", "CreateMacID"});
  for (int i : order) {
    const Item it = Plan(s, i);
    // Each item gets one trigger with status 0: STKMSD for an item marked remove, STKMST for any
    // other.
    trig->T("0").T(s.co).T(s.branch).T(it.remove ? "STKMSD" : "STKMST").T(it.code).T("").T(Description(i)).T(date)
        .T("09:15:00").T("HQUSER").T("HQPC").Go();
  }
}

// The other items' prices (as many per item as HQ's items have), stock
// transactions (a receipt and a sale each), balance history (the last
// period) and audit rows (a price change each), made inside the database
// from the other items' STKMaster rows in key order, one statement per
// table: these tables grow with the branch as a real branch's do, and the
// load stays quick.
void AddBranchHistory(Db& db, const SuiteShape& s) {
  // Nothing is added when there are no branch-only items.
  if (s.branch_others == 0) return;
  // The other items, in key order (the index's range).
  const std::string others =
      " WHERE m.[CO] = ?1 AND m.[Branch] = ?2 AND m.[StockCode] >= 'BO' AND m.[StockCode] < 'BP'";
  auto run = [&](const std::string& sql) {
    auto st = db.Prepare(sql);
    st->T(s.co).T(s.branch);
    // ?3 is bound only where the statement uses it, because Go compares the bound count with the
    // highest parameter number.
    if (sql.find("?3") != std::string::npos) st->I(s.prices);
    st->Go();
  };
  // With prices 3, p yields 1, 2 and 3; for price 2, Excl is the last cost times 1.5, MUP is 50
  // and GP is 33.33.
  const std::string prices =
      "WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?3) "
      "INSERT INTO STKPrice ([CO], [Branch], [StockCode], [LinkCode], [PriceCode], [Description], [FromDate], "
      "[ToDate], [Excl], [Incl], [MUP], [GP], [Rounding], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) "
      "SELECT m.[CO], m.[Branch], m.[StockCode], '', 'P' || p.n, 'Price ' || p.n, '2024/01/01', '2099/12/31', "
      "round(m.[LastCostExcl] * (1.3 + 0.1 * p.n), 2), round(m.[LastCostExcl] * (1.3 + 0.1 * p.n) * 1.15, 2), "
      "round((0.3 + 0.1 * p.n) * 100, 2), round((1 - 1 / (1.3 + 0.1 * p.n)) * 100, 2), '0', '2024/01/02', "
      "'09:15:00', 'HQUSER', 'HQPC' FROM STKMaster m CROSS JOIN p";
  // Skipped when prices is 0: the recursive part yields 1 before it checks ?3, so it would still
  // add one price per item.
  if (s.prices > 0) run(prices + others);
  // Two rows per branch-only item, a receipt of 12 and a sale of 1. AP is the month of the
  // transaction date, and DocNo appends the code after BO, so BO00000005 gets GRV1-00000005.
  const std::string transactions =
      "WITH t(TxTp, DocNo, Qty, DrCr, TranDate) AS (VALUES ('STKGRV', 'GRV1', 12, 'D', '2024/05/06'), "
      "('STKSAL', 'INV1', -1, 'C', '2024/06/03')) "
      "INSERT INTO STKTxan ([CO], [Branch], [StockCode], [LinkCode], [TxTp], [TranDate], [AP], [DocNo], [Qty], "
      "[Price], [Amount], [DrCr], [LastCostExcl], [AvgCostExcl], [Onhand], [WH], [DTODate], [DTOTime], [DTOUser], "
      "[DTOMacID]) "
      "SELECT m.[CO], m.[Branch], m.[StockCode], '', t.TxTp, t.TranDate, CAST(substr(t.TranDate, 6, 2) AS INTEGER), "
      "t.DocNo || '-' || substr(m.[StockCode], 3), t.Qty, m.[LastCostExcl], round(t.Qty * m.[LastCostExcl], 2), "
      "t.DrCr, m.[LastCostExcl], m.[AvgCostExcl], 0, '01', t.TranDate, '09:15:00', 'BRSVR', 'BRPC' "
      "FROM STKMaster m CROSS JOIN t";
  run(transactions + others);
  const std::string history =
      "INSERT INTO STKBalHist ([CO], [Branch], [StockCode], [LinkCode], [WH], [AP], [Onhand], [CostExcl], "
      "[DTODate], [DTOTime], [DTOUser], [DTOMacID]) "
      "SELECT m.[CO], m.[Branch], m.[StockCode], '', '01', 5, 11, m.[AvgCostExcl], '2024/05/31', '23:59:00', "
      "'BRSVR', 'BRPC' FROM STKMaster m";
  // One balance row for period 5 per branch-only item.
  run(history + others);
  const std::string audit =
      "INSERT INTO SYSAUDIT ([CO], [Branch], [ModCode], [FormCode], [StockCode], [LinkCode], [FieldName], "
      "[Fielddesc], [OldValue], [NewValue], [DTODate], [DTOTime], [DTOUser], [DTOMacID]) "
      "SELECT m.[CO], m.[Branch], 'STK', 'STKPRC', m.[StockCode], '', 'Incl', 'SELLING PRICE INCLUSIVE', "
      "round(m.[LastCostExcl] * 1.4, 2), round(m.[LastCostExcl] * 1.5, 2), '2024/03/01', '08:00:00', 'BRUSER', "
      "'BRPC' FROM STKMaster m";
  run(audit + others);
}

void FillBranch(Db& db, const SuiteShape& s, const std::string& date) {
  AddReferenceRows(db, s, date);
  auto item = ItemInsert(db);
  auto price = PriceInsert(db);
  auto balance = BalanceInsert(db);
  auto kit = db.Insert("STKKitMaster", {"CO", "Branch", "StockCode", "KitStockCode", "KitLinkCode", "KitQty", "KitUnits"});
  auto size = db.Insert("STKMstSizes", {"CO", "Branch", "StockCode", "LinkCode", "Seq", "SizeCode", "Quantity"});
  auto image = db.Insert("STKMstImages", {"CO", "StockCode", "LinkCode", "ImageType", "ImageNo", "Uploaded", "Src",
                                          "Name", "Alt", "ImageData"});
  auto txan = db.Insert("STKTxan", {"CO", "Branch", "StockCode", "LinkCode", "TxTp", "TranDate", "DocNo", "Qty", "WH"});
  static const char* kSizes[] = {"S", "M", "L"};
  for (int i = 0; i < s.items; ++i) {
    const Item it = Plan(s, i);
    // The branch holds only the items Plan marks existing; the others reach it through the queue.
    if (!it.existing) continue;
    AddItem(*item, s, i, it, true, date);
    AddPrices(db, *price, s, it);
    // The balance rows of queued items start with nothing on hand.
    balance->T(s.co).T(s.branch).T(it.code).T("").T("01").D(0).T(" ").T(" ").T(" ").T("2024/01/02").T("09:15:00")
        .T("BRSVR").T("BRPC").Go();
    if (it.kit) {
      for (int j : Components(s, i)) kit->T(s.co).T(s.branch).T(it.code).T(Plan(s, j).code).T("").D(2).I(1).Go();
    }
    if (it.sized) {
      for (int k = 0; k < 3; ++k) size->T(s.co).T(s.branch).T(it.code).T("").I(k + 1).T(kSizes[k]).D(k).Go();
    }
    if (it.image) {
      image->T(s.co).T(it.code).T("").T("image/jpeg").I(1).T("N").T("https://img.example/old/" + it.code + ".jpg")
          .T(it.code + ".jpg").T("").B(Picture(i)).Go();
    }
    if (s.store_link && Pct(i, 9) < 20) AddStoreData(db, i, it, true);
    // About half the existing items carry a sale at the branch.
    if (it.txan) txan->T(s.co).T(s.branch).T(it.code).T("").T("STKSAL").T("2024/01/03").T("INV1").D(1).T("01").Go();
  }
  // Items only the branch has: they make the tables as large as a real
  // branch's without being touched by the queue.
  for (int64_t k = 0; k < s.branch_others; ++k) {
    const std::string code = fmt::format("BO{:08d}", k);
    const double cost = 1.0 + static_cast<double>(Mix(static_cast<uint64_t>(k) + 0x5151) % 50000) / 100.0;
    // Branch-only items bind in AddItem's column order; their on-hand counts below cycle from 0 to
    // 12.
    item->T(s.co).T(s.branch).T("S").T(code).T("").T(fmt::format("Branch Item {}", k)).T("")
        .T(kVat).T(fmt::format("D{:02d}", k % 20)).T("").T("").T(fmt::format("SUP{:03d}", k % 50)).T("")
        .T(fmt::format("700{:010d}", k)).I(1).I(1).I(12).I(40).D(0)
        .T("N").T("N").T("").T("Y").T("Y").T("Y").T("N").I(3).I(2).T("N").T("A")
        .D(cost).D(cost * 1.15).D(cost).D(cost * 1.15).D(cost).D(cost * 1.15).D(cost).D(cost * 1.15)
        .T("2024/01/02").T("09:15:00").T("HQUSER").T("HQPC").T("2024/01/02").T("09:15:00").T("HQUSER").T("HQPC")
        .T("N").T("NNNNNNNNNNNNNNN").T("N").T("N").T("Y").T("N").T("Y").T("N").T("01")
        .Go();
    balance->T(s.co).T(s.branch).T(code).T("").T("01").D(static_cast<double>(k % 13)).T(" ").T(" ").T(" ")
        .T("2024/01/02").T("09:15:00").T("BRSVR").T("BRPC").Go();
  }
  // The history is built in SQL from the branch-only STKMaster rows, so those rows must be
  // inserted first, inside the same open transaction.
  AddBranchHistory(db, s);
}

}  // namespace

// A fixed moment, used as RunQueue's starting clock, so that runs repeat.
LocalDateTime BenchNow() { return LocalDateTime{2024, 6, 14, 10, 30, 0}; }

EmbeddedSuite GenerateSuite(const std::string& folder, const SuiteShape& shape, const Clock& clock) {
  EmbeddedSuite suite;
  Status st = CreateEmbeddedSuite(folder, clock, &suite);
  if (!st.ok()) throw std::runtime_error("creating the suite: " + st.message());
  // Every row the fill dates today gets this date text.
  const std::string date = clock.Now().DateText();
  {
    // Each database gets its own connection, committed by Finish and closed at the end of its
    // block before the next one opens.
    Db hq(suite.Path(suite.hq));
    FillHq(hq, shape, date);
    hq.Finish();
  }
  {
    Db branch(suite.Path(suite.branch));
    FillBranch(branch, shape, date);
    branch.Finish();
  }
  return suite;
}

}  // namespace bs::bench
