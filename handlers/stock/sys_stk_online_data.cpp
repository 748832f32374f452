#include "handlers/stock/sys_stk_online_data.h"

#include <span>

#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/stock/sys_stk_master.h"

namespace bs {
namespace {

// How a column is read at HQ and written into the insert.
enum class WooKind {
  kInt,         // integer, quoted decimal text
  kText,        // quoted text
  kBareBool,    // -1 for true, 0 for false, not quoted
  kQuotedBool,  // '1' for true, '0' for false
};

struct WooColumn {
  const char* name;
  WooKind kind;
};

struct WooTable {
  const char* table;
  const char* opening;
  const char* column_list;
  const char* values_opener;
  std::span<const WooColumn> columns;
  // The read error: "[routine] SQL Error Reading : <table>\r<message>" when
  // `short_error`, else SQL Error Reading object "<table>". Details: <message>.
  const char* routine;
  bool short_error;
};

constexpr WooColumn kAttributes[] = {
    {"AppId", WooKind::kInt},       {"StockCode", WooKind::kText},     {"LinkCode", WooKind::kText},
    {"ProductId", WooKind::kInt},   {"AttributeId", WooKind::kInt},    {"Position", WooKind::kInt},
    {"Visible", WooKind::kBareBool}, {"Variation", WooKind::kBareBool}, {"Options", WooKind::kText},
};
constexpr WooColumn kAttributeTerms[] = {
    {"AppID", WooKind::kInt},       {"StockCode", WooKind::kText}, {"LinkCode", WooKind::kText},
    {"ProductId", WooKind::kInt},   {"AttributeID", WooKind::kInt}, {"TermID", WooKind::kInt},
    {"IsDefault", WooKind::kQuotedBool},
};
constexpr WooColumn kDefaultAttributes[] = {
    {"AppID", WooKind::kInt},     {"StockCode", WooKind::kText},  {"LinkCode", WooKind::kText},
    {"ProductId", WooKind::kInt}, {"AttributeID", WooKind::kInt}, {"Name", WooKind::kText},
    {"Option", WooKind::kText},
};
constexpr WooColumn kCategories[] = {
    {"AppID", WooKind::kInt}, {"StockCode", WooKind::kText}, {"CategoryID", WooKind::kInt},
    {"Name", WooKind::kText}, {"Slug", WooKind::kText},
};
constexpr WooColumn kTags[] = {
    {"AppId", WooKind::kInt}, {"StockCode", WooKind::kText}, {"LinkCode", WooKind::kText},
    {"ProductId", WooKind::kInt}, {"TagId", WooKind::kInt}, {"Name", WooKind::kText},
    {"Slug", WooKind::kText}, {"Description", WooKind::kText},
};
constexpr WooColumn kRelated[] = {
    {"AppId", WooKind::kInt}, {"StockCode", WooKind::kText}, {"LinkCode", WooKind::kText},
    {"ProductId", WooKind::kInt}, {"RelatedId", WooKind::kInt},
};
constexpr WooColumn kUpSell[] = {
    {"AppId", WooKind::kInt}, {"StockCode", WooKind::kText}, {"LinkCode", WooKind::kText},
    {"ProductId", WooKind::kInt}, {"UpSellId", WooKind::kInt},
};
constexpr WooColumn kCrossSell[] = {
    {"AppId", WooKind::kInt}, {"StockCode", WooKind::kText}, {"LinkCode", WooKind::kText},
    {"ProductId", WooKind::kInt}, {"CrossSellId", WooKind::kInt},
};

const WooTable kWooProductAttributes{"WooProductAttributes", "INSERT INTO WooProductAttributes ( ",
                                     "[AppId], [StockCode], [LinkCode], [ProductId], [AttributeId], [Position], "
                                     "[Visible], [Variation], [Options]",
                                     " ) VALUES ( ", kAttributes, "stkms_WooProductAttributes", false};
const WooTable kWooProductAttributeTerms{
    "WooProductAttributeTerms", "INSERT INTO WooProductAttributeTerms (",
    "[AppID], [StockCode], [LinkCode], [ProductId], [AttributeID], [TermID], [IsDefault]", ") VALUES (",
    kAttributeTerms, "stkms_WooProductAttributeTerms", false};
const WooTable kWooProductDefaultAttributes{
    "WooProductDefaultAttributes", "INSERT INTO WooProductDefaultAttributes (",
    "[AppID], [StockCode], [LinkCode], [ProductId], [AttributeID], [Name], [Option]", ") VALUES (",
    kDefaultAttributes, "stkms_WooProductDefaultAttributes", false};
const WooTable kWooProductCategories{"WooProductCategories", "INSERT INTO WooProductCategories ( ",
                                     "[AppID], [StockCode], [CategoryID], [Name], [Slug]", " ) VALUES ( ",
                                     kCategories, "stkms_WooProductCategories", false};
const WooTable kWooProductTags{"WooProductTags", "INSERT INTO WooProductTags ( ",
                               "[AppId], [StockCode], [LinkCode], [ProductId], [TagId], [Name], [Slug], [Description]",
                               " ) VALUES ( ", kTags, "stkms_WooProductTags", false};
const WooTable kWooRelatedProducts{"WooRelatedProducts", "INSERT INTO WooRelatedProducts ( ",
                                   "[AppId], [StockCode], [LinkCode], [ProductId], [RelatedId]", " ) VALUES ( ",
                                   kRelated, "stkms_WooRelatedProducts", false};
const WooTable kWooUpSellProducts{"WooUpSellProducts", "INSERT INTO WooUpSellProducts ( ",
                                  "[AppId], [StockCode], [LinkCode], [ProductId], [UpSellId]", " ) VALUES ( ",
                                  kUpSell, "stkms_WooUpSellProducts", true};
const WooTable kWooCrossSellProducts{"WooCrossSellProducts", "INSERT INTO WooCrossSellProducts ( ",
                                     "[AppId], [StockCode], [LinkCode], [ProductId], [CrossSellId]", " ) VALUES ( ",
                                     kCrossSell, "stkms_WooCrossSellProducts", true};

// One copy step: read HQ, then (only on success) append the delete and the
// inserts to `out`.
bool CopyTable(Context& ctx, const WooTable& t, int app_id, std::vector<std::string>* out) {
  const std::string a = QuotedStr(std::to_string(app_id));
  const std::string s = QuotedStr(ctx.trig.StockCode);
  const std::string where = " WHERE [AppId] = " + a + "   AND [StockCode] = " + s;
  Query& q = ctx.data.rQuery4;
  const Status st = q.Open("SELECT * FROM " + std::string(t.table) + " WITH (NOLOCK)" + where);
  if (!st.ok()) {
    q.Close();
    ctx.LastError = t.short_error
                        ? "[" + std::string(t.routine) + "] SQL Error Reading : " + t.table + "\r" + st.message()
                        : "SQL Error Reading object \"" + std::string(t.table) + "\". Details: " + st.message();
    ctx.LastError = Left(ctx.LastError, 200);
    sg_WriteLog(ctx, ctx.LastError);
    return false;
  }
  out->push_back("DELETE FROM " + std::string(t.table) + where);
  const RowSet& rows = q.rows();
  std::vector<int> idx;
  idx.reserve(t.columns.size());
  for (const WooColumn& c : t.columns) idx.push_back(rows.Find(c.name));
  const std::string head = std::string(t.opening) + t.column_list + t.values_opener;
  for (const auto& row : rows.rows) {
    std::string sql = head;
    for (size_t c = 0; c < t.columns.size(); ++c) {
      static const Value kNull;
      const Value& v = idx[c] < 0 ? kNull : row[static_cast<size_t>(idx[c])];
      if (c > 0) sql += ",";
      switch (t.columns[c].kind) {
        case WooKind::kInt: sql += QuotedStr(std::to_string(v.AsInt())); break;
        case WooKind::kText: sql += QuotedStr(v.AsText()); break;
        case WooKind::kBareBool: sql += v.AsInt() != 0 ? "-1" : "0"; break;
        case WooKind::kQuotedBool: sql += QuotedStr(v.AsInt() != 0 ? "1" : "0"); break;
      }
    }
    sql += ")";
    out->push_back(std::move(sql));
  }
  q.Close();
  return true;
}

}  // namespace

bool stkms_WooProductAttributes(Context& ctx, int app_id, std::vector<std::string>* out) {
  return CopyTable(ctx, kWooProductAttributes, app_id, out);
}
bool stkms_WooProductAttributeTerms(Context& ctx, int app_id, std::vector<std::string>* out) {
  return CopyTable(ctx, kWooProductAttributeTerms, app_id, out);
}
bool stkms_WooProductDefaultAttributes(Context& ctx, int app_id, std::vector<std::string>* out) {
  return CopyTable(ctx, kWooProductDefaultAttributes, app_id, out);
}
bool stkms_WooProductCategories(Context& ctx, int app_id, std::vector<std::string>* out) {
  return CopyTable(ctx, kWooProductCategories, app_id, out);
}
bool stkms_WooProductTags(Context& ctx, int app_id, std::vector<std::string>* out) {
  return CopyTable(ctx, kWooProductTags, app_id, out);
}
bool stkms_WooRelatedProducts(Context& ctx, int app_id, std::vector<std::string>* out) {
  return CopyTable(ctx, kWooRelatedProducts, app_id, out);
}
bool stkms_WooUpSellProducts(Context& ctx, int app_id, std::vector<std::string>* out) {
  return CopyTable(ctx, kWooUpSellProducts, app_id, out);
}
bool stkms_WooCrossSellProducts(Context& ctx, int app_id, std::vector<std::string>* out) {
  return CopyTable(ctx, kWooCrossSellProducts, app_id, out);
}

bool stkms_WriteOnlineData(Context& ctx) {
  using Step = bool (*)(Context&, int, std::vector<std::string>*);
  static constexpr Step kSteps[] = {
      stkms_WooProductAttributes, stkms_WooProductAttributeTerms, stkms_WooProductDefaultAttributes,
      stkms_WooProductCategories, stkms_WooProductTags,           stkms_WooRelatedProducts,
      stkms_WooUpSellProducts,    stkms_WooCrossSellProducts,
  };
  // The rows of the service's own store application. Every read first; the
  // branch's rows are replaced only with the batch that carries the item.
  std::vector<std::string> statements;
  for (const Step step : kSteps) {
    if (!step(ctx, ctx.svc.AppID, &statements)) return false;
  }
  const size_t mark = ctx.batch1.size();
  for (const std::string& sql : statements) sg_AddSQL(ctx, sql);
  if (EqualsNoCase(GetModuleParameter(ctx, ctx.trig.CO, ctx.trig.Branch, "SYS", "222"), "Y")) {
    if (!stkms_WriteOnlineSvrTrig(ctx)) {
      ctx.batch1.resize(mark);
      return false;
    }
  }
  return true;
}

}  // namespace bs
