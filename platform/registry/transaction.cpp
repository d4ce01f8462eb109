/*
 * Runs one SQLite transaction on a borrowed database handle: the constructor begins it, commit()
 * ends it and the destructor rolls back one still open. Callers check isActive() before they rely
 * on it; write failures are also reported to the user.
 */
#include "registry/transaction.h"

#include <sqlite3.h>

#include "registry/registry_alert.h"

namespace registry {

namespace {

// The user hears of a write the registry could not take (registry_alert.h).
void tellWriteFailure(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    raiseWriteFailure(file != nullptr ? file : "registry", sqlite3_extended_errcode(db));
}

} // namespace

Transaction::Transaction(Database& db, Kind kind) : db_(db), write_(kind == Kind::Write) {
    const char* sql = write_ ? "BEGIN IMMEDIATE" : "BEGIN";
    active_ = sqlite3_exec(db_.handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!active_ && write_)
        tellWriteFailure(db_.handle());
}

Transaction::~Transaction() {
    if (active_)
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Transaction::commit() {
    if (!active_)
        return false;
    active_ = false;
    if (sqlite3_exec(db_.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    // Reported before the ROLLBACK, which would replace the error code that is read here.
    if (write_)
        tellWriteFailure(db_.handle());
    sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

} // namespace registry
