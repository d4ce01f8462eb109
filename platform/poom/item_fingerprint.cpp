#include "poom/item_fingerprint.h"

#include <sqlite3.h>

#include <memory>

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
            int size = sqlite3_column_bytes(row, i);
            mix(hash, &size, sizeof size);
            if (data)
                mix(hash, data, static_cast<std::size_t>(size));
        }
    }
}

struct Finalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Query = std::unique_ptr<sqlite3_stmt, Finalizer>;

Query prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return Query(s);
}

// Rows of `sql` whose first column is the oid and that have a `uid` column.
bool readItems(sqlite3* db, const char* sql, ItemKind kind,
               std::unordered_map<CEOID, ItemFingerprint>& items) {
    Query q = prepare(db, sql);
    if (!q)
        return false;
    int uidColumn = -1;
    for (int i = 0, n = sqlite3_column_count(q.get()); i < n; ++i)
        if (std::string_view(sqlite3_column_name(q.get(), i)) == "uid")
            uidColumn = i;
    int step;
    while ((step = sqlite3_step(q.get())) == SQLITE_ROW) {
        ItemFingerprint& item = items[static_cast<CEOID>(sqlite3_column_int64(q.get(), 0))];
        item.kind = kind;
        if (uidColumn >= 0 && sqlite3_column_type(q.get(), uidColumn) == SQLITE_TEXT)
            item.uid = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), uidColumn));
        item.hash = fnvOffset;
        mixRow(item.hash, q.get(), 1);
    }
    return step == SQLITE_DONE;
}

} // namespace

bool fingerprintItems(objstore::sql::Connection& connection,
                      std::unordered_map<CEOID, ItemFingerprint>& items) {
    sqlite3* db = connection.handle();
    items.clear();
    if (!readItems(db, "SELECT * FROM appointments", ItemKind::Appointment, items) ||
        !readItems(db, "SELECT * FROM tasks", ItemKind::Task, items))
        return false;
    // The exceptions join their series' hash in the order of their original starts, and the zone
    // an appointment was written in joins its own.
    for (const char* sql : {"SELECT * FROM appointment_exceptions ORDER BY series, original",
                            "SELECT * FROM appointment_zones ORDER BY oid"}) {
        Query q = prepare(db, sql);
        if (!q)
            return false;
        int step;
        while ((step = sqlite3_step(q.get())) == SQLITE_ROW) {
            auto found = items.find(static_cast<CEOID>(sqlite3_column_int64(q.get(), 0)));
            if (found != items.end())
                mixRow(found->second.hash, q.get(), 1);
        }
        if (step != SQLITE_DONE)
            return false;
    }
    return true;
}

} // namespace poom
