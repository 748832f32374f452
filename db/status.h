// Outcome of a database operation: success, or failure with the driver's
// message. Database code never throws across module borders; it returns this.
#pragma once

#include <string>
#include <utility>

namespace bs {

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status OK() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }
  // A failure of the moment rather than of the work: the database was busy,
  // locked, read-only, full, out of reach or timed out. The same work may
  // well succeed later, so it must not be reported as failed for good.
  static Status Transient(std::string message) {
    Status s(std::move(message));
    s.transient_ = true;
    return s;
  }

  bool ok() const { return !failed_; }
  bool transient() const { return transient_; }
  // The driver's (or this layer's) message; empty on success.
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string m) : failed_(true), message_(std::move(m)) {}
  bool failed_ = false;
  bool transient_ = false;
  std::string message_;
};

}  // namespace bs
