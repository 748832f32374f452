/*
 * Records how the embedded engine translates each distinct T-SQL statement. A statement is reduced
 * to a shape, with literals masked, blanks folded and IN lists collapsed. Each shape is then
 * translated at a fixed time and rendered as indented text. ShapeRecorder gathers shapes from the
 * commands it is given, and GoldenFile::Check compares their renderings with the ones recorded in
 * a file. With BS_UPDATE_GOLDEN=1, new or changed renderings are saved to the file instead of
 * being reported. One shared GoldenFile is read once per process from the test data folder.
 */
#include "support/tsql_golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "db/tsql.h"
#include "platform/clock.h"

namespace bs::test {
namespace {

// A fixed moment makes translations that embed the current time give the same text on every run.
const LocalDateTime kGoldenNow{2024, 5, 31, 14, 2, 11};

// The statement with quoted literals written '?' and every run of blanks,
// line breaks included, folded into one blank.
std::string Shape(std::string_view s) {
  // Every character at or below a space counts as blank. Blanks before the first kept character
  // and after the last are dropped. For example, "SELECT  a\n FROM [My T] WHERE b = 'x''y'"
  // becomes "SELECT a FROM [My T] WHERE b = '?'".
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) <= ' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    if (c == '\'') {
      for (++i; i < s.size(); ++i) {
        if (s[i] != '\'') continue;
        // A doubled quote is an escaped quote inside the literal, so the scan passes over it; a
        // literal with no closing quote runs to the end.
        if (i + 1 < s.size() && s[i + 1] == '\'') {
          ++i;
          continue;
        }
        break;
      }
      out += "'?'";
    } else if (c == '[') {
      // A bracketed name is copied as it stands, blanks included; without a ']', the rest of the
      // text is copied.
      const size_t close = s.find(']', i);
      const size_t end = close == std::string_view::npos ? s.size() : close + 1;
      out.append(s.substr(i, end - i));
      i = end - 1;
    } else {
      out += c;
    }
  }
  // A list of values after IN stands for any number of them.
  for (size_t at = out.find("IN ( '?'"); at != std::string::npos; at = out.find("IN ( '?'", at + 1)) {
    // `first` lies just past the first "'?'", and only further ",'?'" items written without a
    // blank after the comma are erased. So "IN ( '?','?','?' )" becomes "IN ( '?' )".
    const size_t first = at + 8;
    size_t end = first;
    while (out.compare(end, 4, ",'?'") == 0) end += 4;
    out.erase(first, end - first);
  }
  return out;
}

// Each nested branch or body is indented two more spaces, and every line ends with a newline, as
// the file's translations do.
void Render(const tsql::Statement& st, const std::string& indent, std::string* out) {
  switch (st.kind) {
    case tsql::Statement::Kind::kPlain:
      *out += indent + st.sql + "\n";
      for (const std::string& a : st.after) *out += indent + "AFTER " + a + "\n";
      break;
    case tsql::Statement::Kind::kIfExists:
    case tsql::Statement::Kind::kUpdateElseInsert:  // only of a connection's cache; rendered as its probe form
      *out += indent + (st.negate ? "IF NOT " : "IF ") + st.sql + "\n" + indent + "THEN\n";
      for (const auto& b : st.then_branch) Render(b, indent + "  ", out);
      if (!st.else_branch.empty()) {
        *out += indent + "ELSE\n";
        for (const auto& b : st.else_branch) Render(b, indent + "  ", out);
      }
      break;
    case tsql::Statement::Kind::kBlock:
      *out += indent + "BEGIN\n";
      for (const auto& b : st.body) Render(b, indent + "  ", out);
      *out += indent + "END\n";
      break;
  }
}

std::string Record(const std::string& shape, const std::string& translation) {
  return shape + "\n----\n" + translation;
}

}  // namespace

std::vector<std::string> Shapes(std::string_view command_text) {
  std::vector<std::string> out;
  for (const std::string& st : tsql::SplitStatements(command_text)) out.push_back(Shape(st));
  return out;
}

std::string GoldenTranslation(const std::string& shape) {
  tsql::Statement st;
  const Status s = tsql::Translate(shape, kGoldenNow, &st);
  // A translation error becomes recorded text rather than a failure, so errors are held in the
  // golden file too.
  if (!s.ok()) return "ERROR " + s.message() + "\n";
  std::string out;
  Render(st, "", &out);
  return out;
}

void ShapeRecorder::RecordCommand(std::string_view, std::string_view text) {
  // The set keeps one copy of each shape across all commands; the command's name is not used.
  for (std::string& s : Shapes(text)) shapes_.insert(std::move(s));
}

GoldenFile& GoldenFile::Shared() {
  // Function-local static: the file is read on the first call only.
  static GoldenFile file(std::string(BS_TEST_DATA_DIR) + "/golden/tsql_translations.txt");
  return file;
}

// The file: records separated by a blank line; a record is the shape on one
// line, "----", and the translation's lines. Lines starting with '#' before
// the first record are a header.
GoldenFile::GoldenFile(std::string path) : path_(std::move(path)) {
  const char* update = std::getenv("BS_UPDATE_GOLDEN");
  // Only the exact value "1" turns updating on.
  update_ = update != nullptr && std::string(update) == "1";
  std::ifstream in(path_);
  std::string line, shape, translation;
  bool in_translation = false;
  auto flush = [&] {
    if (!shape.empty()) entries_[shape] = translation;
    shape.clear();
    translation.clear();
    in_translation = false;
  };
  while (std::getline(in, line)) {
    if (line.empty()) {
      flush();
    } else if (shape.empty() && line[0] == '#') {
      continue;
    } else if (shape.empty()) {
      shape = line;
    } else if (!in_translation && line == "----") {
      in_translation = true;
    } else {
      translation += line + "\n";
    }
  }
  flush();
}

std::vector<std::string> GoldenFile::Check(const std::set<std::string>& shapes) {
  std::vector<std::string> mismatches;
  bool changed = false;
  for (const std::string& shape : shapes) {
    const std::string now = GoldenTranslation(shape);
    auto it = entries_.find(shape);
    // A shape counts as matching only when it is present and its rendering is identical; recorded
    // shapes that are not checked stay as they were.
    if (it != entries_.end() && it->second == now) continue;
    if (update_) {
      entries_[shape] = now;
      changed = true;
    } else {
      mismatches.push_back(Record(shape, now));
    }
  }
  if (changed) Save();
  return mismatches;
}

void GoldenFile::Save() const {
  std::ofstream out(path_, std::ios::trunc);
  out << "# Every statement shape the scenario files send, with the form the embedded\n"
         "# engine runs it in (tests/support/tsql_golden.h). Written by the scenario\n"
         "# runner with BS_UPDATE_GOLDEN=1; review changes as a diff.\n";
  // Each record is preceded by a blank line. Because the translation already ends in a newline,
  // this gives the blank separator that the reader expects.
  for (const auto& [shape, translation] : entries_) out << "\n" << Record(shape, translation);
}

}  // namespace bs::test
