#include "db/tsql.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "db/text.h"

namespace bs::tsql {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

Status Unsupported(const std::string& what) { return Status::Error("Unsupported T-SQL: " + what); }

// ---------------------------------------------------------------- tokens

enum class Tok { kWord, kQuoted, kName, kSpace, kComment, kPunct };

// The server's clock put in for GETDATE() and the like.
enum class ServerClock { kNone, kDateTime, kTime };

struct Token {
  Tok kind;
  std::string text;
  bool open = false;  // a literal, name or comment the text ends inside
  ServerClock clock = ServerClock::kNone;
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '@' || c == '#' || c == '$' || u >= 0x80;
}

// Cuts a text into tokens. Quoted literals ('..' with '' inside), bracketed
// and double-quoted names and comments are single tokens, so no rewrite below
// can reach into them.
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  out.reserve(s.size() / 3 + 4);
  size_t i = 0;
  const size_t n = s.size();
  auto push = [&](Tok kind, size_t start, bool open) {
    out.push_back({kind, std::string(s.substr(start, i - start)), open});
  };
  while (i < n) {
    const char c = s[i];
    const size_t start = i;
    if (c == '\'' || c == '"' || c == '[') {
      const char close = c == '[' ? ']' : c;
      bool closed = false;
      ++i;
      while (i < n) {
        if (s[i] == close) {
          if (i + 1 < n && s[i + 1] == close) {  // doubled: the character itself
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        ++i;
      }
      push(c == '\'' ? Tok::kQuoted : Tok::kName, start, !closed);
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
      push(Tok::kComment, start, false);
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      // Block comments nest in T-SQL.
      int depth = 0;
      while (i < n) {
        if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
          ++depth;
          i += 2;
        } else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
          i += 2;
          if (--depth == 0) break;
        } else {
          ++i;
        }
      }
      push(Tok::kComment, start, depth != 0);
    } else if (static_cast<unsigned char>(c) <= ' ') {
      while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
      push(Tok::kSpace, start, false);
    } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(s[i + 1]))) {
      while (i < n && (IsDigit(s[i]) || s[i] == '.')) ++i;
      if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t k = i + 1;
        if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < n && IsDigit(s[k])) {
          i = k;
          while (i < n && IsDigit(s[i])) ++i;
        }
      }
      while (i < n && IsWordChar(s[i])) ++i;  // 0x1F and the like, refused later
      push(Tok::kWord, start, false);
    } else if (IsWordChar(c)) {
      while (i < n && IsWordChar(s[i])) ++i;
      push(Tok::kWord, start, false);
    } else {
      ++i;
      push(Tok::kPunct, start, false);
    }
  }
  return out;
}

bool IsCode(const Token& t) { return t.kind != Tok::kSpace && t.kind != Tok::kComment; }
bool IsWord(const Token& t, std::string_view w) { return t.kind == Tok::kWord && EqualsNoCase(t.text, w); }
bool IsPunct(const Token& t, std::string_view p) { return t.kind == Tok::kPunct && t.text == p; }
bool IsNumberWord(const Token& t) { return t.kind == Tok::kWord && (IsDigit(t.text[0]) || t.text[0] == '.'); }

// Index of the next code token in [i, e); e if none.
size_t NextCode(const std::vector<Token>& t, size_t i, size_t e) {
  while (i < e && !IsCode(t[i])) ++i;
  return i;
}
size_t NextCode(const std::vector<Token>& t, size_t i) { return NextCode(t, i, t.size()); }

// Indexes of the code tokens of [b, e).
std::vector<size_t> CodeAt(const std::vector<Token>& t, size_t b, size_t e) {
  std::vector<size_t> out;
  for (size_t i = b; i < e; ++i) {
    if (IsCode(t[i])) out.push_back(i);
  }
  return out;
}

// Index of the token closing the one at `open` (a '(' or a CASE), counting
// nested pairs, within [open, e); e if none.
size_t MatchClosing(const std::vector<Token>& t, size_t open, size_t e, bool (*opens)(const Token&),
                    bool (*closes)(const Token&)) {
  int depth = 0;
  for (size_t i = open; i < e; ++i) {
    if (opens(t[i])) ++depth;
    if (closes(t[i]) && --depth == 0) return i;
  }
  return e;
}

// Index of the ')' matching the '(' at `open`, within [open, e); e if none.
size_t MatchParen(const std::vector<Token>& t, size_t open, size_t e) {
  return MatchClosing(t, open, e, [](const Token& x) { return IsPunct(x, "("); },
                      [](const Token& x) { return IsPunct(x, ")"); });
}

// Index of the END closing the CASE at `at`, within [at, e); e if none.
size_t MatchCaseEnd(const std::vector<Token>& t, size_t at, size_t e) {
  return MatchClosing(t, at, e, [](const Token& x) { return IsWord(x, "CASE"); },
                      [](const Token& x) { return IsWord(x, "END"); });
}

// The parts of [b, e) between commas outside parentheses; none for a blank range.
std::vector<std::pair<size_t, size_t>> Args(const std::vector<Token>& t, size_t b, size_t e) {
  std::vector<std::pair<size_t, size_t>> out;
  if (NextCode(t, b, e) >= e) return out;
  int depth = 0;
  size_t from = b;
  for (size_t i = b; i < e; ++i) {
    if (IsPunct(t[i], "(")) ++depth;
    if (IsPunct(t[i], ")")) --depth;
    if (depth == 0 && IsPunct(t[i], ",")) {
      out.emplace_back(from, i);
      from = i + 1;
    }
  }
  out.emplace_back(from, e);
  return out;
}

std::string Join(const std::vector<Token>& t, size_t b, size_t e) {
  std::string r;
  for (size_t i = b; i < e && i < t.size(); ++i) r += t[i].text;
  return r;
}

// A name without its brackets or double quotes.
std::string Bare(const std::string& name) {
  if (name.size() >= 2 && (name.front() == '[' || name.front() == '"')) return name.substr(1, name.size() - 2);
  return name;
}

// The text of a statement from its k-th code token on.
std::string From(const std::vector<Token>& t, const std::vector<size_t>& code, size_t k) {
  return Trim(Join(t, k < code.size() ? code[k] : t.size(), t.size()));
}

// A BEGIN that opens a block (BEGIN TRAN and the like open none).
bool IsBlockBegin(const std::vector<Token>& t, size_t i) {
  if (!IsWord(t[i], "BEGIN")) return false;
  const size_t n = NextCode(t, i + 1);
  return !(n < t.size() && (IsWord(t[n], "TRAN") || IsWord(t[n], "TRANSACTION") || IsWord(t[n], "DISTRIBUTED")));
}

// The BEGIN ... END and CASE ... END nesting met while walking a statement's
// tokens in order.
class Nesting {
 public:
  enum class Step { kOther, kOpened, kClosedBlock, kClosedCase };
  // Takes token i into account: what it did to the nesting.
  Step Take(const std::vector<Token>& t, size_t i) {
    if (t[i].kind != Tok::kWord) return Step::kOther;
    if (IsBlockBegin(t, i)) {
      open_.push_back(true);
      return Step::kOpened;
    }
    if (IsWord(t[i], "CASE")) {
      open_.push_back(false);
      return Step::kOpened;
    }
    if (!IsWord(t[i], "END") || open_.empty()) return Step::kOther;
    const bool block = open_.back();
    open_.pop_back();
    return block ? Step::kClosedBlock : Step::kClosedCase;
  }
  bool open() const { return !open_.empty(); }

 private:
  std::vector<bool> open_;  // true for a BEGIN, false for a CASE; the innermost last
};

// Matches code tokens from i on (words without regard to case, punctuation
// exactly), skipping blanks. Returns the index after the match.
std::optional<size_t> MatchSeq(const std::vector<Token>& t, size_t i, std::initializer_list<std::string_view> seq) {
  for (std::string_view p : seq) {
    i = NextCode(t, i);
    if (i >= t.size()) return std::nullopt;
    if (IsWordChar(p[0]) ? !IsWord(t[i], p) : !IsPunct(t[i], p)) return std::nullopt;
    ++i;
  }
  return i;
}

// ---------------------------------------------------------------- word lists

// Words of the dialect's statements: never a name, never a function.
bool IsKeyword(const std::string& upper) {
  static const std::unordered_set<std::string> kWords = {
      "SELECT", "DISTINCT", "ALL",    "TOP",    "PERCENT",   "TIES",    "FROM",    "WHERE",   "AND",
      "OR",     "NOT",      "ON",     "AS",     "SET",       "WHEN",    "THEN",    "ELSE",    "END",
      "ORDER",  "GROUP",    "BY",     "HAVING", "UNION",     "EXCEPT",  "INTERSECT", "IS",    "IN",
      "LIKE",   "ESCAPE",   "BETWEEN", "EXISTS", "VALUES",   "INTO",    "INSERT",  "UPDATE",  "DELETE",
      "JOIN",   "INNER",    "LEFT",   "RIGHT",  "FULL",      "OUTER",   "CROSS",   "ASC",     "DESC",
      "WITH",   "RECURSIVE", "DEFAULT", "IF",   "BEGIN",     "TABLE",   "INDEX",   "UNIQUE",  "PRIMARY",
      "KEY",    "CREATE",   "DROP",   "ALTER",  "TRUNCATE",
  };
  return kWords.count(upper) > 0;
}

// Words this layer refuses wherever they stand: T-SQL it does not translate,
// and SQLite words T-SQL would read as names or not at all.
bool IsRefusedWord(const std::string& upper) {
  static const std::unordered_set<std::string> kWords = {
      "DECLARE",     "EXEC",         "EXECUTE",      "MERGE",       "OUTPUT",      "INSERTED",   "DELETED",
      "APPLY",       "PIVOT",        "UNPIVOT",      "WHILE",       "GOTO",        "TRY",        "CATCH",
      "THROW",       "RAISERROR",    "PRINT",        "RETURN",      "BREAK",       "CONTINUE",   "WAITFOR",
      "USE",         "GO",           "CURSOR",       "FETCH",       "OFFSET",      "OPEN",       "CLOSE",
      "DEALLOCATE",  "OPENQUERY",    "OPENROWSET",   "OPENXML",     "OPENDATASOURCE", "OVER",    "TRAN",
      "TRANSACTION", "COMMIT",       "ROLLBACK",     "SAVE",        "OPTION",      "FOR",        "COLLATE",
      "TABLESAMPLE", "CONTAINS",     "FREETEXT",     "READTEXT",    "WRITETEXT",   "UPDATETEXT", "BULK",
      "DBCC",        "KILL",         "GRANT",        "REVOKE",      "DENY",        "BACKUP",     "RESTORE",
      "CHECKPOINT",  "SHUTDOWN",     "RECONFIGURE",  "USER",        "CURRENT_USER", "SESSION_USER",
      "SYSTEM_USER", "CURRENT_DATE", "CURRENT_TIME",
      "LIMIT",       "NATURAL",      "GLOB",         "REGEXP",      "MATCH",       "NOTNULL",    "INDEXED",
      "CONFLICT",    "RETURNING",    "PRAGMA",       "ATTACH",      "DETACH",      "VACUUM",     "REINDEX",
      "ANALYZE",     "EXPLAIN",      "AUTOINCREMENT",
  };
  return kWords.count(upper) > 0;
}

// A table, index or column name: bracketed, double-quoted or a plain word
// that is no keyword.
bool IsNameToken(const Token& t) {
  if (t.kind == Tok::kName) return true;
  return t.kind == Tok::kWord && !IsNumberWord(t) && !IsKeyword(Upper(t.text));
}

// ---------------------------------------------------------------- preparation

Token Blank() { return {Tok::kSpace, " "}; }
Token ClockLiteral(const std::string& v, ServerClock c) { return {Tok::kQuoted, "'" + v + "'", false, c}; }

// The context-free part of the translation, and the refusals a single token
// decides: drops dbo., table hints that change nothing here, N before
// literals and comments; puts the server's clock in; refuses variables,
// temporary tables, refused words and operators.
Status Prepare(const std::vector<Token>& in, const LocalDateTime& now, std::vector<Token>* out) {
  const std::string stamp = now.DateText() + " " + now.TimeText();
  out->clear();
  out->reserve(in.size());
  auto last_code = [&]() -> const Token* {
    for (size_t k = out->size(); k > 0; --k) {
      if (IsCode((*out)[k - 1])) return &(*out)[k - 1];
    }
    return nullptr;
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const Token& t = in[i];
    switch (t.kind) {
      case Tok::kSpace:
      case Tok::kQuoted:
        out->push_back(t);
        continue;
      case Tok::kComment:
        out->push_back(Blank());
        continue;
      case Tok::kName:
        if (t.text.front() == '[' && t.text.find("]]") != std::string::npos) {
          return Unsupported("']]' inside the bracketed name " + t.text);
        }
        if (EqualsNoCase(Bare(t.text), "dbo")) {
          if (auto e = MatchSeq(in, i + 1, {"."})) {
            i = *e - 1;
            continue;
          }
        }
        out->push_back(t);
        continue;
      case Tok::kWord: {
        const std::string u = Upper(t.text);
        if (u == "DBO") {
          if (auto e = MatchSeq(in, i + 1, {"."})) {
            i = *e - 1;
            continue;
          }
        }
        if (u == "N" && i + 1 < in.size() && in[i + 1].kind == Tok::kQuoted) continue;
        if (u == "WITH") {
          const size_t open = NextCode(in, i + 1);
          if (open < in.size() && IsPunct(in[open], "(")) {
            // A table hint; only those that change nothing here are taken.
            const size_t close = MatchParen(in, open, in.size());
            if (close >= in.size()) return Unsupported("unbalanced parentheses");
            for (size_t k : CodeAt(in, open + 1, close)) {
              if (IsPunct(in[k], ",") || IsWord(in[k], "NOLOCK") || IsWord(in[k], "READUNCOMMITTED")) continue;
              return Unsupported("table hint " + Upper(in[k].text));
            }
            out->push_back(Blank());
            i = close;
            continue;
          }
        }
        if (u == "CURRENT_TIMESTAMP") {
          out->push_back(ClockLiteral(stamp, ServerClock::kDateTime));
          continue;
        }
        if (u == "GETDATE" || u == "SYSDATETIME") {
          if (auto e = MatchSeq(in, i + 1, {"(", ")"})) {
            out->push_back(ClockLiteral(stamp, ServerClock::kDateTime));
            i = *e - 1;
            continue;
          }
        }
        if (u == "CONVERT") {
          auto e = MatchSeq(in, i + 1, {"(", "time", ",", "SYSDATETIME", "(", ")", ")"});
          if (!e) e = MatchSeq(in, i + 1, {"(", "time", ",", "GETDATE", "(", ")", ")"});
          if (e) {
            out->push_back(ClockLiteral(now.TimeText(), ServerClock::kTime));
            i = *e - 1;
            continue;
          }
        }
        if (t.text[0] == '@') return Unsupported("variable " + t.text);
        if (t.text[0] == '#') return Unsupported("temporary table " + t.text);
        if (t.text[0] == '$') return Unsupported(t.text);
        if (u.size() > 1 && u[0] == '0' && u[1] == 'X') {
          // A binary literal: 0x1F is X'1F' here (an odd digit count has a 0 in front).
          const std::string hex = u.substr(2);
          if (hex.find_first_not_of("0123456789ABCDEF") != std::string::npos) return Unsupported(t.text);
          out->push_back({Tok::kWord, "X'" + std::string(hex.size() % 2, '0') + hex + "'"});
          continue;
        }
        if (IsRefusedWord(u)) {
          const Token* prev = last_code();
          if (u == "APPLY" && prev != nullptr && prev->kind == Tok::kWord) {
            return Unsupported(Upper(prev->text) + " APPLY");
          }
          return Unsupported(u);
        }
        out->push_back(t);
        continue;
      }
      case Tok::kPunct: {
        const char c = t.text[0];
        const bool next_is = i + 1 < in.size() && in[i + 1].kind == Tok::kPunct;
        if (c == '(') {
          // The old form of the hint: FROM t (NOLOCK)
          const Token* prev = last_code();
          if (prev != nullptr && (prev->kind == Tok::kName || prev->kind == Tok::kWord)) {
            if (auto e = MatchSeq(in, i + 1, {"NOLOCK", ")"})) {
              i = *e - 1;
              continue;
            }
          }
        } else if (c == '|') {
          if (!(next_is && in[i + 1].text == "|")) return Unsupported("operator |");
          out->push_back({Tok::kPunct, "||"});
          ++i;
          continue;
        } else if (c == '!') {
          if (!(next_is && in[i + 1].text == "=")) {
            return Unsupported("operator !" + (next_is ? in[i + 1].text : std::string()));
          }
          out->push_back({Tok::kPunct, "!="});
          ++i;
          continue;
        } else if (c == '=') {
          if (next_is && in[i + 1].text == "=") return Unsupported("operator ==");
        } else if (c == ':') {
          // A named parameter.
          if (!(i + 1 < in.size() && in[i + 1].kind == Tok::kWord)) return Unsupported("operator :");
        } else if (std::string_view("(),.;<>+-*/%").find(c) == std::string_view::npos) {
          return Unsupported("operator " + t.text);
        }
        out->push_back(t);
        continue;
      }
    }
  }
  return Status::OK();
}

// ---------------------------------------------------------------- expressions

// One element of a nesting level: a token, or a whole parenthesized group,
// function call or CASE ... END already rewritten.
enum class It { kKeyword, kIdent, kNumber, kLiteral, kName, kNull, kParam, kGroup, kCall, kCase, kPunct };
// What an operand is known to hold, for T-SQL's +.
enum class Ty { kUnknown, kText, kNumber, kNull, kClock };

struct Item {
  It kind = It::kPunct;
  std::string pre;   // the blanks before it
  std::string text;  // as it goes out
  std::string key;   // a keyword in capitals
  Ty type = Ty::kUnknown;
};

bool IsKey(const Item& it, std::string_view k) { return it.kind == It::kKeyword && it.key == k; }
bool IsOp(const Item& it, std::string_view p) { return it.kind == It::kPunct && it.text == p; }

bool IsPrimary(const Item& it) {
  switch (it.kind) {
    case It::kIdent:
    case It::kNumber:
    case It::kLiteral:
    case It::kName:
    case It::kNull:
    case It::kParam:
    case It::kGroup:
    case It::kCall:
    case It::kCase:
      return true;
    default:
      return false;
  }
}

bool IsWholeNumber(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& sep) {
  std::string r;
  for (size_t k = 0; k < parts.size(); ++k) r += (k > 0 ? sep : "") + parts[k];
  return r;
}

// The row count of TOP: a whole number or a parameter, bare or in parentheses.
std::optional<std::string> TopCount(const Item& it) {
  std::string n;
  if (it.kind == It::kNumber || it.kind == It::kParam) n = it.text;
  if (it.kind == It::kGroup) n = Trim(std::string_view(it.text).substr(1, it.text.size() - 2));
  if (IsWholeNumber(n) || (n.size() > 1 && n[0] == ':' && n.find_first_of(" \t\r\n") == std::string::npos)) return n;
  return std::nullopt;
}

// End of the operand starting at k: unary signs, then primaries joined by
// '.', *, /, % or ||. kNone when no operand starts there.
size_t OperandEnd(const std::vector<Item>& items, size_t k) {
  const size_t n = items.size();
  auto unary = [&](size_t j) {
    while (j < n && (IsOp(items[j], "+") || IsOp(items[j], "-"))) ++j;
    return j;
  };
  size_t j = unary(k);
  if (j >= n || !IsPrimary(items[j])) return kNone;
  ++j;
  for (;;) {
    if (j + 1 < n && IsOp(items[j], ".") && (IsPrimary(items[j + 1]) || IsOp(items[j + 1], "*"))) {
      j += 2;
      continue;
    }
    if (j < n && (IsOp(items[j], "*") || IsOp(items[j], "/") || IsOp(items[j], "%") || IsOp(items[j], "||"))) {
      const size_t m = unary(j + 1);
      if (m < n && IsPrimary(items[m])) {
        j = m + 1;
        continue;
      }
    }
    return j;
  }
}

struct Operand {
  std::string text;
  Ty type = Ty::kUnknown;
};

Operand MakeOperand(const std::vector<Item>& items, size_t b, size_t e) {
  Operand x;
  bool dotted_only = true, concat = false, clock = false;
  for (size_t k = b; k < e; ++k) {
    x.text += (k > b ? items[k].pre : "") + items[k].text;
    if (items[k].type == Ty::kClock) clock = true;
    if (items[k].kind == It::kPunct && items[k].text != ".") dotted_only = false;
    if (IsOp(items[k], "||")) concat = true;
  }
  if (clock) {
    x.type = Ty::kClock;
  } else if (e - b == 1) {
    x.type = items[b].type;
  } else if (!dotted_only) {
    // Signs and * / % make a number; || may make a text.
    x.type = concat ? Ty::kUnknown : Ty::kNumber;
    x.text = "(" + x.text + ")";
  }
  return x;
}

// T-SQL's + and - over an additive chain, left to right: as long as every
// operand so far may be a text, + is a concatenation when all of them are
// texts at run time and a sum otherwise; after a - or an operand that cannot
// be a text, every + is a sum.
std::string Chain(const std::vector<Operand>& xs, const std::vector<std::string>& ops) {
  std::string expr = xs[0].text;
  bool may_concat = xs[0].type == Ty::kText || xs[0].type == Ty::kUnknown;
  std::vector<std::string> parts{xs[0].text}, tests;
  if (xs[0].type == Ty::kUnknown) tests.push_back("typeof(" + xs[0].text + ") = 'text'");
  for (size_t k = 1; k < xs.size(); ++k) {
    const Operand& x = xs[k];
    if (ops[k - 1] == "+" && may_concat && (x.type == Ty::kText || x.type == Ty::kUnknown)) {
      parts.push_back(x.text);
      if (x.type == Ty::kUnknown) tests.push_back("typeof(" + x.text + ") = 'text'");
      const std::string cat = Joined(parts, " || ");
      expr = tests.empty() ? cat
                           : "CASE WHEN " + Joined(tests, " AND ") + " THEN " + cat + " ELSE " + expr + " + " + x.text +
                                 " END";
    } else {
      may_concat = false;
      expr += " " + ops[k - 1] + " " + x.text;
    }
  }
  return expr;
}

// Rewrites every additive chain with a + of a level.
Status Plus(std::vector<Item>* items) {
  bool work = false;
  // Only a + is rewritten, and a - only checked when the server's date is in it.
  for (const Item& it : *items) work = work || IsOp(it, "+") || it.type == Ty::kClock;
  if (!work) return Status::OK();
  std::vector<Item>& in = *items;
  std::vector<Item> out;
  out.reserve(in.size());
  size_t k = 0;
  while (k < in.size()) {
    // (TOP's count is no operand: SELECT TOP 5 +a is 5 rows of +a.)
    const bool starts = out.empty() || !(IsPrimary(out.back()) || IsKey(out.back(), "TOP"));
    const size_t end = starts ? OperandEnd(in, k) : kNone;
    if (end == kNone) {
      out.push_back(std::move(in[k++]));
      continue;
    }
    std::vector<std::pair<size_t, size_t>> ranges{{k, end}};
    std::vector<std::string> ops;
    size_t j = end;
    while (j < in.size() && (IsOp(in[j], "+") || IsOp(in[j], "-"))) {
      const size_t next = OperandEnd(in, j + 1);
      if (next == kNone) break;
      ops.push_back(in[j].text);
      ranges.emplace_back(j + 1, next);
      j = next;
    }
    bool plus = false;
    for (const auto& op : ops) plus = plus || op == "+";
    for (size_t m = k; m < j && !ops.empty(); ++m) {
      if (in[m].type == Ty::kClock) return Unsupported("arithmetic on the server's date (GETDATE() and the like)");
    }
    if (!plus) {
      for (; k < j; ++k) out.push_back(std::move(in[k]));
      continue;
    }
    std::vector<Operand> xs;
    for (const auto& [b, e] : ranges) xs.push_back(MakeOperand(in, b, e));
    Item chain;
    chain.kind = It::kGroup;
    chain.pre = in[k].pre;
    chain.text = Chain(xs, ops);
    out.push_back(std::move(chain));
    k = j;
  }
  *items = std::move(out);
  return Status::OK();
}

// The checks a level's sequence decides.
Status Check(const std::vector<Item>& items) {
  std::string stmt;  // SELECT, INSERT, UPDATE or DELETE: the clause the level is in
  int froms = 0;
  bool select_list = false, item_start = false;
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& it = items[k];
    const Item* prev = k > 0 ? &items[k - 1] : nullptr;
    const Item* next = k + 1 < items.size() ? &items[k + 1] : nullptr;
    if (it.kind != It::kKeyword) {
      if (!select_list) continue;
      if (IsOp(it, ",")) {
        item_start = true;
        continue;
      }
      // T-SQL's  SELECT alias = expr  names a column; SQLite would compare.
      if (item_start && next != nullptr && IsOp(*next, "=") &&
          (it.kind == It::kIdent || it.kind == It::kName || it.kind == It::kLiteral)) {
        return Unsupported("column alias with '=' (" + it.text + " = ...)");
      }
      item_start = false;
      continue;
    }
    const std::string& key = it.key;
    if (key == "SELECT") {
      stmt = key;
      select_list = item_start = true;
      continue;
    }
    if (key == "INSERT" || key == "UPDATE" || key == "DELETE") {
      stmt = key;
      froms = 0;
      select_list = false;
      if (key == "INSERT" && !(next != nullptr && IsKey(*next, "INTO"))) return Unsupported("INSERT without INTO");
      if (key == "DELETE" && !(next != nullptr && IsKey(*next, "FROM"))) return Unsupported("DELETE without FROM");
      continue;
    }
    if (key == "INTO" && !(prev != nullptr && IsKey(*prev, "INSERT"))) return Unsupported("SELECT ... INTO");
    if (key == "FROM" && stmt == "UPDATE") return Unsupported("UPDATE ... FROM");
    if (key == "FROM" && stmt == "DELETE" && ++froms > 1) return Unsupported("DELETE ... FROM ... FROM");
    if (key == "TOP") {
      if (!(select_list && prev != nullptr &&
            (IsKey(*prev, "SELECT") || IsKey(*prev, "DISTINCT") || IsKey(*prev, "ALL")))) {
        return Unsupported("TOP outside SELECT");
      }
      if (next == nullptr || !TopCount(*next)) return Unsupported("TOP with a count that is not a whole number");
      const Item* after = k + 2 < items.size() ? &items[k + 2] : nullptr;
      if (after != nullptr && IsKey(*after, "PERCENT")) return Unsupported("TOP ... PERCENT");
      if (after != nullptr && IsKey(*after, "WITH")) return Unsupported("TOP ... WITH TIES");
      ++k;
      item_start = true;
      continue;
    }
    if ((key == "DISTINCT" || key == "ALL") && select_list && prev != nullptr && IsKey(*prev, "SELECT")) {
      item_start = true;
      continue;
    }
    if ((key == "RIGHT" || key == "FULL") && next != nullptr && (IsKey(*next, "JOIN") || IsKey(*next, "OUTER"))) {
      return Unsupported(key + " JOIN");
    }
    if (key == "LIKE" && next != nullptr && next->kind == It::kLiteral && next->text.find('[') != std::string::npos) {
      return Unsupported("LIKE pattern with [ ]");
    }
    if (key == "FROM" || key == "WHERE" || key == "GROUP" || key == "ORDER" || key == "HAVING" || key == "UNION" ||
        key == "EXCEPT" || key == "INTERSECT" || key == "INTO") {
      select_list = false;
    }
    item_start = false;
  }
  return Status::OK();
}

// TOP n becomes LIMIT n at the end of its SELECT. In a compound SELECT
// (UNION, EXCEPT, INTERSECT) a LIMIT at the end would limit the whole
// compound, so that one SELECT goes into a subquery of its own.
Status Limits(const std::vector<Item>& items, const std::string& trailing, std::string* out) {
  std::vector<size_t> tops;
  bool compound = false;
  for (size_t k = 0; k < items.size(); ++k) {
    if (IsKey(items[k], "TOP")) tops.push_back(k);
    if (IsKey(items[k], "UNION") || IsKey(items[k], "EXCEPT") || IsKey(items[k], "INTERSECT")) compound = true;
  }
  for (size_t top : tops) {
    if (top + 1 >= items.size() || !TopCount(items[top + 1])) {
      return Unsupported("TOP with a count that is not a whole number");
    }
  }
  auto count = [&](size_t top) { return *TopCount(items[top + 1]); };
  std::string s;
  if (tops.empty()) {
    size_t size = trailing.size();
    for (const Item& it : items) size += it.pre.size() + it.text.size();
    s.reserve(size);
    for (const Item& it : items) {
      s += it.pre;
      s += it.text;
    }
    s += trailing;
    *out = std::move(s);
    return Status::OK();
  }
  if (!compound) {
    if (tops.size() > 1) return Unsupported("TOP in more than one SELECT of a level");
    for (size_t k = 0; k < items.size(); ++k) {
      if (k == tops[0] + 1) continue;
      s += items[k].pre + (k == tops[0] ? "" : items[k].text);
    }
    *out = s + trailing + " LIMIT " + count(tops[0]);
    return Status::OK();
  }
  // The compound's own ORDER BY follows its last SELECT.
  size_t k = 0;
  while (k < items.size()) {
    size_t top = kNone;
    if (IsKey(items[k], "SELECT") && k + 1 < items.size()) {
      if (IsKey(items[k + 1], "TOP")) top = k + 1;
      if (k + 2 < items.size() && (IsKey(items[k + 1], "DISTINCT") || IsKey(items[k + 1], "ALL")) &&
          IsKey(items[k + 2], "TOP")) {
        top = k + 2;
      }
    }
    if (top == kNone) {
      s += items[k].pre + items[k].text;
      ++k;
      continue;
    }
    size_t end = k + 1;
    while (end < items.size() && !IsKey(items[end], "UNION") && !IsKey(items[end], "EXCEPT") &&
           !IsKey(items[end], "INTERSECT") && !IsKey(items[end], "ORDER")) {
      ++end;
    }
    std::string member;
    for (size_t j = k; j < end; ++j) {
      if (j == top + 1) continue;
      member += (j == k ? "" : items[j].pre) + (j == top ? "" : items[j].text);
    }
    s += items[k].pre + "SELECT * FROM (" + member + " LIMIT " + count(top) + ")";
    k = end;
  }
  *out = s + trailing;
  return Status::OK();
}

// Rewrites the prepared tokens of a statement, one nesting level at a time.
class Rewriter {
 public:
  explicit Rewriter(const std::vector<Token>& t) : t_(t) {}

  // The tokens [b, e): a statement, or what a pair of parentheses or a
  // CASE ... END holds.
  Status Level(size_t b, size_t e, std::string* out) const;

 private:
  bool NameBeforeParen(const std::vector<Item>& items, size_t open, size_t e) const;
  Status Call(const Token& name, size_t open, size_t close, Item* it) const;
  Status Round(const std::vector<std::pair<size_t, size_t>>& args, Item* it) const;
  Status Cast(size_t b, size_t e, Item* it) const;
  std::optional<long long> WholeLiteral(size_t b, size_t e) const;

  const std::vector<Token>& t_;
};

Status Rewriter::Level(size_t b, size_t e, std::string* out) const {
  std::vector<Item> items;
  items.reserve(e - b);
  std::string pre;
  for (size_t i = b; i < e; ++i) {
    const Token& t = t_[i];
    if (!IsCode(t)) {
      pre += t.text;
      continue;
    }
    Item it;
    it.pre = std::move(pre);
    pre.clear();
    it.text = t.text;
    const size_t next = NextCode(t_, i + 1, e);
    const bool before_paren = next < e && IsPunct(t_[next], "(");
    switch (t.kind) {
      case Tok::kQuoted:
        it.kind = It::kLiteral;
        it.type = t.clock != ServerClock::kNone ? Ty::kClock : Ty::kText;
        break;
      case Tok::kName:
        if (before_paren && !NameBeforeParen(items, next, e)) return Unsupported("function " + t.text);
        it.kind = It::kName;
        break;
      case Tok::kPunct:
        if (t.text == "(") {
          const size_t close = MatchParen(t_, i, e);
          if (close >= e) return Unsupported("unbalanced parentheses");
          std::string inner;
          if (Status s = Level(i + 1, close, &inner); !s.ok()) return s;
          it.kind = It::kGroup;
          it.text = "(" + inner + ")";
          i = close;
        } else if (t.text == ")") {
          return Unsupported("unbalanced parentheses");
        } else if (t.text == ";") {
          return Unsupported("';' inside a statement");
        } else if (t.text == ":") {
          it.kind = It::kParam;  // Prepare saw the name after it
          it.text = ":" + t_[i + 1].text;
          ++i;
        } else {
          it.kind = It::kPunct;
        }
        break;
      case Tok::kWord: {
        const std::string u = Upper(t.text);
        if (IsNumberWord(t)) {
          it.kind = It::kNumber;
          it.type = Ty::kNumber;
        } else if (u == "NULL") {
          it.kind = It::kNull;
          it.type = Ty::kNull;
        } else if (u == "CASE") {
          const size_t end = MatchCaseEnd(t_, i, e);
          if (end >= e) return Unsupported("CASE without END");
          std::string inner;
          if (Status s = Level(i + 1, end, &inner); !s.ok()) return s;
          it.kind = It::kCase;
          it.text = t.text + inner + t_[end].text;
          i = end;
        } else if (IsKeyword(u)) {
          if (before_paren && (u == "LEFT" || u == "RIGHT")) return Unsupported("function " + u);
          if (u == "END") return Unsupported("END without CASE or BEGIN");
          if (u == "BEGIN" || u == "IF") return Unsupported(u + " inside a statement");
          it.kind = It::kKeyword;
          it.key = u;
        } else if (u == "ISNULL" && !before_paren) {
          return Unsupported("ISNULL without its arguments");
        } else if (before_paren && !NameBeforeParen(items, next, e)) {
          const size_t close = MatchParen(t_, next, e);
          if (close >= e) return Unsupported("unbalanced parentheses");
          if (Status s = Call(t, next, close, &it); !s.ok()) return s;
          i = close;
        } else {
          it.kind = It::kIdent;
        }
        break;
      }
      case Tok::kSpace:
      case Tok::kComment:
        break;
    }
    items.push_back(std::move(it));
  }
  if (Status s = Check(items); !s.ok()) return s;
  if (Status s = Plus(&items); !s.ok()) return s;
  return Limits(items, pre, out);
}

// A name before '(' that is no call: the table of INSERT INTO t (columns),
// or a common table expression's name: cte (columns) AS (...).
bool Rewriter::NameBeforeParen(const std::vector<Item>& items, size_t open, size_t e) const {
  size_t k = items.size();
  while (k >= 2 && IsOp(items[k - 1], ".") && (items[k - 2].kind == It::kIdent || items[k - 2].kind == It::kName)) {
    k -= 2;
  }
  if (k >= 1 && (IsKey(items[k - 1], "INTO") || IsKey(items[k - 1], "INSERT"))) {
    return true;  // (INSERT t without INTO is refused by Check)
  }
  const size_t close = MatchParen(t_, open, e);
  if (close >= e) return false;
  const size_t as = NextCode(t_, close + 1, e);
  if (as >= e || !IsWord(t_[as], "AS")) return false;
  const size_t paren = NextCode(t_, as + 1, e);
  return paren < e && IsPunct(t_[paren], "(");
}

// A whole number written as a literal, with an optional sign.
std::optional<long long> Rewriter::WholeLiteral(size_t b, size_t e) const {
  const std::vector<size_t> c = CodeAt(t_, b, e);
  size_t k = 0;
  bool negative = false;
  if (k < c.size() && (IsPunct(t_[c[k]], "-") || IsPunct(t_[c[k]], "+"))) negative = IsPunct(t_[c[k++]], "-");
  if (k + 1 != c.size() || t_[c[k]].kind != Tok::kWord || !IsWholeNumber(t_[c[k]].text) || t_[c[k]].text.size() > 9) {
    return std::nullopt;
  }
  const long long v = std::stoll(t_[c[k]].text);
  return negative ? -v : v;
}

Status Rewriter::Call(const Token& name, size_t open, size_t close, Item* it) const {
  const std::string u = Upper(name.text);
  const auto args = Args(t_, open + 1, close);
  if (u == "CAST") return Cast(open + 1, close, it);
  if (u == "ROUND") return Round(args, it);
  struct Kept {
    const char* name;
    size_t min, max;
    Ty type;
  };
  // The same in T-SQL and SQLite for how the program uses them (TYPEOF, HEX,
  // LENGTH and SUBSTR are the engine's own, for reading stored values back;
  // CHAR and NCHAR give the character of a code in both).
  static constexpr Kept kKept[] = {
      {"COUNT", 1, 1, Ty::kNumber},   {"SUM", 1, 1, Ty::kUnknown},    {"MIN", 1, 1, Ty::kUnknown},
      {"MAX", 1, 1, Ty::kUnknown},    {"AVG", 1, 1, Ty::kUnknown},    {"COALESCE", 2, kNone, Ty::kUnknown},
      {"NULLIF", 2, 2, Ty::kUnknown}, {"ISNULL", 2, 2, Ty::kUnknown}, {"ABS", 1, 1, Ty::kUnknown},
      {"UPPER", 1, 1, Ty::kText},     {"LOWER", 1, 1, Ty::kText},     {"LTRIM", 1, 1, Ty::kText},
      {"RTRIM", 1, 1, Ty::kText},     {"TYPEOF", 1, 1, Ty::kText},    {"HEX", 1, 1, Ty::kText},
      {"LENGTH", 1, 1, Ty::kNumber},  {"SUBSTR", 2, 3, Ty::kUnknown},  {"CHAR", 1, 1, Ty::kText},
      {"NCHAR", 1, 1, Ty::kText},
      {"BINARY_CHECKSUM", 1, kNone, Ty::kNumber}, {"CHECKSUM_AGG", 1, 1, Ty::kNumber},
  };
  for (const Kept& f : kKept) {
    if (u != f.name) continue;
    if (args.size() < f.min || args.size() > f.max) {
      return Unsupported("function " + u + " with " + std::to_string(args.size()) + " arguments");
    }
    std::string inner;
    if (Status s = Level(open + 1, close, &inner); !s.ok()) return s;
    it->kind = It::kCall;
    const std::string sqlite_name = u == "ISNULL"            ? "IFNULL"
                                    : u == "NCHAR"           ? "char"
                                    : u == "BINARY_CHECKSUM" ? "bs_binary_checksum"
                                    : u == "CHECKSUM_AGG"    ? "bs_checksum_agg"
                                                             : name.text;
    it->text = sqlite_name + "(" + inner + ")";
    it->type = f.type;
    return Status::OK();
  }
  return Unsupported("function " + u);
}

// ROUND(x, n): half away from zero at n places (left of the point for a
// negative n); ROUND(x, n, f) with f not 0 cuts toward zero instead.
Status Rewriter::Round(const std::vector<std::pair<size_t, size_t>>& args, Item* it) const {
  if (args.size() < 2 || args.size() > 3) {
    return Unsupported("function ROUND with " + std::to_string(args.size()) + " arguments");
  }
  const auto n = WholeLiteral(args[1].first, args[1].second);
  if (!n || *n > 18 || *n < -18) return Unsupported("ROUND with a length that is not a whole-number literal");
  long long f = 0;
  if (args.size() == 3) {
    const auto v = WholeLiteral(args[2].first, args[2].second);
    if (!v) return Unsupported("ROUND with a function argument that is not a whole-number literal");
    f = *v;
  }
  std::string x;
  if (Status s = Level(args[0].first, args[0].second, &x); !s.ok()) return s;
  x = "(" + Trim(x) + ")";
  // SQLite's round() rounds half away from zero but takes no places left of
  // the point: those divide first and multiply back.
  const std::string power = "1" + std::string(static_cast<size_t>(*n < 0 ? -*n : 0), '0') + ".0";
  std::string r = *n >= 0 ? "round(" + x + ", " + std::to_string(*n) + ")"
                          : "(round(" + x + " / " + power + ") * " + power + ")";
  if (f != 0) {
    // Cutting: the rounded value, one step back toward zero when rounding
    // went past x.
    const std::string step = *n >= 0 ? "1e-" + std::to_string(*n) : power;
    r = "(CASE WHEN abs(" + r + ") > abs(" + x + ") THEN " + r + " - (CASE WHEN " + x + " < 0 THEN -" + step +
        " ELSE " + step + " END) ELSE " + r + " END)";
  }
  it->kind = It::kCall;
  it->text = "(" + r + " + 0.0)";  // + 0.0: SQLite's -0.0 is T-SQL's 0
  it->type = Ty::kNumber;
  return Status::OK();
}

// CAST(x AS type) for the types whose conversion SQLite can do alike.
Status Rewriter::Cast(size_t b, size_t e, Item* it) const {
  size_t as = e;
  int depth = 0;
  for (size_t k = b; k < e; ++k) {
    if (IsPunct(t_[k], "(")) ++depth;
    if (IsPunct(t_[k], ")")) --depth;
    if (depth == 0 && IsWord(t_[k], "AS")) as = k;
  }
  if (as == e) return Unsupported("CAST without AS");
  std::string x;
  if (Status s = Level(b, as, &x); !s.ok()) return s;
  x = Trim(x);
  const std::vector<size_t> c = CodeAt(t_, as + 1, e);
  if (c.empty() || t_[c[0]].kind != Tok::kWord) return Unsupported("CAST without a type");
  const std::string type = Upper(t_[c[0]].text);
  std::string size, scale;
  if (c.size() > 1) {
    // type ( size [, scale] )
    const bool one = c.size() == 4 && IsPunct(t_[c[1]], "(") && IsPunct(t_[c[3]], ")");
    const bool two = c.size() == 6 && IsPunct(t_[c[1]], "(") && IsPunct(t_[c[3]], ",") && IsPunct(t_[c[5]], ")");
    if (!one && !two) return Unsupported("CAST AS " + Trim(Join(t_, c[0], e)));
    size = Upper(t_[c[2]].text);
    if (two) scale = t_[c[4]].text;
    if (!(IsWholeNumber(size) || size == "MAX") || (two && !IsWholeNumber(scale))) {
      return Unsupported("CAST AS " + Trim(Join(t_, c[0], e)));
    }
  }
  it->kind = It::kCall;
  if (type == "VARCHAR" || type == "NVARCHAR") {
    // A float reads as T-SQL writes it: at most 6 significant digits, a
    // three-digit exponent when one is needed (15 -> '15', 1234567 ->
    // '1.23457e+006'). A number literal is a decimal there: its own digits.
    std::string text = "(CASE WHEN typeof(" + x + ") = 'real' THEN replace(replace(printf('%.6g', " + x +
                       "), 'e+', 'e+0'), 'e-', 'e-0') ELSE CAST(" + x + " AS TEXT) END)";
    const std::vector<size_t> value = CodeAt(t_, b, as);
    if (value.size() == 1 && t_[value[0]].clock == ServerClock::kDateTime) {
      // SQL Server writes 'Feb 28 2024  9:05AM'; the stamp here reads otherwise.
      return Unsupported("CAST of the server's date and time to text");
    }
    if (value.size() == 1 && t_[value[0]].kind == Tok::kQuoted) text = "CAST(" + x + " AS TEXT)";
    if (value.size() == 1 && IsNumberWord(t_[value[0]]) && t_[value[0]].text.find_first_of("eE") == std::string::npos) {
      text = QuotedStr((x[0] == '.' ? "0" : "") + x);
    }
    // T-SQL cuts the text to the length (30 when none is given).
    it->text = size == "MAX" ? text : "substr(" + text + ", 1, " + (size.empty() ? "30" : size) + ")";
    it->type = Ty::kText;
  } else if (type == "INT" || type == "INTEGER" || type == "BIGINT" || type == "SMALLINT" || type == "TINYINT") {
    it->text = "CAST(" + x + " AS INTEGER)";
    it->type = Ty::kNumber;
  } else if (type == "FLOAT" || type == "REAL") {
    it->text = "CAST(" + x + " AS REAL)";
    it->type = Ty::kNumber;
  } else if (type == "DECIMAL" || type == "NUMERIC" || type == "MONEY" || type == "SMALLMONEY") {
    const std::string places = type == "DECIMAL" || type == "NUMERIC" ? (scale.empty() ? "0" : scale) : "4";
    it->text = "(round(CAST(" + x + " AS REAL), " + places + ") + 0.0)";
    it->type = Ty::kNumber;
  } else if (type == "BLOB" && size.empty()) {
    // The engine's own name, for tests that count a text's bytes. (T-SQL's
    // VARBINARY of a number is its binary form, not its digits: refused.)
    it->text = "CAST(" + x + " AS BLOB)";
  } else {
    return Unsupported("CAST AS " + type);
  }
  return Status::OK();
}

// ---------------------------------------------------------------- statements

// CREATE TABLE, each column's type rewritten for SQLite's affinities.
Status ColumnDefinition(const std::vector<Token>& p, size_t b, size_t e, std::string* out);

Status ColumnList(const std::vector<Token>& p, size_t b, size_t e, const char* what) {
  const auto cols = Args(p, b, e);
  if (cols.empty()) return Unsupported(std::string(what) + " without columns");
  for (const auto& [cb, ce] : cols) {
    const std::vector<size_t> c = CodeAt(p, cb, ce);
    const bool ok = (c.size() == 1 || (c.size() == 2 && (IsWord(p[c[1]], "ASC") || IsWord(p[c[1]], "DESC")))) &&
                    IsNameToken(p[c[0]]);
    if (!ok) return Unsupported(std::string(what) + " column " + Trim(Join(p, cb, ce)));
  }
  return Status::OK();
}

Status CreateTable(const std::vector<Token>& p, std::string* sql, std::vector<std::string>* after) {
  const std::vector<size_t> c = CodeAt(p, 0, p.size());
  if (c.size() < 5 || !IsNameToken(p[c[2]]) || !IsPunct(p[c[3]], "(")) return Unsupported("CREATE " + From(p, c, 1));
  const size_t close = MatchParen(p, c[3], p.size());
  if (close >= p.size()) return Unsupported("unbalanced parentheses");
  if (const size_t more = NextCode(p, close + 1); more < p.size()) {
    return Unsupported("CREATE TABLE option " + Trim(Join(p, more, p.size())));
  }
  std::vector<std::string> defs;
  const std::string& table = p[c[2]].text;
  for (const auto& [b, e] : Args(p, c[3] + 1, close)) {
    std::string d;
    if (Status s = ColumnDefinition(p, b, e, &d); !s.ok()) return s;
    // A bit column holds 0 or 1, as SQL Server stores any other number
    // written into it (the -1 of a true flag) as 1.
    const std::vector<size_t> cc = CodeAt(p, b, e);
    if (cc.size() > 1 && IsNameToken(p[cc[0]]) && IsWord(p[cc[1]], "BIT")) {
      const std::string col = Bare(p[cc[0]].text);
      for (const char* when : {"INSERT", "UPDATE OF [" }) {
        const bool insert = std::string_view(when) == "INSERT";
        after->push_back("CREATE TRIGGER [bs_bit_" + Bare(table) + "_" + col + (insert ? "_i" : "_u") + "] AFTER " +
                         (insert ? std::string("INSERT") : std::string(when) + col + "]") + " ON " + table +
                         " WHEN NEW.[" + col + "] NOT IN (0, 1) BEGIN UPDATE " + table + " SET [" + col + "] = (NEW.[" +
                         col + "] <> 0) WHERE rowid = NEW.rowid; END");
      }
    }
    defs.push_back(std::move(d));
  }
  if (defs.empty()) return Unsupported("CREATE TABLE without columns");
  *sql = "CREATE TABLE " + table + " (" + Joined(defs, ", ") + ")";
  return Status::OK();
}

Status ColumnDefinition(const std::vector<Token>& p, size_t b, size_t e, std::string* out) {
  const std::vector<size_t> c = CodeAt(p, b, e);
  auto word = [&](size_t k, std::string_view w) { return k < c.size() && IsWord(p[c[k]], w); };
  auto punct = [&](size_t k, std::string_view w) { return k < c.size() && IsPunct(p[c[k]], w); };
  // The index in c of the first code token after `close`.
  auto past = [&](size_t close) {
    size_t k = 0;
    while (k < c.size() && c[k] <= close) ++k;
    return k;
  };
  // A table constraint: [CONSTRAINT name] PRIMARY KEY (columns) / UNIQUE (columns).
  if (word(0, "CONSTRAINT") || word(0, "PRIMARY") || word(0, "UNIQUE")) {
    size_t k = word(0, "CONSTRAINT") ? 2 : 0;
    if (word(k, "PRIMARY") && word(k + 1, "KEY")) {
      k += 2;
    } else if (word(k, "UNIQUE")) {
      ++k;
    } else {
      return Unsupported("CREATE TABLE constraint " + Trim(Join(p, b, e)));
    }
    if (!punct(k, "(")) return Unsupported("CREATE TABLE constraint " + Trim(Join(p, b, e)));
    const size_t close = MatchParen(p, c[k], e);
    if (close >= e || past(close) != c.size()) return Unsupported("CREATE TABLE constraint " + Trim(Join(p, b, e)));
    if (Status s = ColumnList(p, c[k] + 1, close, "constraint"); !s.ok()) return s;
    *out = Trim(Join(p, b, e));
    return Status::OK();
  }
  if (c.empty() || !IsNameToken(p[c[0]])) return Unsupported("CREATE TABLE column " + Trim(Join(p, b, e)));
  const std::string name = p[c[0]].text;
  const std::string column = Bare(name);
  if (c.size() < 2 || p[c[1]].kind != Tok::kWord) return Unsupported("column " + name + " without a type");
  const std::string type = Upper(p[c[1]].text);
  size_t k = 2;
  std::string size;
  if (punct(k, "(")) {
    const size_t close = MatchParen(p, c[k], e);
    if (close >= e) return Unsupported("unbalanced parentheses");
    const std::vector<size_t> in = CodeAt(p, c[k] + 1, close);
    const bool one = in.size() == 1, two = in.size() == 3 && IsPunct(p[in[1]], ",");
    if (!(one || two)) return Unsupported("column type " + Trim(Join(p, c[1], close + 1)));
    size = Upper(p[in[0]].text);
    if (!(IsWholeNumber(size) || size == "MAX") || (two && !IsWholeNumber(p[in[2]].text))) {
      return Unsupported("column type " + Trim(Join(p, c[1], close + 1)));
    }
    k = past(close);
  }
  std::string sqltype;
  if (type == "VARCHAR" || type == "NVARCHAR" || type == "CHAR" || type == "NCHAR") {
    sqltype = "TEXT COLLATE NOCASE";
    if (size != "MAX") {
      // SQL Server refuses a value longer than its column; so does this engine.
      sqltype += " CONSTRAINT \"String or binary data would be truncated in column " + column + "\" CHECK (length([" +
                 column + "]) <= " + (size.empty() ? "1" : size) + ")";
    }
  } else if (type == "TEXT" || type == "NTEXT" || type == "DATETIME" || type == "DATE" || type == "TIME") {
    sqltype = "TEXT COLLATE NOCASE";
  } else if (type == "INT" || type == "BIGINT" || type == "SMALLINT" || type == "TINYINT" || type == "BIT" ||
             type == "INTEGER") {
    sqltype = "INTEGER";
  } else if (type == "FLOAT" || type == "REAL" || type == "DECIMAL" || type == "NUMERIC" || type == "MONEY") {
    sqltype = "REAL";
  } else if (type == "VARBINARY" || type == "IMAGE" || type == "BINARY") {
    sqltype = "BLOB";
  } else {
    return Unsupported("column type " + type);
  }
  std::string rest;
  bool identity = false;
  size_t key_end = std::string::npos;  // where AUTOINCREMENT goes
  while (k < c.size()) {
    if (word(k, "NOT") && word(k + 1, "NULL")) {
      rest += " NOT NULL";
      k += 2;
    } else if (word(k, "NULL")) {
      rest += " NULL";
      ++k;
    } else if (word(k, "PRIMARY") && word(k + 1, "KEY")) {
      rest += " PRIMARY KEY";
      key_end = rest.size();
      k += 2;
    } else if (word(k, "UNIQUE")) {
      rest += " UNIQUE";
      ++k;
    } else if (word(k, "CONSTRAINT") && k + 1 < c.size() && IsNameToken(p[c[k + 1]])) {
      rest += " CONSTRAINT " + p[c[k + 1]].text;
      k += 2;
    } else if (word(k, "IDENTITY")) {
      identity = true;
      ++k;
      if (punct(k, "(")) {
        const size_t close = MatchParen(p, c[k], e);
        if (close >= e) return Unsupported("unbalanced parentheses");
        const std::vector<size_t> in = CodeAt(p, c[k] + 1, close);
        if (!(in.size() == 3 && p[in[0]].text == "1" && IsPunct(p[in[1]], ",") && p[in[2]].text == "1")) {
          return Unsupported("IDENTITY" + Trim(Join(p, c[k], close + 1)) + " (only IDENTITY(1,1))");
        }
        k = past(close);
      }
    } else if (word(k, "DEFAULT")) {
      // DEFAULT literal, also in parentheses: a quoted text, a signed number or NULL.
      ++k;
      size_t opens = 0;
      while (punct(k + opens, "(")) ++opens;
      size_t v = k + opens;
      std::string value;
      if (punct(v, "-") || punct(v, "+")) value = p[c[v++]].text;
      if (v >= c.size()) return Unsupported("DEFAULT without a value");
      const Token& lit = p[c[v]];
      if (lit.clock != ServerClock::kNone) return Unsupported("the server's date as a column default");
      const bool literal = lit.kind == Tok::kQuoted || IsWord(lit, "NULL") ? value.empty() : IsNumberWord(lit);
      if (!literal) return Unsupported("DEFAULT " + Trim(Join(p, c[k], e)));
      value += lit.text;
      ++v;
      for (size_t j = 0; j < opens; ++j, ++v) {
        if (!punct(v, ")")) return Unsupported("DEFAULT " + Trim(Join(p, c[k], e)));
      }
      rest += " DEFAULT " + value;
      k = v;
    } else {
      return Unsupported("CREATE TABLE column option " + Upper(p[c[k]].text));
    }
  }
  if (identity && (key_end == std::string::npos || sqltype != "INTEGER")) {
    return Unsupported("IDENTITY on a column that is not an integer PRIMARY KEY");
  }
  if (identity) rest.insert(key_end, " AUTOINCREMENT");
  *out = name + " " + sqltype + rest;
  return Status::OK();
}

// CREATE [UNIQUE] INDEX name ON table (columns [ASC|DESC])
Status CreateIndex(const std::vector<Token>& p, std::string* sql) {
  const std::vector<size_t> c = CodeAt(p, 0, p.size());
  size_t k = 1;
  if (k < c.size() && IsWord(p[c[k]], "UNIQUE")) ++k;
  if (!(k < c.size() && IsWord(p[c[k]], "INDEX"))) {
    return Unsupported("CREATE " + (k < c.size() ? Upper(p[c[k]].text) : std::string()));
  }
  ++k;
  const bool ok = k + 3 < c.size() && IsNameToken(p[c[k]]) && IsWord(p[c[k + 1]], "ON") &&
                  IsNameToken(p[c[k + 2]]) && IsPunct(p[c[k + 3]], "(");
  if (!ok) return Unsupported("CREATE " + From(p, c, 1));
  const size_t open = c[k + 3];
  const size_t close = MatchParen(p, open, p.size());
  if (close >= p.size()) return Unsupported("unbalanced parentheses");
  if (const size_t more = NextCode(p, close + 1); more < p.size()) {
    return Unsupported("CREATE INDEX option " + Trim(Join(p, more, p.size())));
  }
  if (Status s = ColumnList(p, open + 1, close, "index"); !s.ok()) return s;
  *sql = Trim(Join(p, 0, p.size()));
  return Status::OK();
}

// DROP TABLE [IF EXISTS] t [, u ...]
Status DropTable(const std::vector<Token>& p, std::string* sql) {
  const std::vector<size_t> c = CodeAt(p, 0, p.size());
  size_t k = 2;
  bool ok = c.size() > 2 && IsWord(p[c[1]], "TABLE");
  if (ok && IsWord(p[c[k]], "IF")) {
    ok = k + 1 < c.size() && IsWord(p[c[k + 1]], "EXISTS");
    k += 2;
  }
  for (bool name = true; ok && k < c.size(); ++k, name = !name) {
    ok = name ? IsNameToken(p[c[k]]) : IsPunct(p[c[k]], ",");
  }
  if (!ok || IsPunct(p[c.back()], ",")) return Unsupported("DROP " + From(p, c, 1));
  *sql = Trim(Join(p, 0, p.size()));
  return Status::OK();
}

// ALTER TABLE t RENAME TO u (set-ups of tests; SQL Server has sp_rename)
Status AlterTable(const std::vector<Token>& p, std::string* sql) {
  const std::vector<size_t> c = CodeAt(p, 0, p.size());
  const bool ok = c.size() == 6 && IsWord(p[c[1]], "TABLE") && IsNameToken(p[c[2]]) && IsWord(p[c[3]], "RENAME") &&
                  IsWord(p[c[4]], "TO") && IsNameToken(p[c[5]]);
  if (!ok) return Unsupported("ALTER " + From(p, c, 1));
  *sql = Trim(Join(p, 0, p.size()));
  return Status::OK();
}

// The statements of the tokens [b, e), as token ranges: cut at ';' outside
// BEGIN ... END blocks (not before an IF's ELSE) and after a block's END.
// Ranges of nothing but blanks and comments are dropped.
std::vector<std::pair<size_t, size_t>> Pieces(const std::vector<Token>& toks, size_t b, size_t e) {
  std::vector<std::pair<size_t, size_t>> out;
  size_t from = b;
  bool has_code = false;
  Nesting nesting;
  auto cut = [&](size_t to, size_t next) {
    if (has_code) out.emplace_back(from, to);
    from = next;
    has_code = false;
  };
  for (size_t i = b; i < e; ++i) {
    const Token& t = toks[i];
    if (IsPunct(t, ";") && !nesting.open()) {
      // IF EXISTS (q) s1; ELSE s2 is one statement.
      const size_t n = NextCode(toks, i + 1, e);
      if (!(n < e && IsWord(toks[n], "ELSE"))) cut(i, i + 1);
      continue;
    }
    has_code = has_code || IsCode(t);
    if (nesting.Take(toks, i) != Nesting::Step::kClosedBlock || nesting.open()) continue;
    // A block's END ends its statement, unless the IF's ELSE follows.
    size_t n = NextCode(toks, i + 1, e);
    if (n < e && (IsWord(toks[n], "TRY") || IsWord(toks[n], "CATCH"))) {
      i = n;
      n = NextCode(toks, i + 1, e);
    }
    if (!(n < e && (IsWord(toks[n], "ELSE") || IsPunct(toks[n], ";")))) cut(i + 1, i + 1);
  }
  cut(e, e);
  return out;
}

std::vector<Token> Slice(const std::vector<Token>& toks, std::pair<size_t, size_t> range) {
  return {toks.begin() + static_cast<long>(range.first), toks.begin() + static_cast<long>(range.second)};
}

Status TranslateTokens(std::vector<Token> toks, const LocalDateTime& now, Statement* out);

// An IF branch: one statement, or the statements of a BEGIN ... END.
Status Branch(const std::vector<Token>& toks, size_t b, size_t e, const LocalDateTime& now, const char* what,
              std::vector<Statement>* out) {
  const auto pieces = Pieces(toks, b, e);
  if (pieces.empty()) return Unsupported(std::string(what) + " without a statement");
  if (pieces.size() > 1) return Unsupported(std::string(what) + " with several statements outside BEGIN ... END");
  Statement st;
  if (Status s = TranslateTokens(Slice(toks, pieces[0]), now, &st); !s.ok()) return s;
  if (st.kind == Statement::Kind::kBlock) {
    for (auto& statement : st.body) out->push_back(std::move(statement));
  } else {
    out->push_back(std::move(st));
  }
  return Status::OK();
}

// IF [NOT] EXISTS ( query ) statement [ELSE statement]
Status TranslateIf(const std::vector<Token>& toks, size_t if_at, const LocalDateTime& now, Statement* out) {
  size_t i = NextCode(toks, if_at + 1);
  bool negate = false;
  if (i < toks.size() && IsWord(toks[i], "NOT")) {
    negate = true;
    i = NextCode(toks, i + 1);
  }
  if (i >= toks.size() || !IsWord(toks[i], "EXISTS")) return Unsupported("IF without EXISTS");
  const size_t open = NextCode(toks, i + 1);
  if (open >= toks.size() || !IsPunct(toks[open], "(")) return Unsupported("IF EXISTS without a query");
  const size_t close = MatchParen(toks, open, toks.size());
  if (close >= toks.size()) return Unsupported("unbalanced parentheses");
  std::vector<Token> cond;
  const std::vector<Token> query(toks.begin() + static_cast<long>(open) + 1, toks.begin() + static_cast<long>(close));
  if (Status s = Prepare(query, now, &cond); !s.ok()) return s;
  const size_t first = NextCode(cond, 0);
  if (first >= cond.size() || !(IsWord(cond[first], "SELECT") || IsWord(cond[first], "WITH"))) {
    return Unsupported("IF EXISTS without a query");
  }
  std::string q;
  if (Status s = Rewriter(cond).Level(0, cond.size(), &q); !s.ok()) return s;
  // The ELSE that is the IF's own: not a CASE's, not one inside BEGIN ... END
  // and not a nested IF's (an ELSE goes with the nearest IF).
  size_t else_at = toks.size();
  int depth = 0, nested_ifs = 0;
  Nesting nesting;
  for (size_t k = close + 1; k < toks.size(); ++k) {
    if (IsPunct(toks[k], "(")) ++depth;
    if (IsPunct(toks[k], ")")) --depth;
    if (depth != 0 || nesting.Take(toks, k) != Nesting::Step::kOther || nesting.open()) continue;
    if (IsWord(toks[k], "IF")) {
      ++nested_ifs;
    } else if (IsWord(toks[k], "ELSE")) {
      if (nested_ifs > 0) {
        --nested_ifs;
        continue;
      }
      else_at = k;
      break;
    }
  }
  out->kind = Statement::Kind::kIfExists;
  out->negate = negate;
  out->sql = "SELECT EXISTS (" + q + ")";
  if (Status s = Branch(toks, close + 1, else_at, now, "IF", &out->then_branch); !s.ok()) return s;
  if (else_at < toks.size()) {
    if (Status s = Branch(toks, else_at + 1, toks.size(), now, "ELSE", &out->else_branch); !s.ok()) return s;
  }
  return Status::OK();
}

// BEGIN statements END
Status TranslateBlock(const std::vector<Token>& toks, size_t begin_at, const LocalDateTime& now, Statement* out) {
  Nesting nesting;
  size_t end_at = toks.size();
  for (size_t k = begin_at; k < toks.size() && end_at == toks.size(); ++k) {
    const Nesting::Step step = nesting.Take(toks, k);
    const bool closed = step == Nesting::Step::kClosedBlock || step == Nesting::Step::kClosedCase;
    if (closed && !nesting.open()) end_at = k;
  }
  if (end_at == toks.size()) return Unsupported("BEGIN without END");
  if (const size_t more = NextCode(toks, end_at + 1); more < toks.size()) {
    return Unsupported("text after END: " + Trim(Join(toks, more, toks.size())));
  }
  out->kind = Statement::Kind::kBlock;
  for (const auto& piece : Pieces(toks, begin_at + 1, end_at)) {
    Statement st;
    if (Status s = TranslateTokens(Slice(toks, piece), now, &st); !s.ok()) return s;
    out->body.push_back(std::move(st));
  }
  return Status::OK();
}

Status TranslateTokens(std::vector<Token> toks, const LocalDateTime& now, Statement* out) {
  for (const Token& t : toks) {
    if (!t.open) continue;
    if (t.kind == Tok::kComment) return Unsupported("comment without its end");
    if (t.kind == Tok::kQuoted) return Unsupported("quoted text without its closing quote");
    return Unsupported("name without its closing " + std::string(t.text[0] == '[' ? "]" : "\""));
  }
  // The ';' that ends the statement is no part of it.
  size_t end = toks.size();
  while (end > 0 && (!IsCode(toks[end - 1]) || IsPunct(toks[end - 1], ";"))) --end;
  toks.resize(end);
  const size_t first = NextCode(toks, 0);
  if (first >= toks.size()) return Status::OK();
  if (toks[first].kind != Tok::kWord) return Unsupported("statement starting with " + toks[first].text);
  const std::string kind = Upper(toks[first].text);
  if (kind == "IF") return TranslateIf(toks, first, now, out);
  if (kind == "BEGIN") {
    const size_t next = NextCode(toks, first + 1);
    if (!IsBlockBegin(toks, first)) return Unsupported("BEGIN TRANSACTION");
    if (next < toks.size() && (IsWord(toks[next], "TRY") || IsWord(toks[next], "CATCH"))) {
      return Unsupported("BEGIN TRY ... CATCH");
    }
    return TranslateBlock(toks, first, now, out);
  }
  std::vector<Token> p;
  if (Status s = Prepare(toks, now, &p); !s.ok()) return s;
  const size_t second = NextCode(p, NextCode(p, 0) + 1);
  const std::string next = second < p.size() ? Upper(p[second].text) : "";
  if (kind == "SELECT" || kind == "INSERT" || kind == "UPDATE" || kind == "DELETE" || kind == "WITH") {
    std::string sql;
    if (Status s = Rewriter(p).Level(0, p.size(), &sql); !s.ok()) return s;
    out->sql = Trim(sql);
    return Status::OK();
  }
  if (kind == "TRUNCATE") {
    const std::vector<size_t> c = CodeAt(p, 0, p.size());
    if (!(c.size() == 3 && IsWord(p[c[1]], "TABLE") && IsNameToken(p[c[2]]))) {
      return Unsupported("TRUNCATE " + From(p, c, 1));
    }
    const std::string& table = p[c[2]].text;
    out->sql = "DELETE FROM " + table;
    // The table's identity starts again at 1.
    out->after.push_back("DELETE FROM sqlite_sequence WHERE name = " + QuotedStr(Bare(table)) + " COLLATE NOCASE");
    return Status::OK();
  }
  if (kind == "CREATE" && next == "TABLE") return CreateTable(p, &out->sql, &out->after);
  if (kind == "CREATE") return CreateIndex(p, &out->sql);
  if (kind == "DROP") return DropTable(p, &out->sql);
  if (kind == "ALTER") return AlterTable(p, &out->sql);
  return Unsupported("statement " + kind);
}

Status RunStatement(const Statement& st, const std::vector<Param>& params, const std::vector<std::string>& literals,
                    StepRunner& runner, RowSet* rows, bool* produced_rows) {
  switch (st.kind) {
    case Statement::Kind::kPlain: {
      if (st.sql.empty()) return Status::OK();
      RowSet local;
      Status s = runner.Step(st.sql, params, literals, rows != nullptr ? &local : nullptr);
      if (s.ok() && rows != nullptr && !local.columns.empty()) {
        *rows = std::move(local);
        *produced_rows = true;
      }
      for (size_t k = 0; s.ok() && k < st.after.size(); ++k) s = runner.Step(st.after[k], {}, {}, nullptr);
      return s;
    }
    case Statement::Kind::kUpdateElseInsert: {
      bool same = !literals.empty();
      for (const auto& [a, b] : st.same_literals) {
        same = same && a < literals.size() && b < literals.size() && literals[a] == literals[b];
      }
      if (same) {
        Status s = RunStatement(st.then_branch.front(), params, literals, runner, rows, produced_rows);
        if (!s.ok() || runner.Changes() > 0) return s;
        return RunStatement(st.else_branch.front(), params, literals, runner, rows, produced_rows);
      }
      [[fallthrough]];
    }
    case Statement::Kind::kIfExists: {
      RowSet probe;
      Status s = runner.Step(st.sql, params, literals, &probe);
      if (!s.ok()) return s;
      bool exists = !probe.empty() && !probe.rows[0].empty() && probe.rows[0][0].AsInt() != 0;
      if (st.negate) exists = !exists;
      for (const auto& b : exists ? st.then_branch : st.else_branch) {
        s = RunStatement(b, params, literals, runner, rows, produced_rows);
        if (!s.ok()) return s;
      }
      return Status::OK();
    }
    case Statement::Kind::kBlock:
      for (const auto& b : st.body) {
        Status s = RunStatement(b, params, literals, runner, rows, produced_rows);
        if (!s.ok()) return s;
      }
      return Status::OK();
  }
  return Status::OK();
}

}  // namespace

std::vector<std::string> SplitStatements(std::string_view text) {
  const std::vector<Token> toks = Tokenize(text);
  std::vector<std::string> out;
  for (const auto& [from, to] : Pieces(toks, 0, toks.size())) out.push_back(Trim(Join(toks, from, to)));
  return out;
}

Status Translate(std::string_view statement, const LocalDateTime& server_now, Statement* out) {
  *out = Statement{};
  Status s = TranslateTokens(Tokenize(statement), server_now, out);
  if (!s.ok()) *out = Statement{};
  return s;
}

// ---- Translations by shape -------------------------------------------------

namespace {

// The marker standing for the i-th literal of a shape: a quoted text no
// statement of the program holds.
std::string Marker(size_t i) { return "'\x01" + std::to_string(i) + "\x01'"; }

// The text with each marker replaced by what `with` makes of its literal's
// number.
template <typename F>
std::string EachMarker(const std::string& text, F with) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find("'\x01"); at != std::string::npos; at = text.find("'\x01", from)) {
    const size_t end = text.find("\x01'", at + 2);
    if (end == std::string::npos) break;
    out.append(text, from, at - from);
    out += with(static_cast<size_t>(std::strtoul(text.c_str() + at + 2, nullptr, 10)));
    from = end + 2;
  }
  out.append(text, from, std::string::npos);
  return out;
}

// The text with each marker replaced by its literal.
std::string PutBack(const std::string& text, const std::vector<const std::string*>& literals) {
  return EachMarker(text, [&](size_t n) { return n < literals.size() ? *literals[n] : std::string(); });
}

void PutBack(const Statement& shape, const std::vector<const std::string*>& literals, Statement* out) {
  out->kind = shape.kind;
  out->negate = shape.negate;
  out->sql = PutBack(shape.sql, literals);
  auto all = [&](const std::vector<Statement>& from, std::vector<Statement>* to) {
    to->resize(from.size());
    for (size_t k = 0; k < from.size(); ++k) PutBack(from[k], literals, &(*to)[k]);
  };
  all(shape.then_branch, &out->then_branch);
  all(shape.else_branch, &out->else_branch);
  all(shape.body, &out->body);
  out->after.clear();
  for (const std::string& a : shape.after) out->after.push_back(PutBack(a, literals));
}

bool SameStatement(const Statement& a, const Statement& b) {
  auto same_all = [](const std::vector<Statement>& x, const std::vector<Statement>& y) {
    if (x.size() != y.size()) return false;
    for (size_t k = 0; k < x.size(); ++k) {
      if (!SameStatement(x[k], y[k])) return false;
    }
    return true;
  };
  return a.kind == b.kind && a.negate == b.negate && a.sql == b.sql && a.after == b.after &&
         same_all(a.then_branch, b.then_branch) && same_all(a.else_branch, b.else_branch) && same_all(a.body, b.body);
}

// The text with each marker written as the parameter of its literal (:_bsN).
std::string Parameters(const std::string& text) {
  return EachMarker(text, [](size_t n) { return ":_bs" + std::to_string(n); });
}

// Whether every literal of a text may become a parameter: a plain query or
// data change (no DDL, where parameters are not allowed), no literal used as
// a column alias.
bool CanBind(const std::string& text) {
  const std::string head = Upper(Trim(text.substr(0, 8)));
  const bool dml = head.rfind("SELECT", 0) == 0 || head.rfind("INSERT", 0) == 0 || head.rfind("UPDATE", 0) == 0 ||
                   head.rfind("DELETE", 0) == 0;
  if (!dml || Upper(text).find("AS '\x01") != std::string::npos) return false;
  // X'...' is a blob literal: its quoted part is not a value of its own.
  for (size_t at = text.find("'\x01"); at != std::string::npos; at = text.find("'\x01", at + 2)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) return false;
  }
  return true;
}

// The shape with its literals as parameters; false when one cannot be.
bool Bind(const Statement& shape, Statement* out) {
  *out = shape;
  bool ok = true;
  auto text = [&](std::string* t) {
    if (t->find("'\x01") == std::string::npos) return;
    if (!CanBind(*t)) ok = false;
    *t = Parameters(*t);
  };
  std::vector<Statement*> todo{out};
  while (!todo.empty() && ok) {
    Statement* st = todo.back();
    todo.pop_back();
    text(&st->sql);
    for (auto& a : st->after) text(&a);
    for (auto* list : {&st->then_branch, &st->else_branch, &st->body}) {
      for (auto& b : *list) todo.push_back(&b);
    }
  }
  return ok;
}

// The text with its markers taken out (each written \x02), their literal
// numbers in `order`.
std::string Skeleton(const std::string& text, std::vector<size_t>* order) {
  return Trim(EachMarker(text, [&](size_t n) {
    order->push_back(n);
    return std::string(1, '\x02');
  }));
}

// For IF EXISTS (SELECT ... FROM t WHERE c) UPDATE t SET ... WHERE c ELSE
// INSERT INTO t ...: the pairs of literals (probe, update) that must be equal
// for the update alone to tell whether the row exists; false when the shape
// is not of that form.
bool UpdateElseInsert(const Statement& shape, std::vector<std::pair<size_t, size_t>>* pairs) {
  if (shape.kind != Statement::Kind::kIfExists || shape.negate || shape.then_branch.size() != 1 ||
      shape.else_branch.size() != 1) {
    return false;
  }
  const Statement& upd = shape.then_branch.front();
  const Statement& ins = shape.else_branch.front();
  if (upd.kind != Statement::Kind::kPlain || ins.kind != Statement::Kind::kPlain || !upd.after.empty() ||
      !ins.after.empty()) {
    return false;
  }
  // SELECT EXISTS (SELECT ... FROM t WHERE c)
  const std::string& probe = shape.sql;
  const std::string prefix = "SELECT EXISTS (";
  if (probe.rfind(prefix, 0) != 0 || probe.back() != ')') return false;
  const std::string query = Trim(probe.substr(prefix.size(), probe.size() - prefix.size() - 1));
  const size_t from = query.find(" FROM ");
  if (from == std::string::npos || query.find(" FROM ", from + 1) != std::string::npos) return false;
  std::string rest = Trim(query.substr(from + 6));
  const size_t table_end = rest.find(' ');
  if (table_end == std::string::npos) return false;
  const std::string table = rest.substr(0, table_end);
  rest = Trim(rest.substr(table_end));
  if (rest.rfind("WHERE ", 0) != 0 || rest.find(" WHERE ", 1) != std::string::npos) return false;
  std::vector<size_t> probe_order, update_order;
  const std::string cond = Skeleton(rest.substr(6), &probe_order);
  // UPDATE t SET ... WHERE c
  if (upd.sql.rfind("UPDATE " + table + " SET ", 0) != 0) return false;
  const size_t where = upd.sql.rfind(" WHERE ");
  if (where == std::string::npos) return false;
  if (Skeleton(upd.sql.substr(where + 7), &update_order) != cond || probe_order.size() != update_order.size()) {
    return false;
  }
  // INSERT INTO t ...
  if (ins.sql.rfind("INSERT INTO " + table + " ", 0) != 0) return false;
  pairs->clear();
  for (size_t k = 0; k < probe_order.size(); ++k) pairs->emplace_back(probe_order[k], update_order[k]);
  return true;
}

// The value of a quoted literal token: without its quotes, '' read as '.
std::string LiteralValue(const std::string& token) {
  std::string v;
  if (token.size() < 2) return v;
  for (size_t i = 1; i + 1 < token.size(); ++i) {
    v.push_back(token[i]);
    if (token[i] == '\'' && token[i + 1] == '\'') ++i;
  }
  return v;
}

}  // namespace

struct TranslationCache::Impl {
  struct Entry {
    bool kept = false;  // false: statements of this shape are translated whole
    Statement shape;
    std::shared_ptr<const Statement> bound;  // the shape with its literals as parameters
  };
  std::unordered_map<std::string, Entry> shapes;

  Status Translate(const std::vector<Token>& toks, std::pair<size_t, size_t> piece, const LocalDateTime& now,
                   Statement* out) {
    std::string key;
    std::vector<const std::string*> literals;
    bool eligible = true;
    for (size_t i = piece.first; i < piece.second && eligible; ++i) {
      const Token& t = toks[i];
      if (t.kind == Tok::kQuoted) {
        eligible = !t.open && t.text.find('\x01') == std::string::npos;
        key += Marker(literals.size());
        literals.push_back(&t.text);
        continue;
      }
      if (t.kind == Tok::kWord && (IsWord(t, "CURRENT_TIMESTAMP") || IsWord(t, "GETDATE") ||
                                   IsWord(t, "SYSDATETIME") || IsWord(t, "LIKE"))) {
        eligible = false;
      }
      key += t.text;
    }
    if (!eligible || literals.empty()) return TranslateTokens(Slice(toks, piece), now, out);
    auto it = shapes.find(key);
    if (it != shapes.end()) {
      if (!it->second.kept) return TranslateTokens(Slice(toks, piece), now, out);
      Use(it->second, literals, out);
      return Status::OK();
    }
    if (Status s = TranslateTokens(Slice(toks, piece), now, out); !s.ok()) return s;
    if (shapes.size() >= kMaxShapes) return Status::OK();
    Entry entry;
    std::vector<Token> marked = Slice(toks, piece);
    size_t n = 0;
    for (Token& t : marked) {
      if (t.kind == Tok::kQuoted) t.text = Marker(n++);
    }
    if (TranslateTokens(std::move(marked), now, &entry.shape).ok()) {
      Statement again;
      PutBack(entry.shape, literals, &again);
      entry.kept = SameStatement(again, *out);
    }
    if (entry.kept) {
      Statement bound;
      if (Bind(entry.shape, &bound)) {
        std::vector<std::pair<size_t, size_t>> pairs;
        if (UpdateElseInsert(entry.shape, &pairs)) {
          bound.kind = Statement::Kind::kUpdateElseInsert;
          bound.same_literals = std::move(pairs);
        }
        entry.bound = std::make_shared<const Statement>(std::move(bound));
        Use(entry, literals, out);
      }
    }
    shapes.emplace(std::move(key), std::move(entry));
    return Status::OK();
  }

  // The statement of a kept shape for these literals: the bound form with
  // their values, or the shape with the literals written in.
  static void Use(const Entry& entry, const std::vector<const std::string*>& literals, Statement* out) {
    if (entry.bound == nullptr) {
      PutBack(entry.shape, literals, out);
      return;
    }
    *out = Statement{};
    out->shape = entry.bound;
    out->literals.clear();
    out->literals.reserve(literals.size());
    for (const std::string* l : literals) out->literals.push_back(LiteralValue(*l));
  }
};

TranslationCache::TranslationCache() : impl_(std::make_unique<Impl>()) {}
TranslationCache::~TranslationCache() = default;

Status RunScript(std::string_view text, const LocalDateTime& server_now, const std::vector<Param>& params,
                 StepRunner& runner, RowSet* last_rows, TranslationCache* cache) {
  // Every statement is translated before the first runs: a refused one
  // leaves the database untouched.
  const std::vector<Token> toks = Tokenize(text);
  std::vector<Statement> statements;
  for (const auto& piece : Pieces(toks, 0, toks.size())) {
    Statement st;
    const Status s = cache != nullptr ? cache->impl().Translate(toks, piece, server_now, &st)
                                      : TranslateTokens(Slice(toks, piece), server_now, &st);
    if (!s.ok()) return s;
    statements.push_back(std::move(st));
  }
  bool produced = false;
  for (const auto& st : statements) {
    Status s = RunStatement(st.shape != nullptr ? *st.shape : st, params, st.literals, runner, last_rows, &produced);
    if (!s.ok()) return s;
  }
  if (last_rows != nullptr && !produced) last_rows->clear();
  return Status::OK();
}

}  // namespace bs::tsql
