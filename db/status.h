// Outcome of a database operation: success, or failure with the driver's
// message. Database code never throws across module borders; it returns this.
#pragma once

#include <string>
#include <utility>

namespace bs {

class Status {
 public:
  Status() = default;
  static Status OK() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  // The driver's (or this layer's) message; empty on success.
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string m) : failed_(true), message_(std::move(m)) {}
  bool failed_ = false;
  std::string message_;
};

}  // namespace bs
