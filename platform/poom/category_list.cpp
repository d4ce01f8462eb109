/*
 * Keeps the known category names as records of one database and compares them without regard to
 * case. list reads and sorts them, while addFromText splits a category text and writes a record
 * for each name not there yet. Only database() creates the database, so it has to have run before
 * addFromText can add to it.
 */
#include "poom/category_list.h"

#include <algorithm>

#include "crt/utf.h"
#include "objstore/catalog.h"
#include "objstore/record_table.h"
#include "objstore/store.h"
#include "wcrt.h"

namespace poom::categories {

namespace {

constexpr const char16_t* databaseName = u"\\Categories Database";

// Records that are empty or do not begin with the name property are passed over without an error.
// Names are appended only once the listing has succeeded, so a false return leaves the vector as
// it was.
bool namesOf(sql::Connection& connection, CEOID db, std::vector<std::u16string>& names) {
    std::vector<std::pair<CEOID, objstore::Record>> rows;
    if (!objstore::records::list(connection, db, rows))
        return false;
    for (const auto& [oid, record] : rows)
        if (!record.empty() && record.front().id == nameProperty)
            names.push_back(record.front().text);
    return true;
}

// _wcsicmp stops at the first NUL, so the length test keeps apart names that differ only after
// one.
bool sameName(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

CEOID database() {
    SORTORDERSPEC sort{nameProperty, CEDB_SORT_CASEINSENSITIVE};
    return objstore::catalog::ensure(databaseName, std::span(&sort, 1));
}

std::vector<std::u16string> splitNames(std::u16string_view text) {
    std::vector<std::u16string> names;
    std::size_t at = 0;
    // The <= gives a text ending in a comma one more round, whose empty part is dropped: "Work,
    // ,Home," gives Work and Home. Repeated names are kept.
    while (at <= text.size()) {
        std::size_t comma = text.find(u',', at);
        std::u16string_view part =
            text.substr(at, comma == std::u16string_view::npos ? text.npos : comma - at);
        while (!part.empty() && (part.front() == u' ' || part.front() == u'\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == u' ' || part.back() == u'\t'))
            part.remove_suffix(1);
        if (!part.empty())
            names.emplace_back(part);
        if (comma == std::u16string_view::npos)
            break;
        at = comma + 1;
    }
    return names;
}

bool list(std::vector<std::u16string>& names) {
    names.clear();
    sql::Connection* connection = objstore::Store::connection();
    CEOID db = database();
    if (!connection || !db || !namesOf(*connection, db, names))
        return false;
    std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    });
    return true;
}

bool addFromText(sql::Connection& connection, std::u16string_view text, objstore::ChangeSet& changes) {
    std::vector<std::u16string> wanted = splitNames(text);
    // A text without names succeeds before the database is even looked up.
    if (wanted.empty())
        return true;
    CEOID db = objstore::catalog::findByName(connection, databaseName).value_or(objstore::DatabaseInfo{}).oid;
    if (!db)
        return false;
    std::vector<std::u16string> known;
    if (!namesOf(connection, db, known))
        return false;
    for (const std::u16string& name : wanted) {
        if (std::any_of(known.begin(), known.end(),
                        [&](const std::u16string& k) { return sameName(k, name); }))
            continue;
        objstore::Property property;
        property.id = nameProperty;
        property.text = name;
        CEOID oid = objstore::records::write(connection, db, 0, {property}, {});
        if (!oid)
            return false;
        changes.add(db, oid, DB_CEOID_CREATED);
        // Remembering the name just written stops a repeat in the same text: "Work, work" adds
        // Work alone.
        known.push_back(name);
    }
    return true;
}

} // namespace poom::categories
