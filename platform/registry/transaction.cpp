/*
 * Begins in the constructor; the destructor rolls back unless commit() ran, and a failed BEGIN
 * makes commit() return false.
 */
#include "registry/transaction.h"

#include <sqlite3.h>

namespace registry {

Transaction::Transaction(Database& db, Kind kind) : db_(db) {
    const char* sql = kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN";
    active_ = sqlite3_exec(db_.handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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
    // A failed COMMIT can leave the transaction open, and the destructor no longer acts once
    // active_ is false.
    sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

} // namespace registry
