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
    // Most processes are short (one command of the tool) and the only ones with the store open, so
    // SQLite would make the -wal and -shm files anew for each and remove them again at its close:
    // four file creations and deletions, a fair share of a day's listing. They stay instead. The
    // last connection to close still checkpoints, and with the size limit of 0 it then empties the
    // log, so a store at rest holds everything in store.db and no log frames that could outlive
    // it; the -shm is rebuilt by whichever connection opens the store first. Set before the first
    // read, which opens the log.
    int persist = 1;
    sqlite3_file_control(connection->handle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // Reading the mode touches the file: a file that is not a database fails here, unchanged.
    if (!connection->exec("PRAGMA journal_size_limit=0; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                          "PRAGMA mmap_size=268435456;",
                          error))
        return nullptr;
    return connection;
}

} // namespace objstore
