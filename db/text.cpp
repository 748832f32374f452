#include "db/text.h"

#include <algorithm>

#include "platform/platform.h"

namespace bs {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

bool IsBlank(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

static char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperChar(c);
  return r;
}

namespace {

// The code point of the well-formed UTF-8 character at p[*at] (of n bytes),
// moving *at past it; -1 when none starts there (a stray or missing
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF), *at
// then undefined.
int32_t NextCodePoint(const uint8_t* p, int32_t* at, int32_t n) {
  const uint8_t b = p[*at];
  int32_t len = 0, c = 0, min = 0;
  if (b < 0x80) { len = 1; c = b; }
  else if (b >= 0xC2 && b <= 0xDF) { len = 2; c = b & 0x1F; min = 0x80; }
  else if (b >= 0xE0 && b <= 0xEF) { len = 3; c = b & 0x0F; min = 0x800; }
  else if (b >= 0xF0 && b <= 0xF4) { len = 4; c = b & 0x07; min = 0x10000; }
  else return -1;
  if (*at + len > n) return -1;
  for (int32_t k = 1; k < len; ++k) {
    const uint8_t cont = p[*at + k];
    if ((cont & 0xC0) != 0x80) return -1;
    c = (c << 6) | (cont & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  *at += len;
  return c;
}

// The next character of a UTF-8 text from byte i on, folded for a comparison
// without regard to case (Unicode simple case folding, so 'É' and 'é' match
// as 'E' and 'e' do). A byte that starts no valid character stands for
// itself, offset past every code point so it never matches a character.
int32_t NextFolded(std::string_view s, size_t* i) {
  const auto u = static_cast<unsigned char>(s[*i]);
  if (u < 0x80) {
    ++*i;
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
  }
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  auto at = static_cast<int32_t>(*i);
  const int32_t c = NextCodePoint(p, &at, n);
  if (c < 0) {
    ++*i;
    return 0x110000 + u;
  }
  *i = static_cast<size_t>(at);
  return static_cast<int32_t>(platform::FoldCase(static_cast<char32_t>(c)));
}

}  // namespace

std::string WithoutNul(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\0') {
      out += "\\x00";
    } else {
      out += c;
    }
  }
  return out;
}

std::string ValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < n) {
    const int32_t start = i;
    if (NextCodePoint(p, &i, n) < 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      i = start + 1;
    } else {
      out.append(s.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
    }
  }
  return out;
}

std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  auto escape = [&out](unsigned v) {
    out += "\\x";
    out += kHex[(v >> 4) & 0xF];
    out += kHex[v & 0xF];
  };
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < n) {
    const uint8_t b = p[i];
    if (b == '\r' || b == '\n') {
      out += "\n  ";
      i += (b == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
    } else if (b == '\t' || (b >= 0x20 && b < 0x7F)) {
      out += static_cast<char>(b);
      ++i;
    } else if (b < 0x80) {
      escape(b);  // C0 and DEL
      ++i;
    } else {
      const int32_t start = i;
      const int32_t c = NextCodePoint(p, &i, n);
      if (c < 0) {
        escape(b);  // one byte that starts no valid character; the next byte is looked at afresh
        i = start + 1;
      } else if (c <= 0x9F) {
        escape(static_cast<unsigned>(c));  // a C1 control
      } else if (c == 0x2028 || c == 0x2029) {
        out += "\n  ";
      } else {
        out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
      }
    }
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Letters of ASCII fold among themselves, so the common prefix of ASCII
  // bytes is compared directly; the first byte beyond ASCII on either side
  // hands the rest to the character-by-character folding.
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x | y) >= 0x80) break;
    const unsigned lower = x | 0x20;  // a letter in lower case
    if (x != y && (lower != (y | 0x20u) || lower < 'a' || lower > 'z')) return false;
  }
  if (i == n) return a.size() == b.size();
  size_t j = i;
  while (i < a.size() && j < b.size()) {
    if (NextFolded(a, &i) != NextFolded(b, &j)) return false;
  }
  return i == a.size() && j == b.size();
}

int CompareCaseInsensitive(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  size_t i = 0, j = 0;
  // ASCII directly, as far as both sides go with it.
  const size_t n = std::min(a.size(), b.size());
  for (; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x | y) >= 0x80) break;
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return x < y ? -1 : 1;
  }
  j = i;
  while (i < a.size() && j < b.size()) {
    const int32_t x = NextFolded(a, &i), y = NextFolded(b, &j);
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  size_t i = 0, j = 0;
  while (i < s.size() && j < prefix.size()) {
    if (NextFolded(s, &i) != NextFolded(prefix, &j)) return false;
  }
  return j == prefix.size();
}

bool ContainsNoCase(std::string_view s, std::string_view part) {
  if (part.empty()) return true;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only at the start of a character.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (StartsWithNoCase(s.substr(i), part)) return true;
  }
  return false;
}

std::string Left(std::string_view s, size_t n) {
  // Texts are UTF-8: a character is a lead byte with the continuation bytes
  // (10xxxxxx) that follow it, so a cut never splits a character.
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n) return std::string(s.substr(0, i));
  }
  return std::string(s);
}

std::string QuotedStr(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 2);
  r.push_back('\'');
  for (char c : s) {
    r.push_back(c);
    if (c == '\'') r.push_back('\'');
  }
  r.push_back('\'');
  return r;
}

}  // namespace bs
