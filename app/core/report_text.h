// Texts of the reports the operator commands print (--status, --fleet,
// --requeue): values from HQ shown on one line that cannot drive a terminal,
// padded into columns, and written as JSON strings.
#pragma once

#include <string>
#include <string_view>

namespace bs {

// A text of HQ's in a report: on one line (CR, LF and tab become blanks) and
// unable to drive a terminal (controls and bytes that are no UTF-8 shown as
// \xNN, see PrintableText).
std::string Shown(std::string text);

// `s` shown and padded with blanks to `width` bytes.
std::string Padded(const std::string& s, size_t width);

// `text` as a JSON string with its quotes; always valid JSON (RFC 8259):
// bytes that are no UTF-8 become U+FFFD.
std::string Json(std::string_view text);

}  // namespace bs
