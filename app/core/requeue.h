// branch-server --requeue RECID... CO BRANCH and --requeue-failed CO BRANCH:
// sets failed rows of a branch's trigger queue at HQ back to pending, so that
// the branch server runs them again (after the cause was put right). One
// transaction at HQ: every row is re-queued or none. Each row's ReturnMsg
// says who re-queued it until the server processes it again, and a line in
// the service's log beside the settings file says the same.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/core/vbis000.h"
#include "platform/clock.h"

namespace bs {

struct RequeueRequest {
  // --requeue-failed: every failed row of the branch (status 1, 2, 3 or 5),
  // only of `type` (TxTp) when given and only processed on or after `since`
  // ("yyyy/mm/dd") when given. Otherwise the RecIDs named.
  bool failed = false;
  std::string type, since;
  // Lists what would change and changes nothing.
  bool dry_run = false;
};

// `words` are the command line's plain arguments: with `failed` the company
// and branch codes (anything after them ignored); otherwise the RecIDs
// followed by the two codes. Returns 0 when the rows were re-queued (or the
// dry run listed them, or there was nothing to re-queue); 1 when a RecID is
// refused (another branch's, missing, or not failed: nothing changes and
// each is named with its reason on `err`), start-up or HQ fails, or HQ
// changed meanwhile; 2 when the arguments do not fit (a RecID that is no
// whole number, a date that does not parse, missing codes).
int RunRequeue(const Clock& clock, CycleConfig config, const std::vector<std::string>& words,
               const RequeueRequest& request, std::ostream& out, std::ostream& err);

// "yyyy/mm/dd" (or "yyyy-mm-dd") of a day that exists, as "yyyy/mm/dd" in
// `*out`; false for anything else.
bool ParseDay(const std::string& text, std::string* out);

}  // namespace bs
