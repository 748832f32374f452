// Small text helpers shared by every module.
#pragma once

#include <string>
#include <string_view>

namespace bs {

// Removes leading and trailing blanks and control characters (as the
// suite's Trim does: every character up to and including ' ').
std::string Trim(std::string_view s);
bool IsBlank(std::string_view s);
std::string Upper(std::string_view s);
// Equal without regard to letter case, for every letter of a UTF-8 text
// ('café crème' equals 'CAFÉ CRÈME').
// Orders two texts as SQL Server's default case-insensitive, accent-sensitive
// collation compares them: every letter folded (simple case folding, 'É'
// and 'é' alike, 'É' and 'E' not), blanks at the end not counted ("A " is
// "a"). Negative, 0 or positive. The embedded engine's NOCASE.
int CompareCaseInsensitive(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
// The same folding as EqualsNoCase, on a start or a part of the text.
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool ContainsNoCase(std::string_view s, std::string_view part);
// The first n characters of s, a UTF-8 text; a character is never split.
std::string Left(std::string_view s, size_t n);

// A log entry or message as it may be shown on a terminal or in the window:
// every line break (CR, LF, CR LF, and the Unicode line and paragraph
// separators) starts a continuation line indented by two blanks, so no
// value can make a line that looks like an entry of its own; every other
// control character (C0 but tab, DEL, the C1 controls U+0080 to U+009F) and
// every byte that is not part of valid UTF-8 is shown as \xNN (upper-case
// hexadecimal of the character or byte), so no escape sequence reaches a
// terminal. Tabs and all other UTF-8 text pass unchanged.
// `s` with each NUL, which no statement can carry, shown as "\x00".
std::string WithoutNul(std::string_view s);
// `s` with every byte that starts no valid UTF-8 character replaced by
// U+FFFD, so that a strict reader (a JSON parser) takes the text.
std::string ValidUtf8(std::string_view s);
std::string PrintableText(std::string_view text);

// The one quoting routine of every statement builder: the value in single
// quotes, each inner single quote doubled. QuotedStr("O'Brien") is 'O''Brien'.
std::string QuotedStr(std::string_view s);

}  // namespace bs
