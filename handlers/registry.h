// The rule table the branch server dispatches with: every trigger handler of
// every business area, by transaction type.
#pragma once

#include <vector>

#include "triggers/rule.h"

namespace bs {

const std::vector<Rule>& RuleTable();

}  // namespace bs
