// The files the program keeps writing for years, kept from filling the disk:
// the service's log file, renamed once it passes a size and a few older ones
// kept beside it, and the error-list files under LOGS, removed once older
// than the journal's days.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace bs {

// ---- The service's log file.

// Appends `message` as one line of the service's log at `path` (as its
// activity log writes it: "[mm/dd-HH:mm:ss] message"), for a command that
// changed something beside the service; false when the file cannot be
// written.
bool AppendServiceLogLine(const std::string& path, const LocalDateTime& now, const std::string& message);

// The `n`-th older file of the log at `path`, the number before the
// extension: branch-server.log, 2 gives branch-server.2.log.
std::string OlderLogName(const std::string& path, int n);

// Makes room for a new log at `path`: its older files move up one number
// (the one numbered `files` is removed), and the log itself becomes number 1.
// With `files` 0 the log is only removed. False, with the reason in `why`,
// when a file cannot be moved or removed (the log then stays where it was).
bool ShiftLogFiles(const std::string& path, int files, std::string* why);

// The stream buffer of the service's log: every line ends as the platform's
// text files end a line and each flush reaches the file (as AppendFileBuf);
// once a flush finds the file at `max_bytes` or more (0: never), the file is
// closed, the files shifted (ShiftLogFiles) and a new file opened, so a line
// is never split between two files. A shift that fails leaves the log to
// grow and is tried again after another eighth of `max_bytes`; a file that
// cannot be opened again after a shift is tried again at the next write.
class RotatingLogBuf : public std::streambuf {
 public:
  // Opens the file for appending (platform::OpenOwnerOnlyForAppend in the
  // program); null when it cannot.
  using Open = std::function<std::FILE*(const std::string&)>;

  RotatingLogBuf(std::string path, int64_t max_bytes, int files, Open open);
  ~RotatingLogBuf() override;
  RotatingLogBuf(const RotatingLogBuf&) = delete;
  RotatingLogBuf& operator=(const RotatingLogBuf&) = delete;

  // The file is open (false when it could not be opened; the next write
  // tries again).
  bool is_open() const { return file_ != nullptr; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void OpenFile();
  void Rotate();

  std::string path_;
  int64_t max_bytes_;
  int files_;
  Open open_;
  std::FILE* file_ = nullptr;
  int64_t size_ = 0;       // of the open file, as far as known
  int64_t next_try_ = 0;   // the size at which a failed shift is tried again
};

// ---- The error-list files under LOGS.

// Whether `name` is the name of an error-list file (ErrorLogName: the
// close's date and time as yyyymmddhhmmss, "-n" when that name was taken,
// then "BranchSvr.txt"); `*stamp` receives its date and time.
bool ParseErrorLogName(const std::string& name, LocalDateTime* stamp);

// Removes the error-list files in `folder` whose name's date and time is
// more than `keep_days` days before `now`. Nothing else is touched: no file
// of another name, no folder, nothing that a link at such a name points to.
// Returns the names removed.
std::vector<std::string> RemoveOldErrorLists(const std::string& folder, const LocalDateTime& now, int keep_days);

}  // namespace bs
