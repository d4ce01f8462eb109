/*
 * Keeps a full-text index of appointments and tasks in the store's own database and answers
 * substring searches from it, ignoring case and accents. find() first has update() bring the index
 * up to date, then matches the folded search text against the folded item texts. Triggers on the
 * item tables note the oids of changed rows in a stale table, so that update() folds only those
 * again, or builds the index anew when it is missing, outdated or far behind. Index and search
 * text must go through fold() with the same turkic flag, or matches are lost.
 */
#include "search_index.h"
#include "sql/transaction.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace cedev::search {

namespace {

// Raised whenever the tables or the folding change: an index of another version is built again.
constexpr std::int64_t indexVersion = 1;

// The items' tables the triggers watch, and their text columns (a task has no location).
struct Watched {
    const char* table;
    // Each entry must yield four columns, because foldedRow reads four; the empty literal fills
    // the location's place for tasks.
    const char* columns; // subject, location, body, categories, in that order
    Kind kind;
};
constexpr Watched watched[] = {
    {"appointments", "subject, location, body, categories", Kind::Appointment},
    {"tasks", "subject, '', body, categories", Kind::Task},
};
// Two tables with three events each. stateOf compares this with the triggers really present, so a
// lost trigger leads to a rebuild; it must change together with createSql.
constexpr int triggerCount = 6;
// Changed items above which the index is built again instead.
constexpr std::int64_t rebuildAbove = 2000;

// IF EXISTS lets this run on a store that has no index yet. Whatever createSql makes must be
// dropped here, or the next rebuild fails on a name already taken.
constexpr const char* dropSql = R"sql(
DROP TRIGGER IF EXISTS cedev_search_appointments_insert;
DROP TRIGGER IF EXISTS cedev_search_appointments_update;
DROP TRIGGER IF EXISTS cedev_search_appointments_delete;
DROP TRIGGER IF EXISTS cedev_search_tasks_insert;
DROP TRIGGER IF EXISTS cedev_search_tasks_update;
DROP TRIGGER IF EXISTS cedev_search_tasks_delete;
DROP TABLE IF EXISTS cedev_search_text;
DROP TABLE IF EXISTS cedev_search_stale;
DROP TABLE IF EXISTS cedev_search_meta;
)sql";

// The trigram tokenizer lets FTS5 serve GLOB from the index; a pattern without three plain
// characters in a row needs a scan. Matching can be case-sensitive because both sides are folded
// already. The primary key and OR IGNORE note an item once however often it changes. An update
// notes both oids, so that a row whose oid changed also leaves the index under its old one.
constexpr const char* createSql = R"sql(
CREATE TABLE cedev_search_meta(key TEXT PRIMARY KEY, value);
CREATE TABLE cedev_search_stale(oid INTEGER PRIMARY KEY);
CREATE VIRTUAL TABLE cedev_search_text USING fts5(folded, kind UNINDEXED, tokenize = 'trigram case_sensitive 1');
CREATE TRIGGER cedev_search_appointments_insert AFTER INSERT ON appointments
    BEGIN INSERT OR IGNORE INTO cedev_search_stale(oid) VALUES(new.oid); END;
CREATE TRIGGER cedev_search_appointments_update AFTER UPDATE ON appointments
    BEGIN INSERT OR IGNORE INTO cedev_search_stale(oid) VALUES(old.oid), (new.oid); END;
CREATE TRIGGER cedev_search_appointments_delete AFTER DELETE ON appointments
    BEGIN INSERT OR IGNORE INTO cedev_search_stale(oid) VALUES(old.oid); END;
CREATE TRIGGER cedev_search_tasks_insert AFTER INSERT ON tasks
    BEGIN INSERT OR IGNORE INTO cedev_search_stale(oid) VALUES(new.oid); END;
CREATE TRIGGER cedev_search_tasks_update AFTER UPDATE ON tasks
    BEGIN INSERT OR IGNORE INTO cedev_search_stale(oid) VALUES(old.oid), (new.oid); END;
CREATE TRIGGER cedev_search_tasks_delete AFTER DELETE ON tasks
    BEGIN INSERT OR IGNORE INTO cedev_search_stale(oid) VALUES(old.oid); END;
)sql";

enum class State { Current, Stale, Missing };

// Read only, so that a search of an index that is up to date never waits for a writer.
State stateOf(sql::Connection& connection, bool turkic) {
    // Preparing fails when the meta or stale table does not exist, which counts as Missing. A key
    // absent from the meta table gives null, not a missing row, hence the isNull checks below.
    sql::Statement check(connection.handle(),
                         "SELECT (SELECT value FROM cedev_search_meta WHERE key = 'version'), "
                         "(SELECT value FROM cedev_search_meta WHERE key = 'turkic'), "
                         "(SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                         "name GLOB 'cedev_search_*'), EXISTS(SELECT 1 FROM cedev_search_stale)");
    if (!check.isValid() || check.step() != sql::Statement::Step::Row)
        return State::Missing;
    // The turkic flag is part of what makes an index usable: texts folded under the other rule
    // could fail to match, so a change of the flag rebuilds it.
    if (check.isNull(0) || check.integer(0) != indexVersion || check.isNull(1) ||
        check.integer(1) != (turkic ? 1 : 0) || check.integer(2) != triggerCount)
        return State::Missing;
    return check.integer(3) != 0 ? State::Stale : State::Current;
}

// Whether so many items changed (a large import) that folding all of them again is quicker than
// replacing them one by one.
bool mostlyStale(sql::Connection& connection) {
    sql::Statement count(connection.handle(), "SELECT count(*) FROM cedev_search_stale");
    return count.isValid() && count.step() == sql::Statement::Step::Row && count.integer(0) > rebuildAbove;
}

// The folded texts of an item's columns, each apart, so that a text never matches across two.
std::u16string foldedRow(const sql::Statement& row, int first, bool turkic) {
    std::u16string out;
    for (int column = first; column < first + 4; ++column) {
        // 'Call' and 'Bob' become 'call', U+001F, 'bob', so a search for 'lb' does not find the
        // item.
        if (!out.empty())
            out += u'\x1f';
        out += fold(row.text(column), turkic);
    }
    return out;
}

bool insertItem(sql::Connection& connection, std::int64_t oid, const std::u16string& folded, Kind kind) {
    // The oid doubles as the rowid: refresh deletes by it and find returns it. This needs oids
    // that are unique across appointments and tasks.
    sql::Statement* insert =
        connection.cached("INSERT INTO cedev_search_text(rowid, folded, kind) VALUES(?1, ?2, ?3)");
    return insert && insert->bind(1, oid).bind(2, folded).bind(3, std::int64_t{static_cast<int>(kind)}).run();
}

// Works inside the write transaction of update(), which commits only on true, so a build that
// fails halfway is never committed.
bool rebuild(sql::Connection& connection, bool turkic, std::string& error) {
    if (!connection.exec(dropSql, error) || !connection.exec(createSql, error))
        return false;
    sql::Statement meta(connection.handle(),
                        "INSERT INTO cedev_search_meta(key, value) VALUES('version', ?1), ('turkic', ?2)");
    if (!meta.isValid() || !meta.bind(1, indexVersion).bind(2, std::int64_t{turkic ? 1 : 0}).run()) {
        error = connection.lastError();
        return false;
    }
    for (const Watched& w : watched) {
        std::string text = std::string("SELECT oid, ") + w.columns + " FROM " + w.table;
        sql::Statement rows(connection.handle(), text.c_str());
        if (!rows.isValid()) {
            error = connection.lastError();
            return false;
        }
        sql::Statement::Step step;
        while ((step = rows.step()) == sql::Statement::Step::Row)
            if (!insertItem(connection, rows.integer(0), foldedRow(rows, 1, turkic), w.kind)) {
                error = connection.lastError();
                return false;
            }
        if (step == sql::Statement::Step::Error) {
            error = connection.lastError();
            return false;
        }
    }
    return true;
}

// Folds again the items the triggers noted.
bool refresh(sql::Connection& connection, bool turkic, std::string& error) {
    // The oids are copied out first, so the SELECT is finished before the loop writes to the index
    // and the list is emptied.
    std::vector<std::int64_t> stale;
    {
        sql::Statement rows(connection.handle(), "SELECT oid FROM cedev_search_stale");
        while (rows.isValid() && rows.step() == sql::Statement::Step::Row)
            stale.push_back(rows.integer(0));
    }
    sql::Statement* remove = connection.cached("DELETE FROM cedev_search_text WHERE rowid = ?1");
    if (!remove) {
        error = connection.lastError();
        return false;
    }
    for (std::int64_t oid : stale) {
        remove->reset();
        if (!remove->bind(1, oid).run()) {
            error = connection.lastError();
            return false;
        }
        for (const Watched& w : watched) {
            sql::Statement* row = connection.cached(std::string("SELECT oid, ") + w.columns + " FROM " +
                                                    w.table + " WHERE oid = ?1");
            if (!row) {
                error = connection.lastError();
                return false;
            }
            sql::ResetAfter reset(row);
            // No row means that the item is in the other table or was deleted. A deleted one is
            // found in neither, so only its old index row goes.
            if (row->bind(1, oid).step() != sql::Statement::Step::Row)
                continue;
            if (!insertItem(connection, oid, foldedRow(*row, 1, turkic), w.kind)) {
                error = connection.lastError();
                return false;
            }
            break;
        }
    }
    return connection.exec("DELETE FROM cedev_search_stale", error);
}

bool update(sql::Connection& connection, bool turkic, std::string& error) {
    State state;
    {
        // The block ends the read transaction before the write one starts on the same connection,
        // as SQLite does not nest them.
        sql::Transaction read(connection, sql::Transaction::Kind::Read);
        if (!read.isActive()) {
            error = connection.lastError();
            return false;
        }
        state = stateOf(connection, turkic);
    }
    if (state == State::Current)
        return true;
    sql::Transaction write(connection, sql::Transaction::Kind::Write);
    if (!write.isActive()) {
        error = connection.lastError();
        return false;
    }
    // Another process may have brought it up to date meanwhile.
    state = stateOf(connection, turkic);
    // Treating a long list as Missing sends it to rebuild below, which drops the list along with
    // the old index.
    if (state == State::Stale && mostlyStale(connection))
        state = State::Missing;
    bool done = state == State::Current || (state == State::Stale ? refresh(connection, turkic, error)
                                                                  : rebuild(connection, turkic, error));
    if (done && !write.commit()) {
        error = connection.lastError();
        return false;
    }
    return done;
}

std::u16string caseFolded(std::u16string_view text, bool turkic) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = static_cast<int32_t>(text.size());
    // Full folding lengthens a text at most threefold (ΐ).
    std::u16string folded(static_cast<size_t>(length) * 3 + 1, u'\0');
    int32_t foldedLength =
        u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), text.data(), length,
                      turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return std::u16string(text);
    folded.resize(static_cast<size_t>(foldedLength));
    return folded;
}

// A GLOB pattern that matches `text` anywhere, its own wildcards taken as they are.
std::u16string containing(std::u16string_view text) {
    std::u16string pattern = u"*";
    for (char16_t c : text) {
        // 'a*b' becomes '*a[*]b*'. A closing bracket needs no such care, being special only after
        // an opening one.
        if (c == u'*' || c == u'?' || c == u'[') {
            pattern += u'[';
            pattern += c;
            pattern += u']';
        } else {
            pattern += c;
        }
    }
    return pattern + u"*";
}

} // namespace

bool isTurkic(const std::string& locale) {
    return locale == "tr" || locale == "az" || locale.starts_with("tr_") || locale.starts_with("az_");
}

// 'Café' folds to 'café', decomposes to 'cafe' plus U+0301 and loses the mark, leaving 'cafe'. A
// failed decomposition falls back to the case-folded text, accents included.
std::u16string fold(std::u16string_view text, bool turkic) {
    // Case first, so that the Turkic dotted capital I folds to i before its dot is taken off.
    std::u16string folded = caseFolded(text, turkic);
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    const int32_t length = static_cast<int32_t>(folded.size());
    // Called without a buffer, ICU returns the needed length and reports an overflow, which is the
    // expected outcome here. The status must be cleared before the real call, as ICU does nothing
    // when it comes in failed.
    int32_t needed =
        U_SUCCESS(status) ? unorm2_normalize(nfkd, folded.data(), length, nullptr, 0, &status) : 0;
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return folded;
    status = U_ZERO_ERROR;
    std::u16string decomposed(static_cast<size_t>(needed), u'\0');
    unorm2_normalize(nfkd, folded.data(), length, decomposed.data(), needed, &status);
    if (U_FAILURE(status))
        return folded;
    // The accents: combining marks that the decomposition has set apart from their letters.
    std::u16string bare;
    bare.reserve(decomposed.size());
    for (int32_t i = 0; i < needed;) {
        UChar32 c;
        int32_t start = i;
        // U16_NEXT moves i past one or two units, so start to i holds a whole code point and
        // surrogate pairs are not split.
        U16_NEXT(decomposed.data(), i, needed, c);
        if (u_charType(c) != U_NON_SPACING_MARK)
            bare.append(decomposed, static_cast<size_t>(start), static_cast<size_t>(i - start));
    }
    // Compatibility forms may decompose into capitals (the Roman numeral one into I).
    return caseFolded(bare, turkic);
}

// Returns the oids in ascending order. Text that folds to nothing would give the pattern '**' and
// match every item of the kind, so a caller has to reject it first, as search() does.
std::optional<std::vector<CEOID>> find(sql::Connection& connection, std::u16string_view text, Kind kind,
                                       bool turkic, std::string& error) {
    if (!update(connection, turkic, error))
        return std::nullopt;
    sql::Transaction read(connection, sql::Transaction::Kind::Read);
    sql::Statement query(
        connection.handle(),
        "SELECT rowid FROM cedev_search_text WHERE folded GLOB ?1 AND kind = ?2 ORDER BY rowid");
    if (!read.isActive() || !query.isValid()) {
        error = connection.lastError();
        return std::nullopt;
    }
    query.bind(1, containing(fold(text, turkic))).bind(2, std::int64_t{static_cast<int>(kind)});
    std::vector<CEOID> found;
    sql::Statement::Step step;
    while ((step = query.step()) == sql::Statement::Step::Row)
        found.push_back(static_cast<CEOID>(query.integer(0)));
    // A list cut short by an error is dropped rather than returned as complete.
    if (step == sql::Statement::Step::Error) {
        error = connection.lastError();
        return std::nullopt;
    }
    return found;
}

} // namespace cedev::search
