#include "poom/item_query.h"

#include <algorithm>
#include <unordered_map>

#include "objstore/store.h"
#include "poom/item_store.h"
#include "poom/occurrence_cache.h"

namespace poom {

namespace {

// Compares with only the ASCII letters folded, so SUBJECT equals Subject, while characters beyond
// ASCII must match exactly.
bool same(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

struct Column {
    const char16_t* name;
    const char* single;     // the item's own column
    const char* occurrence; // for an occurrence of a series
    ValueKind kind;
    // The occurrence's column is the occurrence table's own: it needs no row of its series.
    bool ofOccurrence = false;
};

// Kept as text because resolve writes it into the SQL as a literal, which leaves the numbering of
// the bound values alone.
const std::string noDateSeconds = std::to_string(*secondsFromDate(noDate));

const Column appointmentColumns[] = {
    {u"Start", "a.start", "o.start", ValueKind::Date, true},
    {u"End", "a.match_end", "o.match_end", ValueKind::Date, true},
    {u"Duration", "((a.end - a.start) / 60)", "((o.end - o.start) / 60)", ValueKind::Integer, true},
    {u"Subject", "a.subject", "coalesce(x.subject, a.subject)", ValueKind::Text},
    {u"Location", "a.location", "coalesce(x.location, a.location)", ValueKind::Text},
    {u"Categories", "a.categories", "coalesce(x.categories, a.categories)", ValueKind::Text},
    {u"Body", "a.body", "coalesce(x.body, a.body)", ValueKind::Text},
    {u"AllDayEvent", "a.all_day", "coalesce(x.all_day, a.all_day)", ValueKind::Boolean},
    {u"BusyStatus", "a.busy", "coalesce(x.busy, a.busy)", ValueKind::Integer},
    {u"Sensitivity", "a.sensitivity", "coalesce(x.sensitivity, a.sensitivity)", ValueKind::Integer},
    {u"ReminderSet", "a.reminder_set", "coalesce(x.reminder_set, a.reminder_set)", ValueKind::Boolean},
    {u"ReminderMinutesBeforeStart", "a.reminder_minutes", "coalesce(x.reminder_minutes, a.reminder_minutes)",
     ValueKind::Integer},
    {u"IsRecurring", "(a.rule IS NOT NULL)", "1", ValueKind::Boolean, true},
    {u"Oid", "a.oid", "o.series", ValueKind::Integer, true},
};

// The dates have no SQL here because resolve builds it for them. A date added to this table also
// needs its name there, as resolve gives t.date_completed for a task date other than the first
// two. Tasks are not expanded into occurrences, so that column stays null.
const Column taskColumns[] = {
    {u"Subject", "t.subject", nullptr, ValueKind::Text},
    {u"Categories", "t.categories", nullptr, ValueKind::Text},
    {u"Body", "t.body", nullptr, ValueKind::Text},
    {u"StartDate", nullptr, nullptr, ValueKind::Date},
    {u"DueDate", nullptr, nullptr, ValueKind::Date},
    {u"DateCompleted", nullptr, nullptr, ValueKind::Date},
    {u"Importance", "t.importance", nullptr, ValueKind::Integer},
    {u"Complete", "t.complete", nullptr, ValueKind::Boolean},
    {u"Sensitivity", "t.sensitivity", nullptr, ValueKind::Integer},
    {u"ReminderSet", "t.reminder_set", nullptr, ValueKind::Boolean},
    {u"IsRecurring", "(t.rule IS NOT NULL)", nullptr, ValueKind::Boolean},
    {u"Oid", "t.oid", nullptr, ValueKind::Integer},
};

// Only these three can be searched or sorted on. The other texts of a contact sit together in one
// encoded blob that SQL cannot look into.
const Column contactColumns[] = {
    {u"FileAs", "c.file_as", nullptr, ValueKind::Text},
    {u"Sensitivity", "c.sensitivity", nullptr, ValueKind::Integer},
    {u"Oid", "c.oid", nullptr, ValueKind::Integer},
};

std::optional<PropertyColumn> resolve(ItemKind kind, bool occurrence, std::u16string_view name,
                                      bool* ofOccurrence = nullptr) {
    std::span<const Column> columns = kind == ItemKind::Appointment
                                          ? std::span<const Column>(appointmentColumns)
                                      : kind == ItemKind::Task ? std::span<const Column>(taskColumns)
                                                               : std::span<const Column>(contactColumns);
    for (const Column& column : columns) {
        if (!same(name, column.name))
            continue;
        if (kind == ItemKind::Task && column.kind == ValueKind::Date) {
            // A task without the date compares as NoDate, after every real date.
            std::string field = same(name, u"StartDate") ? "t.start_date"
                                : same(name, u"DueDate") ? "t.due_date"
                                                         : "t.date_completed";
            return PropertyColumn{"coalesce(" + field + ", " + noDateSeconds + ")", column.kind};
        }
        if (ofOccurrence && !column.ofOccurrence)
            *ofOccurrence = false;
        return PropertyColumn{occurrence ? column.occurrence : column.single, column.kind};
    }
    return std::nullopt;
}

void bindAll(sql::Statement& statement, const std::vector<BoundValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        int index = static_cast<int>(i + 1);
        if (auto* number = std::get_if<std::int64_t>(&values[i]))
            statement.bind(index, *number);
        else
            statement.bind(index, std::get<std::u16string>(values[i]));
    }
}

// One branch of the query: the condition, numbered after `values`, and the span window when the
// restriction bounds the times (`spans` is then the span tree to drive the search from).
struct Window {
    std::optional<LocalSeconds> from, to; // the restriction's End and Start bounds
};

// `ofOccurrence` tells whether the branch's condition and sort key name only the occurrence
// table's own columns.
bool branch(const ItemQuery& query, bool occurrence, const DateTextParser& parseDate,
            std::vector<BoundValue>& values, std::string& where, std::string& spans,
            std::optional<PropertyColumn>& sortKey, Window& window, bool& ofOccurrence, std::string& error) {
    ofOccurrence = true;
    auto resolver = [&](std::u16string_view name) {
        return resolve(query.kind, occurrence, name, &ofOccurrence);
    };
    if (!query.sortProperty.empty()) {
        sortKey = resolver(query.sortProperty);
        if (!sortKey) {
            error = "cannot sort on that property";
            return false;
        }
    }
    CompiledRestriction compiled;
    if (query.restriction) {
        if (!query.restriction->compile(resolver, parseDate, static_cast<int>(values.size()) + 1, compiled,
                                        error))
            return false;
        values.insert(values.end(), compiled.values.begin(), compiled.values.end());
        where += " AND " + compiled.condition;
    }
    spans.clear();
    window = Window{compiled.endAtLeast, compiled.startAtMost};
    if (query.kind == ItemKind::Appointment && query.includeRecurrences &&
        (compiled.startAtMost || compiled.endAtLeast)) {
        const occurrences::Access access = occurrences::access();
        if (occurrence && !access.spanTree) {
            // No occurrence lasts longer than the longest, so one that reaches the window starts
            // at most that long before it: a range of the start index.
            if (compiled.startAtMost) {
                values.emplace_back(*compiled.startAtMost);
                where += " AND o.start <= ?" + std::to_string(values.size());
            }
            if (compiled.endAtLeast) {
                values.emplace_back(*compiled.endAtLeast - access.longest);
                where += " AND o.start >= ?" + std::to_string(values.size());
            }
            return true;
        }
        spans = occurrence ? "occurrence_spans" : "appointment_spans";
        // The tree keeps whole minutes, widened outwards, so it finds a superset that the
        // condition itself then narrows.
        if (compiled.startAtMost) {
            values.emplace_back(*compiled.startAtMost >= 0 ? *compiled.startAtMost / 60
                                                           : -((-*compiled.startAtMost + 59) / 60));
            where += " AND s.lo <= ?" + std::to_string(values.size());
        }
        if (compiled.endAtLeast) {
            LocalSeconds e = *compiled.endAtLeast;
            values.emplace_back(e >= 0 ? (e + 59) / 60 : -((-e) / 60));
            where += " AND s.hi >= ?" + std::to_string(values.size());
        }
    }
    return true;
}

// The FROM clause of a branch: driven from the span tree when there is a window (CROSS JOIN keeps
// SQLite from scanning the items and probing the tree for each).
std::string fromClause(const std::string& spans, const char* table, const char* alias, const char* id) {
    if (spans.empty())
        return std::string(" FROM ") + table + " " + alias;
    // s.id is the appointment's oid in one tree and the occurrence's id in the other, which is why
    // the caller names the column to join on.
    return " FROM " + spans + " s CROSS JOIN " + table + " " + alias + " ON " + alias + "." + id + " = s.id";
}

// The item's own columns after the four the search orders by, so that each found item is built
// from its row rather than read again.
std::string buildAppointmentSelect(bool occurrence) {
    // The columns follow appointmentColumnNames, because readAppointment reads them by position.
    // Each name brings its own leading comma, so the text can be appended to the columns before
    // it.
    std::string text;
    for (const char* name : items::appointmentColumnNames) {
        std::string column = name;
        text += ", ";
        if (!occurrence) {
            text += "a." + column;
        } else if (column == "start" || column == "end") {
            // The occurrences table already holds the moved times of a changed occurrence, so x is
            // not needed for them.
            text += "o." + column;
        } else if (column == "meeting_status") {
            // A changed occurrence keeps no meeting status of its own.
            text += "CASE WHEN x.series IS NULL THEN a.meeting_status ELSE 0 END";
        } else if (column == "reminder_options" || column == "reminder_sound" || column == "rule" ||
                   column == "uid") {
            // Exceptions have no columns for these four, so they come from the series even for a
            // changed occurrence.
            text += "a." + column;
        } else {
            // Chosen by whether there is an exception row and not by coalesce, so that a NULL in
            // that row, such as absent ink, stays NULL and does not take the series' value.
            text += "CASE WHEN x.series IS NULL THEN a." + column + " ELSE x." + column + " END";
        }
    }
    // The changed flag comes last, just after the named columns. A single appointment gives a
    // constant 0 so that both halves of a UNION ALL have the same number of columns.
    return text + (occurrence ? ", o.changed" : ", 0");
}

// Both texts are built on the first call and kept in statics, so the returned reference stays
// valid.
const std::string& appointmentSelect(bool occurrence) {
    static const std::string single = buildAppointmentSelect(false), ofSeries = buildAppointmentSelect(true);
    return occurrence ? ofSeries : single;
}

// An occurrence selected in the same columns without its series' row: its own start and end
// where the item's are, NULL for the rest, which its series' row gives (seriesRow).
const std::string& occurrenceOnlySelect() {
    static const std::string text = [] {
        std::string columns;
        for (const char* name : items::appointmentColumnNames)
            columns += std::string(", ") + (std::string_view(name) == "start" ? "o.start"
                                            : std::string_view(name) == "end" ? "o.end"
                                                                              : "NULL");
        return columns + ", o.changed";
    }();
    return text;
}

int appointmentColumn(std::string_view name) {
    for (int i = 0; i < items::appointmentColumnCount; ++i)
        if (name == items::appointmentColumnNames[i])
            return i;
    return -1;
}

// A series' own row, as the searches select it (appointmentSelect(false)), from what this thread
// read since the occurrence tables were last rebuilt; null when the series is gone (the joined
// search would find no row for it either).
std::shared_ptr<const AppointmentData> seriesRow(sql::Connection& connection, CEOID series,
                                                 std::string& error) {
    occurrences::SeriesRows& rows = occurrences::seriesRows();
    if (auto known = rows.find(series); known != rows.end())
        return known->second;
    static const std::string text =
        "SELECT a.oid" + appointmentSelect(false) + " FROM appointments a WHERE a.oid = ?1";
    sql::Statement* statement = connection.cached(text);
    if (!statement) {
        error = "cannot search the store: " + connection.lastError();
        return nullptr;
    }
    statement->bind(1, std::int64_t{series});
    sql::ResetAfter reading(statement);
    auto step = statement->step();
    if (step != sql::Statement::Step::Row) {
        if (step == sql::Statement::Step::Error)
            error = "cannot search the store: " + connection.lastError();
        return nullptr;
    }
    auto data = std::make_shared<AppointmentData>();
    items::readAppointment(*statement, 1, *data);
    data->oid = series;
    rows.emplace(series, data);
    return data;
}

// Unlike appointments, tasks are read whole by the search itself, so these columns go into its
// SELECT each time.
std::string taskSelect() {
    std::string text;
    for (const char* name : items::taskColumnNames)
        text += std::string(", t.") + name;
    return text;
}

// A found row's sort key as SQLite orders it: NULL first, then numbers, then text compared
// byte by byte with ASCII letters folded (COLLATE NOCASE).
struct SortValue {
    int type = 0; // 0 NULL, 1 number, 2 text
    std::int64_t number = 0;
    std::string text;
};

int compareNoCase(std::string_view a, std::string_view b) {
    // Taken as unsigned, so that UTF-8 bytes above 127 sort after ASCII, as they do in SQLite,
    // even where char is signed.
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int d = fold(static_cast<unsigned char>(a[i])) - fold(static_cast<unsigned char>(b[i]));
        if (d != 0)
            return d;
    }
    // One text begins the other here, and the shorter sorts first: Ab comes before abc.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int compare(const SortValue& a, const SortValue& b) {
    // The type numbers are themselves the order, so their difference decides. Two NULLs compare
    // equal and leave the order to the start and the oid.
    if (a.type != b.type)
        return a.type - b.type;
    if (a.type == 1)
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    return a.type == 2 ? compareNoCase(a.text, b.text) : 0;
}

// The start breaks ties between equal keys, and the item's oid breaks those that remain.
struct SortedRow {
    SortValue key;
    std::int64_t start = 0;
    FoundItem item;
};

SortValue sortValue(const sql::Statement& row, int column, const std::optional<PropertyColumn>& key) {
    SortValue value;
    if (!key || row.isNull(column))
        return value;
    if (key->kind == ValueKind::Text) {
        value.type = 2;
        value.text = row.utf8(column);
    } else {
        value.type = 1;
        value.number = row.integer(column);
    }
    return value;
}

// A search bounded in time reads each found row whole and sorts in memory: the window keeps the
// rows to a few days' worth, and one statement without SQLite's sorter costs less than a sorted
// search of keys followed by a read of the rows it named.
//
// With `occurrencesOnly` the occurrences came without their series' columns
// (occurrenceOnlySelect): an unchanged one is its series' row at its own times, exactly what the
// join would select; a changed one is read with its exception's fields by readFound.
bool runWindowedAppointments(sql::Connection& connection, const ItemQuery& query, const std::string& text,
                             const std::vector<BoundValue>& values,
                             const std::optional<PropertyColumn>& sortKey, bool occurrencesOnly,
                             std::vector<FoundItem>& found, std::string& error) {
    static const int startColumn = 5 + appointmentColumn("start"), endColumn = 5 + appointmentColumn("end");
    bool readChanged = false;
    sql::Statement* statement = connection.cached(text);
    if (!statement) {
        error = "cannot search the store: " + connection.lastError();
        return false;
    }
    bindAll(*statement, values);
    std::vector<SortedRow> rows;
    for (;;) {
        auto step = statement->step();
        if (step == sql::Statement::Step::Done)
            break;
        if (step == sql::Statement::Step::Error) {
            error = "cannot search the store: " + connection.lastError();
            statement->reset();
            return false;
        }
        SortedRow row;
        row.item.oid = static_cast<CEOID>(statement->integer(0));
        row.start = statement->integer(1);
        if (!statement->isNull(2))
            row.item.original = statement->integer(2);
        row.key = sortValue(*statement, 3, sortKey);
        row.item.row = statement->integer(4);
        row.item.changed = statement->integer(5 + items::appointmentColumnCount) != 0;
        if (occurrencesOnly && row.item.original) {
            if (row.item.changed) {
                readChanged = true; // read below, with its exception
            } else {
                std::shared_ptr<const AppointmentData> series = seriesRow(connection, row.item.oid, error);
                if (!series) {
                    if (!error.empty()) {
                        statement->reset();
                        return false;
                    }
                    continue; // the series is gone: the joined search would drop it too
                }
                auto data = std::make_shared<AppointmentData>(*series);
                data->start = statement->integer(startColumn);
                data->end = statement->integer(endColumn);
                row.item.appointment = std::move(data);
            }
        } else {
            auto data = std::make_shared<AppointmentData>();
            items::readAppointment(*statement, 5, *data);
            data->oid = row.item.oid;
            row.item.appointment = std::move(data);
        }
        rows.push_back(std::move(row));
    }
    statement->reset();
    const bool descending = query.descending;
    std::stable_sort(rows.begin(), rows.end(), [descending](const SortedRow& a, const SortedRow& b) {
        int order = compare(a.key, b.key);
        if (order == 0)
            order = a.start < b.start ? -1 : a.start > b.start ? 1 : 0;
        if (order == 0)
            order = a.item.oid < b.item.oid ? -1 : a.item.oid > b.item.oid ? 1 : 0;
        // Two occurrences of one series at one start (one moved onto the other): in the order
        // they were expanded, the rule's own before the moved one, whichever way they were found.
        if (order == 0)
            order = a.item.row < b.item.row ? -1 : a.item.row > b.item.row ? 1 : 0;
        return descending ? order > 0 : order < 0;
    });
    found.reserve(rows.size());
    for (SortedRow& row : rows)
        found.push_back(std::move(row.item));
    if (!readChanged)
        return true;
    if (!readFound(found, error))
        return false;
    // One that readFound did not find went with its series (the joined search would not list it).
    std::erase_if(found, [](const FoundItem& item) { return !item.appointment; });
    return true;
}

// One read of the store for a whole search: a savepoint, which begins a transaction of its own
// or nests in the caller's. Its end always keeps what was done inside (the occurrence tables'
// growth); a read has nothing else to keep.
class ReadSnapshot {
public:
    explicit ReadSnapshot(sql::Connection& c) : c_(c) {
        sql::Statement* begin = c_.cached("SAVEPOINT search");
        active_ = begin && begin->run();
    }
    ~ReadSnapshot() {
        std::string ignored;
        release(ignored);
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    bool isActive() const { return active_; }
    bool release(std::string& error) {
        if (!active_)
            return true;
        active_ = false;
        sql::Statement* end = c_.cached("RELEASE search");
        if (end && end->run())
            return true;
        error = "cannot search the store: " + c_.lastError();
        return false;
    }

private:
    sql::Connection& c_;
    bool active_ = false;
};

// The series' occurrences in the search's window are expanded before it runs; a side the
// restriction leaves open reaches as far as a search without bounds does.
bool coverWindow(sql::Connection& connection, const Window& window, std::string& error) {
    if (window.from && window.to)
        return occurrences::cover(connection, *window.from, *window.to, error);
    return occurrences::coverUnbounded(connection, error) &&
           (!window.from || occurrences::cover(connection, *window.from, *window.from, error)) &&
           (!window.to || occurrences::cover(connection, *window.to, *window.to, error));
}

} // namespace

bool readFound(std::span<FoundItem> items, std::string& error) {
    std::string singles, occurrences;
    for (const FoundItem& item : items) {
        if (item.appointment)
            continue;
        std::string& list = item.original ? occurrences : singles;
        list += (list.empty() ? "" : ",") + std::to_string(item.row);
    }
    if (singles.empty() && occurrences.empty())
        return true;
    sql::Connection* connection = objstore::Store::connection();
    if (!connection) {
        error = "the store cannot be opened";
        return false;
    }
    if (!occurrences::prepare(*connection, error))
        return false;
    // The ids go in as two JSON arrays, so that one statement, prepared once, reads them all.
    static const std::string text =
        "SELECT 0, a.oid" + appointmentSelect(false) +
        " FROM json_each(?1) j CROSS JOIN appointments a ON a.oid = j.value UNION ALL SELECT 1, o.id" +
        appointmentSelect(true) +
        " FROM json_each(?2) j CROSS JOIN occurrences o ON o.id = j.value JOIN appointments a ON a.oid = "
        "o.series "
        "LEFT JOIN appointment_exceptions x ON o.changed = 1 AND x.series = o.series AND x.original = "
        "o.original";
    sql::Statement* statement = connection->cached(text);
    if (!statement) {
        error = "cannot read the found items: " + connection->lastError();
        return false;
    }
    statement->bindUtf8(1, "[" + singles + "]").bindUtf8(2, "[" + occurrences + "]");
    std::unordered_map<std::int64_t, std::pair<std::shared_ptr<AppointmentData>, bool>> read[2];
    for (;;) {
        auto step = statement->step();
        if (step == sql::Statement::Step::Done)
            break;
        if (step == sql::Statement::Step::Error) {
            error = "cannot read the found items: " + connection->lastError();
            statement->reset();
            return false;
        }
        auto data = std::make_shared<AppointmentData>();
        items::readAppointment(*statement, 2, *data);
        bool changed = statement->integer(2 + items::appointmentColumnCount) != 0;
        read[statement->integer(0) != 0 ? 1 : 0].emplace(statement->integer(1),
                                                         std::pair{std::move(data), changed});
    }
    statement->reset();
    for (FoundItem& item : items) {
        if (item.appointment)
            continue;
        auto& byRow = read[item.original ? 1 : 0];
        auto found = byRow.find(item.row);
        if (found == byRow.end())
            continue; // removed since the search; the item is skipped as a missing one
        found->second.first->oid = item.oid;
        item.changed = found->second.second;
        item.appointment = found->second.first;
    }
    return true;
}

// Resolving as a single item is enough, because an occurrence uses the same table of names.
bool isSortable(ItemKind kind, std::u16string_view property) {
    return resolve(kind, false, property).has_value();
}

bool runQuery(const ItemQuery& query, const DateTextParser& parseDate, std::vector<FoundItem>& found,
              std::string& error) {
    found.clear();
    sql::Connection* connection = objstore::Store::connection();
    if (!connection) {
        error = "the store cannot be opened";
        return false;
    }
    std::vector<BoundValue> values;
    std::string where, spans;
    std::optional<PropertyColumn> sortKey;
    Window window;
    bool ofOccurrence = false;
    if (!branch(query, false, parseDate, values, where, spans, sortKey, window, ofOccurrence, error))
        return false;
    auto keyText = [&](const std::optional<PropertyColumn>& key) {
        return key ? key->sql : std::string("NULL");
    };
    // A search bounded in time reads its rows whole (see runWindowedAppointments).
    const bool windowed = query.kind == ItemKind::Appointment && !spans.empty();
    std::string text;
    std::optional<ReadSnapshot> snapshot;
    switch (query.kind) {
    case ItemKind::Appointment:
        text = "SELECT a.oid, a.start, NULL, " + keyText(sortKey) + ", a.oid" +
               (windowed ? appointmentSelect(false) : std::string()) +
               fromClause(spans, "appointments", "a", "oid") + " WHERE " +
               (query.includeRecurrences ? "a.rule IS NULL" : "1") + where;
        if (query.includeRecurrences) {
            // The occurrences, the series they were expanded from and the search are read at one
            // moment of the store.
            snapshot.emplace(*connection);
            if (!snapshot->isActive()) {
                error = "cannot search the store: " + connection->lastError();
                return false;
            }
            if (!coverWindow(*connection, window, error))
                return false;
            // After the cover, which tells how the occurrences of a window are found.
            std::string occurrenceWhere, occurrenceSpans;
            std::optional<PropertyColumn> occurrenceKey;
            if (!branch(query, true, parseDate, values, occurrenceWhere, occurrenceSpans, occurrenceKey,
                        window, ofOccurrence, error))
                return false;
            // Without the span tree the occurrences are found first, by their start, and their
            // series' rows then by oid.
            const char* seriesJoin = windowed && occurrenceSpans.empty() ? " CROSS JOIN" : " JOIN";
            // A search whose condition and order need nothing of the series' rows selects the
            // occurrences alone: their series' rows are read once while no series changes.
            const bool occurrencesOnly = windowed && ofOccurrence;
            if (occurrencesOnly) {
                text += " UNION ALL SELECT o.series, o.start, o.original, " + keyText(occurrenceKey) +
                        ", o.id" + occurrenceOnlySelect() +
                        fromClause(occurrenceSpans, "occurrences", "o", "id") + " WHERE 1" + occurrenceWhere;
            } else {
                text += " UNION ALL SELECT o.series, o.start, o.original, " + keyText(occurrenceKey) +
                        ", o.id" + (windowed ? appointmentSelect(true) : std::string()) +
                        fromClause(occurrenceSpans, "occurrences", "o", "id") + seriesJoin +
                        " appointments a ON a.oid = o.series LEFT JOIN appointment_exceptions x "
                        "ON o.changed = 1 AND x.series = o.series AND x.original = o.original WHERE 1" +
                        occurrenceWhere;
            }
            if (windowed)
                return runWindowedAppointments(*connection, query, text, values, sortKey, occurrencesOnly,
                                               found, error) &&
                       snapshot->release(error);
        }
        if (windowed)
            return runWindowedAppointments(*connection, query, text, values, sortKey, false, found, error);
        break;
    case ItemKind::Task:
        text = "SELECT t.oid, 0, NULL, " + keyText(sortKey) + taskSelect() + " FROM tasks t WHERE 1" + where;
        break;
    case ItemKind::Contact:
        text = "SELECT c.oid, 0, NULL, " + keyText(sortKey) + " FROM contacts c WHERE 1" + where;
        break;
    }
    std::string direction = query.descending ? " DESC" : "";
    std::string collation = sortKey && sortKey->kind == ValueKind::Text ? " COLLATE NOCASE" : "";
    text += " ORDER BY 4" + collation + direction + ", 2" + direction + ", 1" + direction;
    sql::Statement* statement = connection->cached(text);
    if (!statement) {
        error = "cannot search the store: " + connection->lastError();
        return false;
    }
    bindAll(*statement, values);
    for (;;) {
        auto step = statement->step();
        if (step == sql::Statement::Step::Done)
            break;
        if (step == sql::Statement::Step::Error) {
            error = "cannot search the store: " + connection->lastError();
            return false;
        }
        FoundItem item;
        item.oid = static_cast<CEOID>(statement->integer(0));
        if (!statement->isNull(2))
            item.original = statement->integer(2);
        if (query.kind == ItemKind::Appointment) {
            item.row = statement->integer(4);
        } else if (query.kind == ItemKind::Task) {
            auto data = std::make_shared<TaskData>();
            data->oid = item.oid;
            items::readTask(*statement, 4, *data);
            item.task = std::move(data);
        }
        found.push_back(std::move(item));
    }
    statement->reset();
    return !snapshot || snapshot->release(error);
}

} // namespace poom
