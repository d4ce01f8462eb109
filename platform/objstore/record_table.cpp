/*
 * Stores each record as one row whose properties form a single encoded blob. Changing one property
 * therefore means reading, merging and rewriting the whole record, which write does through read.
 * Records are also objects of the store, so write and remove keep the row and the Store object in
 * step, and the caller's transaction has to cover both.
 */
#include "objstore/record_table.h"

#include <algorithm>

#include "objstore/store.h"

namespace objstore::records {

CEOID write(sql::Connection& connection, CEOID database, CEOID record, const Record& values,
            const std::vector<CEPROPID>& deleted) {
    Record merged;
    if (record) {
        // The owner check keeps an oid of another database from being rewritten under this one.
        CEOID owner = 0;
        if (!read(connection, record, owner, merged) || owner != database)
            return 0;
    } else {
        record = Store::newObject(connection, ObjectType::Record, database);
        if (!record)
            return 0;
    }
    // The low word of an id is its type and is left out of the match: 0x00050003 and 0x00050013
    // name the same property, so a value of a new type replaces the old one.
    auto sameProperty = [](CEPROPID a, CEPROPID b) { return (a >> 16) == (b >> 16); };
    // Deletions come first, so a property in both lists ends up with its new value.
    for (CEPROPID id : deleted)
        std::erase_if(merged, [&](const Property& p) { return sameProperty(p.id, id); });
    for (const Property& value : values) {
        auto found = std::find_if(merged.begin(), merged.end(),
                                  [&](const Property& p) { return sameProperty(p.id, value.id); });
        if (found != merged.end())
            *found = value;
        else
            merged.push_back(value);
    }
    sql::Statement* upsert =
        connection.cached("INSERT OR REPLACE INTO records(oid, db, props) VALUES(?1, ?2, ?3)");
    if (!upsert)
        return 0;
    upsert->bind(1, std::int64_t{record}).bind(2, std::int64_t{database}).bindBlob(3, encode(merged));
    return upsert->run() ? record : 0;
}

bool remove(sql::Connection& connection, CEOID database, CEOID record) {
    sql::Statement* erase = connection.cached("DELETE FROM records WHERE oid = ?1 AND db = ?2");
    if (!erase)
        return false;
    erase->bind(1, std::int64_t{record}).bind(2, std::int64_t{database});
    // No changed row means the oid is not a record of this database, and its object is left alone.
    if (!erase->run() || connection.changes() == 0)
        return false;
    return Store::removeObject(connection, record);
}

bool read(sql::Connection& connection, CEOID record, CEOID& database, Record& values) {
    sql::Statement* query = connection.cached("SELECT db, props FROM records WHERE oid = ?1");
    if (!query)
        return false;
    query->bind(1, std::int64_t{record});
    // decode copies the properties out while the row is still current, since the blob is a view
    // into SQLite's memory.
    sql::ResetAfter reading(query);
    if (query->step() != sql::Statement::Step::Row)
        return false;
    database = static_cast<CEOID>(query->integer(0));
    return decode(query->blob(1), values);
}

// Appends without clearing rows. On false, rows read before the fault remain in it.
bool list(sql::Connection& connection, CEOID database, std::vector<std::pair<CEOID, Record>>& rows) {
    sql::Statement* query = connection.cached("SELECT oid, props FROM records WHERE db = ?1 ORDER BY oid");
    if (!query)
        return false;
    query->bind(1, std::int64_t{database});
    for (;;) {
        auto step = query->step();
        if (step == sql::Statement::Step::Done)
            return true;
        if (step == sql::Statement::Step::Error)
            return false;
        Record values;
        if (!decode(query->blob(1), values))
            return false;
        rows.emplace_back(static_cast<CEOID>(query->integer(0)), std::move(values));
    }
}

} // namespace objstore::records
