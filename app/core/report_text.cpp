/*
 * Turns texts from HQ into report text: Shown blanks out CR, LF and tab before PrintableText
 * escapes the rest, Padded widens that result to a column, and Json quotes a text made valid
 * UTF-8.
 */
#include "app/core/report_text.h"

#include <cstdio>

#include "db/text.h"

namespace bs {

std::string Shown(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return PrintableText(text);
}

std::string Padded(const std::string& s, size_t width) {
  std::string t = Shown(s);
  // Width counts bytes of the shown text, and a longer text stays whole, never cut.
  if (t.size() < width) t.append(width - t.size(), ' ');
  return t;
}

std::string Json(std::string_view text) {
  const std::string s = ValidUtf8(text);
  std::string out = "\"";
  for (const char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace bs
