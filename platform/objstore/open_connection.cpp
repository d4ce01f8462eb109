#include "objstore/open_connection.h"

#include <sqlite3.h>

namespace objstore {

namespace {

// Long enough to wait out another process's import, short enough that a stuck writer is reported.
constexpr std::chrono::milliseconds busyTimeout{15000};

} // namespace

std::unique_ptr<sql::Connection> openConnection(const std::string& path, std::string& error) {
    auto connection = sql::Connection::open(path, sql::Connection::Mode::Create, busyTimeout, error);
    if (!connection)
        return nullptr;
    // Settings that need no statement: a short process (one day's listing) prepares few, and
    // each one costs as much as a small query.
    int on = 0;
    sqlite3_db_config(connection->handle(), SQLITE_DBCONFIG_ENABLE_FKEY, 1, &on);
    // Reading the mode touches the file: a file that is not a database fails here, unchanged.
    if (!connection->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA mmap_size=268435456;",
                          error))
        return nullptr;
    return connection;
}

} // namespace objstore
