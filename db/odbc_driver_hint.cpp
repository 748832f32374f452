/*
 * Recognises a driver manager's report that a named ODBC driver is absent or cannot be loaded, and
 * appends advice naming the driver and, off Windows, the package that installs it.
 * IsMissingOdbcDriver decides, MissingOdbcDriverHint words the advice, and WithMissingDriverHint
 * joins the two onto a failed Status.
 */
#include "db/odbc_driver_hint.h"

#include "db/text.h"

namespace bs {

bool IsMissingOdbcDriver(std::string_view message) {
  // The bracketed SQLSTATE tag is matched exactly as written, while the two message phrases are
  // matched without regard to letter case.
  return message.find("[IM002]") != std::string_view::npos || ContainsNoCase(message, "Can't open lib") ||
         ContainsNoCase(message, "Data source name not found");
}

std::string MissingOdbcDriverHint(std::string_view connector) {
  std::string driver = Trim(connector);
  // A connector that trims to nothing falls back to FreeTDS.
  if (driver.empty()) driver = "FreeTDS";
  std::string hint = "The ODBC driver \"" + driver + "\" that the connector names is not installed or cannot be loaded";
#ifdef _WIN32
  return hint + ": install it (the ODBC Data Source Administrator lists the drivers installed) or name an installed "
                "one in the connector.";
#else
  struct Package {
    const char* part;     // of the driver's name
    const char* install;  // what installs it
  };
  static const Package kPackages[] = {
      {"FreeTDS", "Debian's package tdsodbc (apt-get install tdsodbc)"},
      {"SQLite", "Debian's package libsqliteodbc (apt-get install libsqliteodbc)"},
      {"ODBC Driver 17 for SQL Server", "Microsoft's package msodbcsql17 (from Microsoft's package repository)"},
      {"ODBC Driver 18 for SQL Server", "Microsoft's package msodbcsql18 (from Microsoft's package repository)"},
  };
  // The first entry whose name part occurs anywhere in the driver name, in any letter case,
  // chooses the package; "SQLite3 ODBC Driver", for one, matches the SQLite entry.
  for (const Package& p : kPackages) {
    if (ContainsNoCase(driver, p.part)) {
      return hint + ": install " + p.install + ", or name an installed driver in the connector (odbcinst -q -d lists "
                    "them).";
    }
  }
  return hint + ": install it and register it in odbcinst.ini, or name an installed driver in the connector "
                "(odbcinst -q -d lists them).";
#endif
}

Status WithMissingDriverHint(Status s, std::string_view connector) {
  if (s.ok() || !IsMissingOdbcDriver(s.message())) return s;
  std::string message = s.message() + "\n" + MissingOdbcDriverHint(connector);
  // Only the message grows, and the kind is kept, so a transient failure is still reported as
  // transient.
  return s.transient() ? Status::Transient(std::move(message)) : Status::Error(std::move(message));
}

}  // namespace bs
