/*
 * Folds the column bytes of each appointment and task row into a 64-bit running hash, kept in a
 * map by oid. The two item tables are read first, since they create the entries and start their
 * hashes. Exception and zone rows then continue the hashes already there, so the result depends on
 * the order of rows and columns as well as on their values.
 */
#include "poom/item_fingerprint.h"

#include <sqlite3.h>

namespace poom {

namespace {

constexpr std::uint64_t fnvOffset = 1469598103934665603ull;
constexpr std::uint64_t fnvPrime = 1099511628211ull;

void mix(std::uint64_t& hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * fnvPrime;
}

// Every column by its type and value, so that NULL, 0 and "" differ.
void mixRow(std::uint64_t& hash, sqlite3_stmt* row, int first) {
    // Callers pass 1 to leave out the leading key. Columns count by position, not by name, so a
    // changed column order changes the hash.
    for (int i = first, n = sqlite3_column_count(row); i < n; ++i) {
        int type = sqlite3_column_type(row, i);
        mix(hash, &type, sizeof type);
        if (type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(row, i);
            mix(hash, &v, sizeof v);
        } else if (type == SQLITE_FLOAT) {
            double v = sqlite3_column_double(row, i);
            mix(hash, &v, sizeof v);
        } else if (type != SQLITE_NULL) {
            const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, i))
                                                   : sqlite3_column_blob(row, i);
            // Asked after the text or blob call, which may convert the value and so change its
            // byte count.
            int size = sqlite3_column_bytes(row, i);
            // The length marks where the value ends: "ab" goes in as 2, a, b. Without it, text
            // holding the bytes of a type tag could pass for a column boundary.
            mix(hash, &size, sizeof size);
            // SQLite gives a null pointer for a zero-length blob; its type and size 0 are already
            // mixed in.
            if (data)
                mix(hash, data, static_cast<std::size_t>(size));
        }
    }
}

// Rows of `sql` whose first column is the oid and that have a `uid` column.
bool readItems(sqlite3* db, const char* sql, ItemKind kind,
               std::unordered_map<CEOID, ItemFingerprint>& items) {
    sql::Statement q(db, sql);
    if (!q.isValid())
        return false;
    int uidColumn = -1;
    for (int i = 0, n = q.columnCount(); i < n; ++i)
        if (q.columnName(i) == "uid")
            uidColumn = i;
    sql::Statement::Step step;
    while ((step = q.step()) == sql::Statement::Step::Row) {
        ItemFingerprint& item = items[static_cast<CEOID>(q.integer(0))];
        item.kind = kind;
        if (uidColumn >= 0 && sqlite3_column_type(q.handle(), uidColumn) == SQLITE_TEXT)
            item.uid = std::string(q.utf8(uidColumn));
        item.hash = fnvOffset;
        mixRow(item.hash, q.handle(), 1);
    }
    // A failed step also ends the loop, leaving the rows read so far in the map.
    return step == sql::Statement::Step::Done;
}

} // namespace

bool fingerprintItems(sql::Connection& connection, std::unordered_map<CEOID, ItemFingerprint>& items) {
    sqlite3* db = connection.handle();
    items.clear();
    if (!readItems(db, "SELECT * FROM appointments", ItemKind::Appointment, items) ||
        !readItems(db, "SELECT * FROM tasks", ItemKind::Task, items))
        return false;
    // The exceptions join their series' hash in the order of their original starts, and the zone
    // an appointment was written in joins its own.
    for (const char* sql : {"SELECT * FROM appointment_exceptions ORDER BY series, original",
                            "SELECT * FROM appointment_zones ORDER BY oid"}) {
        sql::Statement q(db, sql);
        if (!q.isValid())
            return false;
        sql::Statement::Step step;
        while ((step = q.step()) == sql::Statement::Step::Row) {
            auto found = items.find(static_cast<CEOID>(q.integer(0)));
            // A row whose item was not read is skipped, so it creates no entry.
            if (found != items.end())
                mixRow(found->second.hash, q.handle(), 1);
        }
        if (step != sql::Statement::Step::Done)
            return false;
    }
    return true;
}

} // namespace poom
