/*
 * Implements the column index and a record builder that copies a source row into typed cells and
 * writes it back out as SQL or as a row. A ColumnTable sorts indexes into its ColumnDef entries by
 * property name and by column name for case-insensitive binary search, and keeps the bracketed
 * column list used by INSERT. A RecordBuilder holds one Cell per entry. Prepare fills the cells
 * from default values, then CopyFrom and the Set and Field methods fill them, each converting to
 * the entry's ColKind. BeginGenerate resets the error state, RunTests records failing checks, and
 * InsertSQL or AppendWrittenRow produce the output, while Result gives "0" or the code and
 * message.
 */
#include "records/record_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "db/context.h"
#include "db/text.h"

namespace bs {
namespace {

// Folds only ASCII a to z; any other byte is compared as it is.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Case-insensitive three-way comparison of two names.
int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = Fold(a[i]), y = Fold(b[i]);
    // Bytes are compared unsigned, so a byte above 127 sorts after every ASCII letter.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  // A name that is a prefix of the other sorts first: "Dealno" against "DEALNOX" gives -1, and
  // "Dealno" against "DEALNO" gives 0.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An entry with no property name is found by its column name in the property index too.
const char* PropertyName(const ColumnDef& s) { return s.property != nullptr ? s.property : s.column; }

// Conversion goes through Value, so parameter and default texts are parsed by Value's own AsInt
// and AsFloat.
int64_t TextToInt(std::string_view text) { return Value::Text(std::string(text)).AsInt(); }
double TextToDouble(std::string_view text) { return Value::Text(std::string(text)).AsFloat(); }

}  // namespace

// A width of 0 means the text is not cut.
std::string CutText(std::string_view s, size_t width) { return width == 0 ? std::string(s) : Left(s, width); }

// ---- ColumnTable -----------------------------------------------------------

ColumnTable::ColumnTable(std::string table, std::span<const ColumnDef> defs)
    : table_(std::move(table)), defs_(defs) {
  // The two index vectors hold declaration indexes. The column list and written_ follow
  // declaration order, which is the order InsertSQL writes values in.
  for (size_t i = 0; i < defs_.size(); ++i) {
    const ColumnDef& s = defs_[i];
    const char* prop = PropertyName(s);
    // An entry whose property name is empty cannot be found by property, though its column is
    // still written.
    if (prop != nullptr && *prop != '\0') by_property_.push_back(static_cast<int>(i));
    // An entry with a null column is never written or copied, and it cannot be found by column.
    if (s.column != nullptr) {
      by_column_.push_back(static_cast<int>(i));
      if (written_ > 0) column_list_ += ", ";
      column_list_ += "[";
      column_list_ += s.column;
      column_list_ += "]";
      ++written_;
    }
  }
  // Stable sorting keeps names that are equal apart from case in declaration order, so Find, which
  // takes the first match, returns the earliest declared entry.
  std::stable_sort(by_property_.begin(), by_property_.end(), [&](int a, int b) {
    return CompareNoCase(PropertyName(defs_[a]), PropertyName(defs_[b])) < 0;
  });
  std::stable_sort(by_column_.begin(), by_column_.end(),
                   [&](int a, int b) { return CompareNoCase(defs_[a].column, defs_[b].column) < 0; });
}

int ColumnTable::Find(const std::vector<int>& sorted, std::string_view name, bool by_column) const {
  auto key = [&](int i) -> std::string_view {
    return by_column ? defs_[static_cast<size_t>(i)].column : PropertyName(defs_[static_cast<size_t>(i)]);
  };
  auto it = std::lower_bound(sorted.begin(), sorted.end(), name,
                             [&](int i, std::string_view n) { return CompareNoCase(key(i), n) < 0; });
  // Returns -1 for an absent name; otherwise it returns an index into the ColumnDef entries, not
  // into the sorted vector.
  if (it == sorted.end() || CompareNoCase(key(*it), name) != 0) return -1;
  return *it;
}

int ColumnTable::FindProperty(std::string_view name) const { return Find(by_property_, name, false); }
int ColumnTable::FindColumn(std::string_view name) const { return Find(by_column_, name, true); }

// ---- Test predicates ---------------------------------------------------------

bool BlankText(const RecordBuilder& r, const char* property) { return IsBlank(r.Get(property)); }
// Any text that converts to 0 also counts as zero, since the value goes through GetDouble.
bool ZeroNumber(const RecordBuilder& r, const char* property) { return r.GetDouble(property) == 0; }

// ---- RecordBuilder -------------------------------------------------------------

RecordBuilder::RecordBuilder(const ColumnTable& table) : table_(table), cells_(table.size()) { Prepare(); }

// Called by the constructor and again to reuse the builder for another row. Every cell is cleared
// and then given its entry's default_value, converted by Assign. The error code and message are
// left for BeginGenerate, and the cached source column map survives.
void RecordBuilder::Prepare() {
  for (size_t f = 0; f < cells_.size(); ++f) {
    const char* dv = table_[f].default_value;
    cells_[f] = Cell{};
    if (dv != nullptr) Assign(f, dv);
  }
  zReturnSQL.clear();
  zFoundRecID = 0;
  copy_error_.clear();
}

void RecordBuilder::Assign(size_t f, std::string_view text) {
  Cell& c = cells_[f];
  switch (table_[f].kind) {
    case ColKind::kBinary:
    case ColKind::kText: c.text.assign(text); break;
    case ColKind::kInt:
    case ColKind::kBareFlag:
    // Flag kinds are held as integers, like kInt.
    case ColKind::kQuotedFlag: c.i = TextToInt(text); break;
    case ColKind::kDouble: c.d = TextToDouble(text); break;
  }
}

void RecordBuilder::AssignInt(size_t f, int64_t v) {
  Cell& c = cells_[f];
  switch (table_[f].kind) {
    case ColKind::kBinary:
    case ColKind::kText: c.text = std::to_string(v); break;
    case ColKind::kInt:
    case ColKind::kBareFlag:
    case ColKind::kQuotedFlag: c.i = v; break;
    case ColKind::kDouble: c.d = static_cast<double>(v); break;
  }
}

void RecordBuilder::AssignDouble(size_t f, double v) {
  Cell& c = cells_[f];
  switch (table_[f].kind) {
    case ColKind::kBinary:
    case ColKind::kText: c.text = FormatDouble(v); break;
    case ColKind::kInt:
    case ColKind::kBareFlag:
    // llround rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. NaN and infinities become
    // 0.
    case ColKind::kQuotedFlag: c.i = std::isfinite(v) ? static_cast<int64_t>(std::llround(v)) : 0; break;
    case ColKind::kDouble: c.d = v; break;
  }
}

std::string RecordBuilder::TextOf(size_t f) const {
  const Cell& c = cells_[f];
  switch (table_[f].kind) {
    case ColKind::kBinary:
    case ColKind::kText: return c.text;
    case ColKind::kInt:
    case ColKind::kBareFlag:
    case ColKind::kQuotedFlag: return std::to_string(c.i);
    case ColKind::kDouble: return FormatDouble(c.d);
  }
  return {};
}

// Returns false and changes nothing for an unknown property. Lookup is by property name only,
// unlike SetField.
bool RecordBuilder::Set(std::string_view property, std::string_view text) {
  const int f = table_.FindProperty(property);
  if (f < 0) return false;
  Assign(static_cast<size_t>(f), text);
  return true;
}

bool RecordBuilder::SetInt(std::string_view property, int64_t v) {
  const int f = table_.FindProperty(property);
  if (f < 0) return false;
  AssignInt(static_cast<size_t>(f), v);
  return true;
}

bool RecordBuilder::SetDouble(std::string_view property, double v) {
  const int f = table_.FindProperty(property);
  if (f < 0) return false;
  AssignDouble(static_cast<size_t>(f), v);
  return true;
}

std::string RecordBuilder::Get(std::string_view property) const {
  const int f = table_.FindProperty(property);
  return f < 0 ? std::string() : TextOf(static_cast<size_t>(f));
}

// An unknown property reads as 0, just like a real zero.
int64_t RecordBuilder::GetInt(std::string_view property) const {
  const int f = table_.FindProperty(property);
  if (f < 0) return 0;
  const Cell& c = cells_[static_cast<size_t>(f)];
  switch (table_[static_cast<size_t>(f)].kind) {
    case ColKind::kBinary:
    case ColKind::kText: return TextToInt(c.text);
    case ColKind::kInt:
    case ColKind::kBareFlag:
    case ColKind::kQuotedFlag: return c.i;
    case ColKind::kDouble: return std::isfinite(c.d) ? static_cast<int64_t>(std::llround(c.d)) : 0;
  }
  return 0;
}

double RecordBuilder::GetDouble(std::string_view property) const {
  const int f = table_.FindProperty(property);
  if (f < 0) return 0;
  const Cell& c = cells_[static_cast<size_t>(f)];
  switch (table_[static_cast<size_t>(f)].kind) {
    case ColKind::kBinary:
    case ColKind::kText: return TextToDouble(c.text);
    case ColKind::kInt:
    case ColKind::kBareFlag:
    case ColKind::kQuotedFlag: return static_cast<double>(c.i);
    case ColKind::kDouble: return c.d;
  }
  return 0;
}

// Does nothing for a row index past the end. Source columns the table lacks are ignored, and cells
// without a source column keep their current values, so call Prepare first for a fresh record.
void RecordBuilder::CopyFrom(const RowSet& rows, size_t row, std::initializer_list<std::string_view> except) {
  if (row >= rows.rows.size()) return;
  // The map from source position to field is rebuilt only when the source column names change, so
  // copying many rows of one RowSet looks each name up once.
  if (mapped_columns_ != rows.columns) {
    column_map_.clear();
    for (size_t c = 0; c < rows.columns.size(); ++c) {
      const int f = table_.FindColumn(rows.columns[c]);
      if (f >= 0) column_map_.emplace_back(c, static_cast<size_t>(f));
    }
    mapped_columns_ = rows.columns;
  }
  // The few excepted fields, by index.
  int skip[16];
  // Up to 16 excepted names use the fixed array and further ones go to more_skip. Names are looked
  // up as column names, and unknown ones are ignored.
  size_t nskip = 0;
  std::vector<int> more_skip;
  for (std::string_view name : except) {
    const int f = table_.FindColumn(name);
    if (f < 0) continue;
    if (nskip < std::size(skip)) skip[nskip++] = f;
    else more_skip.push_back(f);
  }
  auto skipped = [&](size_t f) {
    for (size_t k = 0; k < nskip; ++k) {
      if (static_cast<size_t>(skip[k]) == f) return true;
    }
    return std::find(more_skip.begin(), more_skip.end(), static_cast<int>(f)) != more_skip.end();
  };
  const std::vector<Value>& values = rows.rows[row];
  for (const auto& [c, f] : column_map_) {
    // A row shorter than the column list leaves the missing cells unchanged.
    if (c >= values.size() || skipped(f)) continue;
    const Value& v = values[c];
    Cell& cell = cells_[f];
    // A text in a number column that is no number: the statement is
    // refused, as the server would refuse the conversion.
    if (table_[f].kind != ColKind::kText && v.kind == Value::Kind::kText && !NumberOfText(v.s) &&
        copy_error_.empty()) {
      // Only the first offending column is recorded. The cell is still filled below through AsInt
      // or AsFloat, and the stored error makes InsertSQL refuse the row until Prepare clears it.
      copy_error_ = std::string("Column [") + table_[f].column + "] holds a text that is no number (\"" +
                    Left(v.s, 40) + "\")";
    }
    switch (table_[f].kind) {
      case ColKind::kBinary:
    case ColKind::kText:
        // Text and blob values are copied as raw bytes; other values go through AsText.
        if (v.kind == Value::Kind::kText || v.kind == Value::Kind::kBlob) cell.text.assign(v.s);
        else cell.text = v.AsText();
        break;
      case ColKind::kInt:
    case ColKind::kBareFlag:
    case ColKind::kQuotedFlag: cell.i = v.AsInt(); break;
      case ColKind::kDouble: cell.d = v.AsFloat(); break;
    }
  }
}

// Call before the tests and the statement of each record. The code "0" is what Result treats as
// success.
void RecordBuilder::BeginGenerate() {
  zErrorCode = "0";
  zErrorMessage.clear();
  zReturnSQL.clear();
}

// With kStopAtFirstFailure only the first failing test is reported. Otherwise every test runs, and
// because SetError overwrites, the last failure's code and message remain.
bool RecordBuilder::RunTests(std::span<const RecordTest> tests, TestRule rule) {
  bool passed = true;
  for (const RecordTest& t : tests) {
    if (!t.fails(*this, t.property)) continue;
    SetError(t.code, t.message);
    passed = false;
    if (rule == TestRule::kStopAtFirstFailure) break;
  }
  return passed;
}

// For example, code "12" with message "x" gives "12 - x".
std::string RecordBuilder::Result() const {
  if (zErrorCode == "0") return "0";
  return zErrorCode + " - " + zErrorMessage;
}

void RecordBuilder::SetError(std::string code, std::string message) {
  zErrorCode = std::move(code);
  zErrorMessage = std::move(message);
}

// A property name wins over a column name when a name is both.
int RecordBuilder::FieldIndex(std::string_view name) const {
  const int f = table_.FindProperty(name);
  return f >= 0 ? f : table_.FindColumn(name);
}

std::string RecordBuilder::FieldText(std::string_view name) const {
  const int f = FieldIndex(name);
  return f < 0 ? std::string() : TextOf(static_cast<size_t>(f));
}

void RecordBuilder::SetField(std::string_view name, std::string_view text) {
  const int f = FieldIndex(name);
  if (f >= 0) Assign(static_cast<size_t>(f), text);
}

// With blank_is_empty the IsBlank test decides instead of an exact empty check. A kInt column's
// text from TextOf is never empty, so without blank_is_empty it is never replaced.
void RecordBuilder::DefaultIfEmpty(std::string_view name, const std::string& value, bool blank_is_empty) {
  const int f = FieldIndex(name);
  if (f < 0) return;
  const std::string current = TextOf(static_cast<size_t>(f));
  if (blank_is_empty ? IsBlank(current) : current.empty()) Assign(static_cast<size_t>(f), value);
}

void RecordBuilder::DefaultStamps(Context& ctx, std::string_view date, std::string_view time, std::string_view user,
                                  std::string_view mac) {
  // Date and time come from one Now call, so the two defaults agree. The user and mac fallbacks
  // are fixed texts.
  const LocalDateTime now = ctx.clock.Now();
  DefaultIfEmpty(date, now.DateText());
  DefaultIfEmpty(time, now.TimeText());
  DefaultIfEmpty(user, "vsHQInSvr");
  DefaultIfEmpty(mac, "00-00-00-00");
}

void RecordBuilder::DefaultAccountStamps(Context& ctx, std::string_view user, std::string_view mac) {
  const LocalDateTime now = ctx.clock.Now();
  // The DTO column names are fixed here, whereas DefaultStamps takes the names from its caller.
  DefaultIfEmpty("DTODate", now.DateText(), true);
  DefaultIfEmpty("DTOTime", now.TimeText(), true);
  DefaultIfEmpty("DTOUser", std::string(user), true);
  DefaultIfEmpty("DTOMacID", std::string(mac), true);
}

// Text is cut to a positive width before quoting. Binary and integer kinds go through
// LiteralWriter::Of with their kind, so the flag kinds can be written differently from kInt.
std::string RecordBuilder::Literal(size_t f, LiteralWriter& w) const {
  const ColumnDef& s = table_[f];
  const Cell& c = cells_[f];
  switch (s.kind) {
    case ColKind::kBinary: return w.Of(Value::Blob(c.text), s.kind, s.column);
    case ColKind::kText:
      return s.width > 0 ? w.Text(CutText(c.text, static_cast<size_t>(s.width)), s.column) : w.Text(c.text, s.column);
    case ColKind::kDouble: return w.Number(c.d, s.column);
    case ColKind::kInt:
    case ColKind::kBareFlag:
    case ColKind::kQuotedFlag: return w.Of(Value::Int(c.i), s.kind, s.column);
  }
  return "''";
}

// Appends one INSERT to *sql without clearing it. closing is appended right after the last value,
// so it must carry the parenthesis the VALUES list opened. Returns false with kValueErrorCode when
// an override is unknown, when the writer fails, or when CopyFrom recorded an error.
bool RecordBuilder::InsertSQL(std::string* sql, std::string_view closing,
                              std::initializer_list<Override> overrides, std::string_view table) {
  // The field each override replaces; one that names no field is a fault of
  // the caller, never a value left out in silence.
  std::vector<int> replaced;
  replaced.reserve(overrides.size());
  for (const Override& o : overrides) {
    replaced.push_back(FieldIndex(o.name));
    // An override that matches only a property with no column would otherwise be dropped without
    // notice.
    if (replaced.back() < 0 || table_[replaced.back()].column == nullptr) {
      SetError(kValueErrorCode, "The value given for " + std::string(o.name) + " names no column of " +
                                    std::string(table_.table()));
      return false;
    }
  }
  LiteralWriter w;
  sql->reserve(sql->size() + 64 + table_.ColumnList().size() + 16 * table_.WrittenCount());
  *sql += "INSERT INTO ";
  *sql += table.empty() ? std::string_view(table_.table()) : table;
  *sql += " ( ";
  *sql += table_.ColumnList();
  *sql += " ) VALUES ( ";
  bool first = true;
  for (size_t f = 0; f < table_.size(); ++f) {
    if (table_[f].column == nullptr) continue;
    if (!first) *sql += ",";
    first = false;
    const Override* o = nullptr;
    // There is no break, so when two overrides name the same field the later one is written.
    // Override values are always written as text literals, whatever the column kind.
    for (size_t k = 0; k < replaced.size(); ++k) {
      if (replaced[k] == static_cast<int>(f)) o = overrides.begin() + k;
    }
    *sql += o != nullptr ? w.Text(o->text, table_[f].column) : Literal(f, w);
  }
  *sql += closing;
  // A writer error is reported ahead of a copy error.
  if (w.ok() && copy_error_.empty()) return true;
  SetError(kValueErrorCode, w.ok() ? copy_error_ : w.error());
  return false;
}

// Only text, integer and double columns are kept; binary and flag columns are left out of the row.
void RecordBuilder::AppendWrittenRow(RowSet* rows) const {
  auto kept = [](const ColumnDef& d) {
    return d.column != nullptr && (d.kind == ColKind::kText || d.kind == ColKind::kInt || d.kind == ColKind::kDouble);
  };
  // The header is filled only for an empty RowSet, so repeated calls append rows under the same
  // columns; columns already present are not compared with this table.
  if (rows->columns.empty()) {
    for (const ColumnDef& d : table_.defs()) {
      if (!kept(d)) continue;
      rows->columns.emplace_back(d.column);
      rows->kinds.push_back(d.kind == ColKind::kText  ? ColumnKind::kText
                            : d.kind == ColKind::kInt ? ColumnKind::kInteger
                                                      : ColumnKind::kFloat);
    }
  }
  std::vector<Value>& row = rows->rows.emplace_back();
  row.reserve(rows->columns.size());
  for (size_t f = 0; f < table_.size(); ++f) {
    const ColumnDef& d = table_[f];
    if (!kept(d)) continue;
    const Cell& c = cells_[f];
    switch (d.kind) {
      // A width of 0 or less keeps the whole text.
      case ColKind::kText: row.push_back(Value::Text(CutText(c.text, static_cast<size_t>(std::max(d.width, 0))))); break;
      case ColKind::kInt: row.push_back(Value::Int(c.i)); break;
      // The double passes through FormatDouble and back, so the row holds the value as it would be
      // printed rather than the raw cell.
      default: row.push_back(Value::Float(std::strtod(FormatDouble(c.d).c_str(), nullptr))); break;
    }
  }
}

}  // namespace bs
