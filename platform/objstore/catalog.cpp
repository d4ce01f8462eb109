/*
 * Keeps one row per database in the databases table, under an object id that the objects table
 * also holds with the database's records as its children. Sort orders are stored in the row as an
 * encoded record. The functions that take a connection begin and commit no transaction, so a
 * caller that writes must hold one and must not commit after a failure; ensure does this for
 * itself.
 */
#include "objstore/catalog.h"

#include "objstore/record.h"
#include "objstore/store.h"
#include "sql/transaction.h"
#include "winbase.h"

namespace objstore::catalog {

namespace {

// Each sort order becomes two properties in a row, first the property id and then its flags, so
// two sort orders give four properties. decodeSorts relies on this order, not on the ids given to
// the properties.
std::vector<std::uint8_t> encodeSorts(std::span<const SORTORDERSPEC> sorts) {
    Record record;
    for (const SORTORDERSPEC& sort : sorts) {
        Property p;
        p.id = (sort.propid & 0xFFFF0000) | CEVT_UI4;
        p.integer = sort.dwFlags;
        Property id;
        id.id = CEVT_UI4;
        id.integer = sort.propid;
        record.push_back(id);
        record.push_back(p);
    }
    return encode(record);
}

// Bytes that do not decode give no sort orders, the same as a database without them. A last
// property without a partner is ignored.
std::vector<SORTORDERSPEC> decodeSorts(std::span<const std::uint8_t> bytes) {
    Record record;
    std::vector<SORTORDERSPEC> sorts;
    if (!decode(bytes, record))
        return sorts;
    for (std::size_t i = 0; i + 1 < record.size(); i += 2)
        sorts.push_back(
            {static_cast<CEPROPID>(record[i].integer), static_cast<DWORD>(record[i + 1].integer)});
    return sorts;
}

// Reads by column number, so each SELECT that feeds it must list oid, name, type, sorts and
// modified in this order.
DatabaseInfo readRow(sql::Statement& row) {
    DatabaseInfo info;
    info.oid = static_cast<CEOID>(row.integer(0));
    info.name = row.text(1);
    info.type = static_cast<DWORD>(row.integer(2));
    info.sorts = decodeSorts(row.blob(3));
    info.modified = static_cast<std::uint64_t>(row.integer(4));
    return info;
}

// The device's local time, not UTC, as one 64-bit FILETIME count. CeOidGetInfoEx splits it into
// its two halves again.
std::int64_t nowTicks() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME ft{};
    SystemTimeToFileTime(&now, &ft);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) |
                                     ft.dwLowDateTime);
}

} // namespace

CEOID create(sql::Connection& connection, std::u16string_view name, DWORD type,
             std::span<const SORTORDERSPEC> sorts) {
    // The length must stay below the limit, which leaves room for the closing zero in
    // CEDBASEINFO's fixed array.
    if (name.empty() || name.size() >= CEDB_MAXDBASENAMELEN || sorts.size() > CEDB_MAXSORTORDER)
        return 0;
    if (findByName(connection, name))
        return 0;
    // The object exists before its row does. If a later step returns 0, the caller must drop the
    // transaction, or an object without a database stays behind.
    CEOID oid = Store::newObject(connection, ObjectType::Database, 0);
    if (!oid)
        return 0;
    sql::Statement* insert = connection.cached(
        "INSERT INTO databases(oid, name, type, sorts, modified) VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!insert)
        return 0;
    insert->bind(1, std::int64_t{oid})
        .bind(2, name)
        .bind(3, std::int64_t{type})
        .bindBlob(4, encodeSorts(sorts));
    insert->bind(5, nowTicks());
    return insert->run() ? oid : 0;
}

bool remove(sql::Connection& connection, CEOID database) {
    sql::Statement* records = connection.cached("DELETE FROM records WHERE db = ?1");
    sql::Statement* objects = connection.cached("DELETE FROM objects WHERE parent = ?1 OR oid = ?1");
    sql::Statement* row = connection.cached("DELETE FROM databases WHERE oid = ?1");
    // All three statements are prepared before the first one runs, so a failed prepare deletes
    // nothing.
    if (!records || !objects || !row)
        return false;
    records->bind(1, std::int64_t{database});
    objects->bind(1, std::int64_t{database});
    row->bind(1, std::int64_t{database});
    // Stops at the first failure with the earlier deletes done, which just the caller's
    // transaction can undo.
    return records->run() && objects->run() && row->run();
}

bool touch(sql::Connection& connection, CEOID database) {
    sql::Statement* update = connection.cached("UPDATE databases SET modified = ?2 WHERE oid = ?1");
    if (!update)
        return false;
    update->bind(1, std::int64_t{database}).bind(2, nowTicks());
    return update->run();
}

// The match ignores the case of ASCII letters, so "Tasks" and "TASKS" are one name, for create's
// duplicate check too.
std::optional<DatabaseInfo> findByName(sql::Connection& connection, std::u16string_view name) {
    sql::Statement* query = connection.cached(
        "SELECT oid, name, type, sorts, modified FROM databases WHERE name = ?1 COLLATE NOCASE");
    if (!query)
        return std::nullopt;
    query->bind(1, name);
    // Ends the read on every return below. readRow has copied the name and sort orders out by
    // then.
    sql::ResetAfter reading(query);
    if (query->step() != sql::Statement::Step::Row)
        return std::nullopt;
    return readRow(*query);
}

std::optional<DatabaseInfo> findByOid(sql::Connection& connection, CEOID database) {
    sql::Statement* query =
        connection.cached("SELECT oid, name, type, sorts, modified FROM databases WHERE oid = ?1");
    if (!query)
        return std::nullopt;
    query->bind(1, std::int64_t{database});
    sql::ResetAfter reading(query);
    if (query->step() != sql::Statement::Step::Row)
        return std::nullopt;
    return readRow(*query);
}

std::optional<DWORD> countRecords(sql::Connection& connection, CEOID database) {
    // Counts the child objects and leaves the records table, with its contents, alone.
    sql::Statement* count = connection.cached("SELECT count(*) FROM objects WHERE parent = ?1 AND type = ?2");
    if (!count)
        return std::nullopt;
    count->bind(1, std::int64_t{database}).bind(2, std::int64_t{OBJTYPE_RECORD});
    sql::ResetAfter reading(count);
    if (count->step() != sql::Statement::Step::Row)
        return std::nullopt;
    auto records = static_cast<DWORD>(count->integer(0));
    count->reset();
    return records;
}

// Type 0 matches every database. A statement that cannot be prepared gives an empty list, just as
// no match does.
std::vector<CEOID> list(sql::Connection& connection, DWORD type) {
    std::vector<CEOID> found;
    sql::Statement* query =
        connection.cached("SELECT oid FROM databases WHERE ?1 = 0 OR type = ?1 ORDER BY oid");
    if (!query)
        return found;
    query->bind(1, std::int64_t{type});
    while (query->step() == sql::Statement::Step::Row)
        found.push_back(static_cast<CEOID>(query->integer(0)));
    return found;
}

// An existing database is returned as it is, and the sort orders passed in are then not compared
// or applied.
CEOID ensure(std::u16string_view name, std::span<const SORTORDERSPEC> sorts) {
    sql::Connection* connection = Store::connection();
    if (!connection)
        return 0;
    // The usual case ends here, without taking the write lock.
    if (auto info = findByName(*connection, name))
        return info->oid;
    sql::Transaction transaction(*connection, sql::Transaction::Kind::Write);
    if (!transaction.isActive())
        return 0;
    // Looked up again under the write lock, since another thread or process may have created it
    // after the first lookup. Without this, create would refuse the taken name and the caller
    // would get 0.
    if (auto info = findByName(*connection, name))
        return info->oid;
    CEOID oid = create(*connection, name, 0, sorts);
    return oid && transaction.commit() ? oid : 0;
}

} // namespace objstore::catalog
