/*
 * Writes the statement trace. Each entry call builds one entry: a header line from Header, plus
 * the masked command text for Command. It then hands the entry to Write, which appends and flushes
 * it at once. Secrets gathered by AddSecret are masked in two ways: as whole quoted literals in
 * command text by MaskLiterals, and as plain substrings in error messages by Failed. Every entry
 * call does nothing while no file is open. A failed write closes the file and sets failed_, so
 * later calls do nothing until Open succeeds again.
 */
#include "db/sql_trace.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/clock.h"
#include "platform/platform.h"

namespace bs {
namespace {

constexpr std::string_view kMask = "*****";

// The literal form of a text: each quote doubled.
std::string Quoted(std::string_view s) {
  // A secret such as it's is compared in the form it''s, the form it has between the quotes of a
  // SQL literal.
  std::string r;
  for (char c : s) {
    r.push_back(c);
    if (c == '\'') r.push_back('\'');
  }
  return r;
}

// The end (one past the closer) of the quoted literal, bracketed name or
// comment that starts at `i`, or `i` when none starts there.
size_t SpanEnd(std::string_view t, size_t i) {
  const size_t n = t.size();
  const char c = t[i];
  // For 'it''s' starting at 0, the doubled quote at 3 and 4 is stepped over and the result is 7,
  // one past the closing quote. An unclosed span runs to the text's end.
  if (c == '\'' || c == '"' || c == '[') {
    const char close = c == '[' ? ']' : c;
    size_t e = i + 1;
    while (e < n) {
      if (t[e] == close) {
        if (e + 1 < n && t[e + 1] == close) { e += 2; continue; }  // doubled: part of the text
        return e + 1;
      }
      ++e;
    }
    return n;
  }
  // A line comment ends before its newline, which is copied as an ordinary character. Without a
  // newline, find gives npos and min clamps it to the text's end.
  if (c == '-' && i + 1 < n && t[i + 1] == '-') return std::min(t.find('\n', i), n);
  if (c == '/' && i + 1 < n && t[i + 1] == '*') {
    const size_t close = t.find("*/", i + 2);
    return close == std::string_view::npos ? n : close + 2;
  }
  return i;
}

}  // namespace

SqlTrace::~SqlTrace() { Close(); }

Status SqlTrace::Open(const std::string& path) {
  Close();
  // A new file starts with a clear failure flag, so failed() only tells about writes to this file.
  failed_ = false;
  file_ = platform::OpenOwnerOnlyForAppend(path);
  if (file_ == nullptr) return Status::Error("Cannot open the statement trace " + path);
  return Status::OK();
}

void SqlTrace::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void SqlTrace::AddSecret(std::string_view secret) {
  if (secret.empty()) return;
  if (std::find(secrets_.begin(), secrets_.end(), secret) == secrets_.end()) secrets_.emplace_back(secret);
}

std::string SqlTrace::MaskLiterals(std::string_view text, const std::vector<std::string>& secrets) {
  // Without secrets, or without any single quote, there can be no literal to mask, so the text is
  // copied whole.
  if (secrets.empty() || text.find('\'') == std::string_view::npos) return std::string(text);
  std::vector<std::string> quoted;
  for (const auto& s : secrets) quoted.push_back(Quoted(s));
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = SpanEnd(text, i);
    if (end == i) {
      out.push_back(text[i++]);
      continue;
    }
    const std::string_view span = text.substr(i, end - i);
    // Only a single-quoted span is compared, by its inner text against the quoted secrets.
    // Double-quoted names, bracketed names and comments are copied as they stand.
    const bool literal = span.size() >= 2 && span.front() == '\'' && span.back() == '\'';
    if (literal && std::find(quoted.begin(), quoted.end(), span.substr(1, span.size() - 2)) != quoted.end()) {
      out.append("'").append(kMask).append("'");
    } else {
      out.append(span);
    }
    i = end;
  }
  return out;
}

void SqlTrace::Header(std::string_view connection, std::string_view what, std::string* out) const {
  const LocalDateTime t = clock_.Now();
  fmt::format_to(std::back_inserter(*out), "-- {:04}-{:02}-{:02} {:02}:{:02}:{:02} {} {}\n", t.year, t.month, t.day,
                 t.hour, t.minute, t.second, connection.empty() ? std::string_view("?") : connection, what);
}

void SqlTrace::Command(std::string_view connection, std::string_view text) {
  if (file_ == nullptr) return;
  const std::string body = MaskLiterals(text, secrets_);
  std::string entry;
  // The byte count is that of the masked body, the text actually written, so a reader taking that
  // many bytes lands on the line end.
  Header(connection, fmt::format("sends {} bytes", body.size()), &entry);
  entry.append(body).push_back('\n');
  Write(entry);
}

void SqlTrace::Failed(std::string_view connection, std::string_view message) {
  if (file_ == nullptr) return;
  std::string m(message);
  for (const auto& s : secrets_) {
    // The search resumes just past the inserted mask, so the mask's own characters are never
    // searched again.
    for (size_t at = m.find(s); at != std::string::npos; at = m.find(s, at + kMask.size())) {
      m.replace(at, s.size(), kMask);
    }
  }
  // Line ends become blanks so the whole message stays on its header line.
  std::replace(m.begin(), m.end(), '\r', ' ');
  std::replace(m.begin(), m.end(), '\n', ' ');
  Event(connection, "fails: " + m);
}

void SqlTrace::Event(std::string_view connection, std::string_view what) {
  if (file_ == nullptr) return;
  std::string entry;
  Header(connection, what, &entry);
  Write(entry);
}

void SqlTrace::Write(const std::string& entry) {
  // Each entry reaches the file at once: the trace must hold the last
  // command even when the program is killed right after it.
  if (std::fwrite(entry.data(), 1, entry.size(), file_) != entry.size() || std::fflush(file_) != 0) {
    // Closing sets file_ to null, so every later entry call returns at its file_ check.
    failed_ = true;
    Close();
  }
}

}  // namespace bs
