/*
 * Keeps one row per recurring series holding its span, its longest occurrence and a copy of what
 * expansion reads, and one row per appointment written in a zone. index() works the row out from
 * the appointment, its exceptions and the zone row already stored, so saveZone() has to run before
 * index() when a series' zone changes. index() and forget() end by raising a single change
 * counter, which readers compare through changeCount() to learn that their expansions are stale.
 * Failures come back as false or null, and a failed step skips the ones after it.
 */
#include "poom/series_index.h"

#include <algorithm>

#include "poom/zone_clock.h"

namespace poom::series {

// The order of the statements matters. The old series and series_counts tables are created if
// absent so that the SELECT moving their rows also runs on a store that never had them, and they
// are dropped only after the move. The last insert then covers series that still have no row. It
// leaves the end NULL, an open span, and stretches the start and the longest length over the
// exceptions that are not deleted. The script reads appointments, appointment_exceptions and meta
// without creating them, so those tables must exist first.
const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS series_definitions(
    oid INTEGER PRIMARY KEY, first INTEGER NOT NULL, last INTEGER, longest INTEGER NOT NULL,
    rule TEXT NOT NULL, start INTEGER NOT NULL, end INTEGER NOT NULL, all_day INTEGER NOT NULL,
    zone TEXT NOT NULL, device_zone TEXT NOT NULL, counted_last INTEGER);
CREATE INDEX IF NOT EXISTS series_definitions_by_longest ON series_definitions(longest);
CREATE TABLE IF NOT EXISTS appointment_zones(
    oid INTEGER PRIMARY KEY, zone TEXT NOT NULL, device_zone TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS series_changes(id INTEGER PRIMARY KEY CHECK (id = 1), count INTEGER NOT NULL);
INSERT OR IGNORE INTO series_changes(id, count) VALUES(1, 0);
DROP TABLE IF EXISTS main.occurrence_spans;
DROP TABLE IF EXISTS main.occurrences;
DROP TABLE IF EXISTS main.series_spans;
CREATE TABLE IF NOT EXISTS series(
    oid INTEGER PRIMARY KEY, first INTEGER NOT NULL, last INTEGER, longest INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS series_counts(oid INTEGER PRIMARY KEY, last INTEGER NOT NULL);
INSERT OR IGNORE INTO series_definitions
    SELECT p.oid, p.first, p.last, p.longest, a.rule, a.start, a.end, a.all_day,
           coalesce(z.zone, ''), coalesce(z.device_zone, ''), n.last
    FROM series p JOIN appointments a ON a.oid = p.oid AND a.rule IS NOT NULL
    LEFT JOIN series_counts n ON n.oid = p.oid LEFT JOIN appointment_zones z ON z.oid = p.oid;
DROP TABLE series;
DROP TABLE series_counts;
INSERT INTO series_definitions
    SELECT a.oid,
           min(a.start, coalesce((SELECT min(x.start) FROM appointment_exceptions x
                                  WHERE x.series = a.oid AND x.deleted = 0), a.start)),
           NULL,
           max(a.end - a.start, coalesce((SELECT max(x.end - x.start) FROM appointment_exceptions x
                                          WHERE x.series = a.oid AND x.deleted = 0), 0)),
           a.rule, a.start, a.end, a.all_day, coalesce(z.zone, ''), coalesce(z.device_zone, ''), NULL
    FROM appointments a LEFT JOIN appointment_zones z ON z.oid = a.oid
    WHERE a.rule IS NOT NULL AND NOT EXISTS (SELECT 1 FROM series_definitions s WHERE s.oid = a.oid);
INSERT OR REPLACE INTO meta(key, value) VALUES('items', 3);
)sql";

namespace {

// Adds to the stored count rather than writing a value, so the caller need not know the current
// one. Callers chain it after their row writes with &&, and a failed write leaves the count alone.
bool bump(sql::Connection& c) {
    sql::Statement* update = c.cached("UPDATE series_changes SET count = count + 1 WHERE id = 1");
    return update && update->run();
}

} // namespace

// Both strings are cleared first, so an appointment without a zone row gives true with empty
// strings. False means the read itself failed.
bool loadZone(sql::Connection& c, CEOID oid, std::string& zone, std::string& deviceZone) {
    zone.clear();
    deviceZone.clear();
    sql::Statement* q = c.cached("SELECT zone, device_zone FROM appointment_zones WHERE oid = ?1");
    if (!q)
        return false;
    q->bind(1, std::int64_t{oid});
    sql::ResetAfter reading(q);
    auto step = q->step();
    if (step == sql::Statement::Step::Error)
        return false;
    if (step == sql::Statement::Step::Row) {
        zone = q->utf8(0);
        deviceZone = q->utf8(1);
    }
    return true;
}

// An empty zone deletes the row, and deviceZone is then not kept either. This touches neither the
// zone copied into series_definitions nor the change counter; index() does both for a series.
bool saveZone(sql::Connection& c, CEOID oid, const std::string& zone, const std::string& deviceZone) {
    if (zone.empty()) {
        sql::Statement* drop = c.cached("DELETE FROM appointment_zones WHERE oid = ?1");
        return drop && drop->bind(1, std::int64_t{oid}).run();
    }
    sql::Statement* upsert =
        c.cached("INSERT OR REPLACE INTO appointment_zones(oid, zone, device_zone) VALUES(?1, ?2, ?3)");
    return upsert && upsert->bind(1, std::int64_t{oid}).bindUtf8(2, zone).bindUtf8(3, deviceZone).run();
}

// Both statements are obtained before either runs, so failing to get one deletes nothing.
bool forget(sql::Connection& c, CEOID oid) {
    sql::Statement* row = c.cached("DELETE FROM series_definitions WHERE oid = ?1");
    sql::Statement* zone = c.cached("DELETE FROM appointment_zones WHERE oid = ?1");
    if (!row || !zone)
        return false;
    return row->bind(1, std::int64_t{oid}).run() && zone->bind(1, std::int64_t{oid}).run() && bump(c);
}

// Takes everything from the appointment in memory, an absent zone becoming an empty one. index()
// replaces both zone fields with the stored ones afterwards.
SeriesDefinition definitionOf(const AppointmentData& a) {
    SeriesDefinition d;
    d.oid = a.oid;
    d.rule = a.rule;
    d.start = a.start;
    d.end = a.end;
    d.allDay = a.allDay;
    d.zone = a.zone.value_or("");
    d.deviceZone = a.deviceZone;
    return d;
}

// Reads the appointment and zone rows themselves, not the copy in series_definitions. A missing
// item, one without a rule and a failed read all give false and leave out untouched.
bool definition(sql::Connection& c, CEOID oid, SeriesDefinition& out) {
    sql::Statement* q = c.cached("SELECT a.rule, a.start, a.end, a.all_day, z.zone, z.device_zone "
                                 "FROM appointments a LEFT JOIN appointment_zones z ON z.oid = a.oid "
                                 "WHERE a.oid = ?1 AND a.rule IS NOT NULL");
    if (!q)
        return false;
    q->bind(1, std::int64_t{oid});
    sql::ResetAfter reading(q);
    if (q->step() != sql::Statement::Step::Row)
        return false;
    out = SeriesDefinition{};
    out.oid = oid;
    out.rule = q->utf8(0);
    out.start = q->integer(1);
    out.end = q->integer(2);
    out.allDay = q->integer(3) != 0;
    out.zone = q->utf8(4);
    out.deviceZone = q->utf8(5);
    return true;
}

bool index(sql::Connection& c, const AppointmentData& a, const std::vector<ExceptionData>& exceptions) {
    // Only the series row goes; the zone row stays, since an appointment that no longer recurs can
    // still have a zone.
    if (a.rule.empty()) {
        sql::Statement* row = c.cached("DELETE FROM series_definitions WHERE oid = ?1");
        return row && row->bind(1, std::int64_t{a.oid}).run() && bump(c);
    }
    SeriesDefinition definition = definitionOf(a);
    if (!loadZone(c, a.oid, definition.zone, definition.deviceZone))
        return false;
    LocalSeconds first = a.start;
    std::optional<LocalSeconds> last = lastStart(definition);
    // The rule's own last start when a COUNT ends it (before exceptions move anything).
    const bool counts = last && a.rule.find("COUNT=") != std::string::npos;
    // Copied before the loop below, which may move last past the rule's own end.
    const LocalSeconds counted = counts ? *last : 0;
    LocalSeconds longest = a.end - a.start;
    // Exceptions can only widen the span. With a start of 1000, an end of 1600 and a last start of
    // 9000, an exception moved to 400 through 2400 gives first 400, last 9000 and longest 2000.
    // Deleted ones are passed over, so the span may reach further than the occurrences left.
    for (const ExceptionData& e : exceptions) {
        if (e.deleted)
            continue;
        first = std::min(first, e.changed.start);
        // A series without an end stays open whatever its exceptions say.
        if (last)
            last = std::max(*last, e.changed.start);
        longest = std::max(longest, e.changed.end - e.changed.start);
    }
    // The row holds all a window's expansion reads of the series, so that finding a window's
    // series reads these rows alone rather than each series' appointment and zone rows too.
    sql::Statement* row = c.cached(
        "INSERT OR REPLACE INTO series_definitions(oid, first, last, longest, rule, start, end, "
        "all_day, zone, device_zone, counted_last) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    if (!row)
        return false;
    row->bind(1, std::int64_t{a.oid}).bind(2, std::int64_t{first});
    // NULL is bound outright because a reused SQLite statement keeps its old bindings until they
    // are replaced or cleared.
    if (last)
        row->bind(3, std::int64_t{*last});
    else
        row->bindNull(3);
    row->bind(4, std::int64_t{longest}).bindUtf8(5, definition.rule).bind(6, std::int64_t{definition.start});
    row->bind(7, std::int64_t{definition.end}).bind(8, std::int64_t{definition.allDay ? 1 : 0});
    row->bindUtf8(9, definition.zone).bindUtf8(10, definition.deviceZone);
    // Stays NULL for a rule without COUNT, even when that rule has a last start.
    if (counts)
        row->bind(11, std::int64_t{counted});
    else
        row->bindNull(11);
    return row->run() && bump(c);
}

// Null stands for a series without an end, an oid without a row and a failed read alike.
std::optional<LocalSeconds> recordedLast(sql::Connection& c, CEOID oid) {
    sql::Statement* q = c.cached("SELECT last FROM series_definitions WHERE oid = ?1");
    if (!q)
        return std::nullopt;
    q->bind(1, std::int64_t{oid});
    sql::ResetAfter reading(q);
    if (q->step() != sql::Statement::Step::Row || q->isNull(0))
        return std::nullopt;
    return q->integer(0);
}

// Null means the counter could not be read, which is different from a count of 0, the value a new
// store starts with.
std::optional<std::int64_t> changeCount(sql::Connection& c) {
    sql::Statement* q = c.cached("SELECT count FROM series_changes WHERE id = 1");
    if (!q)
        return std::nullopt;
    sql::ResetAfter reading(q);
    if (q->step() != sql::Statement::Step::Row)
        return std::nullopt;
    return q->integer(0);
}

} // namespace poom::series
