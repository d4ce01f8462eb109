/*
 * Turns sqlite3_open_v2 into a result that is either a configured connection or a closed object
 * with a reason in error. The raw handle goes to its owner before the result code is looked at, so
 * the failure path releases it as well.
 */
#include "registry/database.h"

#include <sqlite3.h>

namespace registry {

namespace {

// Long enough for another process's write transaction, short enough that a stuck one is reported.
constexpr int busyTimeoutMs = 10000;

} // namespace

void Database::Closer::operator()(sqlite3* db) const {
    // The v2 close tolerates statements not yet finalized: the connection then lingers until the
    // last of them goes.
    sqlite3_close_v2(db);
}

Database Database::open(const std::filesystem::path& path, Mode mode, std::string& error) {
    // SQLite takes no connection mutex in this mode, so two threads must not use one connection at
    // once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Database db;
    db.db_.reset(raw);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, whose message is the more exact one; it has
        // to be copied before the reset closes the handle.
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        db.db_.reset();
        return db;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return db;
}

bool Database::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

std::string Database::lastError() const {
    return db_ ? sqlite3_errmsg(db_.get()) : "no database";
}

} // namespace registry
