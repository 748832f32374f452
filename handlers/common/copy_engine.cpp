#include "handlers/common/copy_plan.h"

#include <optional>

#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"

namespace bs {
namespace {

const Value kNullValue;

std::string KeyText(const Context& ctx, const KeyValue& k, std::span<const std::string> args) {
  switch (k.from) {
    case KeyValue::From::kDefCO: return ctx.DefCO();
    case KeyValue::From::kDefBranch: return ctx.DefBranch();
    case KeyValue::From::kTrigger: return ctx.trig.*k.trigger;
    case KeyValue::From::kShare: return ctx.share.*k.share;
    case KeyValue::From::kAppID: return std::to_string(ctx.svc.AppID);
    case KeyValue::From::kArg: return k.arg < args.size() ? args[k.arg] : std::string();
    case KeyValue::From::kServerUser: return ctx.ServerUser;
    case KeyValue::From::kComputerName: return ctx.ComputerName;
  }
  return {};
}

// A plan's text with its names filled in; a value is never read as a name.
std::string PlanText(const Context& ctx, std::string_view format, const std::string& table,
                     const std::string& message = {}) {
  static constexpr std::pair<std::string_view, std::string TriggerRow::*> kFields[] = {
      {"{TxTp}", &TriggerRow::TxTp},           {"{StockCode}", &TriggerRow::StockCode},
      {"{LinkCode}", &TriggerRow::LinkCode},   {"{PriceCode}", &TriggerRow::PriceCode},
      {"{Account}", &TriggerRow::Account},     {"{DocNo}", &TriggerRow::DocNo},
      {"{Text1}", &TriggerRow::Text1},         {"{CO}", &TriggerRow::CO}};
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    const std::string_view rest = format.substr(i);
    std::string_view name;
    std::string value;
    if (rest.starts_with("{}")) {
      name = "{}";
      value = message;
    } else if (rest.starts_with("{table}")) {
      name = "{table}";
      value = table;
    } else if (rest.starts_with("{DefCO}")) {
      name = "{DefCO}";
      value = ctx.DefCO();
    } else {
      for (const auto& [n, field] : kFields) {
        if (rest.starts_with(n)) {
          name = n;
          value = ctx.trig.*field;
          break;
        }
      }
    }
    if (name.empty()) {
      out += format[i++];
    } else {
      out += value;
      i += name.size();
    }
  }
  return out;
}

// The rows of one plan for the current trigger, ready to be written.
class PlanWriter {
 public:
  PlanWriter(Context& ctx, const CopyPlan& plan, std::span<const std::string> args)
      : ctx_(ctx), plan_(plan), table_(plan.columns()), args_(args) {}

  const std::string& table() const { return table_.table(); }

  // Whether the plan says what it means; false (logged) when it does not.
  bool Valid() {
    const std::string where = "[copy plan " + table() + "] ";
    if (plan_.keys.empty() && (plan_.mode == CopyMode::kReplace || plan_.mode == CopyMode::kDeleteOnly)) {
      return Fail(ctx_, where + "no keys: the delete would take every row");
    }
    for (const CopyKey& k : plan_.keys) {
      if (k.value.from == KeyValue::From::kArg && k.value.arg >= args_.size()) {
        return Fail(ctx_, where + "no value given for key " + k.column);
      }
    }
    if (Upserts() && plan_.update.empty()) return Fail(ctx_, where + "an upsert without columns to update");
    for (auto list : {plan_.match, plan_.update}) {
      for (const char* c : list) {
        if (table_.FindColumn(c) < 0) return Fail(ctx_, where + "no column " + c);
      }
    }
    for (const FixedColumn& c : plan_.fixed) {
      if (table_.FindColumn(c.column) < 0) return Fail(ctx_, where + "no column " + c.column);
      if (c.value == nullptr && c.source.from == KeyValue::From::kArg && c.source.arg >= args_.size()) {
        return Fail(ctx_, where + "no value given for column " + c.column);
      }
    }
    return true;
  }

  // Reads HQ (when the plan reads it). False with the plan's error text.
  bool Read() {
    if (plan_.mode == CopyMode::kDeleteOnly) return true;
    if (!plan_.read_hq) {
      own_.columns.clear();
      own_.rows.assign(1, {});
      return true;
    }
    const std::string hq_table = plan_.hq_table != nullptr ? plan_.hq_table : table();
    std::string sql = "SELECT * FROM " + hq_table + (plan_.nolock ? " WITH (NOLOCK)" : "") +
                      KeyWhere(ctx_, plan_.keys, args_);
    if (plan_.order_by != nullptr) sql += std::string(" ORDER BY ") + plan_.order_by;
    auto& hq = ctx_.data.RemoteDB;
    const Status s = (hq == nullptr || !hq->IsOpen()) ? Status::Error("Connection is not open") : hq->Query(sql, &own_);
    if (!s.ok()) return Fail(ctx_, PlanText(ctx_, plan_.read_error, hq_table, s.message()));
    if (own_.rows.empty() && plan_.not_found != nullptr) {
      if (!plan_.no_rows_empties) return Fail(ctx_, PlanText(ctx_, plan_.not_found, hq_table));
      no_rows_ = PlanText(ctx_, plan_.not_found, hq_table);
    }
    return true;
  }

  // The plan's no-row text when HQ had no row and the branch rows are to be
  // emptied all the same; empty otherwise.
  const std::string& no_rows() const { return no_rows_; }

  // The rows read, for a handler that works with them too.
  RowSet& rows() { return own_; }
  // Writes `rows` (read elsewhere) instead of reading HQ.
  void Use(const RowSet& rows) { hq_ = &rows; }

  // Appends the plan's statements (with `deletes_only`, its delete alone);
  // false (logged) when a value cannot be written. `rows_written` counts the
  // row statements appended.
  bool Write(std::vector<std::string>* out, size_t* rows_written, bool deletes_only = false) {
    *rows_written = 0;
    if (plan_.mode == CopyMode::kReplace || plan_.mode == CopyMode::kDeleteOnly) {
      std::string del = "DELETE FROM " + table() + KeyWhere(ctx_, plan_.keys, args_);
      if (plan_.delete_also != nullptr) del += std::string(" AND ") + plan_.delete_also;
      out->push_back(std::move(del));
    }
    if (plan_.mode == CopyMode::kDeleteOnly || deletes_only) return true;
    MapColumns();
    const bool upsert = Upserts();
    for (const std::vector<Value>& row : hq_->rows) {
      LiteralWriter w;
      std::vector<std::string> values(table_.size());
      for (size_t f = 0; f < table_.size(); ++f) {
        if (table_[f].column != nullptr) values[f] = ValueOf(f, row, w);
      }
      if (!w.ok()) return Fail(ctx_, "[" + table() + "] " + w.error());
      out->push_back(upsert ? Upsert(values) : Insert(values));
      ++*rows_written;
    }
    return true;
  }

 private:
  // Rows are upserted (mode kUpsert, or a replace that names match columns).
  bool Upserts() const { return plan_.mode == CopyMode::kUpsert || !plan_.match.empty(); }

  void MapColumns() {
    match_.assign(plan_.match.begin(), plan_.match.end());
    if (match_.empty()) {
      for (const CopyKey& k : plan_.keys) match_.push_back(k.column);
    }
    source_.assign(table_.size(), -1);
    key_.assign(table_.size(), std::nullopt);
    for (size_t f = 0; f < table_.size(); ++f) {
      const char* column = table_[f].column;
      if (column == nullptr) continue;
      source_[f] = hq_->Find(column);
      // HQ matched the key without regard to case: its own spelling is kept.
      for (const CopyKey& k : plan_.keys) {
        if (source_[f] < 0 && EqualsNoCase(k.column, column)) key_[f] = KeyText(ctx_, k.value, args_);
      }
      if (plan_.stamp == Stamp::kOwn && IsStampColumn(column)) key_[f] = OwnStamp(column);
      for (const FixedColumn& c : plan_.fixed) {
        if (EqualsNoCase(c.column, column)) key_[f] = c.value != nullptr ? c.value : KeyText(ctx_, c.source, args_);
      }
    }
  }

  std::string OwnStamp(std::string_view column) {
    if (EqualsNoCase(column, "DTODate")) return ctx_.Today.empty() ? sg_ServerDate(ctx_) : ctx_.Today;
    if (EqualsNoCase(column, "DTOTime")) return sg_LocalTime(ctx_);
    if (EqualsNoCase(column, "DTOUser")) return ctx_.ServerUser;
    return ctx_.ComputerName;
  }

  std::string ValueOf(size_t f, const std::vector<Value>& row, LiteralWriter& w) const {
    const ColumnDef& def = table_[f];
    const bool cut = def.width > 0 && def.kind == ColKind::kText;
    if (key_[f]) return w.Of(Value::Text(cut ? CutText(*key_[f], static_cast<size_t>(def.width)) : *key_[f]), def.kind,
                             def.column);
    if (source_[f] >= 0) {
      const Value& v = row[static_cast<size_t>(source_[f])];
      if (cut && !v.IsNull()) return w.Of(Value::Text(CutText(v.AsText(), static_cast<size_t>(def.width))), def.kind, def.column);
      return w.Of(v, def.kind, def.column);
    }
    if (!plan_.read_hq && def.default_value != nullptr) return w.Of(Value::Text(def.default_value), def.kind, def.column);
    return w.Of(kNullValue, def.kind, def.column);
  }

  std::string Insert(const std::vector<std::string>& values) const {
    std::string sql = "INSERT INTO " + table() + " ( " + table_.ColumnList() + " ) VALUES ( ";
    bool first = true;
    for (size_t f = 0; f < table_.size(); ++f) {
      if (table_[f].column == nullptr) continue;
      if (!first) sql += ",";
      first = false;
      sql += values[f];
    }
    return sql + " )";
  }

  // "[c1] = v1<sep>[c2] = v2" over the named columns.
  std::string Assignments(std::span<const char* const> columns, const std::vector<std::string>& values,
                          const char* sep) const {
    std::string text;
    for (const char* c : columns) {
      const int f = table_.FindColumn(c);
      if (f < 0) continue;
      if (!text.empty()) text += sep;
      text += std::string("[") + table_[static_cast<size_t>(f)].column + "] = " + values[static_cast<size_t>(f)];
    }
    return text;
  }

  std::string Upsert(const std::vector<std::string>& values) const {
    const std::string where = " WHERE " + Assignments(match_, values, " AND ");
    return "IF EXISTS ( SELECT [RecID] FROM " + table() + " WITH (NOLOCK)" + where + " ) UPDATE " + table() +
           " SET " + Assignments(plan_.update, values, ", ") + where + " ELSE " + Insert(values);
  }

  Context& ctx_;
  const CopyPlan& plan_;
  const ColumnTable& table_;
  std::span<const std::string> args_;
  std::string no_rows_;
  RowSet own_;                 // the rows this writer read
  const RowSet* hq_ = &own_;  // the rows it writes
  std::vector<const char*> match_;                // the columns an upsert finds the branch row by
  std::vector<int> source_;                       // HQ result column of each field, -1 if none
  std::vector<std::optional<std::string>> key_;  // a field's fixed value (key or own stamp)
};

// One plan's statements: the delete (if any) and then one per row.
struct PlanStatements {
  std::vector<std::string> statements;
  size_t rows = 0;
  size_t slice = 0;
  std::string no_rows;  // the failure that follows the delete (no_rows_empties)
};

// Reads HQ for every plan without rows of its own (`rows[i]` null), then
// builds every plan's statements.
bool Build(Context& ctx, std::span<const CopyPlan* const> plans, std::span<const RowSet* const> rows,
           std::span<const std::string> args, std::vector<PlanStatements>* out) {
  std::vector<PlanWriter> writers;
  writers.reserve(plans.size());
  for (const CopyPlan* p : plans) writers.emplace_back(ctx, *p, args);
  for (PlanWriter& w : writers) {
    if (!w.Valid()) return false;
  }
  for (size_t i = 0; i < writers.size(); ++i) {
    if (i < rows.size() && rows[i] != nullptr) {
      writers[i].Use(*rows[i]);
    } else if (!writers[i].Read()) {
      return false;
    }
  }
  // A plan whose HQ has no rows empties the branch and fails the step: the
  // other plans of the copy then only delete too, so that the failure
  // leaves no half of a copy behind.
  bool empties = false;
  for (const PlanWriter& w : writers) empties = empties || !w.no_rows().empty();
  out->resize(writers.size());
  for (size_t i = 0; i < writers.size(); ++i) {
    PlanStatements& ps = (*out)[i];
    ps.slice = plans[i]->slice;
    ps.no_rows = writers[i].no_rows();
    if (!writers[i].Write(&ps.statements, &ps.rows, empties)) return false;
  }
  return true;
}

bool Build(Context& ctx, std::initializer_list<const CopyPlan*> plans, std::span<const std::string> args,
           std::vector<PlanStatements>* out) {
  return Build(ctx, std::span<const CopyPlan* const>(plans.begin(), plans.size()), {}, args, out);
}

// Runs built statements on the branch database in one transaction. Each
// execution is one command text; a plan with slices closes an execution
// after every `slice` of its rows.
bool Run(Context& ctx, const std::vector<PlanStatements>& built) {
  std::vector<std::string> executions(1);
  for (const PlanStatements& ps : built) {
    const size_t first_row = ps.statements.size() - ps.rows;
    for (size_t k = 0; k < ps.statements.size(); ++k) {
      std::string& text = executions.back();
      if (!text.empty()) text += "\r\n";
      text += ps.statements[k] + " ;";
      const bool slice_full = ps.slice > 0 && k >= first_row && (k - first_row + 1) % ps.slice == 0;
      if (slice_full && k + 1 < ps.statements.size()) executions.emplace_back();
    }
  }
  if (!sg_ExecSlices(ctx, executions)) return false;
  for (const PlanStatements& ps : built) {
    if (!ps.no_rows.empty()) return Fail(ctx, ps.no_rows);
  }
  return true;
}

}  // namespace

bool IsStampColumn(std::string_view column) {
  for (const char* s : {"DTODate", "DTOTime", "DTOUser", "DTOMacID"}) {
    if (EqualsNoCase(column, s)) return true;
  }
  return false;
}

std::vector<const char*> ListedColumns(const ColumnTable& table, std::span<const char* const> names) {
  std::vector<const char*> out;
  for (const char* c : names) {
    if (table.FindColumn(c) >= 0) out.push_back(c);
  }
  return out;
}

std::string KeyWhere(const Context& ctx, std::span<const CopyKey> keys, std::span<const std::string> args) {
  std::string where;
  for (const CopyKey& k : keys) {
    where += where.empty() ? " WHERE [" : " AND [";
    where += k.column;
    where += "] = ";
    where += QuotedStr(KeyText(ctx, k.value, args));
  }
  return where;
}

bool BuildCopy(Context& ctx, std::initializer_list<const CopyPlan*> plans, std::vector<std::string>* out,
               std::span<const std::string> args) {
  std::vector<PlanStatements> built;
  if (!Build(ctx, plans, args, &built)) return false;
  for (const PlanStatements& ps : built) {
    if (!ps.no_rows.empty()) return Fail(ctx, ps.no_rows);  // only RunCopy empties the branch first
  }
  for (PlanStatements& ps : built) {
    for (std::string& s : ps.statements) out->push_back(std::move(s));
  }
  return true;
}

bool ReadCopy(Context& ctx, const CopyPlan& plan, RowSet* rows, std::span<const std::string> args) {
  PlanWriter w(ctx, plan, args);
  if (!w.Valid() || !w.Read()) return false;
  if (!w.no_rows().empty()) return Fail(ctx, w.no_rows());
  *rows = std::move(w.rows());
  return true;
}

bool AddCopyOf(Context& ctx, const CopyPlan& plan, const RowSet& rows, std::span<const std::string> args) {
  PlanWriter w(ctx, plan, args);
  if (!w.Valid()) return false;
  w.Use(rows);
  std::vector<std::string> statements;
  size_t written = 0;
  if (!w.Write(&statements, &written)) return false;
  for (const std::string& s : statements) sg_AddSQL(ctx, s);
  return true;
}

bool AddCopy(Context& ctx, std::initializer_list<const CopyPlan*> plans, std::span<const std::string> args) {
  std::vector<std::string> statements;
  if (!BuildCopy(ctx, plans, &statements, args)) return false;
  for (const std::string& s : statements) sg_AddSQL(ctx, s);
  return true;
}

bool RunCopy(Context& ctx, std::initializer_list<const CopyPlan*> plans, std::span<const std::string> args) {
  std::vector<PlanStatements> built;
  return Build(ctx, plans, args, &built) && Run(ctx, built);
}

bool RunCopyOf(Context& ctx, std::initializer_list<CopyOf> copies, std::span<const std::string> args) {
  std::vector<const CopyPlan*> plans;
  std::vector<const RowSet*> rows;
  for (const CopyOf& c : copies) {
    plans.push_back(c.plan);
    rows.push_back(c.rows);
  }
  std::vector<PlanStatements> built;
  return Build(ctx, plans, rows, args, &built) && Run(ctx, built);
}

}  // namespace bs
