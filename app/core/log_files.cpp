/*
 * Keeps the service log bounded in size and removes old error-list files. RotatingLogBuf is a
 * streambuf writing through a FILE* from the Open callback while counting the bytes written. On
 * sync past the size limit it closes the file, shifts the numbered copies with ShiftLogFiles and
 * reopens, and OlderLogName forms those copies' names. RemoveOldErrorLists deletes error lists
 * whose name stamp is older than the keep period, and AppendServiceLogLine appends one stamped
 * line to a file.
 */
#include "app/core/log_files.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/core/headless.h"
#include "app/core/report_text.h"
#include "platform/platform.h"

namespace bs {

namespace fs = std::filesystem;

std::string OlderLogName(const std::string& path, int n) {
  const fs::path p(path);
  fs::path older = p;
  // The number goes before the last extension: "svc.log" with 2 gives "svc.2.log", "a.b.txt" gives
  // "a.b.1.txt", and "svc" gives "svc.1".
  older.replace_filename(p.stem().string() + "." + std::to_string(n) + p.extension().string());
  return older.string();
}

bool ShiftLogFiles(const std::string& path, int files, std::string* why) {
  std::error_code ec;
  auto fail = [&](const std::string& what) {
    if (why != nullptr) *why = what + ": " + ec.message();
    return false;
  };
  // (remove and rename act on a link at a name, never on what it points to)
  const std::string oldest = files > 0 ? OlderLogName(path, files) : path;
  // With files 3 this removes name.3; with 0 it removes the log itself and keeps no copy. A
  // missing file sets no error.
  fs::remove(oldest, ec);
  if (ec) return fail("cannot remove " + oldest);
  // Renames run from the highest number down, so no copy is overwritten: .2 to .3, then .1 to .2.
  // A missing copy is skipped.
  for (int n = files - 1; n >= 1; --n) {
    const std::string from = OlderLogName(path, n);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, OlderLogName(path, n + 1), ec);
    if (ec) return fail("cannot rename " + from);
  }
  if (files > 0) {
    fs::rename(path, OlderLogName(path, 1), ec);
    // A failed rename of the live file counts only when the file is still there.
    if (ec && fs::exists(fs::symlink_status(path))) return fail("cannot rename " + path);
  }
  return true;
}

RotatingLogBuf::RotatingLogBuf(std::string path, int64_t max_bytes, int files, Open open)
    : path_(std::move(path)), max_bytes_(max_bytes), files_(std::max(files, 0)), open_(std::move(open)) {
  OpenFile();
}

RotatingLogBuf::~RotatingLogBuf() {
  if (file_ != nullptr) std::fclose(file_);
}

void RotatingLogBuf::OpenFile() {
  file_ = open_(path_);
  std::error_code ec;
  const auto size = fs::file_size(path_, ec);
  // An existing log's size counts toward the limit, so a restart appends without resetting it. An
  // unreadable size counts as 0.
  size_ = ec ? 0 : static_cast<int64_t>(size);
  next_try_ = max_bytes_;
}

RotatingLogBuf::int_type RotatingLogBuf::overflow(int_type c) {
  // EOF is not a character; not_eof reports success without writing anything.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize RotatingLogBuf::xsputn(const char* s, std::streamsize n) {
  if (file_ == nullptr) OpenFile();  // could not be opened (again) after a shift: tried at each write
  if (file_ == nullptr) return 0;
  const std::string text = platform::NativeLineEnds(std::string_view(s, static_cast<size_t>(n)));
  // Returning 0 tells the stream nothing was written, which sets its badbit.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) return 0;
  // The converted bytes are counted, since line-end conversion may lengthen the text, but the
  // caller's count n is returned because the stream measures in its own characters.
  size_ += static_cast<int64_t>(text.size());
  return n;
}

int RotatingLogBuf::sync() {
  if (file_ == nullptr) return -1;
  if (std::fflush(file_) != 0) return -1;
  // Rotation happens only here, so the file may pass the limit by whatever was written since the
  // last flush. A max_bytes_ of 0 or less disables rotation.
  if (max_bytes_ > 0 && size_ >= std::max(max_bytes_, next_try_)) Rotate();
  return 0;
}

void RotatingLogBuf::Rotate() {
  std::fclose(file_);
  file_ = nullptr;
  const bool shifted = ShiftLogFiles(path_, files_, nullptr);
  const int64_t grown = size_;
  OpenFile();
  // Not shifted (a file held open by another program): the log grows on.
  if (!shifted) next_try_ = grown + std::max<int64_t>(max_bytes_ / 8, 1);
}

bool ParseErrorLogName(const std::string& name, LocalDateTime* stamp) {
  static const std::string kEnd = "BranchSvr.txt";
  // A valid name is 14 digits, an optional "-" with digits, then "BranchSvr.txt", so it is at
  // least 27 characters long.
  if (name.size() < 14 + kEnd.size() || name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0) return false;
  const std::string head = name.substr(0, name.size() - kEnd.size());
  auto digits = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(head.substr(0, 14))) return false;
  if (head.size() > 14 && (head[14] != '-' || !digits(head.substr(15)))) return false;
  const std::string d = head.substr(0, 14);
  LocalDateTime t;
  if (!ParseDateTime(d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2) + " " + d.substr(8, 2) + ":" +
                         d.substr(10, 2) + ":" + d.substr(12, 2),
                     &t) ||
      t.hour > 23 || t.minute > 59 || t.second > 59) {
    return false;
  }
  *stamp = t;
  return true;
}

std::vector<std::string> RemoveOldErrorLists(const std::string& folder, const LocalDateTime& now, int keep_days) {
  std::vector<std::string> removed;
  if (keep_days <= 0) return removed;
  // keep_days 30 puts the cutoff 2592000 seconds before now. Only stamps strictly older than that
  // are removed.
  const int64_t oldest_kept = now.SerialSeconds() - int64_t{keep_days} * 86400;
  // Listed first, removed after: the folder does not change under the listing.
  std::vector<fs::path> old;
  std::error_code ec;
  // The listing stops at the first error. Whatever was collected up to then is still removed.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    LocalDateTime stamp;
    if (!ParseErrorLogName(it->path().filename().string(), &stamp) || stamp.SerialSeconds() >= oldest_kept) continue;
    std::error_code kind;
    // Links and anything other than a plain file are kept, even with a matching name.
    if (it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
    old.push_back(it->path());
  }
  for (const fs::path& p : old) {
    std::error_code gone;
    // A file that cannot be removed is left out of the returned list, which is sorted by name.
    if (fs::remove(p, gone)) removed.push_back(p.filename().string());
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

bool AppendServiceLogLine(const std::string& path, const LocalDateTime& now, const std::string& message) {
  std::FILE* file = platform::OpenOwnerOnlyForAppend(path);
  if (file == nullptr) return false;
  AppendFileBuf buffer(file);
  std::ostream log(&buffer);
  const std::string date = now.DateText();
  // The stamp is the last five characters of the date text, a "-", then the time. The message
  // passes through Shown.
  log << "[" << date.substr(date.size() - 5) << "-" << now.TimeText() << "] " << Shown(message) << "\n";
  log.flush();
  // True only if the stream is still good after the flush.
  return static_cast<bool>(log);
}

}  // namespace bs
