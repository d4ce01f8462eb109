/*
 * Turns the SQLite result of a failed write into an alert text for the user.
 */
#include "sql/write_failure.h"

#include <sqlite3.h>

#include "kernel/alert.h"

namespace sql {

void alertWriteFailure(const std::string& file, std::string_view store, std::string_view lost, int code) {
    const char* kind = nullptr;
    const char* problem = nullptr;
    // The low byte is the primary result: SQLITE_BUSY_SNAPSHOT, 517, gives 5, SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        kind = "locked ";
        problem = " is locked by another program; ";
        break;
    case SQLITE_FULL:
        kind = "full ";
        problem = " is full (no room left on the disk); ";
        break;
    case SQLITE_READONLY:
        kind = "read-only ";
        problem = " cannot be written; ";
        break;
    default:
        return;
    }
    // The kind leads the first argument, so one file's locked and full alerts differ there.
    kernel::raiseAlert(kind + file, file + ": " + std::string(store) + problem + std::string(lost));
}

} // namespace sql
