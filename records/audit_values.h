// The audit writer's part of the run's context: the work values from which
// it fills each audit row.
#pragma once

#include <string>

namespace bs {

struct AuditValues {
  // Each member has its default written out, so that a designated
  // initializer may leave any of them out.
  std::string MODCode{}, FormCode{}, Account{}, StockCode{}, LinkCode{}, Description1{}, FieldName{}, FieldDesc{},
      OldText{}, NewText{};
  double OldValue = 0, NewValue = 0;
  std::string DTODate{}, DTOTime{}, DTOUser{}, DTOMACID{};
};

}  // namespace bs
