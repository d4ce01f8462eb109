#include "poom/occurrence_cache.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "poom/series_index.h"

namespace poom::occurrences {

namespace {

// The index by start comes with the table (a constraint that always holds, id being unique):
// one statement to make, where a separate index would be a second one and a schema lookup.
constexpr const char* tables = R"sql(
CREATE TEMP TABLE IF NOT EXISTS occurrences(
    id INTEGER PRIMARY KEY, series INTEGER NOT NULL, start INTEGER NOT NULL, end INTEGER NOT NULL,
    match_end INTEGER NOT NULL, original INTEGER NOT NULL, changed INTEGER NOT NULL,
    UNIQUE(start, match_end, id));
)sql";

// A window's occurrences start in it or at most the longest occurrence's length before it, so
// a range of the start index finds them, and costs less than a span tree does to make, fill and
// search. That range also holds the occurrences that start before the window and end before it,
// as many as start in the longest occurrence's length: beyond this length, or once a connection
// that goes on to cover more finds more than `crowdedLookBack` of them on average (a calendar a
// few times as busy as a full working one), the occurrences also go into a span tree.
constexpr LocalSeconds longestByStart = 2 * secondsPerDay;
constexpr std::int64_t crowdedLookBack = 64;

constexpr const char* spanTree =
    "CREATE VIRTUAL TABLE IF NOT EXISTS temp.occurrence_spans USING rtree_i32(id, lo, hi);";

// Later windows are rounded out to blocks of this many days, so that a walk through the days
// expands each block once instead of each day.
constexpr LocalSeconds blockSeconds = 16 * secondsPerDay;

std::int64_t minuteFloor(LocalSeconds s) {
    return s >= 0 ? s / 60 : -((-s + 59) / 60);
}
std::int64_t minuteCeil(LocalSeconds s) {
    return -minuteFloor(-s);
}
LocalSeconds floorTo(LocalSeconds s, LocalSeconds unit) {
    return (s >= 0 ? s / unit : -((-s + unit - 1) / unit)) * unit;
}

// What this thread's connection holds in its temporary tables.
struct State {
    std::uint64_t connection = 0;
    std::optional<std::int64_t> changes;          // the series change counter they were expanded at
    LocalSeconds longest = 0;                     // the longest occurrence of any series
    bool spans = false;                           // the span tree is kept (see longestByStart)
    bool filled = false;                          // rows were written since the tables were emptied
    std::int64_t written = 0;                     // how many
    std::map<LocalSeconds, LocalSeconds> covered; // start -> end of the stretches covered, apart
    // Ids are never given twice on a connection, so that a search's found ids never name an
    // occurrence expanded after the tables were rebuilt.
    std::int64_t nextId = 1;
    SeriesRows rows;
};

State& state() {
    thread_local State s;
    return s;
}

// The pieces of [from, to) that are not covered yet.
std::vector<std::pair<LocalSeconds, LocalSeconds>> missing(const State& s, LocalSeconds from,
                                                           LocalSeconds to) {
    std::vector<std::pair<LocalSeconds, LocalSeconds>> pieces;
    LocalSeconds at = from;
    auto it = s.covered.upper_bound(from);
    if (it != s.covered.begin()) {
        auto before = std::prev(it);
        if (before->second > at)
            at = before->second;
    }
    for (; at < to && it != s.covered.end(); ++it) {
        if (it->first > at)
            pieces.emplace_back(at, std::min(it->first, to));
        at = std::max(at, it->second);
    }
    if (at < to)
        pieces.emplace_back(at, to);
    return pieces;
}

void addCovered(State& s, LocalSeconds from, LocalSeconds to) {
    auto it = s.covered.upper_bound(from);
    if (it != s.covered.begin() && std::prev(it)->second >= from) {
        --it;
        from = it->first;
        to = std::max(to, it->second);
        it = s.covered.erase(it);
    }
    while (it != s.covered.end() && it->first <= to) {
        to = std::max(to, it->second);
        it = s.covered.erase(it);
    }
    s.covered.emplace(from, to);
}

LocalSeconds matchEnd(LocalSeconds start, LocalSeconds end, bool allDay) {
    return allDay && end > start ? end - 1 : end;
}

struct PieceException {
    LocalSeconds original;
    bool deleted;
    LocalSeconds start, end;
    bool allDay;
};

class Writer {
public:
    Writer(sql::Connection& c, State& s) : c_(c), s_(s) {}

    bool add(CEOID series, LocalSeconds original, LocalSeconds start, LocalSeconds end, bool allDay,
             bool changed) {
        sql::Statement* row = c_.cached("INSERT INTO temp.occurrences(id, series, start, end, match_end, "
                                        "original, changed) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        if (!row)
            return false;
        std::int64_t id = s_.nextId++;
        LocalSeconds match = matchEnd(start, end, allDay);
        row->bind(1, id)
            .bind(2, std::int64_t{series})
            .bind(3, std::int64_t{start})
            .bind(4, std::int64_t{end});
        row->bind(5, std::int64_t{match}).bind(6, std::int64_t{original}).bind(7, std::int64_t{changed});
        s_.filled = true;
        ++s_.written;
        if (!row->run())
            return false;
        if (!s_.spans)
            return true;
        sql::Statement* span = c_.cached("INSERT INTO temp.occurrence_spans(id, lo, hi) VALUES(?1, ?2, ?3)");
        return span && span->bind(1, id)
                           .bind(2, minuteFloor(start))
                           .bind(3, std::max(minuteCeil(match), minuteFloor(start)))
                           .run();
    }

    // Every occurrence starting in [from, to): the rule's own starts less those an exception
    // names, and the changed occurrences that start there now.
    bool expand(LocalSeconds from, LocalSeconds to, std::string& error) {
        // The exceptions whose occurrence was in the piece or starts there now, by the indexes on
        // their original and changed starts rather than a scan of every series' exceptions.
        std::unordered_map<CEOID, std::vector<PieceException>> exceptions;
        sql::Statement* named = c_.cached(
            "SELECT series, original, deleted, start, end, all_day FROM appointment_exceptions "
            "WHERE (original >= ?1 AND original < ?2) OR (deleted = 0 AND start >= ?1 AND start < ?2)");
        if (!named)
            return fail(error);
        named->bind(1, std::int64_t{from}).bind(2, std::int64_t{to});
        for (;;) {
            auto step = named->step();
            if (step == sql::Statement::Step::Done)
                break;
            if (step == sql::Statement::Step::Error) {
                named->reset();
                return fail(error);
            }
            exceptions[static_cast<CEOID>(named->integer(0))].push_back(
                {named->integer(1), named->integer(2) != 0, named->integer(3), named->integer(4),
                 !named->isNull(5) && named->integer(5) != 0});
        }
        named->reset();
        // The series whose first start is before the piece's end and whose last (when it has
        // one) is not before its beginning: a scan of their small rows, which a piece reads once,
        // costs less than a span tree, whose nine statements a connection prepares on first use.
        // The rows hold what the expansion needs, so no appointment row is read for a series.
        sql::Statement* reached = c_.cached(
            "SELECT oid, rule, start, end, all_day, zone, device_zone, counted_last FROM series_definitions "
            "WHERE first < ?2 AND (last IS NULL OR last >= ?1)");
        if (!reached)
            return fail(error);
        reached->bind(1, std::int64_t{from}).bind(2, std::int64_t{to});
        std::vector<SeriesDefinition> found;
        for (;;) {
            auto step = reached->step();
            if (step == sql::Statement::Step::Done)
                break;
            if (step == sql::Statement::Step::Error) {
                reached->reset();
                return fail(error);
            }
            SeriesDefinition d;
            d.oid = static_cast<CEOID>(reached->integer(0));
            d.rule = reached->utf8(1);
            d.start = reached->integer(2);
            d.end = reached->integer(3);
            d.allDay = reached->integer(4) != 0;
            d.zone = reached->utf8(5);
            d.deviceZone = reached->utf8(6);
            if (!reached->isNull(7))
                d.countedLast = reached->integer(7);
            found.push_back(std::move(d));
        }
        reached->reset();
        for (const SeriesDefinition& d : found) {
            const std::vector<PieceException>* own = nullptr;
            if (auto e = exceptions.find(d.oid); e != exceptions.end())
                own = &e->second;
            LocalSeconds duration = d.end - d.start;
            bool ok = true;
            std::size_t given = 0;
            auto each = [&](LocalSeconds original) {
                ++given;
                if (own)
                    for (const PieceException& x : *own)
                        if (x.original == original)
                            return true; // deleted, or shown where it starts now
                ok = add(d.oid, original, original, original + duration, d.allDay, false);
                return ok;
            };
            expandSeries(d, from, to, maxStartsPerWindow, each);
            if (ok && given >= maxStartsPerWindow) {
                // A rule finer than the piece holds: what was written goes, and each day of the
                // piece gets its own share.
                if (!dropSeries(d.oid, from, to))
                    return fail(error);
                for (LocalSeconds day = from; ok && day < to; day += secondsPerDay)
                    expandSeries(d, day, std::min(to, day + secondsPerDay), maxStartsPerDay, each);
            }
            if (!ok)
                return fail(error);
            if (own)
                for (const PieceException& x : *own)
                    if (!x.deleted && x.start >= from && x.start < to &&
                        !add(d.oid, x.original, x.start, std::max(x.end, x.start), x.allDay, true))
                        return fail(error);
        }
        return true;
    }

private:
    bool dropSeries(CEOID series, LocalSeconds from, LocalSeconds to) {
        if (s_.spans) {
            sql::Statement* spans =
                c_.cached("DELETE FROM temp.occurrence_spans WHERE id IN (SELECT id FROM "
                          "temp.occurrences WHERE start >= ?2 AND start < ?3 AND series = ?1)");
            if (!spans || !spans->bind(1, std::int64_t{series}).bind(2, from).bind(3, to).run())
                return false;
        }
        // By the start index: the piece's rows were just written.
        sql::Statement* rows =
            c_.cached("DELETE FROM temp.occurrences WHERE start >= ?2 AND start < ?3 AND series = ?1");
        return rows && rows->bind(1, std::int64_t{series}).bind(2, from).bind(3, to).run();
    }
    bool fail(std::string& error) {
        error = "cannot expand the recurring series: " + c_.lastError();
        return false;
    }
    sql::Connection& c_;
    State& s_;
};

// The connection this thread made the temporary tables on (they stay until it closes).
std::uint64_t& tablesMadeFor() {
    thread_local std::uint64_t serial = 0;
    return serial;
}

// Whether this thread made the span tree on its connection (it stays until the connection closes).
bool& spanTreeMade() {
    thread_local bool made = false;
    return made;
}

bool makeSpanTree(sql::Connection& c, std::string& error) {
    if (spanTreeMade())
        return true;
    if (!c.exec(spanTree, error)) {
        error = "cannot make the occurrence tables: " + error;
        return false;
    }
    spanTreeMade() = true;
    return true;
}

// Drops what the tables hold when they were filled on another connection or before a series
// changed; reads the longest occurrence anew then.
bool follow(sql::Connection& c, State& s, std::string& error) {
    if (s.connection != c.serial()) {
        if (!prepare(c, error))
            return false;
        s = State{};
        s.connection = c.serial();
    }
    std::optional<std::int64_t> changes = series::changeCount(c);
    if (!changes) {
        error = "cannot read the recurring series: " + c.lastError();
        return false;
    }
    if (s.changes == changes)
        return true;
    const bool filled = s.filled;
    std::int64_t nextId = s.nextId;
    std::uint64_t connection = s.connection;
    s = State{};
    s.nextId = nextId;
    s.connection = connection;
    if (filled && !c.exec("DELETE FROM temp.occurrences", error))
        return false;
    if (filled && spanTreeMade() && !c.exec("DELETE FROM temp.occurrence_spans", error))
        return false;
    // One step of the index on longest, where a scan of the series would read them all.
    sql::Statement* longest = c.cached("SELECT coalesce(max(longest), 0) FROM series_definitions");
    if (!longest) {
        error = "cannot read the recurring series: " + c.lastError();
        return false;
    }
    sql::ResetAfter reading(longest);
    if (longest->step() != sql::Statement::Step::Row) {
        error = "cannot read the recurring series: " + c.lastError();
        return false;
    }
    s.longest = std::max<LocalSeconds>(0, longest->integer(0));
    s.spans = s.longest > longestByStart;
    if (s.spans && !makeSpanTree(c, error))
        return false;
    s.changes = changes;
    return true;
}

// Whether the occurrences that start in the longest one's length before a window, which a
// search by start reads and passes over, are many, as the stretches covered so far hold them.
bool crowded(const State& s) {
    LocalSeconds covered = 0;
    for (const auto& [from, to] : s.covered)
        covered += to - from;
    return covered > 0 && s.written * s.longest > crowdedLookBack * covered;
}

// Keeps the occurrences in the span tree from now on, with those already written.
bool useSpanTree(sql::Connection& c, State& s, std::string& error) {
    if (!makeSpanTree(c, error))
        return false;
    // The spans as Writer::add writes them: whole minutes, widened outwards.
    if (!c.exec("INSERT INTO temp.occurrence_spans(id, lo, hi) SELECT id, "
                "CASE WHEN start >= 0 THEN start / 60 ELSE -((59 - start) / 60) END, "
                "max(CASE WHEN match_end >= 0 THEN (match_end + 59) / 60 ELSE -((-match_end) / 60) END, "
                "CASE WHEN start >= 0 THEN start / 60 ELSE -((59 - start) / 60) END) FROM temp.occurrences",
                error)) {
        error = "cannot make the occurrence tables: " + error;
        return false;
    }
    s.spans = true;
    return true;
}

// A savepoint works inside the caller's transaction as well as alone; it keeps the reads of the
// series and the writes of the temporary tables together.
class Savepoint {
public:
    explicit Savepoint(sql::Connection& c) : c_(c) {
        sql::Statement* begin = c_.cached("SAVEPOINT occurrences");
        active_ = begin && begin->run();
    }
    ~Savepoint() {
        if (!active_)
            return;
        sql::Statement* undo = c_.cached("ROLLBACK TO occurrences");
        if (undo)
            undo->run();
        release();
    }
    bool isActive() const { return active_; }
    bool release() {
        active_ = false;
        sql::Statement* end = c_.cached("RELEASE occurrences");
        return end && end->run();
    }

private:
    sql::Connection& c_;
    bool active_ = false;
};

bool coverRange(sql::Connection& c, LocalSeconds from, LocalSeconds to, bool exact, std::string& error) {
    State& s = state();
    // Most searches find their window covered: one read of the change counter, no savepoint.
    if (s.connection == c.serial() && s.changes) {
        std::optional<std::int64_t> changes = series::changeCount(c);
        if (changes == s.changes && missing(s, from - s.longest, to + 1).empty())
            return true;
    }
    Savepoint savepoint(c);
    if (!savepoint.isActive()) {
        error = "cannot expand the recurring series: " + c.lastError();
        return false;
    }
    // Tables or a tree made inside the savepoint go with it when the savepoint is rolled back:
    // the next search makes them again instead of failing on tables that are gone.
    const bool tablesBefore = tablesMadeFor() == c.serial();
    const bool treeBefore = spanTreeMade();
    auto failed = [&] {
        if (!tablesBefore) {
            tablesMadeFor() = 0;
            s.connection = 0;
        }
        spanTreeMade() = treeBefore;
        s.spans = false;
        s.changes.reset(); // what was written is rolled back: start again next time
        return false;
    };
    if (!follow(c, s, error))
        return failed();
    // Every occurrence starting up to the longest one's length before the window may reach it.
    LocalSeconds needFrom = from - s.longest, needTo = to + 1;
    if (missing(s, needFrom, needTo).empty()) {
        if (savepoint.release())
            return true;
        error = "cannot expand the recurring series: " + c.lastError();
        return false;
    }
    if (!exact && !s.covered.empty()) {
        needFrom = floorTo(needFrom, blockSeconds);
        needTo = floorTo(needTo, blockSeconds) + blockSeconds;
        if (!s.spans && crowded(s) && !useSpanTree(c, s, error))
            return failed();
    }
    Writer writer(c, s);
    for (auto [pieceFrom, pieceTo] : missing(s, needFrom, needTo)) {
        if (!writer.expand(pieceFrom, pieceTo, error))
            return failed();
    }
    if (!savepoint.release()) {
        error = "cannot expand the recurring series: " + c.lastError();
        return failed();
    }
    addCovered(s, needFrom, needTo);
    return true;
}

} // namespace

bool prepare(sql::Connection& c, std::string& error) {
    if (tablesMadeFor() == c.serial())
        return true;
    if (!c.exec(tables, error)) {
        error = "cannot make the occurrence tables: " + error;
        return false;
    }
    tablesMadeFor() = c.serial();
    spanTreeMade() = false;
    return true;
}

Access access() {
    const State& s = state();
    return {s.spans, s.longest};
}

SeriesRows& seriesRows() {
    return state().rows;
}

bool cover(sql::Connection& c, LocalSeconds from, LocalSeconds to, std::string& error) {
    return coverRange(c, from, std::max(from, to), false, error);
}

bool coverUnbounded(sql::Connection& c, std::string& error) {
    sql::Statement* bounds =
        c.cached("SELECT min(first), max(last), count(*) - count(last) FROM series_definitions");
    if (!bounds) {
        error = "cannot read the recurring series: " + c.lastError();
        return false;
    }
    LocalSeconds from = 0, to = 0;
    {
        sql::ResetAfter reading(bounds);
        if (bounds->step() != sql::Statement::Step::Row) {
            error = "cannot read the recurring series: " + c.lastError();
            return false;
        }
        if (bounds->isNull(0))
            return prepare(c, error);
        from = bounds->integer(0);
        to = bounds->isNull(1) ? from : bounds->integer(1);
    }
    to = std::max(to, nowSeconds() + 2 * 366 * secondsPerDay);
    return coverRange(c, from, to, true, error);
}

} // namespace poom::occurrences
