// The items' tables in the object store's file, and their reads and writes. Writes run inside
// the caller's write transaction and collect their changes for the notifications; a recurring
// series is expanded into its occurrences whenever it or one of its exceptions is written.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "objstore/change_notifier.h"
#include "objstore/store.h"
#include "poom/item_data.h"
#include "sql/connection.h"
#include "sql/transaction.h"

namespace poom::items {

// Registers the tables with the object store; call before the store is attached.
void registerSchema();

// The databases that hold each kind (created when missing); 0 when the store cannot be used.
CEOID databaseOf(ItemKind kind);
// The kind of a saved item, if the oid names one.
std::optional<ItemKind> kindOf(sql::Connection& connection, CEOID oid);

bool load(sql::Connection& connection, CEOID oid, AppointmentData& data);
bool load(sql::Connection& connection, CEOID oid, TaskData& data);
bool load(sql::Connection& connection, CEOID oid, ContactData& data);
bool loadExceptions(sql::Connection& connection, CEOID series, std::vector<ExceptionData>& exceptions);

// A new item (oid 0) gets its oid here. False on a database fault or a rule that does not parse.
// The columns `load` reads, named as in the items' tables, for a search that selects them itself
// (with the same names, or expressions in their place) and builds the items from its own rows.
// The read functions keep the item's oid and fill the rest from `first` on.
constexpr int appointmentColumnCount = 17;
extern const std::array<const char*, appointmentColumnCount> appointmentColumnNames;
void readAppointment(const sql::Statement& row, int first, AppointmentData& data);
constexpr int taskColumnCount = 17;
extern const std::array<const char*, taskColumnCount> taskColumnNames;
void readTask(const sql::Statement& row, int first, TaskData& data);

bool save(sql::Connection& connection, AppointmentData& data, objstore::ChangeSet& changes);
bool save(sql::Connection& connection, TaskData& data, objstore::ChangeSet& changes);
bool save(sql::Connection& connection, ContactData& data, objstore::ChangeSet& changes);
bool saveException(sql::Connection& connection, CEOID series, const ExceptionData& exception,
                   objstore::ChangeSet& changes);
// Several exceptions of one stored series (each replacing any of the same original start), with
// the series expanded once after them.
bool saveExceptions(sql::Connection& connection, CEOID series, std::span<const ExceptionData> exceptions,
                    objstore::ChangeSet& changes);
// A series with all its exceptions at once (they replace any it had), expanded once.
bool saveSeries(sql::Connection& connection, AppointmentData& data,
                const std::vector<ExceptionData>& exceptions, objstore::ChangeSet& changes);
// The saved item of that kind with the iCalendar UID, if any.
std::optional<CEOID> findByUid(sql::Connection& connection, ItemKind kind, const std::string& uid);
bool remove(sql::Connection& connection, ItemKind kind, CEOID oid, objstore::ChangeSet& changes);

// Creates the items' databases when missing (outside any transaction).
bool ensureDatabases();

// Runs `body` in one write transaction and publishes its changes once committed.
template <class Body> bool write(Body&& body) {
    sql::Connection* connection = objstore::Store::connection();
    if (!connection || !ensureDatabases())
        return false;
    sql::Transaction transaction(*connection, sql::Transaction::Kind::Write);
    if (!transaction.isActive())
        return false;
    objstore::ChangeSet changes;
    if (!body(*connection, changes) || !transaction.commit())
        return false;
    changes.publish();
    return true;
}

// Saves an item of its own (not an occurrence) in one transaction; `data` takes the oid a new item
// was given only once the save committed.
template <class Data> bool saveItem(Data& data) {
    Data saved = data;
    if (!write([&](auto& connection, auto& changes) { return save(connection, saved, changes); }))
        return false;
    data = std::move(saved);
    return true;
}

// Deletes a saved item in one transaction and forgets its oid; false for an item never saved.
inline bool deleteItem(ItemKind kind, CEOID& oid) {
    if (!oid)
        return false;
    if (!write([&](auto& connection, auto& changes) { return remove(connection, kind, oid, changes); }))
        return false;
    oid = 0;
    return true;
}

} // namespace poom::items
