// The object-store database functions of windbase.h.
#include <cstring>
#include <memory>

#include "objstore/catalog.h"
#include "objstore/change_notifier.h"
#include "objstore/database_handle.h"
#include "objstore/record_table.h"
#include "objstore/store.h"
#include "sql/transaction.h"
#include "wcrt.h"
#include "winbase.h"
#include "windbase.h"

using objstore::DatabaseHandle;
using objstore::Store;
namespace {

// No volume at all means the object store, as does the system GUID. The functions here serve no
// other volume.
bool isObjectStore(const CEGUID* volume) {
    return !volume || CHECK_SYSTEMGUID(volume);
}

// The shared pointer keeps the open database alive for the whole call, even if another thread
// closes the handle meanwhile.
std::shared_ptr<DatabaseHandle> databaseFrom(HANDLE handle) {
    auto database = kernel::lookupObject<DatabaseHandle>(handle);
    if (!database)
        SetLastError(ERROR_INVALID_HANDLE);
    return database;
}

// Commits one change of a database and tells its watchers.
bool commitChange(sql::Transaction& transaction, sql::Connection& connection, CEOID database, CEOID oid,
                  UINT type) {
    // The new modification time is part of the same transaction as the change itself, so neither
    // is stored without the other.
    if (!objstore::catalog::touch(connection, database) || !transaction.commit()) {
        objstore::reportFault("cannot write the store: " + connection.lastError(), ERROR_CANTWRITE);
        return false;
    }
    // Sent after the commit, because a watcher may read the store as soon as it is told, and from
    // another process it would still find the old data.
    objstore::ChangeSet changes;
    changes.add(database, oid, type);
    changes.publish();
    return true;
}

} // namespace

// A non-zero *oid picks the database and the name is then ignored; with zero the name is needed.
// On success *oid receives the id, so a caller that opened by name learns it. On failure it is
// left as it was.
HANDLE CeOpenDatabaseEx(PCEGUID volume, PCEOID oid, LPWSTR name, CEPROPID sortProperty, DWORD flags,
                        PCENOTIFYREQUEST request) {
    (void)flags; // the position follows inserted records on every seek, as CEDB_AUTOINCREMENT asks
    if (!isObjectStore(volume) || !oid || (*oid == 0 && (!name || !*name))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    sql::Connection* connection = Store::connection();
    if (!connection)
        return INVALID_HANDLE_VALUE;
    auto info = *oid ? objstore::catalog::findByOid(*connection, *oid)
                     : objstore::catalog::findByName(*connection, std::u16string_view(name, wcslen(name)));
    if (!info) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DWORD sortFlags = 0;
    // Sort property 0 takes the first of the database's own sort orders, or stays 0 when it has
    // none.
    if (sortProperty == 0 && !info->sorts.empty())
        sortProperty = info->sorts.front().propid;
    // The flags come from the stored sort order of that property. A property the database has no
    // sort order for is still accepted, with flags 0.
    for (const SORTORDERSPEC& sort : info->sorts)
        if (sort.propid == sortProperty)
            sortFlags = sort.dwFlags;
    auto database = std::make_shared<DatabaseHandle>(info->oid, sortProperty, sortFlags);
    if (request)
        database->watch(*request);
    HANDLE handle = kernel::insertObject(database);
    // The watch is already set at this point. When no handle could be made, the last reference
    // goes on return and the DatabaseHandle ends its watch with it.
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;
    *oid = info->oid;
    return handle;
}

// dwFlags tells which fields count: the name is required, while a type or sort list without its
// flag is read as 0 or none.
CEOID CeCreateDatabaseEx(PCEGUID volume, PCEDBASEINFO info) {
    if (!isObjectStore(volume) || !info || !(info->dwFlags & CEDB_VALIDNAME)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    sql::Connection* connection = Store::connection();
    if (!connection)
        return 0;
    // The scan is bounded because the array may lack a closing zero. Such a name comes out at the
    // full CEDB_MAXDBASENAMELEN and is refused below.
    std::u16string_view name(info->szDbaseName, wcsnlen(info->szDbaseName, CEDB_MAXDBASENAMELEN));
    WORD sorts = (info->dwFlags & CEDB_VALIDSORTSPEC) ? info->wNumSortOrder : 0;
    if (name.empty() || name.size() >= CEDB_MAXDBASENAMELEN || sorts > CEDB_MAXSORTORDER) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    sql::Transaction transaction(*connection, sql::Transaction::Kind::Write);
    if (!transaction.isActive()) {
        objstore::reportFault("cannot write the store: " + connection->lastError(), ERROR_CANTWRITE);
        return 0;
    }
    // create refuses a taken name too, but with the same 0 as its other failures. Asking here
    // gives the caller ERROR_ALREADY_EXISTS, and the write transaction keeps other writers from
    // taking the name in between.
    if (objstore::catalog::findByName(*connection, name)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return 0;
    }
    DWORD type = (info->dwFlags & CEDB_VALIDTYPE) ? info->dwDbaseType : 0;
    CEOID oid = objstore::catalog::create(*connection, name, type, std::span(info->rgSortSpecs, sorts));
    if (!oid || !transaction.commit()) {
        objstore::reportFault("cannot create a database: " + connection->lastError(), ERROR_CANTWRITE);
        return 0;
    }
    objstore::ChangeSet changes;
    // For a change to a database as a whole, its own id stands as both the database and the
    // changed object.
    changes.add(oid, oid, DB_CEOID_CREATED);
    changes.publish();
    return oid;
}

BOOL CeDeleteDatabaseEx(PCEGUID volume, CEOID database) {
    if (!isObjectStore(volume)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sql::Connection* connection = Store::connection();
    if (!connection)
        return FALSE;
    sql::Transaction transaction(*connection, sql::Transaction::Kind::Write);
    // Checked inside the write transaction, so the database cannot be removed by someone else
    // between this lookup and the delete.
    if (!transaction.isActive() || !objstore::catalog::findByOid(*connection, database)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!objstore::catalog::remove(*connection, database) || !transaction.commit()) {
        objstore::reportFault("cannot delete a database: " + connection->lastError(), ERROR_CANTWRITE);
        return FALSE;
    }
    objstore::ChangeSet changes;
    changes.add(database, database, DB_CEOID_DATABASE_DELETED);
    changes.publish();
    return TRUE;
}

// Finds a target index in the sorted records, makes it the handle's position and returns that
// record's id. What value means depends on seekType: an object id, a count, a signed step or a
// pointer to a CEPROPVAL. A seek that finds nothing returns 0 and does not set the position.
CEOID CeSeekDatabase(HANDLE handle, DWORD seekType, DWORD_PTR value, LPDWORD index) {
    auto database = databaseFrom(handle);
    if (!database)
        return 0;
    // Every seek works on a fresh list, so records written since the last one are found. This can
    // shift the index of the current record, which is why refresh keeps the position on the record
    // and not on the number.
    if (!database->refresh()) {
        SetLastError(ERROR_CANTREAD);
        return 0;
    }
    const auto& order = database->order();
    std::optional<std::size_t> target;
    // Gives in result how the record's value compares with the wanted one. It returns false, and
    // the record is skipped, when the record lacks the property or the wanted value cannot be
    // converted. The full property id must match here, type included, unlike in
    // CeReadRecordPropsEx.
    auto compareTo = [&](std::size_t at, const CEPROPVAL& wanted, int& result) {
        objstore::Property key;
        if (!objstore::fromPropVal(wanted, key))
            return false;
        const objstore::Record* record = database->recordAt(at);
        for (const objstore::Property& p : *record)
            if (p.id == wanted.propid) {
                result = objstore::compare(p, key, database->ignoreCase());
                return true;
            }
        return false;
    };
    switch (seekType) {
    case CEDB_SEEK_CEOID:
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == value)
                target = i;
        break;
    case CEDB_SEEK_BEGINNING:
        if (value < order.size())
            target = value;
        break;
    case CEDB_SEEK_END:
        // Counts back from the last record: with 5 records, 0 gives index 4 and 1 gives index 3.
        // The check before it keeps the subtraction from wrapping, also when there are no records.
        if (value < order.size())
            target = order.size() - 1 - value;
        break;
    case CEDB_SEEK_CURRENT: {
        if (!database->position())
            break;
        // A step of -1 may arrive in the wide unsigned value as 0xFFFFFFFF. Narrowing to LONG
        // brings back the sign, so from position 3 it leads to 2. A step past either end finds
        // nothing.
        auto step = static_cast<std::int64_t>(static_cast<LONG>(value));
        auto at = static_cast<std::int64_t>(*database->position()) + step;
        if (at >= 0 && at < static_cast<std::int64_t>(order.size()))
            target = static_cast<std::size_t>(at);
        break;
    }
    case CEDB_SEEK_VALUEFIRSTEQUAL:
    case CEDB_SEEK_VALUENEXTEQUAL:
    case CEDB_SEEK_VALUEGREATER:
    case CEDB_SEEK_VALUESMALLER: {
        auto* wanted = reinterpret_cast<const CEPROPVAL*>(value);
        if (!wanted) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        std::size_t from = 0;
        // Continues after the current record and passes over those that do not match, so repeated
        // calls walk through all equal records. Without a position there is nothing to continue
        // from.
        if (seekType == CEDB_SEEK_VALUENEXTEQUAL) {
            if (!database->position())
                break;
            from = *database->position() + 1;
        }
        for (std::size_t i = from; i < order.size(); ++i) {
            int result = 0;
            if (!compareTo(i, *wanted, result))
                continue;
            // Equal values count as hits for the greater and smaller seeks as well. In the
            // ascending order 10, 20, 30, a wanted 25 gives index 2 for greater and index 1 for
            // smaller; a wanted 20 gives index 1 for both.
            bool hit = seekType == CEDB_SEEK_VALUEGREATER   ? result >= 0
                       : seekType == CEDB_SEEK_VALUESMALLER ? result <= 0
                                                            : result == 0;
            if (hit) {
                target = i;
                // The smaller seek runs on to the end to keep the last hit, which in ascending
                // order is the nearest value. The others are done at the first.
                if (seekType != CEDB_SEEK_VALUESMALLER)
                    break;
            }
        }
        break;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!target) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    database->setPosition(target);
    if (index)
        *index = static_cast<DWORD>(*target);
    return order[*target];
}

// Reads the record at the position the last seek set, as an array of CEPROPVAL in the caller's
// buffer. The properties are picked first, then measured, and written once the buffer is large
// enough. Nothing is moved on: the next record needs another seek.
CEOID CeReadRecordPropsEx(HANDLE handle, DWORD flags, LPWORD propertyCount, CEPROPID* properties,
                          LPBYTE* buffer, LPDWORD bufferBytes, HANDLE heap) {
    (void)heap; // every buffer comes from the process heap
    auto database = databaseFrom(handle);
    if (!database)
        return 0;
    if (!propertyCount || !buffer || (*propertyCount && !properties)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!database->position()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    // The id comes from the list of the last seek, but the values are read from the store again,
    // so a change made since then shows.
    CEOID oid = database->order()[*database->position()];
    sql::Connection* connection = Store::connection();
    if (!connection)
        return 0;
    CEOID owner = 0;
    objstore::Record stored;
    if (!objstore::records::read(*connection, oid, owner, stored)) {
        SetLastError(ERROR_NO_MORE_ITEMS); // deleted since the seek
        return 0;
    }
    objstore::Record chosen;
    std::vector<bool> missing;
    // A count of 0 asks for the whole record. The missing list then stays empty and no value is
    // marked as not found.
    if (*propertyCount == 0) {
        chosen = stored;
    } else {
        for (WORD i = 0; i < *propertyCount; ++i) {
            objstore::Property p;
            p.id = properties[i];
            bool found = false;
            // Just the upper 16 bits are compared, so a property is found even if the caller asked
            // for another type. The stored property replaces the request, and its id tells the
            // real type.
            for (const objstore::Property& s : stored)
                if ((s.id >> 16) == (p.id >> 16)) {
                    p = s;
                    found = true;
                }
            // One entry is added for every requested property, found or not, so the results keep
            // the caller's order and count and the two lists share their indexes.
            chosen.push_back(p);
            missing.push_back(!found);
        }
    }
    // Without a buffer, layout just measures the space needed.
    std::size_t needed = objstore::layout(chosen, nullptr, 0);
    // A null buffer or a missing size counts as no room, so the call has to allocate or fail.
    std::size_t capacity = (*buffer && bufferBytes) ? *bufferBytes : 0;
    if (capacity < needed) {
        // Without leave to reallocate, the caller gets the size needed and can call again with a
        // larger buffer.
        if (!(flags & CEDB_ALLOWREALLOC)) {
            if (bufferBytes)
                *bufferBytes = static_cast<DWORD>(needed);
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        // An existing buffer must have come from LocalAlloc for this to work. It may move, so the
        // caller has to use the pointer written back. If growing fails, the old block and pointer
        // stay valid.
        HLOCAL grown =
            *buffer ? LocalReAlloc(*buffer, needed, LMEM_MOVEABLE) : LocalAlloc(LMEM_FIXED, needed);
        if (!grown) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        *buffer = static_cast<LPBYTE>(grown);
        capacity = needed;
    }
    objstore::layout(chosen, *buffer, capacity);
    auto* values = reinterpret_cast<CEPROPVAL*>(*buffer);
    // The marks are set after layout has written the array, which would otherwise overwrite them.
    for (std::size_t i = 0; i < missing.size(); ++i)
        if (missing[i])
            values[i].wFlags |= CEDB_PROPNOTFOUND;
    *propertyCount = static_cast<WORD>(chosen.size());
    // Reports the room in the buffer, not the bytes used, so the pair can be passed to the next
    // read unchanged.
    if (bufferBytes)
        *bufferBytes = static_cast<DWORD>(capacity);
    return oid;
}

CEOID CeReadRecordProps(HANDLE handle, DWORD flags, LPWORD propertyCount, CEPROPID* properties,
                        LPBYTE* buffer, LPDWORD bufferBytes) {
    return CeReadRecordPropsEx(handle, flags, propertyCount, properties, buffer, bufferBytes, nullptr);
}

// Record 0 creates a record and any other id changes that one. The values are sorted into
// properties to write and ids to delete before the store is opened, so a bad value fails without
// taking the write lock.
CEOID CeWriteRecordProps(HANDLE handle, CEOID record, WORD propertyCount, CEPROPVAL* values) {
    auto database = databaseFrom(handle);
    if (!database)
        return 0;
    if (propertyCount && !values) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    objstore::Record written;
    std::vector<CEPROPID> deleted;
    for (WORD i = 0; i < propertyCount; ++i) {
        // For a property to delete, just its id counts; its value is not looked at.
        if (values[i].wFlags & CEDB_PROPDELETE) {
            deleted.push_back(values[i].propid);
            continue;
        }
        objstore::Property p;
        if (!objstore::fromPropVal(values[i], p)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        written.push_back(std::move(p));
    }
    sql::Connection* connection = Store::connection();
    if (!connection)
        return 0;
    sql::Transaction transaction(*connection, sql::Transaction::Kind::Write);
    if (!transaction.isActive()) {
        objstore::reportFault("cannot write the store: " + connection->lastError(), ERROR_CANTWRITE);
        return 0;
    }
    CEOID oid = objstore::records::write(*connection, database->database(), record, written, deleted);
    if (!oid) {
        // For an existing record the failure is put down to the id or values the caller gave, for
        // a new one to the store.
        SetLastError(record ? ERROR_INVALID_PARAMETER : ERROR_CANTWRITE);
        return 0;
    }
    return commitChange(transaction, *connection, database->database(), oid,
                        record ? DB_CEOID_CHANGED : DB_CEOID_CREATED)
               ? oid
               : 0;
}

// The handle's own list is not changed here. Until the next seek refreshes it, the position may
// still point at the deleted record, and CeReadRecordPropsEx then reports no more items.
BOOL CeDeleteRecord(HANDLE handle, CEOID record) {
    auto database = databaseFrom(handle);
    if (!database)
        return FALSE;
    sql::Connection* connection = Store::connection();
    if (!connection)
        return FALSE;
    sql::Transaction transaction(*connection, sql::Transaction::Kind::Write);
    if (!transaction.isActive() || !objstore::records::remove(*connection, database->database(), record)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return commitChange(transaction, *connection, database->database(), record, DB_CEOID_RECORD_DELETED);
}

BOOL CeOidGetInfoEx(PCEGUID volume, CEOID oid, PCEOIDINFO info) {
    if (!isObjectStore(volume) || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sql::Connection* connection = Store::connection();
    if (!connection)
        return FALSE;
    objstore::ObjectType type;
    CEOID parent = 0;
    if (!Store::objectInfo(*connection, oid, type, parent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Clears the unused fields and supplies the closing zero of the name copied below. From here
    // on info is overwritten even if the call fails later.
    std::memset(info, 0, sizeof *info);
    if (type == objstore::ObjectType::Record) {
        info->wObjType = OBJTYPE_RECORD;
        info->infRecord.oidParent = parent;
        return TRUE;
    }
    // An object that is not a record has to have a row in the catalog; one of another kind ends
    // here as an invalid parameter.
    auto database = objstore::catalog::findByOid(*connection, oid);
    if (!database) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<DWORD> records = objstore::catalog::countRecords(*connection, oid);
    // A failed count is kept apart from a count of 0, which is a valid empty database.
    if (!records) {
        SetLastError(ERROR_BADDB);
        return FALSE;
    }
    info->wObjType = OBJTYPE_DATABASE;
    CEDBASEINFO& out = info->infDatabase;
    out.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDSORTSPEC | CEDB_VALIDMODTIME;
    std::size_t chars = std::min<std::size_t>(database->name.size(), CEDB_MAXDBASENAMELEN - 1);
    std::memcpy(out.szDbaseName, database->name.data(), chars * sizeof(WCHAR));
    out.dwDbaseType = database->type;
    // The field holds 16 bits, so larger counts stop at 65535. A plain cast would turn 70000
    // records into 4464.
    out.wNumRecords = static_cast<WORD>(std::min<DWORD>(*records, 0xFFFF));
    out.wNumSortOrder = static_cast<WORD>(database->sorts.size());
    out.ftLastModified.dwLowDateTime = static_cast<DWORD>(database->modified & 0xFFFFFFFF);
    out.ftLastModified.dwHighDateTime = static_cast<DWORD>(database->modified >> 32);
    for (std::size_t i = 0; i < database->sorts.size() && i < CEDB_MAXSORTORDER; ++i)
        out.rgSortSpecs[i] = database->sorts[i];
    return TRUE;
}

BOOL CeFreeNotification(PCENOTIFYREQUEST request, PCENOTIFICATION notification) {
    (void)request; // every notification comes from the process heap
    if (!notification) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Told before the memory goes. The notifier frees what was never released when the process
    // ends, so a notification it still knew of would be freed twice.
    objstore::notifier::released(notification);
    LocalFree(notification);
    return TRUE;
}
