#include "app/core/drift.h"

#include <algorithm>
#include <map>
#include <utility>

#include "db/sql_literal.h"
#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/registry.h"
#include "records/record_builder.h"

namespace bs {
namespace {

constexpr int64_t kSplit = 64;                // parts a differing chunk is split into
constexpr int64_t kMaxBuckets = 1 << 30;      // the bucket arithmetic stays within int
constexpr size_t kBucketsPerStatement = 500;  // values of one IN list

bool Contains(std::span<const char* const> list, std::string_view column) {
  return std::any_of(list.begin(), list.end(), [&](const char* c) { return EqualsNoCase(c, column); });
}

// Keys compare as SQL Server's default collation compares them.
struct KeyLess {
  bool operator()(const DriftKey& a, const DriftKey& b) const {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (const int c = CompareCaseInsensitive(a[i], b[i]); c != 0) return c < 0;
    }
    return a.size() < b.size();
  }
};

int64_t Bytes(const Value& v) {
  switch (v.kind) {
    case Value::Kind::kText:
    case Value::Kind::kBlob: return static_cast<int64_t>(v.s.size());
    case Value::Kind::kNull: return 0;
    default: return 8;
  }
}

struct Figure {
  int64_t rows = 0;
  int64_t hash = 0;
  bool has_hash = false;
};
using Figures = std::map<int64_t, Figure>;

// One table as the comparison reads and writes it.
class TableCheck {
 public:
  TableCheck(Context& ctx, const DriftTable& table, const DriftOptions& options, TableDrift* out)
      : ctx_(ctx), table_(table), options_(options), out_(*out) {}

  void Run() {
    if (!Resolve() || !ReadColumns() || !Count()) return;
    const int64_t most = std::max(out_.hq_rows, out_.branch_rows);
    int64_t buckets = std::max<int64_t>(1, (most + options_.chunk_rows - 1) / options_.chunk_rows);
    buckets = std::min(buckets, kMaxBuckets);
    Figures hq, branch;
    if (!ReadFigures(buckets, 0, {}, &hq, &branch)) return;
    out_.chunks = static_cast<int64_t>(std::max(hq.size(), branch.size()));
    std::vector<int64_t> differing = Differing(hq, branch);
    out_.chunks_differing = static_cast<int64_t>(differing.size());
    // Differing chunks are split until their parts are small.
    while (!differing.empty()) {
      const int64_t rows = RowsIn(differing, hq, branch);
      if (rows <= options_.chunk_rows || rows / static_cast<int64_t>(differing.size()) <= options_.leaf_rows ||
          buckets > kMaxBuckets / kSplit) {
        break;
      }
      Figures child_hq, child_branch;
      if (!ReadFigures(buckets * kSplit, buckets, differing, &child_hq, &child_branch)) return;
      buckets *= kSplit;
      hq = std::move(child_hq);
      branch = std::move(child_branch);
      differing = Differing(hq, branch);
    }
    // The differing parts' rows, a chunk's worth at a time.
    size_t i = 0;
    while (i < differing.size()) {
      std::vector<int64_t> group;
      int64_t rows = 0;
      while (i < differing.size() && group.size() < kBucketsPerStatement &&
             (group.empty() || rows + RowsIn({differing[i]}, hq, branch) <= options_.chunk_rows)) {
        rows += RowsIn({differing[i]}, hq, branch);
        group.push_back(differing[i++]);
      }
      if (!CompareRows(buckets, group, SideRows(group, hq) > 0, SideRows(group, branch) > 0)) return;
    }
    const KeyLess less;
    std::sort(out_.missing.begin(), out_.missing.end(), less);
    std::sort(out_.extra.begin(), out_.extra.end(), less);
    std::sort(out_.kept.begin(), out_.kept.end(), less);
    std::sort(out_.different.begin(), out_.different.end(),
              [&](const DriftDifferent& a, const DriftDifferent& b) { return less(a.key, b.key); });
  }

 private:
  bool Refuse(const std::string& why) {
    out_.error = why;
    return false;
  }

  // The plan's scope, key and compared columns.
  bool Resolve() {
    plan_ = DriftPlan(table_);
    if (plan_ == nullptr) return Refuse(std::string("no copy plan ") + table_.plan);
    columns_ = &plan_->columns();
    out_.table = columns_->table();
    hq_table_ = plan_->hq_table != nullptr ? plan_->hq_table : out_.table;
    for (const char* c : table_.identity) {
      const int f = columns_->FindColumn(c);
      if (f < 0) return Refuse(std::string("the column list has no key column ") + c);
      identity_.push_back(static_cast<size_t>(f));
      out_.identity.push_back((*columns_)[static_cast<size_t>(f)].column);
    }
    for (const CopyKey& k : plan_->keys) {
      if (Contains(table_.identity, k.column)) continue;
      std::string value;
      switch (k.value.from) {
        case KeyValue::From::kDefCO: value = ctx_.DefCO(); break;
        case KeyValue::From::kDefBranch: value = ctx_.DefBranch(); break;
        case KeyValue::From::kShare:
          value = ctx_.share.*k.value.share;
          if (Trim(value).empty()) {
            return Refuse(std::string("the branch's shared branches (SYSBrShare) give no value for [") + k.column +
                          "]");
          }
          break;
        case KeyValue::From::kAppID: value = std::to_string(ctx_.svc.AppID); break;
        case KeyValue::From::kTrigger:
          // A company taken from the trigger row is the served company here.
          if (k.value.trigger == &TriggerRow::CO) {
            value = ctx_.DefCO();
            break;
          }
          [[fallthrough]];
        default: return Refuse(std::string("the plan's key [") + k.column + "] is not a key column");
      }
      scope_.push_back({k.column, value});
    }
    return true;
  }

  // The columns each side has, and from them the compared columns.
  bool ReadColumns() {
    RowSet hq, branch;
    if (!Read(true, "SELECT TOP(0) * FROM " + hq_table_ + " WITH (NOLOCK)", &hq) ||
        !Read(false, "SELECT TOP(0) * FROM " + out_.table + " WITH (NOLOCK)", &branch)) {
      return false;
    }
    for (size_t f : identity_) {
      const char* c = (*columns_)[f].column;
      if (hq.Find(c) < 0) return Refuse(std::string("HQ's ") + hq_table_ + " has no key column " + c);
      if (branch.Find(c) < 0) return Refuse(std::string("the branch's ") + out_.table + " has no key column " + c);
    }
    const bool upserts = plan_->mode == CopyMode::kUpsert || !plan_->match.empty();
    for (size_t f = 0; f < columns_->size(); ++f) {
      const ColumnDef& def = (*columns_)[f];
      if (def.column == nullptr) continue;
      const std::string c = def.column;
      if (std::find(identity_.begin(), identity_.end(), f) != identity_.end()) continue;
      if (std::any_of(scope_.begin(), scope_.end(), [&](const auto& s) { return EqualsNoCase(s.first, c); })) continue;
      const char* why = nullptr;
      if (plan_->stamp == Stamp::kOwn && IsStampColumn(c)) {
        why = "the server's stamp";
        if (branch.Find(c) >= 0) stamps_.push_back(def.column);
      } else if (std::any_of(plan_->fixed.begin(), plan_->fixed.end(),
                             [&](const FixedColumn& x) { return EqualsNoCase(x.column, c); })) {
        why = "the plan's own value";
      } else if (upserts && !Contains(plan_->update, c)) {
        why = "the branch's own";
      } else if (hq.Find(c) < 0) {
        why = "not at HQ";
      } else if (branch.Find(c) < 0) {
        why = "not at the branch";
      }
      if (why != nullptr) {
        out_.left_out.push_back({c, why});
      } else {
        compared_.push_back(f);
      }
    }
    return true;
  }

  bool Count() {
    RowSet hq, branch;
    const std::string count = "SELECT COUNT(*) AS [Rows] FROM ";
    if (!Read(true, count + hq_table_ + " WITH (NOLOCK)" + Where(""), &hq) ||
        !Read(false, count + out_.table + " WITH (NOLOCK)" + Where(""), &branch)) {
      return false;
    }
    out_.hq_rows = hq.empty() ? 0 : hq.rows[0][0].AsInt();
    out_.branch_rows = branch.empty() ? 0 : branch.rows[0][0].AsInt();
    return true;
  }

  // A value as the checksum takes it: NULL as the copy writes it, numbers in
  // millionths (the copy's number text may differ from HQ's float in its
  // last digits; rounding a product to a whole number is also what both
  // engines do fastest).
  std::string Summed(size_t f) const {
    const ColumnDef& def = (*columns_)[f];
    const std::string c = std::string("[") + def.column + "]";
    switch (def.kind) {
      case ColKind::kText: return "ISNULL(" + c + ", '')";
      case ColKind::kDouble: return "ROUND(ISNULL(" + c + ", 0) * 1000000, 0)";
      case ColKind::kBinary: return c;
      default: return "ISNULL(" + c + ", 0)";
    }
  }

  // A key column as the chunks take it: as SQL Server's collation matches it.
  std::string KeyPart(size_t f) const {
    const ColumnDef& def = (*columns_)[f];
    const std::string c = std::string("[") + def.column + "]";
    return def.kind == ColKind::kText ? "UPPER(RTRIM(ISNULL(" + c + ", '')))" : Summed(f);
  }

  std::string Bucket(int64_t buckets) const {
    std::string key;
    for (size_t f : identity_) key += (key.empty() ? "" : ", ") + KeyPart(f);
    const std::string n = std::to_string(buckets);
    return "((BINARY_CHECKSUM(" + key + ") % " + n + ") + " + n + ") % " + n;
  }

  // The row's checksum; a long column list is summed in parts of at most
  // 100 values (the embedded engine's functions take at most 127).
  std::string RowSum() const {
    std::vector<std::string> values;
    for (size_t f : identity_) values.push_back(KeyPart(f));
    for (size_t f : compared_) values.push_back(Summed(f));
    constexpr size_t kPart = 100;
    const auto sum = [](std::span<const std::string> part) {
      std::string args;
      for (const std::string& v : part) args += (args.empty() ? "" : ", ") + v;
      return "BINARY_CHECKSUM(" + args + ")";
    };
    if (values.size() <= kPart) return sum(values);
    std::vector<std::string> parts;
    for (size_t i = 0; i < values.size(); i += kPart) {
      parts.push_back(sum(std::span(values).subspan(i, std::min(kPart, values.size() - i))));
    }
    return sum(parts);
  }

  // " WHERE <scope> [AND <more>]", or "" without either.
  std::string Where(const std::string& more) const {
    std::string w;
    for (const auto& [column, value] : scope_) {
      w += (w.empty() ? " WHERE " : " AND ") + ("[" + column + "] = " + QuotedStr(value));
    }
    if (!more.empty()) w += (w.empty() ? " WHERE " : " AND ") + more;
    return w;
  }

  static std::string InList(std::span<const int64_t> values) {
    std::string list;
    for (int64_t v : values) list += (list.empty() ? "" : ", ") + std::to_string(v);
    return "(" + list + ")";
  }

  bool Read(bool hq, const std::string& sql, RowSet* out) {
    auto& connection = hq ? ctx_.data.RemoteDB : ctx_.data.Corvane;
    ++out_.statements;
    const Status s = (connection == nullptr || !connection->IsOpen()) ? Status::Error("Connection is not open")
                                                                       : connection->Query(sql, out);
    if (!s.ok()) return Refuse((hq ? "HQ: " : "branch: ") + s.message());
    for (const auto& row : out->rows) {
      for (const Value& v : row) out_.bytes_read += Bytes(v);
    }
    return true;
  }

  // The figures of `buckets` chunks, only of those within `parents` of
  // `parent_buckets` chunks when given.
  bool ReadFigures(int64_t buckets, int64_t parent_buckets, const std::vector<int64_t>& parents, Figures* hq,
                   Figures* branch) {
    // Each row's chunk and checksum first, then the grouping over those two
    // alone. The TOP keeps the embedded engine from merging the derived table
    // back into the grouping, which would carry every compared column through
    // its sort (SQL Server reads it as it is: no ORDER BY, nothing to sort).
    const std::string select =
        "SELECT [Chunk], COUNT(*) AS [Rows], CHECKSUM_AGG([Sum]) AS [Sum] FROM (SELECT TOP(2147483647) " +
        Bucket(buckets) + " AS [Chunk], " + RowSum() + " AS [Sum] FROM ";
    const std::string group = ") AS [Row] GROUP BY [Chunk]";
    size_t i = 0;
    do {
      const size_t n = std::min(kBucketsPerStatement, parents.size() - i);
      const std::string more =
          parents.empty() ? "" : Bucket(parent_buckets) + " IN " + InList(std::span(parents).subspan(i, n));
      for (const bool at_hq : {true, false}) {
        RowSet rs;
        if (!Read(at_hq, select + (at_hq ? hq_table_ : out_.table) + " WITH (NOLOCK)" + Where(more) + group, &rs)) {
          return false;
        }
        out_.figure_rows += static_cast<int64_t>(rs.size());
        Figures& figures = at_hq ? *hq : *branch;
        for (const auto& row : rs.rows) {
          Figure& f = figures[row[0].AsInt()];
          f.rows = row[1].AsInt();
          f.has_hash = !row[2].IsNull();
          f.hash = row[2].AsInt();
        }
      }
      i += n;
    } while (i < parents.size());
    return true;
  }

  static std::vector<int64_t> Differing(const Figures& hq, const Figures& branch) {
    std::vector<int64_t> out;
    auto a = hq.begin();
    auto b = branch.begin();
    while (a != hq.end() || b != branch.end()) {
      if (b == branch.end() || (a != hq.end() && a->first < b->first)) {
        out.push_back((a++)->first);
      } else if (a == hq.end() || b->first < a->first) {
        out.push_back((b++)->first);
      } else {
        if (a->second.rows != b->second.rows || a->second.has_hash != b->second.has_hash ||
            a->second.hash != b->second.hash) {
          out.push_back(a->first);
        }
        ++a;
        ++b;
      }
    }
    return out;
  }

  static int64_t SideRows(const std::vector<int64_t>& chunks, const Figures& side) {
    int64_t rows = 0;
    for (int64_t c : chunks) {
      const auto it = side.find(c);
      if (it != side.end()) rows += it->second.rows;
    }
    return rows;
  }

  static int64_t RowsIn(const std::vector<int64_t>& chunks, const Figures& hq, const Figures& branch) {
    int64_t rows = 0;
    for (int64_t c : chunks) {
      const auto a = hq.find(c);
      const auto b = branch.find(c);
      rows += std::max(a == hq.end() ? 0 : a->second.rows, b == branch.end() ? 0 : b->second.rows);
    }
    return rows;
  }

  // The value as the copy writes it; a value the copy refuses never equals
  // another.
  std::string Written(const Value& v, size_t f) const {
    const ColumnDef& def = (*columns_)[f];
    LiteralWriter w;
    std::string s = def.kind == ColKind::kText && def.width > 0 && !v.IsNull()
                        ? w.Of(Value::Text(CutText(v.AsText(), static_cast<size_t>(def.width))), def.kind, def.column)
                        : w.Of(v, def.kind, def.column);
    return w.ok() ? s : "\x01" + w.error();
  }

  DriftKey KeyOf(const RowSet& rs, const std::vector<int>& at, size_t row) const {
    DriftKey key;
    for (size_t i = 0; i < identity_.size(); ++i) key.push_back(rs.rows[row][static_cast<size_t>(at[i])].AsText());
    return key;
  }

  // Fetches the rows of `chunks` on both sides (not on a side whose figures
  // say it holds none of them: a table empty at the branch costs one scan
  // per chunk, not two), compares them and, asked to, mends them in one
  // transaction.
  bool CompareRows(int64_t buckets, const std::vector<int64_t>& chunks, bool read_hq, bool read_branch) {
    const std::string more = Bucket(buckets) + " IN " + InList(chunks);
    RowSet hq, branch;
    if ((read_hq && !Read(true, "SELECT * FROM " + hq_table_ + " WITH (NOLOCK)" + Where(more), &hq)) ||
        (read_branch && !Read(false, "SELECT * FROM " + out_.table + " WITH (NOLOCK)" + Where(more), &branch))) {
      return false;
    }
    out_.rows_fetched += static_cast<int64_t>(hq.size() + branch.size());
    std::vector<int> hq_key, branch_key, hq_at, branch_at;  // result columns of the key and compared fields
    for (size_t f : identity_) {
      hq_key.push_back(hq.Find((*columns_)[f].column));
      branch_key.push_back(branch.Find((*columns_)[f].column));
    }
    for (size_t f : compared_) {
      hq_at.push_back(hq.Find((*columns_)[f].column));
      branch_at.push_back(branch.Find((*columns_)[f].column));
    }
    std::map<DriftKey, size_t, KeyLess> at_branch;
    std::vector<DriftKey> twice;  // a key the branch holds more than once: the further rows
    for (size_t r = 0; r < branch.size(); ++r) {
      DriftKey key = KeyOf(branch, branch_key, r);
      if (!at_branch.emplace(key, r).second) twice.push_back(std::move(key));
    }
    std::vector<size_t> copy;  // HQ rows to write
    std::vector<std::string> copy_note;
    for (size_t r = 0; r < hq.size(); ++r) {
      DriftKey key = KeyOf(hq, hq_key, r);
      const auto it = at_branch.find(key);
      if (it == at_branch.end()) {
        out_.missing.push_back(key);
        copy.push_back(r);
        copy_note.push_back("missing");
        continue;
      }
      const size_t at = it->second;
      at_branch.erase(it);  // what stays unmatched is extra
      std::vector<std::string> columns;
      for (size_t i = 0; i < compared_.size(); ++i) {
        const size_t f = compared_[i];
        if (Written(hq.rows[r][static_cast<size_t>(hq_at[i])], f) !=
            Written(branch.rows[at][static_cast<size_t>(branch_at[i])], f)) {
          columns.push_back((*columns_)[f].column);
        }
      }
      if (!columns.empty()) {
        std::string list;
        for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + c;
        copy_note.push_back("different in " + list);
        out_.different.push_back({std::move(key), std::move(columns)});
        copy.push_back(r);
      }
    }
    std::vector<DriftKey> extra;
    for (const auto& entry : at_branch) extra.push_back(entry.first);
    out_.extra.insert(out_.extra.end(), extra.begin(), extra.end());
    // A key the branch holds twice matches once; the further rows are extra,
    // and never removed: a removal by key would take the matching row too.
    out_.extra.insert(out_.extra.end(), twice.begin(), twice.end());
    if (!options_.repair || !out_.repair_error.empty()) return true;
    for (const DriftKey& key : twice) {
      out_.kept.push_back(key);
      Note(key, "kept: the branch holds this key more than once");
    }
    return Mend(hq, copy, copy_note, extra);
  }

  // ---- Repair

  // The plans that write one row by its key: HQ's row upserted by the scope
  // and key, and the row removed by them.
  void MakePlans() {
    if (plans_made_) return;
    plans_made_ = true;
    for (const auto& [column, value] : scope_) {
      keys_.push_back({column.c_str(), KeyArg(values_.size())});
      values_.push_back(value);
      match_.push_back(column.c_str());
    }
    for (size_t i = 0; i < identity_.size(); ++i) {
      keys_.push_back({(*columns_)[identity_[i]].column, KeyArg(scope_.size() + i)});
      match_.push_back((*columns_)[identity_[i]].column);
    }
    for (size_t f : compared_) update_.push_back((*columns_)[f].column);
    update_.insert(update_.end(), stamps_.begin(), stamps_.end());
    write_ = *plan_;
    write_.keys = keys_;
    write_.mode = update_.empty() ? CopyMode::kInsertOnly : CopyMode::kUpsert;
    write_.not_found = nullptr;
    write_.no_rows_empties = false;
    write_.read_hq = true;
    write_.order_by = nullptr;
    write_.delete_also = nullptr;
    write_.match = update_.empty() ? std::span<const char* const>() : std::span<const char* const>(match_);
    write_.update = update_;
    write_.slice = 0;
    remove_ = write_;
    remove_.mode = CopyMode::kDeleteOnly;
    remove_.match = {};
    remove_.update = {};
  }

  std::vector<std::string> Args(const DriftKey& key) const {
    std::vector<std::string> args = values_;
    args.insert(args.end(), key.begin(), key.end());
    return args;
  }

  void Note(const DriftKey& key, const std::string& what) {
    out_.log.push_back("Drift repair " + out_.table + " " + KeyText(key) + ": " + what);
  }

  bool Mend(const RowSet& hq, const std::vector<size_t>& copy, const std::vector<std::string>& notes,
            const std::vector<DriftKey>& extra) {
    MakePlans();
    std::vector<int> hq_key;
    for (size_t f : identity_) hq_key.push_back(hq.Find((*columns_)[f].column));
    sg_ClearBatch(ctx_, Batch::kLocal);
    BatchGuard guard(ctx_.batch1);
    const std::string would = options_.dry_run ? "would be " : "";
    std::vector<std::string> lines;
    std::vector<DriftKey> keys;
    for (size_t i = 0; i < copy.size(); ++i) {
      RowSet one;
      one.columns = hq.columns;
      one.kinds = hq.kinds;
      one.rows.push_back(hq.rows[copy[i]]);
      const DriftKey key = KeyOf(hq, hq_key, copy[i]);
      if (!AddCopyOf(ctx_, write_, one, Args(key))) {
        out_.repair_error = ctx_.LastError;
        return true;
      }
      keys.push_back(key);
      lines.push_back(would + "copied from HQ (" + notes[i] + ")");
    }
    std::vector<DriftKey> by_handler;
    for (const DriftKey& key : extra) {
      if (table_.removal == DriftTable::Removal::kKept) {
        out_.kept.push_back(key);
        continue;
      }
      if (table_.removal == DriftTable::Removal::kHandler) {
        by_handler.push_back(key);
        continue;
      }
      if (!AddCopyOf(ctx_, remove_, RowSet{}, Args(key))) {
        out_.repair_error = ctx_.LastError;
        return true;
      }
      keys.push_back(key);
      lines.push_back(would + "removed (HQ has no such row; " + table_.remover + " removes it)");
    }
    if (options_.dry_run) {
      ctx_.batch1.clear();
    } else if (!ctx_.batch1.empty() && !sg_ExecSQL(ctx_, Batch::kLocal)) {
      out_.repair_error = ctx_.LastError;
      return true;
    }
    out_.written += static_cast<int64_t>(copy.size());
    out_.removed += static_cast<int64_t>(keys.size() - copy.size());
    for (size_t i = 0; i < keys.size(); ++i) Note(keys[i], lines[i]);
    for (const DriftKey& key : by_handler) RemoveByHandler(key);
    return true;
  }

  // Runs the remover's handler for the key, as a trigger of that type would,
  // and looks whether the row is gone.
  void RemoveByHandler(const DriftKey& key) {
    if (options_.dry_run) {
      ++out_.removed;
      Note(key, std::string("would be removed by running ") + table_.remover + " for it");
      return;
    }
    const TriggerRow saved = ctx_.trig;
    TriggerRow& t = ctx_.trig;
    t = TriggerRow{};
    t.CO = ctx_.DefCO();
    t.Branch = ctx_.DefBranch();
    t.TxTp = table_.remover;
    for (const CopyKey& k : plan_->keys) {
      if (k.value.from != KeyValue::From::kTrigger) continue;
      for (size_t i = 0; i < identity_.size(); ++i) {
        if (EqualsNoCase(k.column, (*columns_)[identity_[i]].column)) t.*k.value.trigger = key[i];
      }
    }
    ctx_.LastError.clear();
    ctx_.RefusedData = false;
    bool ok = true;
    for (const Rule& rule : RuleTable()) {
      if (rule.step != RuleStep::kPlain || !RuleMatches(rule, t.TxTp)) continue;
      ok = rule.first(ctx_) && (rule.second == nullptr || rule.second(ctx_));
    }
    const std::string reason = ctx_.LastError;
    ctx_.trig = saved;
    // The handler's own checks may keep the row (stock still on hand): what
    // counts is whether it is gone.
    std::string more;
    for (size_t i = 0; i < identity_.size(); ++i) {
      more += (more.empty() ? "" : " AND ") + ("[" + std::string((*columns_)[identity_[i]].column) + "] = " +
                                               QuotedStr(key[i]));
    }
    RowSet left;
    if (!Read(false, "SELECT COUNT(*) AS [Rows] FROM " + out_.table + " WITH (NOLOCK)" + Where(more), &left)) {
      out_.repair_error = out_.error;
      out_.error.clear();
      return;
    }
    if (!left.empty() && left.rows[0][0].AsInt() == 0) {
      ++out_.removed;
      Note(key, std::string("removed by running ") + table_.remover + " for it");
      return;
    }
    out_.kept.push_back(key);
    Note(key, std::string("kept: ") + table_.remover + " left it" +
                  (ok && reason.empty() ? std::string() : " (" + reason + ")"));
  }

  Context& ctx_;
  const DriftTable& table_;
  const DriftOptions& options_;
  TableDrift& out_;
  const CopyPlan* plan_ = nullptr;
  const ColumnTable* columns_ = nullptr;
  std::string hq_table_;
  std::vector<std::pair<std::string, std::string>> scope_;  // column, value
  std::vector<size_t> identity_, compared_;
  std::vector<const char*> stamps_;  // the server's stamp columns the branch has (Stamp::kOwn)
  // The repair's plans and what they point at.
  bool plans_made_ = false;
  std::vector<CopyKey> keys_;
  std::vector<std::string> values_;  // the scope's values, the first of the plans' arguments
  std::vector<const char*> match_, update_;
  CopyPlan write_{}, remove_{};
};

}  // namespace

std::string KeyText(const DriftKey& key) {
  std::string text;
  for (size_t i = 0; i < key.size(); ++i) text += (i == 0 ? "" : " / ") + (key[i].empty() ? "''" : key[i]);
  return text;
}

TableDrift CompareTable(Context& ctx, const DriftTable& table, const DriftOptions& options) {
  TableDrift out;
  out.table = DriftTableName(table);
  TableCheck(ctx, table, options, &out).Run();
  return out;
}

}  // namespace bs
