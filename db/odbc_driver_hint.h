// A connection that fails because the ODBC driver it names is not there says
// which driver entry is missing and what installs it.
#pragma once

#include <string>
#include <string_view>

#include "db/status.h"

namespace bs {

// Whether a driver manager's message says it found no driver of the name
// given (IM002, "Data source name not found and no default driver
// specified") or could not load the driver's library ("Can't open lib").
bool IsMissingOdbcDriver(std::string_view message);

// What to do about the missing driver of `connector` (empty: FreeTDS): the
// driver entry and, for the drivers a site uses, the package that installs
// it (Debian's tdsodbc, libsqliteodbc; Microsoft's msodbcsql17/18).
std::string MissingOdbcDriverHint(std::string_view connector);

// `s` with the hint as a further line when it tells of a missing driver;
// otherwise `s` as it is.
Status WithMissingDriverHint(Status s, std::string_view connector);

}  // namespace bs
