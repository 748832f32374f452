// The audit writer's part of the run's context: the work values from which
// it fills each audit row.
#pragma once

#include <string>

namespace bs {

struct AuditValues {
  std::string MODCode, FormCode, Account, StockCode, LinkCode, Description1, FieldName, FieldDesc, OldText, NewText;
  double OldValue = 0, NewValue = 0;
  std::string DTODate, DTOTime, DTOUser, DTOMACID;
};

}  // namespace bs
