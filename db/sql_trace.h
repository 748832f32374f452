// The statement trace: every command text the program hands to a
// connection, as handed, with the connection's name and the time, so that
// a site's support can see what went to the server before a failure.
//
// The file is appended to and readable by its owner only. Each entry starts
// with a header line:
//
//   -- 2026-12-12 17:09:25 Corvane connects to [host] database
//   -- 2026-12-12 17:09:25 Corvane sends 57 bytes
//   <exactly 57 bytes of command text>
//   -- 2026-12-12 17:09:25 Corvane begins a transaction
//   -- 2026-12-12 17:09:25 Corvane commits
//   -- 2026-12-12 17:09:25 Corvane rolls back
//   -- 2026-12-12 17:09:25 Corvane sets savepoint bs_sp1
//   -- 2026-12-12 17:09:25 Corvane rolls back to savepoint bs_sp1
//   -- 2026-12-12 17:09:25 Corvane fails: <the error, on one line>
//
// A command's text is followed by one line end; a reader takes it by its
// byte count, since a text may hold anything, lines that look like headers
// included. Connection strings are never written. A quoted literal whose
// text is a password of one of the connections is written '*****', and a
// password inside an error message is written *****.
//
// Writing never fails the run: when the file cannot be written any more the
// trace stops and failed() tells.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "db/status.h"

namespace bs {

class Clock;

class SqlTrace {
 public:
  explicit SqlTrace(const Clock& clock) : clock_(clock) {}
  ~SqlTrace();
  SqlTrace(const SqlTrace&) = delete;
  SqlTrace& operator=(const SqlTrace&) = delete;

  // Starts writing to `path` (appending); a trace already open is closed.
  Status Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // True when a write failed; the trace has then stopped.
  bool failed() const { return failed_; }

  // A text no entry may show (a connection's password). Empty texts are ignored.
  void AddSecret(std::string_view secret);

  // `where` names the server and database, never credentials.
  void Connect(std::string_view connection, std::string_view where) { Event(connection, "connects to " + std::string(where)); }
  void Command(std::string_view connection, std::string_view text);
  void Begin(std::string_view connection) { Event(connection, "begins a transaction"); }
  void Commit(std::string_view connection) { Event(connection, "commits"); }
  void Rollback(std::string_view connection) { Event(connection, "rolls back"); }
  void Savepoint(std::string_view connection, std::string_view name) {
    Event(connection, "sets savepoint " + std::string(name));
  }
  void RollbackTo(std::string_view connection, std::string_view name) {
    Event(connection, "rolls back to savepoint " + std::string(name));
  }
  void Failed(std::string_view connection, std::string_view message);

  // `text` with every quoted literal equal to one of `secrets` written '*****'.
  static std::string MaskLiterals(std::string_view text, const std::vector<std::string>& secrets);

 private:
  void Event(std::string_view connection, std::string_view what);
  void Header(std::string_view connection, std::string_view what, std::string* out) const;
  void Write(const std::string& entry);

  const Clock& clock_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::vector<std::string> secrets_;
};

}  // namespace bs
