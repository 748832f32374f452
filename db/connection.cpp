#include "db/connection.h"

#include "db/odbc_connection.h"
#include "db/sqlite_connection.h"

namespace bs {

std::unique_ptr<Connection> MakeConnection(const DbSettings& settings, const Clock& server_clock) {
  if (IsEmbeddedConnector(settings.connector)) {
    return MakeSqliteConnection(ResolvePath(settings.base_dir, settings.database), server_clock);
  }
  return MakeOdbcConnection(settings, server_clock);
}

}  // namespace bs
