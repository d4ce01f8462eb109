/*
 * Runs BEGIN, COMMIT and ROLLBACK on one connection and reports failed writes to it.
 */
#include "sql/transaction.h"

#include <sqlite3.h>

#include "sql/connection.h"

namespace sql {

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
    if (kind == Kind::Write && !connection_.mayWrite())
        return;
    write_ = kind == Kind::Write;
    const char* sql = write_ ? "BEGIN IMMEDIATE" : "BEGIN";
    active_ = sqlite3_exec(connection_.handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!active_ && write_)
        connection_.writeFailed(sqlite3_extended_errcode(connection_.handle()));
}

Transaction::~Transaction() {
    if (active_)
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Transaction::commit() {
    if (!active_)
        return false;
    // Cleared before COMMIT, so the destructor sends no second ROLLBACK whatever the outcome.
    active_ = false;
    if (sqlite3_exec(connection_.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    // The code is read before the ROLLBACK below, whose own result would replace it on the
    // connection.
    if (write_)
        connection_.writeFailed(sqlite3_extended_errcode(connection_.handle()));
    // A COMMIT that meets SQLITE_BUSY leaves the transaction open, so it is ended here.
    sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

} // namespace sql
