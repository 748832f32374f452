#include "db/tsql.h"

#include <cctype>
#include <optional>

#include "db/text.h"

namespace bs::tsql {
namespace {

enum class Tok { kWord, kQuoted, kName, kSpace, kPunct };

struct Token {
  Tok kind;
  std::string text;
};

bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '@' || c == '#' || c == '$' || u >= 0x80;
}

// Cuts a statement into tokens. Quoted literals ('..' with '' inside),
// bracketed and double-quoted names and comments are single tokens, so no
// rewrite below can reach into them.
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const char c = s[i];
    const size_t start = i;
    if (c == '\'') {
      ++i;
      while (i < n) {
        if (s[i] == '\'') {
          if (i + 1 < n && s[i + 1] == '\'') { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      out.push_back({Tok::kQuoted, std::string(s.substr(start, i - start))});
    } else if (c == '[') {
      while (i < n && s[i] != ']') ++i;
      if (i < n) ++i;
      out.push_back({Tok::kName, std::string(s.substr(start, i - start))});
    } else if (c == '"') {
      ++i;
      while (i < n && s[i] != '"') ++i;
      if (i < n) ++i;
      out.push_back({Tok::kName, std::string(s.substr(start, i - start))});
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
      out.push_back({Tok::kSpace, std::string(s.substr(start, i - start))});
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) ++i;
      i = i + 2 <= n ? i + 2 : n;
      out.push_back({Tok::kSpace, std::string(s.substr(start, i - start))});
    } else if (static_cast<unsigned char>(c) <= ' ') {
      while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
      out.push_back({Tok::kSpace, std::string(s.substr(start, i - start))});
    } else if (IsWordChar(c)) {
      while (i < n && (IsWordChar(s[i]) || s[i] == '.' ) ) {
        // a dot ends a word unless it is inside a number such as 12.5
        if (s[i] == '.' && !(std::isdigit(static_cast<unsigned char>(s[start])) && i + 1 < n &&
                             std::isdigit(static_cast<unsigned char>(s[i + 1])))) break;
        ++i;
      }
      out.push_back({Tok::kWord, std::string(s.substr(start, i - start))});
    } else {
      ++i;
      out.push_back({Tok::kPunct, std::string(1, c)});
    }
  }
  return out;
}

bool IsWord(const Token& t, std::string_view w) { return t.kind == Tok::kWord && EqualsNoCase(t.text, w); }
bool IsPunct(const Token& t, char c) { return t.kind == Tok::kPunct && t.text[0] == c; }

// Index of the next token that is not blank, from i on; toks.size() if none.
size_t NextCode(const std::vector<Token>& toks, size_t i) {
  while (i < toks.size() && toks[i].kind == Tok::kSpace) ++i;
  return i;
}

// Index of the ')' matching the '(' at `open`; toks.size() if unbalanced.
size_t MatchParen(const std::vector<Token>& toks, size_t open) {
  int depth = 0;
  for (size_t i = open; i < toks.size(); ++i) {
    if (IsPunct(toks[i], '(')) ++depth;
    if (IsPunct(toks[i], ')') && --depth == 0) return i;
  }
  return toks.size();
}

std::string Join(const std::vector<Token>& toks, size_t b, size_t e) {
  std::string r;
  for (size_t i = b; i < e && i < toks.size(); ++i) r += toks[i].text;
  return r;
}

Token Literal(const std::string& v) { return {Tok::kQuoted, "'" + v + "'"}; }
Token Blank() { return {Tok::kSpace, " "}; }

// Matches the words/punctuation of `pattern` (tokens separated by blanks in the
// pattern, e.g. "WITH ( NOLOCK )") from toks[i], skipping blanks in between.
// Returns the index after the match, or nullopt.
std::optional<size_t> MatchSeq(const std::vector<Token>& toks, size_t i, std::initializer_list<std::string_view> seq) {
  for (std::string_view p : seq) {
    i = NextCode(toks, i);
    if (i >= toks.size()) return std::nullopt;
    const Token& t = toks[i];
    if (p.size() == 1 && !IsWordChar(p[0])) {
      if (!IsPunct(t, p[0])) return std::nullopt;
    } else if (!(t.kind == Tok::kWord || t.kind == Tok::kName) ||
               !(EqualsNoCase(t.text, p) || (t.kind == Tok::kName && EqualsNoCase(t.text.substr(1, t.text.size() - 2), p)))) {
      return std::nullopt;
    }
    ++i;
  }
  return i;
}

// Column types of CREATE TABLE, rewritten for SQLite's affinities.
void RewriteCreateTable(std::vector<Token>& toks) {
  std::vector<Token> out;
  int depth = 0;
  std::string column;          // name of the column being defined
  bool expect_column = false;  // next name token at depth 1 is a column name
  bool identity = false;
  for (size_t i = 0; i < toks.size(); ++i) {
    Token t = toks[i];
    if (IsPunct(t, '(')) {
      ++depth;
      out.push_back(t);
      if (depth == 1) expect_column = true;
      continue;
    }
    if (IsPunct(t, ')')) {
      --depth;
      if (depth == 0 && identity) { out.push_back({Tok::kWord, " AUTOINCREMENT"}); identity = false; }
      out.push_back(t);
      continue;
    }
    if (depth == 1 && IsPunct(t, ',')) {
      expect_column = true;
      out.push_back(t);
      continue;
    }
    if (depth != 1 || t.kind == Tok::kSpace) { out.push_back(t); continue; }
    if (expect_column && (t.kind == Tok::kWord || t.kind == Tok::kName)) {
      expect_column = false;
      if (IsWord(t, "CONSTRAINT") || IsWord(t, "PRIMARY") || IsWord(t, "UNIQUE")) { out.push_back(t); continue; }
      column = t.kind == Tok::kName ? t.text.substr(1, t.text.size() - 2) : t.text;
      out.push_back(t);
      // The type follows the name.
      size_t j = NextCode(toks, i + 1);
      if (j >= toks.size() || toks[j].kind != Tok::kWord) continue;
      const std::string type = Upper(toks[j].text);
      size_t after = j + 1;
      std::string size;
      size_t k = NextCode(toks, after);
      if (k < toks.size() && IsPunct(toks[k], '(')) {
        const size_t close = MatchParen(toks, k);
        size = Trim(Join(toks, k + 1, close));
        after = close + 1;
      }
      std::string repl;
      if (type == "VARCHAR" || type == "NVARCHAR" || type == "CHAR" || type == "NCHAR") {
        repl = "TEXT COLLATE NOCASE";
        if (!size.empty() && !EqualsNoCase(size, "max")) {
          // SQL Server refuses a value longer than its column; so does this engine.
          repl += " CONSTRAINT \"String or binary data would be truncated in column " + column + "\" CHECK (length([" +
                  column + "]) <= " + size + ")";
        }
      } else if (type == "TEXT" || type == "NTEXT" || type == "DATETIME" || type == "DATE" || type == "TIME") {
        repl = "TEXT COLLATE NOCASE";
      } else if (type == "INT" || type == "BIGINT" || type == "SMALLINT" || type == "TINYINT" || type == "BIT" ||
                 type == "INTEGER") {
        repl = "INTEGER";
      } else if (type == "FLOAT" || type == "REAL" || type == "DECIMAL" || type == "NUMERIC" || type == "MONEY") {
        repl = "REAL";
      } else if (type == "VARBINARY" || type == "IMAGE" || type == "BINARY") {
        repl = "BLOB";
      } else {
        continue;
      }
      out.push_back(Blank());
      out.push_back({Tok::kWord, repl});
      i = after - 1;
      continue;
    }
    if (IsWord(t, "IDENTITY")) {
      identity = true;
      size_t k = NextCode(toks, i + 1);
      if (k < toks.size() && IsPunct(toks[k], '(')) i = MatchParen(toks, k);
      continue;
    }
    if (identity && IsWord(t, "KEY")) {
      out.push_back(t);
      out.push_back({Tok::kWord, " AUTOINCREMENT"});
      identity = false;
      continue;
    }
    out.push_back(t);
  }
  toks.swap(out);
}

// Rewrites one plain statement's tokens in place.
void RewritePlain(std::vector<Token>& toks, const LocalDateTime& now) {
  const std::string stamp = now.DateText() + " " + now.TimeText();
  std::vector<Token> out;
  out.reserve(toks.size());
  // Pending LIMITs: (paren depth of the SELECT, n).
  std::vector<std::pair<int, std::string>> limits;
  int depth = 0;
  auto close_limits = [&](int at_depth) {
    while (!limits.empty() && limits.back().first == at_depth) {
      out.push_back({Tok::kWord, " LIMIT " + limits.back().second});
      limits.pop_back();
    }
  };
  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    if (t.kind == Tok::kPunct) {
      if (t.text[0] == '(') ++depth;
      if (t.text[0] == ')') { close_limits(depth); --depth; }
      out.push_back(t);
      continue;
    }
    if (t.kind == Tok::kName && EqualsNoCase(t.text, "[dbo]")) {
      if (auto e = MatchSeq(toks, i + 1, {"."})) { i = *e - 1; continue; }
    }
    if (t.kind != Tok::kWord) { out.push_back(t); continue; }
    if (IsWord(t, "WITH")) {
      if (auto e = MatchSeq(toks, i + 1, {"(", "NOLOCK", ")"})) { out.push_back(Blank()); i = *e - 1; continue; }
    }
    if (IsWord(t, "dbo")) {
      if (auto e = MatchSeq(toks, i + 1, {"."})) { i = *e - 1; continue; }
    }
    if (IsWord(t, "TOP") ) {
      size_t k = NextCode(toks, i + 1);
      std::string n;
      size_t end = k;
      if (k < toks.size() && IsPunct(toks[k], '(')) {
        const size_t close = MatchParen(toks, k);
        n = Trim(Join(toks, k + 1, close));
        end = close + 1;
      } else if (k < toks.size() && toks[k].kind == Tok::kWord) {
        n = toks[k].text;
        end = k + 1;
      }
      if (!n.empty()) {
        limits.emplace_back(depth, n);  // closes at this depth's ')' or at the end
        i = end - 1;
        continue;
      }
    }
    if (IsWord(t, "TRUNCATE")) {
      if (auto e = MatchSeq(toks, i + 1, {"TABLE"})) {
        out.push_back({Tok::kWord, "DELETE FROM"});
        i = *e - 1;
        continue;
      }
    }
    if (IsWord(t, "current_timestamp")) { out.push_back(Literal(stamp)); continue; }
    if (IsWord(t, "GETDATE") || IsWord(t, "SYSDATETIME")) {
      if (auto e = MatchSeq(toks, i + 1, {"(", ")"})) { out.push_back(Literal(stamp)); i = *e - 1; continue; }
    }
    if (IsWord(t, "CONVERT")) {
      if (auto e = MatchSeq(toks, i + 1, {"(", "time", ",", "SYSDATETIME", "(", ")", ")"})) {
        out.push_back(Literal(now.TimeText()));
        i = *e - 1;
        continue;
      }
    }
    if (IsWord(t, "ISNULL")) { out.push_back({Tok::kWord, "IFNULL"}); continue; }
    if ((t.text == "N" || t.text == "n") && i + 1 < toks.size() && toks[i + 1].kind == Tok::kQuoted) continue;
    out.push_back(t);
  }
  close_limits(depth);
  // Unbalanced text: whatever is left closes at the end.
  while (!limits.empty()) { out.push_back({Tok::kWord, " LIMIT " + limits.back().second}); limits.pop_back(); }
  toks.swap(out);
}

Statement TranslateTokens(std::vector<Token> toks, const LocalDateTime& now);

// IF [NOT] EXISTS ( query ) statement [ELSE statement]
std::optional<Statement> TranslateIf(const std::vector<Token>& toks, size_t if_at, const LocalDateTime& now) {
  size_t i = NextCode(toks, if_at + 1);
  bool negate = false;
  if (i < toks.size() && IsWord(toks[i], "NOT")) { negate = true; i = NextCode(toks, i + 1); }
  if (i >= toks.size() || !IsWord(toks[i], "EXISTS")) return std::nullopt;
  const size_t open = NextCode(toks, i + 1);
  if (open >= toks.size() || !IsPunct(toks[open], '(')) return std::nullopt;
  const size_t close = MatchParen(toks, open);
  if (close >= toks.size()) return std::nullopt;
  // ELSE at paren depth 0 after the condition splits the two branches. A
  // nested IF's ELSE belongs to the nested IF, and a CASE's to its CASE, so
  // count both as we go.
  size_t else_at = toks.size();
  int depth = 0, nested_ifs = 0, open_cases = 0;
  for (size_t k = close + 1; k < toks.size(); ++k) {
    if (IsPunct(toks[k], '(')) ++depth;
    if (IsPunct(toks[k], ')')) --depth;
    if (depth != 0) continue;
    if (IsWord(toks[k], "IF")) ++nested_ifs;
    if (IsWord(toks[k], "CASE")) ++open_cases;
    if (IsWord(toks[k], "END") && open_cases > 0) --open_cases;
    if (IsWord(toks[k], "ELSE")) {
      if (open_cases > 0) continue;
      if (nested_ifs > 0) { --nested_ifs; continue; }
      else_at = k;
      break;
    }
  }
  Statement st;
  st.conditional = true;
  st.negate = negate;
  std::vector<Token> cond(toks.begin() + static_cast<long>(open) + 1, toks.begin() + static_cast<long>(close));
  RewritePlain(cond, now);
  std::string q;
  for (const auto& t : cond) q += t.text;
  st.sql = "SELECT EXISTS (" + q + ")";
  std::vector<Token> then_toks(toks.begin() + static_cast<long>(close) + 1, toks.begin() + static_cast<long>(else_at));
  if (NextCode(then_toks, 0) < then_toks.size()) st.then_branch.push_back(TranslateTokens(std::move(then_toks), now));
  if (else_at < toks.size()) {
    std::vector<Token> else_toks(toks.begin() + static_cast<long>(else_at) + 1, toks.end());
    if (NextCode(else_toks, 0) < else_toks.size()) st.else_branch.push_back(TranslateTokens(std::move(else_toks), now));
  }
  return st;
}

Statement TranslateTokens(std::vector<Token> toks, const LocalDateTime& now) {
  const size_t first = NextCode(toks, 0);
  if (first < toks.size() && IsWord(toks[first], "IF")) {
    if (auto st = TranslateIf(toks, first, now)) return std::move(*st);
  }
  if (first < toks.size() && IsWord(toks[first], "CREATE")) {
    const size_t second = NextCode(toks, first + 1);
    if (second < toks.size() && IsWord(toks[second], "TABLE")) RewriteCreateTable(toks);
  }
  const bool truncate = first < toks.size() && IsWord(toks[first], "TRUNCATE");
  RewritePlain(toks, now);
  Statement st;
  for (const auto& t : toks) st.sql += t.text;
  st.sql = Trim(st.sql);
  if (truncate) {
    // The table is the statement's last name; its identity restarts at 1.
    size_t last = toks.size();
    while (last > 0 && Trim(toks[last - 1].text).empty()) --last;
    if (last > 0) {
      std::string table = Trim(toks[last - 1].text);
      if (table.size() > 1 && table.front() == '[' && table.back() == ']') table = table.substr(1, table.size() - 2);
      st.after.push_back("DELETE FROM sqlite_sequence WHERE name = " + QuotedStr(table) + " COLLATE NOCASE");
    }
  }
  return st;
}

Status RunStatement(const Statement& st, const std::vector<Param>& params, StepRunner& runner, RowSet* rows,
                    bool* produced_rows) {
  if (!st.conditional) {
    RowSet local;
    Status s = runner.Step(st.sql, params, rows != nullptr ? &local : nullptr);
    if (s.ok() && rows != nullptr && !local.columns.empty()) {
      *rows = std::move(local);
      *produced_rows = true;
    }
    for (size_t k = 0; s.ok() && k < st.after.size(); ++k) s = runner.Step(st.after[k], {}, nullptr);
    return s;
  }
  RowSet probe;
  Status s = runner.Step(st.sql, params, &probe);
  if (!s.ok()) return s;
  bool exists = !probe.empty() && !probe.rows[0].empty() && probe.rows[0][0].AsInt() != 0;
  if (st.negate) exists = !exists;
  const auto& branch = exists ? st.then_branch : st.else_branch;
  for (const auto& b : branch) {
    s = RunStatement(b, params, runner, rows, produced_rows);
    if (!s.ok()) return s;
  }
  return Status::OK();
}

}  // namespace

std::vector<std::string> SplitStatements(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  bool has_code = false;  // comments and blanks alone are no statement
  for (auto& t : Tokenize(text)) {
    if (IsPunct(t, ';')) {
      if (has_code) out.push_back(Trim(cur));
      cur.clear();
      has_code = false;
    } else {
      cur += t.text;
      has_code = has_code || t.kind != Tok::kSpace;
    }
  }
  if (has_code) out.push_back(Trim(cur));
  return out;
}

Statement Translate(std::string_view statement, const LocalDateTime& server_now) {
  return TranslateTokens(Tokenize(statement), server_now);
}

Status RunScript(std::string_view text, const LocalDateTime& server_now, const std::vector<Param>& params,
                 StepRunner& runner, RowSet* last_rows) {
  bool produced = false;
  for (const auto& piece : SplitStatements(text)) {
    const Statement st = Translate(piece, server_now);
    Status s = RunStatement(st, params, runner, last_rows, &produced);
    if (!s.ok()) return s;
  }
  if (last_rows != nullptr && !produced) last_rows->clear();
  return Status::OK();
}

}  // namespace bs::tsql
