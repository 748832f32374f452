// The dispatcher's rule table: which handlers run for a transaction type, and
// how a failure is reported on the trigger row.
#pragma once

#include <string>
#include <vector>

#include "triggers/handlers.h"

namespace bs {

enum class MatchTest {
  kFirstN,   // the first n characters of TxTp equal the code (a shorter TxTp is compared whole)
  kExact,    // TxTp as read equals the code
  kTrimmed,  // TxTp without leading and trailing blanks equals the code
};

enum class RuleStep {
  kPlain,      // each handler in turn; false gives "2" and the failure text
  kDocUpload,  // upload the document, then the second handler; they set Status
  kDocSelf,    // one document handler that sets Status; message = last error text
  kGrv,        // the goods-received copier; "9" or "3", written at once
};

// The failure text of a plain rule; nullptr means the handler's last error text.
using FailureText = std::string (*)(const Context&);

struct Rule {
  int number;
  std::vector<const char*> codes;
  MatchTest test;
  size_t n;  // for kFirstN
  RuleStep step;
  Handler first;
  Handler second;  // may be null
  FailureText failure;
};

const std::vector<Rule>& RuleTable();

// Whether `txtp` passes the rule's test for any of its codes.
bool RuleMatches(const Rule& rule, const std::string& txtp);

}  // namespace bs
