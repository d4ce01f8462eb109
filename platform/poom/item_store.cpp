/*
 * Stores appointments, tasks and contacts as table rows, and keeps the exceptions, search spans,
 * series index and change notes in step with them. One column list per kind builds the SELECT and
 * INSERT texts and drives reading and binding, so positions agree. A save claims an oid, replaces
 * the row, updates an appointment's span and series index, and notes the change last. A fault
 * returns false with earlier statements already run, so callers hold a transaction and must not
 * commit it then. Statements are cached on the connection, and the database oids are cached behind
 * a lock.
 */
#include "poom/item_store.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

#include "objstore/catalog.h"
#include "objstore/record.h"
#include "objstore/store.h"
#include "poom/item_columns.h"
#include "poom/recurrence_rule.h"
#include "poom/series_index.h"

namespace poom::items {

namespace {

// The column names here must match those in the column lists below, which build the SQL. An
// exception's own columns may be null, since a deleted occurrence needs only its series, original
// start and flag. The partial index on start covers just the exceptions not deleted, the ones a
// search by changed start asks for.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS appointments(
    oid INTEGER PRIMARY KEY, subject TEXT NOT NULL, location TEXT NOT NULL, categories TEXT NOT NULL,
    body TEXT NOT NULL, start INTEGER NOT NULL, end INTEGER NOT NULL, match_end INTEGER NOT NULL,
    all_day INTEGER NOT NULL, busy INTEGER NOT NULL, sensitivity INTEGER NOT NULL,
    reminder_set INTEGER NOT NULL, reminder_minutes INTEGER NOT NULL, reminder_options INTEGER NOT NULL,
    reminder_sound TEXT NOT NULL, meeting_status INTEGER NOT NULL, ink BLOB, rule TEXT, uid TEXT);
CREATE TABLE IF NOT EXISTS appointment_exceptions(
    series INTEGER NOT NULL, original INTEGER NOT NULL, deleted INTEGER NOT NULL,
    subject TEXT, location TEXT, categories TEXT, body TEXT, start INTEGER, end INTEGER, all_day INTEGER,
    busy INTEGER, sensitivity INTEGER, reminder_set INTEGER, reminder_minutes INTEGER, ink BLOB,
    PRIMARY KEY(series, original));
CREATE VIRTUAL TABLE IF NOT EXISTS appointment_spans USING rtree_i32(id, lo, hi);
CREATE TABLE IF NOT EXISTS tasks(
    oid INTEGER PRIMARY KEY, subject TEXT NOT NULL, categories TEXT NOT NULL, body TEXT NOT NULL,
    start_date INTEGER, due_date INTEGER, date_completed INTEGER, importance INTEGER NOT NULL,
    complete INTEGER NOT NULL, sensitivity INTEGER NOT NULL, team INTEGER NOT NULL,
    reminder_set INTEGER NOT NULL, reminder_time INTEGER, reminder_options INTEGER NOT NULL,
    reminder_sound TEXT NOT NULL, ink BLOB, rule TEXT, uid TEXT);
CREATE TABLE IF NOT EXISTS contacts(
    oid INTEGER PRIMARY KEY, file_as TEXT NOT NULL, fields BLOB NOT NULL, birthday INTEGER,
    anniversary INTEGER, sensitivity INTEGER NOT NULL, ink BLOB, uid TEXT);
CREATE INDEX IF NOT EXISTS appointments_by_uid ON appointments(uid);
CREATE INDEX IF NOT EXISTS tasks_by_uid ON tasks(uid);
CREATE INDEX IF NOT EXISTS contacts_by_uid ON contacts(uid);
CREATE INDEX IF NOT EXISTS appointment_exceptions_by_original ON appointment_exceptions(original);
CREATE INDEX IF NOT EXISTS appointment_exceptions_by_start ON appointment_exceptions(start) WHERE deleted = 0;
)sql";

// Indexed by the number of the ItemKind, like the sort orders in databaseOf and the statement
// lists in remove and findByUid: a new or reordered kind has to change all of them together.
const char16_t* databaseNames[] = {u"Appointments Database", u"Tasks Database", u"Contacts Database"};

// Spans in the index are whole minutes: rtree_i32 holds 32 bits, which minutes fill until year 6000.
std::int64_t minuteFloor(LocalSeconds s) {
    // Integer division rounds towards zero, which for times before 1970 would round up. Adding 59
    // before dividing rounds down instead: -61 gives -(120 / 60) = -2, while -60 gives -(119 / 60)
    // = -1.
    return s >= 0 ? s / 60 : -((-s + 59) / 60);
}
std::int64_t minuteCeil(LocalSeconds s) {
    // Rounding up is rounding down mirrored at zero: 61 becomes -minuteFloor(-61) = 2, and 60
    // stays 1.
    return -minuteFloor(-s);
}

// An all-day event ends at the midnight after it; for comparisons it ends a second earlier, so
// that a day's restriction never finds it on the day after.
LocalSeconds matchEnd(const AppointmentData& a) {
    // A one-day event from 0 to 86400 is compared as ending at 86399. An all-day event of no
    // length keeps its end, which would otherwise fall before its start.
    return a.allDay && a.end > a.start ? a.end - 1 : a.end;
}

// Runs a statement whose one parameter is an item's oid.
bool runFor(sql::Connection& c, const char* text, CEOID oid) {
    // A statement that touches no row still succeeds here; remove looks at the connection's change
    // count to tell the difference.
    sql::Statement* statement = c.cached(text);
    return statement && statement->bind(1, std::int64_t{oid}).run();
}

// The table name is joined into the text because SQL cannot bind a name as a parameter. Replacing
// by id keeps one span per item.
bool addSpan(sql::Connection& c, const char* table, std::int64_t id, LocalSeconds start, LocalSeconds end) {
    std::string text = std::string("INSERT OR REPLACE INTO ") + table + "(id, lo, hi) VALUES(?1, ?2, ?3)";
    sql::Statement* insert = c.cached(text);
    if (!insert)
        return false;
    // The span is widened outwards to whole minutes, so that it covers the exact times: 90 to 150
    // seconds becomes minutes 1 to 3. Raising hi to at least lo matters because an R-tree refuses
    // a row whose upper bound is below its lower one.
    insert->bind(1, id).bind(2, minuteFloor(start)).bind(3, std::max(minuteCeil(end), minuteFloor(start)));
    return insert->run();
}

// A series is indexed with all its exceptions; its occurrences are expanded when a search
// reaches them (occurrence_cache.h).
bool reindex(sql::Connection& c, const AppointmentData& series) {
    // The exceptions are read back from their table, not taken from the caller, so they must be
    // written before this is called. An appointment without a rule is passed on with an empty
    // list.
    std::vector<ExceptionData> exceptions;
    if (!series.rule.empty() && !loadExceptions(c, series.oid, exceptions))
        return false;
    return series::index(c, series, exceptions);
}

// An appointment's own columns, in the order `load` and the searches read them.
constexpr Column<AppointmentData> appointmentColumns[] = {
    column<&AppointmentData::subject>("subject"),
    column<&AppointmentData::location>("location"),
    column<&AppointmentData::categories>("categories"),
    column<&AppointmentData::body>("body"),
    column<&AppointmentData::start>("start"),
    column<&AppointmentData::end>("end"),
    column<&AppointmentData::allDay>("all_day"),
    column<&AppointmentData::busyStatus>("busy"),
    column<&AppointmentData::sensitivity>("sensitivity"),
    column<&AppointmentData::reminderSet>("reminder_set"),
    column<&AppointmentData::reminderMinutes>("reminder_minutes"),
    column<&AppointmentData::reminderOptions>("reminder_options"),
    column<&AppointmentData::reminderSound>("reminder_sound"),
    column<&AppointmentData::meetingStatus>("meeting_status"),
    column<&AppointmentData::ink>("ink"),
    column<&AppointmentData::rule>("rule"),
    column<&AppointmentData::uid>("uid"),
};
// The count in the header sizes the exported name array and places the match_end parameter in
// save, so a column added to the list alone stops the build here.
static_assert(std::size(appointmentColumns) == appointmentColumnCount);

// What a changed occurrence keeps of its own, after its series, original start and deleted flag.
// It never ends before it starts.
constexpr Column<AppointmentData> exceptionColumns[] = {
    column<&AppointmentData::subject>("subject"),
    column<&AppointmentData::location>("location"),
    column<&AppointmentData::categories>("categories"),
    column<&AppointmentData::body>("body"),
    column<&AppointmentData::start>("start"),
    {"end",
     [](sql::Statement& s, int index, const AppointmentData& a) { s.bind(index, std::max(a.end, a.start)); },
     column<&AppointmentData::end>("end").read},
    column<&AppointmentData::allDay>("all_day"),
    column<&AppointmentData::busyStatus>("busy"),
    column<&AppointmentData::sensitivity>("sensitivity"),
    column<&AppointmentData::reminderSet>("reminder_set"),
    column<&AppointmentData::reminderMinutes>("reminder_minutes"),
    column<&AppointmentData::ink>("ink"),
};

// The order is shared by the SELECT in load, the INSERT in save and the rows a search hands to
// readTask. Reordering is harmless as long as each of them goes on using this list or the names
// made from it.
constexpr Column<TaskData> taskColumns[] = {
    column<&TaskData::subject>("subject"),
    column<&TaskData::categories>("categories"),
    column<&TaskData::body>("body"),
    column<&TaskData::startDate>("start_date"),
    column<&TaskData::dueDate>("due_date"),
    column<&TaskData::dateCompleted>("date_completed"),
    column<&TaskData::importance>("importance"),
    column<&TaskData::complete>("complete"),
    column<&TaskData::sensitivity>("sensitivity"),
    column<&TaskData::teamTask>("team"),
    column<&TaskData::reminderSet>("reminder_set"),
    column<&TaskData::reminderTime>("reminder_time"),
    column<&TaskData::reminderOptions>("reminder_options"),
    column<&TaskData::reminderSound>("reminder_sound"),
    column<&TaskData::ink>("ink"),
    column<&TaskData::rule>("rule"),
    column<&TaskData::uid>("uid"),
};
static_assert(std::size(taskColumns) == taskColumnCount);

// A contact's columns after its oid, its "file as" name and its encoded fields.
constexpr Column<ContactData> contactColumns[] = {
    column<&ContactData::birthday>("birthday"),
    column<&ContactData::anniversary>("anniversary"),
    column<&ContactData::sensitivity>("sensitivity"),
    column<&ContactData::ink>("ink"),
    column<&ContactData::uid>("uid"),
};

// Keeps the list's order, so that a search selecting these names from column `first` on has name i
// at first + i, where the read functions look for it.
template <class Item, std::size_t N>
constexpr std::array<const char*, N> namesOf(const Column<Item> (&columns)[N]) {
    std::array<const char*, N> names{};
    for (std::size_t i = 0; i < N; ++i)
        names[i] = columns[i].name;
    return names;
}

// Writes a series' exceptions, each replacing any of the same original start.
bool writeExceptions(sql::Connection& c, CEOID series, std::span<const ExceptionData> exceptions) {
    // Parameters 1 to 3 hold the key and the deleted flag, so the twelve columns of a changed
    // occurrence take 4 to 15. The text is built once, on the first call.
    static const std::string text =
        "INSERT OR REPLACE INTO appointment_exceptions(series, original, deleted, " +
        columnList<AppointmentData>(exceptionColumns) + ") VALUES(?1, ?2, ?3, " +
        parameterList(4, std::size(exceptionColumns)) + ")";
    sql::Statement* upsert = c.cached(text);
    if (!upsert)
        return false;
    for (const ExceptionData& e : exceptions) {
        // One cached statement serves the whole loop, and SQLite accepts new bindings only after
        // the previous run is reset.
        upsert->reset();
        upsert->bind(1, std::int64_t{series}).bind(2, e.original).bind(3, std::int64_t{e.deleted});
        bindColumns<AppointmentData>(*upsert, 4, exceptionColumns, e.changed);
        // Exceptions written before a failing one stay in the table until the caller's transaction
        // is undone.
        if (!upsert->run())
            return false;
    }
    return true;
}

// Keeps the item's oid and reads the rest from `first` on, the fields a row lacks at their defaults.
template <class Item>
void readItem(const sql::Statement& row, int first, std::span<const Column<Item>> columns, Item& item) {
    // Starting from a fresh item means nothing survives from an earlier use of the same object,
    // including fields without a column, such as an appointment's zone.
    CEOID oid = item.oid;
    item = Item{};
    item.oid = oid;
    readColumns(row, first, columns, item);
}

// Reads the item's columns from the one row `text` (a SELECT of them by oid) finds.
template <class Item>
bool loadRow(sql::Connection& c, const std::string& text, CEOID oid, std::span<const Column<Item>> columns,
             Item& item) {
    sql::Statement* q = c.cached(text);
    if (!q)
        return false;
    q->bind(1, std::int64_t{oid});
    // Resets the cached statement on every way out, so that it does not stay open on its row and
    // can be bound again.
    sql::ResetAfter reading(q);
    // A missing row and a database fault both end here, with the item left untouched.
    if (q->step() != sql::Statement::Step::Row)
        return false;
    item.oid = oid;
    readItem(*q, 0, columns, item);
    return true;
}

// A new item (oid 0) gets its oid in the kind's database; `created` tells which it was.
bool claimOid(sql::Connection& c, CEOID database, CEOID& oid, bool& created) {
    // An oid already set is used as it is, and the save then replaces that row. An oid still 0
    // after newObject means that no object could be made.
    created = oid == 0;
    if (created)
        oid = objstore::Store::newObject(c, objstore::ObjectType::Record, database);
    return oid != 0;
}

// Collects the change for the notifications and marks the database as modified.
bool noteChange(sql::Connection& c, objstore::ChangeSet& changes, CEOID database, CEOID oid, DWORD change) {
    // The change is only collected here; `write` publishes the set after its commit, so listeners
    // do not hear of a change that was rolled back. A failing touch fails the whole save.
    changes.add(database, oid, change);
    return objstore::catalog::touch(c, database);
}

} // namespace

// Both schemas are needed: saving an appointment also writes to the series index, whose tables
// come from the second one.
void registerSchema() {
    objstore::Store::addSchema(schema);
    objstore::Store::addSchema(series::schema);
}

CEOID databaseOf(ItemKind kind) {
    static std::mutex lock;
    static std::filesystem::path cachedFor;
    static CEOID cached[3] = {};
    // The cached oids are shared by all threads, so the lock is held through the lookup and the
    // creation, and two threads cannot both create the same database.
    std::lock_guard guard(lock);
    std::filesystem::path current = objstore::Store::path();
    // Oids belong to one store file. When the store's path has changed, those of the former file
    // are dropped.
    if (current != cachedFor) {
        std::fill(std::begin(cached), std::end(cached), 0);
        cachedFor = current;
    }
    int index = static_cast<int>(kind);
    // A failed ensure leaves 0 in the cache, so the next call tries again instead of repeating the
    // failure.
    if (!cached[index]) {
        // Sorted as the device sorts them: appointments by start, tasks and contacts by name.
        SORTORDERSPEC sorts[] = {{0x420D0040, 0}, {0x0037001F, CEDB_SORT_CASEINSENSITIVE}, {0x3A11001F, 0}};
        cached[index] = objstore::catalog::ensure(databaseNames[index], std::span(&sorts[index], 1));
        cachedFor = objstore::Store::path();
    }
    return cached[index];
}

bool ensureDatabases() {
    // `write` calls this before it opens its transaction, so that the databaseOf calls inside save
    // and remove find their oids cached and create nothing there. It stops at the first database
    // that fails.
    return databaseOf(ItemKind::Appointment) && databaseOf(ItemKind::Task) && databaseOf(ItemKind::Contact);
}

// An item carries no kind of its own; the database it lies in decides. Objects that are not
// records, and records of other databases, give nullopt.
std::optional<ItemKind> kindOf(sql::Connection& c, CEOID oid) {
    objstore::ObjectType type;
    CEOID parent = 0;
    if (!objstore::Store::objectInfo(c, oid, type, parent) || type != objstore::ObjectType::Record)
        return std::nullopt;
    for (ItemKind kind : {ItemKind::Appointment, ItemKind::Task, ItemKind::Contact})
        if (parent == databaseOf(kind))
            return kind;
    return std::nullopt;
}

// The extern declarations in the header make these arrays visible to other source files; a const
// at namespace scope would otherwise stay private to this one. Their values are computed at
// compile time, so they can be used during static initialization too.
const std::array<const char*, appointmentColumnCount> appointmentColumnNames = namesOf(appointmentColumns);
const std::array<const char*, taskColumnCount> taskColumnNames = namesOf(taskColumns);

// The zone and deviceZone are not among the columns, so they are left at their defaults; load
// fetches them separately.
void readAppointment(const sql::Statement& q, int first, AppointmentData& a) {
    readItem<AppointmentData>(q, first, appointmentColumns, a);
}

bool load(sql::Connection& c, CEOID oid, AppointmentData& a) {
    static const std::string text =
        "SELECT " + columnList<AppointmentData>(appointmentColumns) + " FROM appointments WHERE oid = ?1";
    if (!loadRow<AppointmentData>(c, text, oid, appointmentColumns, a))
        return false;
    // The zone is kept by the series index and not in the appointment's row. After a successful
    // load `a.zone` is set even when the text is empty, so saving the item again writes the zone
    // back. When this read fails, `a` already holds the other columns.
    std::string zone;
    if (!series::loadZone(c, oid, zone, a.deviceZone))
        return false;
    a.zone = std::move(zone);
    return true;
}

bool loadExceptions(sql::Connection& c, CEOID series, std::vector<ExceptionData>& out) {
    out.clear();
    static const std::string text = "SELECT original, deleted, " +
                                    columnList<AppointmentData>(exceptionColumns) +
                                    " FROM appointment_exceptions WHERE series = ?1 ORDER BY original";
    sql::Statement* q = c.cached(text);
    if (!q)
        return false;
    q->bind(1, std::int64_t{series});
    for (;;) {
        auto step = q->step();
        if (step == sql::Statement::Step::Done)
            return true;
        // On a fault `out` may already hold the exceptions read so far, so its content counts only
        // when the result is true.
        if (step == sql::Statement::Step::Error)
            return false;
        ExceptionData e;
        e.original = q->integer(0);
        e.deleted = q->integer(1) != 0;
        // A deleted occurrence has nothing of its own to read. A changed one takes the oid of its
        // series, having none itself, and the fields that exceptionColumns leaves out, such as the
        // meeting status, stay at their defaults.
        if (!e.deleted) {
            e.changed.oid = series;
            readColumns<AppointmentData>(*q, 2, exceptionColumns, e.changed);
        }
        out.push_back(std::move(e));
    }
}

bool save(sql::Connection& c, AppointmentData& a, objstore::ChangeSet& changes) {
    // Checked before an oid is claimed, so that a bad rule creates no object.
    if (!a.rule.empty() && !isValidRule(a.rule))
        return false;
    // An end before the start is raised to the start, in the caller's data as well, so the row,
    // its match_end and its span agree.
    if (a.end < a.start)
        a.end = a.start;
    CEOID database = databaseOf(ItemKind::Appointment);
    bool created = false;
    if (!claimOid(c, database, a.oid, created))
        return false;
    // The oid is parameter 1 and the 17 columns take 2 to 18, which leaves 2 + 17 = 19 for
    // match_end.
    constexpr int matchEndIndex = 2 + appointmentColumnCount;
    static const std::string text = "INSERT OR REPLACE INTO appointments(oid, " +
                                    columnList<AppointmentData>(appointmentColumns) +
                                    ", match_end) VALUES(?1, " + parameterList(2, appointmentColumnCount) +
                                    ", ?" + std::to_string(matchEndIndex) + ")";
    sql::Statement* upsert = c.cached(text);
    if (!upsert)
        return false;
    upsert->bind(1, std::int64_t{a.oid});
    bindColumns<AppointmentData>(*upsert, 2, appointmentColumns, a);
    upsert->bind(matchEndIndex, matchEnd(a));
    // The old span goes in every case. Only an appointment without a rule gets a new one below, so
    // one that has just become a series is no longer found by its single span.
    if (!upsert->run() || !runFor(c, "DELETE FROM appointment_spans WHERE id = ?1", a.oid))
        return false;
    if (a.rule.empty()) {
        // Exceptions left from a time when the appointment had a rule would belong to no series
        // any more.
        if (!runFor(c, "DELETE FROM appointment_exceptions WHERE series = ?1", a.oid) ||
            !addSpan(c, "appointment_spans", a.oid, a.start, matchEnd(a)))
            return false;
    }
    // Without a zone in `a`, as after readAppointment, nothing is written for it here.
    if (a.zone && !series::saveZone(c, a.oid, *a.zone, a.deviceZone))
        return false;
    // Runs for appointments without a rule too, so that series::index is also called when a rule
    // was taken away.
    if (!reindex(c, a))
        return false;
    return noteChange(c, changes, database, a.oid, created ? DB_CEOID_CREATED : DB_CEOID_CHANGED);
}

bool saveException(sql::Connection& c, CEOID series, const ExceptionData& e, objstore::ChangeSet& changes) {
    // Views the one exception as a span of length 1, without a copy.
    return saveExceptions(c, series, std::span(&e, 1), changes);
}

bool saveExceptions(sql::Connection& c, CEOID series, std::span<const ExceptionData> exceptions,
                    objstore::ChangeSet& changes) {
    // The stored series is loaded because indexing needs its rule and times, not just the
    // exceptions. An appointment without a rule, or an oid that is not an appointment, is refused
    // before anything is written.
    AppointmentData owner;
    if (!load(c, series, owner) || owner.rule.empty())
        return false;
    if (!writeExceptions(c, series, exceptions))
        return false;
    // Indexing reads the exceptions: once for all of them, not once for each.
    if (!reindex(c, owner))
        return false;
    // An occurrence has no oid of its own, so the change is reported on the series.
    return noteChange(c, changes, databaseOf(ItemKind::Appointment), series, DB_CEOID_CHANGED);
}

void readTask(const sql::Statement& q, int first, TaskData& t) {
    readItem<TaskData>(q, first, taskColumns, t);
}

bool load(sql::Connection& c, CEOID oid, TaskData& t) {
    static const std::string text =
        "SELECT " + columnList<TaskData>(taskColumns) + " FROM tasks WHERE oid = ?1";
    return loadRow<TaskData>(c, text, oid, taskColumns, t);
}

bool save(sql::Connection& c, TaskData& t, objstore::ChangeSet& changes) {
    // A task's rule is checked and stored but not expanded: tasks have no spans and no series
    // index to update.
    if (!t.rule.empty() && !isValidRule(t.rule))
        return false;
    CEOID database = databaseOf(ItemKind::Task);
    bool created = false;
    if (!claimOid(c, database, t.oid, created))
        return false;
    // The whole row is replaced, so a caller that wants to change one field has to load the task
    // first, or the others are overwritten with what `t` holds.
    static const std::string text = "INSERT OR REPLACE INTO tasks(oid, " + columnList<TaskData>(taskColumns) +
                                    ") VALUES(?1, " + parameterList(2, taskColumnCount) + ")";
    sql::Statement* upsert = c.cached(text);
    if (!upsert)
        return false;
    upsert->bind(1, std::int64_t{t.oid});
    bindColumns<TaskData>(*upsert, 2, taskColumns, t);
    if (!upsert->run())
        return false;
    return noteChange(c, changes, database, t.oid, created ? DB_CEOID_CREATED : DB_CEOID_CHANGED);
}

bool load(sql::Connection& c, CEOID oid, ContactData& data) {
    static const std::string text =
        "SELECT fields, " + columnList<ContactData>(contactColumns) + " FROM contacts WHERE oid = ?1";
    sql::Statement* q = c.cached(text);
    if (!q)
        return false;
    q->bind(1, std::int64_t{oid});
    sql::ResetAfter reading(q);
    if (q->step() != sql::Statement::Step::Row)
        return false;
    // `data` is cleared before the fields are decoded, so a failed decode leaves a contact with
    // nothing but its oid.
    data = ContactData{};
    data.oid = oid;
    objstore::Record record;
    if (!objstore::decode(q->blob(0), record))
        return false;
    for (const objstore::Property& p : record) {
        // The upper 16 bits of a property id are the ContactField number and the lower 16 its
        // type: save writes field 3 as (3 << 16) | type, and the shift gives 3 back. Renumbering
        // the fields would therefore misread contacts already stored. Numbers outside the range
        // are skipped, which also keeps the array access in bounds.
        auto index = static_cast<int>(p.id >> 16);
        if (index >= 0 && index < static_cast<int>(ContactField::Count))
            data.fields[index] = p.text;
    }
    // The fields blob is column 0, so the plain columns start at 1.
    readColumns<ContactData>(*q, 1, contactColumns, data);
    return true;
}

bool save(sql::Connection& c, ContactData& data, objstore::ChangeSet& changes) {
    CEOID database = databaseOf(ItemKind::Contact);
    bool created = false;
    if (!claimOid(c, database, data.oid, created))
        return false;
    objstore::Record record;
    for (int i = 0; i < static_cast<int>(ContactField::Count); ++i) {
        // Empty fields are left out of the record; load starts from an empty contact, so they read
        // back as empty.
        if (data.fields[i].empty())
            continue;
        objstore::Property p;
        p.id = (static_cast<CEPROPID>(i) << 16) | CEVT_LPWSTR;
        p.text = data.fields[i];
        record.push_back(std::move(p));
    }
    // Falls back in steps: the given name to file as, then "Doe, Jane", or just the one of the two
    // names that is set, then the company. The result goes only to the file_as column and `data`
    // keeps its own empty field, so the name is worked out again at each save. With all of them
    // empty, an empty text is stored.
    std::u16string fileAs = data.field(ContactField::FileAs);
    if (fileAs.empty()) {
        fileAs = data.field(ContactField::LastName);
        if (!data.field(ContactField::FirstName).empty())
            fileAs += (fileAs.empty() ? u"" : u", ") + data.field(ContactField::FirstName);
        if (fileAs.empty())
            fileAs = data.field(ContactField::CompanyName);
    }
    static const std::string text = "INSERT OR REPLACE INTO contacts(oid, file_as, fields, " +
                                    columnList<ContactData>(contactColumns) + ") VALUES(?1, ?2, ?3, " +
                                    parameterList(4, std::size(contactColumns)) + ")";
    sql::Statement* upsert = c.cached(text);
    if (!upsert)
        return false;
    upsert->bind(1, std::int64_t{data.oid}).bind(2, fileAs).bindBlob(3, objstore::encode(record));
    bindColumns<ContactData>(*upsert, 4, contactColumns, data);
    if (!upsert->run())
        return false;
    return noteChange(c, changes, database, data.oid, created ? DB_CEOID_CREATED : DB_CEOID_CHANGED);
}

bool remove(sql::Connection& c, ItemKind kind, CEOID oid, objstore::ChangeSet& changes) {
    static const char* const deletes[] = {"DELETE FROM appointments WHERE oid = ?1",
                                          "DELETE FROM tasks WHERE oid = ?1",
                                          "DELETE FROM contacts WHERE oid = ?1"};
    // No changed row means that no item of this kind has the oid, and nothing else is touched. The
    // count must be read right after this delete, since it describes the latest statement that
    // changed rows.
    if (!runFor(c, deletes[static_cast<int>(kind)], oid) || c.changes() == 0)
        return false;
    // Only appointments have rows in other tables: their span, their exceptions and what the
    // series index keeps.
    if (kind == ItemKind::Appointment &&
        (!runFor(c, "DELETE FROM appointment_spans WHERE id = ?1", oid) ||
         !runFor(c, "DELETE FROM appointment_exceptions WHERE series = ?1", oid) || !series::forget(c, oid)))
        return false;
    if (!objstore::Store::removeObject(c, oid))
        return false;
    return noteChange(c, changes, databaseOf(kind), oid, DB_CEOID_RECORD_DELETED);
}

std::optional<CEOID> findByUid(sql::Connection& c, ItemKind kind, const std::string& uid) {
    static const char* const queries[] = {"SELECT oid FROM appointments WHERE uid = ?1 LIMIT 1",
                                          "SELECT oid FROM tasks WHERE uid = ?1 LIMIT 1",
                                          "SELECT oid FROM contacts WHERE uid = ?1 LIMIT 1"};
    // An empty uid names no item, so it is answered without a query.
    if (uid.empty())
        return std::nullopt;
    sql::Statement* q = c.cached(queries[static_cast<int>(kind)]);
    if (!q)
        return std::nullopt;
    q->bindUtf8(1, uid);
    sql::ResetAfter reading(q);
    // Nullopt stands for a fault as well as for no match. Where several items share a uid, LIMIT 1
    // gives one of them, with no order promised.
    if (q->step() != sql::Statement::Step::Row)
        return std::nullopt;
    return static_cast<CEOID>(q->integer(0));
}

bool saveSeries(sql::Connection& c, AppointmentData& a, const std::vector<ExceptionData>& exceptions,
                objstore::ChangeSet& changes) {
    // Gives a new series its oid, which the exceptions below need as their key.
    if (!save(c, a, changes))
        return false;
    // Without a rule there can be no exceptions: save has removed any stored ones, and those
    // passed in are ignored.
    if (a.rule.empty())
        return true;
    if (!runFor(c, "DELETE FROM appointment_exceptions WHERE series = ?1", a.oid))
        return false;
    if (exceptions.empty())
        return true;
    if (!writeExceptions(c, a.oid, exceptions))
        return false;
    // The indexing inside save ran before these exceptions were in the table, so the series is
    // indexed again with them.
    return reindex(c, a);
}

} // namespace poom::items
