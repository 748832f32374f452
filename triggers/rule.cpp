/*
 * RuleMatches tests the trigger's TxTp against each of the rule's codes under the rule's single
 * MatchTest and returns true at the first hit; a rule with no codes never matches.
 */
#include "triggers/rule.h"

#include "db/text.h"

namespace bs {

bool RuleMatches(const Rule& rule, const std::string& txtp) {
  for (const char* code : rule.codes) {
    switch (rule.test) {
      case MatchTest::kFirstN:
        if (txtp.substr(0, rule.n) == code) return true;
        break;
      case MatchTest::kExact:
        if (txtp == code) return true;
        break;
      case MatchTest::kTrimmed:
        if (Trim(txtp) == code) return true;
        break;
    }
  }
  return false;
}

}  // namespace bs
