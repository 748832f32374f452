// A rule of a dispatcher's table: which handlers run for a transaction type,
// and how a failure is reported on the trigger row. The table itself lives
// above the dispatcher, with the handlers (handlers/registry.h).
#pragma once

#include <string>
#include <vector>

#include "db/context.h"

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

// A trigger handler: reads the current trigger row (ctx.trig) and returns
// true, or false with the reason in ctx.LastError.
using Handler = bool (*)(Context&);

// The goods-received copier of the GRV step: true when the voucher (company,
// branch, transaction type, document number) was copied; the text for the
// row is left in ctx.GRVMessage.
using GrvCopier = bool (*)(Context&, const std::string& co, const std::string& branch, const std::string& txtp,
                           const std::string& docno);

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
  GrvCopier grv = nullptr;  // kGrv only
};

// Whether `txtp` passes the rule's test for any of its codes.
bool RuleMatches(const Rule& rule, const std::string& txtp);

}  // namespace bs
