#include "poom/item_store.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "objstore/catalog.h"
#include "objstore/record.h"
#include "objstore/store.h"
#include "poom/recurrence_rule.h"
#include "poom/series_index.h"

namespace poom::items {

namespace {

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
)sql";

const char16_t* databaseNames[] = {u"Appointments Database", u"Tasks Database", u"Contacts Database"};

// Spans in the index are whole minutes: rtree_i32 holds 32 bits, which minutes fill until year 6000.
std::int64_t minuteFloor(LocalSeconds s) {
    return s >= 0 ? s / 60 : -((-s + 59) / 60);
}
std::int64_t minuteCeil(LocalSeconds s) {
    return -minuteFloor(-s);
}

// An all-day event ends at the midnight after it; for comparisons it ends a second earlier, so
// that a day's restriction never finds it on the day after.
LocalSeconds matchEnd(const AppointmentData& a) {
    return a.allDay && a.end > a.start ? a.end - 1 : a.end;
}

// An item without ink keeps NULL in its column, as its first stores did.
void bindInk(sql::Statement& s, int index, const std::vector<std::uint8_t>& ink) {
    if (ink.empty())
        s.bindNull(index);
    else
        s.bindBlob(index, ink);
}

void bindOptional(sql::Statement& s, int index, const std::optional<LocalSeconds>& value) {
    if (value)
        s.bind(index, std::int64_t{*value});
    else
        s.bindNull(index);
}

std::optional<LocalSeconds> optionalAt(const sql::Statement& s, int column) {
    if (s.isNull(column))
        return std::nullopt;
    return s.integer(column);
}

std::string utf8Column(const sql::Statement& s, int column) {
    return std::string(s.utf8(column));
}

bool addSpan(sql::Connection& c, const char* table, std::int64_t id, LocalSeconds start, LocalSeconds end) {
    std::string text = std::string("INSERT OR REPLACE INTO ") + table + "(id, lo, hi) VALUES(?1, ?2, ?3)";
    sql::Statement* insert = c.cached(text);
    if (!insert)
        return false;
    insert->bind(1, id).bind(2, minuteFloor(start)).bind(3, std::max(minuteCeil(end), minuteFloor(start)));
    return insert->run();
}

// A series is indexed with all its exceptions; its occurrences are expanded when a search
// reaches them (occurrence_cache.h).
bool reindex(sql::Connection& c, const AppointmentData& series) {
    std::vector<ExceptionData> exceptions;
    if (!series.rule.empty() && !loadExceptions(c, series.oid, exceptions))
        return false;
    return series::index(c, series, exceptions);
}

} // namespace

void registerSchema() {
    objstore::Store::addSchema(schema);
    objstore::Store::addSchema(series::schema);
}

CEOID databaseOf(ItemKind kind) {
    static std::mutex lock;
    static std::filesystem::path cachedFor;
    static CEOID cached[3] = {};
    std::lock_guard guard(lock);
    std::filesystem::path current = objstore::Store::path();
    if (current != cachedFor) {
        std::fill(std::begin(cached), std::end(cached), 0);
        cachedFor = current;
    }
    int index = static_cast<int>(kind);
    if (!cached[index]) {
        // Sorted as the device sorts them: appointments by start, tasks and contacts by name.
        SORTORDERSPEC sorts[] = {{0x420D0040, 0}, {0x0037001F, CEDB_SORT_CASEINSENSITIVE}, {0x3A11001F, 0}};
        cached[index] = objstore::catalog::ensure(databaseNames[index], std::span(&sorts[index], 1));
        cachedFor = objstore::Store::path();
    }
    return cached[index];
}

bool ensureDatabases() {
    return databaseOf(ItemKind::Appointment) && databaseOf(ItemKind::Task) && databaseOf(ItemKind::Contact);
}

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

const char* const appointmentColumnNames[appointmentColumnCount] = {"subject",
                                                                    "location",
                                                                    "categories",
                                                                    "body",
                                                                    "start",
                                                                    "end",
                                                                    "all_day",
                                                                    "busy",
                                                                    "sensitivity",
                                                                    "reminder_set",
                                                                    "reminder_minutes",
                                                                    "reminder_options",
                                                                    "reminder_sound",
                                                                    "meeting_status",
                                                                    "ink",
                                                                    "rule",
                                                                    "uid"};

void readAppointment(const sql::Statement& q, int first, AppointmentData& a) {
    CEOID oid = a.oid;
    a = AppointmentData{};
    a.oid = oid;
    a.subject = q.text(first);
    a.location = q.text(first + 1);
    a.categories = q.text(first + 2);
    a.body = q.text(first + 3);
    a.start = q.integer(first + 4);
    a.end = q.integer(first + 5);
    a.allDay = q.integer(first + 6) != 0;
    a.busyStatus = static_cast<LONG>(q.integer(first + 7));
    a.sensitivity = static_cast<LONG>(q.integer(first + 8));
    a.reminderSet = q.integer(first + 9) != 0;
    a.reminderMinutes = static_cast<LONG>(q.integer(first + 10));
    a.reminderOptions = static_cast<LONG>(q.integer(first + 11));
    a.reminderSound = q.text(first + 12);
    a.meetingStatus = static_cast<LONG>(q.integer(first + 13));
    auto ink = q.blob(first + 14);
    a.ink.assign(ink.begin(), ink.end());
    a.rule = utf8Column(q, first + 15);
    a.uid = utf8Column(q, first + 16);
}

bool load(sql::Connection& c, CEOID oid, AppointmentData& a) {
    sql::Statement* q = c.cached(
        "SELECT subject, location, categories, body, start, end, all_day, busy, sensitivity, reminder_set, "
        "reminder_minutes, reminder_options, reminder_sound, meeting_status, ink, rule, uid FROM "
        "appointments WHERE oid = ?1");
    if (!q)
        return false;
    q->bind(1, std::int64_t{oid});
    sql::ResetAfter reading(q);
    if (q->step() != sql::Statement::Step::Row)
        return false;
    a.oid = oid;
    readAppointment(*q, 0, a);
    q->reset();
    std::string zone;
    if (!series::loadZone(c, oid, zone, a.deviceZone))
        return false;
    a.zone = std::move(zone);
    return true;
}

bool loadExceptions(sql::Connection& c, CEOID series, std::vector<ExceptionData>& out) {
    out.clear();
    sql::Statement* q = c.cached(
        "SELECT original, deleted, subject, location, categories, body, start, end, all_day, busy, "
        "sensitivity, reminder_set, reminder_minutes, ink FROM appointment_exceptions WHERE series = ?1 "
        "ORDER BY original");
    if (!q)
        return false;
    q->bind(1, std::int64_t{series});
    for (;;) {
        auto step = q->step();
        if (step == sql::Statement::Step::Done)
            return true;
        if (step == sql::Statement::Step::Error)
            return false;
        ExceptionData e;
        e.original = q->integer(0);
        e.deleted = q->integer(1) != 0;
        if (!e.deleted) {
            AppointmentData& a = e.changed;
            a.oid = series;
            a.subject = q->text(2);
            a.location = q->text(3);
            a.categories = q->text(4);
            a.body = q->text(5);
            a.start = q->integer(6);
            a.end = q->integer(7);
            a.allDay = q->integer(8) != 0;
            a.busyStatus = static_cast<LONG>(q->integer(9));
            a.sensitivity = static_cast<LONG>(q->integer(10));
            a.reminderSet = q->integer(11) != 0;
            a.reminderMinutes = static_cast<LONG>(q->integer(12));
            auto ink = q->blob(13);
            a.ink.assign(ink.begin(), ink.end());
        }
        out.push_back(std::move(e));
    }
}

bool save(sql::Connection& c, AppointmentData& a, objstore::ChangeSet& changes) {
    if (!a.rule.empty() && !isValidRule(a.rule))
        return false;
    if (a.end < a.start)
        a.end = a.start;
    CEOID database = databaseOf(ItemKind::Appointment);
    bool created = a.oid == 0;
    if (created) {
        a.oid = objstore::Store::newObject(c, objstore::ObjectType::Record, database);
        if (!a.oid)
            return false;
    }
    sql::Statement* upsert = c.cached("INSERT OR REPLACE INTO appointments(oid, subject, location, "
                                      "categories, body, start, end, match_end, all_day, "
                                      "busy, sensitivity, reminder_set, reminder_minutes, reminder_options, "
                                      "reminder_sound, meeting_status, ink, "
                                      "rule, uid) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                                      "?13, ?14, ?15, ?16, ?17, ?18, ?19)");
    if (!upsert)
        return false;
    upsert->bind(1, std::int64_t{a.oid})
        .bind(2, a.subject)
        .bind(3, a.location)
        .bind(4, a.categories)
        .bind(5, a.body);
    upsert->bind(6, std::int64_t{a.start}).bind(7, std::int64_t{a.end}).bind(8, std::int64_t{matchEnd(a)});
    upsert->bind(9, std::int64_t{a.allDay})
        .bind(10, std::int64_t{a.busyStatus})
        .bind(11, std::int64_t{a.sensitivity});
    upsert->bind(12, std::int64_t{a.reminderSet}).bind(13, std::int64_t{a.reminderMinutes});
    upsert->bind(14, std::int64_t{a.reminderOptions})
        .bind(15, a.reminderSound)
        .bind(16, std::int64_t{a.meetingStatus});
    bindInk(*upsert, 17, a.ink);
    if (a.rule.empty())
        upsert->bindNull(18);
    else
        upsert->bindUtf8(18, a.rule);
    if (a.uid.empty())
        upsert->bindNull(19);
    else
        upsert->bindUtf8(19, a.uid);
    if (!upsert->run())
        return false;
    sql::Statement* dropSpan = c.cached("DELETE FROM appointment_spans WHERE id = ?1");
    if (!dropSpan)
        return false;
    dropSpan->bind(1, std::int64_t{a.oid});
    if (!dropSpan->run())
        return false;
    if (a.rule.empty()) {
        sql::Statement* dropExceptions = c.cached("DELETE FROM appointment_exceptions WHERE series = ?1");
        if (!dropExceptions)
            return false;
        dropExceptions->bind(1, std::int64_t{a.oid});
        if (!dropExceptions->run() || !addSpan(c, "appointment_spans", a.oid, a.start, matchEnd(a)))
            return false;
    }
    if (a.zone && !series::saveZone(c, a.oid, *a.zone, a.deviceZone))
        return false;
    if (!reindex(c, a))
        return false;
    changes.add(database, a.oid, created ? DB_CEOID_CREATED : DB_CEOID_CHANGED);
    return objstore::catalog::touch(c, database);
}

bool saveException(sql::Connection& c, CEOID series, const ExceptionData& e, objstore::ChangeSet& changes) {
    return saveExceptions(c, series, std::span(&e, 1), changes);
}

bool saveExceptions(sql::Connection& c, CEOID series, std::span<const ExceptionData> exceptions,
                    objstore::ChangeSet& changes) {
    AppointmentData owner;
    if (!load(c, series, owner) || owner.rule.empty())
        return false;
    sql::Statement* upsert =
        c.cached("INSERT OR REPLACE INTO appointment_exceptions(series, original, deleted, subject, "
                 "location, categories, "
                 "body, start, end, all_day, busy, sensitivity, reminder_set, reminder_minutes, ink) "
                 "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
    if (!upsert)
        return false;
    for (const ExceptionData& e : exceptions) {
        const AppointmentData& a = e.changed;
        upsert->reset();
        upsert->bind(1, std::int64_t{series})
            .bind(2, std::int64_t{e.original})
            .bind(3, std::int64_t{e.deleted});
        upsert->bind(4, a.subject).bind(5, a.location).bind(6, a.categories).bind(7, a.body);
        upsert->bind(8, std::int64_t{a.start}).bind(9, std::int64_t{std::max(a.end, a.start)});
        upsert->bind(10, std::int64_t{a.allDay}).bind(11, std::int64_t{a.busyStatus});
        upsert->bind(12, std::int64_t{a.sensitivity}).bind(13, std::int64_t{a.reminderSet});
        upsert->bind(14, std::int64_t{a.reminderMinutes});
        bindInk(*upsert, 15, a.ink);
        if (!upsert->run())
            return false;
    }
    // Indexing reads the exceptions: once for all of them, not once for each.
    if (!reindex(c, owner))
        return false;
    CEOID database = databaseOf(ItemKind::Appointment);
    changes.add(database, series, DB_CEOID_CHANGED);
    return objstore::catalog::touch(c, database);
}

const char* const taskColumnNames[taskColumnCount] = {
    "subject",          "categories",     "body",        "start_date", "due_date",     "date_completed",
    "importance",       "complete",       "sensitivity", "team",       "reminder_set", "reminder_time",
    "reminder_options", "reminder_sound", "ink",         "rule",       "uid"};

void readTask(const sql::Statement& q, int first, TaskData& t) {
    CEOID oid = t.oid;
    t = TaskData{};
    t.oid = oid;
    t.subject = q.text(first);
    t.categories = q.text(first + 1);
    t.body = q.text(first + 2);
    t.startDate = optionalAt(q, first + 3);
    t.dueDate = optionalAt(q, first + 4);
    t.dateCompleted = optionalAt(q, first + 5);
    t.importance = static_cast<LONG>(q.integer(first + 6));
    t.complete = q.integer(first + 7) != 0;
    t.sensitivity = static_cast<LONG>(q.integer(first + 8));
    t.teamTask = q.integer(first + 9) != 0;
    t.reminderSet = q.integer(first + 10) != 0;
    t.reminderTime = optionalAt(q, first + 11);
    t.reminderOptions = static_cast<LONG>(q.integer(first + 12));
    t.reminderSound = q.text(first + 13);
    auto ink = q.blob(first + 14);
    t.ink.assign(ink.begin(), ink.end());
    t.rule = utf8Column(q, first + 15);
    t.uid = utf8Column(q, first + 16);
}

bool load(sql::Connection& c, CEOID oid, TaskData& t) {
    sql::Statement* q = c.cached(
        "SELECT subject, categories, body, start_date, due_date, date_completed, importance, complete, "
        "sensitivity, team, reminder_set, reminder_time, reminder_options, reminder_sound, ink, rule, uid "
        "FROM tasks WHERE oid = ?1");
    if (!q)
        return false;
    q->bind(1, std::int64_t{oid});
    sql::ResetAfter reading(q);
    if (q->step() != sql::Statement::Step::Row)
        return false;
    t.oid = oid;
    readTask(*q, 0, t);
    return true;
}

bool save(sql::Connection& c, TaskData& t, objstore::ChangeSet& changes) {
    if (!t.rule.empty() && !isValidRule(t.rule))
        return false;
    CEOID database = databaseOf(ItemKind::Task);
    bool created = t.oid == 0;
    if (created) {
        t.oid = objstore::Store::newObject(c, objstore::ObjectType::Record, database);
        if (!t.oid)
            return false;
    }
    sql::Statement* upsert = c.cached(
        "INSERT OR REPLACE INTO tasks(oid, subject, categories, body, start_date, due_date, date_completed, "
        "importance, complete, sensitivity, team, reminder_set, reminder_time, reminder_options, "
        "reminder_sound, "
        "ink, rule, uid) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
        "?18)");
    if (!upsert)
        return false;
    upsert->bind(1, std::int64_t{t.oid}).bind(2, t.subject).bind(3, t.categories).bind(4, t.body);
    bindOptional(*upsert, 5, t.startDate);
    bindOptional(*upsert, 6, t.dueDate);
    bindOptional(*upsert, 7, t.dateCompleted);
    upsert->bind(8, std::int64_t{t.importance}).bind(9, std::int64_t{t.complete});
    upsert->bind(10, std::int64_t{t.sensitivity}).bind(11, std::int64_t{t.teamTask});
    upsert->bind(12, std::int64_t{t.reminderSet});
    bindOptional(*upsert, 13, t.reminderTime);
    upsert->bind(14, std::int64_t{t.reminderOptions}).bind(15, t.reminderSound);
    bindInk(*upsert, 16, t.ink);
    if (t.rule.empty())
        upsert->bindNull(17);
    else
        upsert->bindUtf8(17, t.rule);
    if (t.uid.empty())
        upsert->bindNull(18);
    else
        upsert->bindUtf8(18, t.uid);
    if (!upsert->run())
        return false;
    changes.add(database, t.oid, created ? DB_CEOID_CREATED : DB_CEOID_CHANGED);
    return objstore::catalog::touch(c, database);
}

bool load(sql::Connection& c, CEOID oid, ContactData& data) {
    sql::Statement* q =
        c.cached("SELECT fields, birthday, anniversary, sensitivity, ink, uid FROM contacts WHERE oid = ?1");
    if (!q)
        return false;
    q->bind(1, std::int64_t{oid});
    sql::ResetAfter reading(q);
    if (q->step() != sql::Statement::Step::Row)
        return false;
    data = ContactData{};
    data.oid = oid;
    objstore::Record record;
    if (!objstore::decode(q->blob(0), record))
        return false;
    for (const objstore::Property& p : record) {
        auto index = static_cast<int>(p.id >> 16);
        if (index >= 0 && index < static_cast<int>(ContactField::Count))
            data.fields[index] = p.text;
    }
    data.birthday = optionalAt(*q, 1);
    data.anniversary = optionalAt(*q, 2);
    data.sensitivity = static_cast<LONG>(q->integer(3));
    auto ink = q->blob(4);
    data.ink.assign(ink.begin(), ink.end());
    data.uid = utf8Column(*q, 5);
    return true;
}

bool save(sql::Connection& c, ContactData& data, objstore::ChangeSet& changes) {
    CEOID database = databaseOf(ItemKind::Contact);
    bool created = data.oid == 0;
    if (created) {
        data.oid = objstore::Store::newObject(c, objstore::ObjectType::Record, database);
        if (!data.oid)
            return false;
    }
    objstore::Record record;
    for (int i = 0; i < static_cast<int>(ContactField::Count); ++i) {
        if (data.fields[i].empty())
            continue;
        objstore::Property p;
        p.id = (static_cast<CEPROPID>(i) << 16) | CEVT_LPWSTR;
        p.text = data.fields[i];
        record.push_back(std::move(p));
    }
    std::u16string fileAs = data.field(ContactField::FileAs);
    if (fileAs.empty()) {
        fileAs = data.field(ContactField::LastName);
        if (!data.field(ContactField::FirstName).empty())
            fileAs += (fileAs.empty() ? u"" : u", ") + data.field(ContactField::FirstName);
        if (fileAs.empty())
            fileAs = data.field(ContactField::CompanyName);
    }
    sql::Statement* upsert =
        c.cached("INSERT OR REPLACE INTO contacts(oid, file_as, fields, birthday, anniversary, "
                 "sensitivity, ink, uid) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!upsert)
        return false;
    upsert->bind(1, std::int64_t{data.oid}).bind(2, fileAs).bindBlob(3, objstore::encode(record));
    bindOptional(*upsert, 4, data.birthday);
    bindOptional(*upsert, 5, data.anniversary);
    upsert->bind(6, std::int64_t{data.sensitivity});
    bindInk(*upsert, 7, data.ink);
    if (data.uid.empty())
        upsert->bindNull(8);
    else
        upsert->bindUtf8(8, data.uid);
    if (!upsert->run())
        return false;
    changes.add(database, data.oid, created ? DB_CEOID_CREATED : DB_CEOID_CHANGED);
    return objstore::catalog::touch(c, database);
}

bool remove(sql::Connection& c, ItemKind kind, CEOID oid, objstore::ChangeSet& changes) {
    static const char* const deletes[] = {"DELETE FROM appointments WHERE oid = ?1",
                                          "DELETE FROM tasks WHERE oid = ?1",
                                          "DELETE FROM contacts WHERE oid = ?1"};
    sql::Statement* row = c.cached(deletes[static_cast<int>(kind)]);
    if (!row)
        return false;
    row->bind(1, std::int64_t{oid});
    if (!row->run() || c.changes() == 0)
        return false;
    if (kind == ItemKind::Appointment) {
        sql::Statement* span = c.cached("DELETE FROM appointment_spans WHERE id = ?1");
        sql::Statement* exceptions = c.cached("DELETE FROM appointment_exceptions WHERE series = ?1");
        if (!span || !exceptions)
            return false;
        span->bind(1, std::int64_t{oid});
        exceptions->bind(1, std::int64_t{oid});
        if (!span->run() || !exceptions->run() || !series::forget(c, oid))
            return false;
    }
    if (!objstore::Store::removeObject(c, oid))
        return false;
    CEOID database = databaseOf(kind);
    changes.add(database, oid, DB_CEOID_RECORD_DELETED);
    return objstore::catalog::touch(c, database);
}

std::optional<CEOID> findByUid(sql::Connection& c, ItemKind kind, const std::string& uid) {
    static const char* const queries[] = {"SELECT oid FROM appointments WHERE uid = ?1 LIMIT 1",
                                          "SELECT oid FROM tasks WHERE uid = ?1 LIMIT 1",
                                          "SELECT oid FROM contacts WHERE uid = ?1 LIMIT 1"};
    if (uid.empty())
        return std::nullopt;
    sql::Statement* q = c.cached(queries[static_cast<int>(kind)]);
    if (!q)
        return std::nullopt;
    q->bindUtf8(1, uid);
    sql::ResetAfter reading(q);
    if (q->step() != sql::Statement::Step::Row)
        return std::nullopt;
    return static_cast<CEOID>(q->integer(0));
}

bool saveSeries(sql::Connection& c, AppointmentData& a, const std::vector<ExceptionData>& exceptions,
                objstore::ChangeSet& changes) {
    if (!save(c, a, changes))
        return false;
    if (a.rule.empty())
        return true;
    sql::Statement* drop = c.cached("DELETE FROM appointment_exceptions WHERE series = ?1");
    if (!drop)
        return false;
    drop->bind(1, std::int64_t{a.oid});
    if (!drop->run())
        return false;
    if (exceptions.empty())
        return true;
    sql::Statement* insert = c.cached(
        "INSERT OR REPLACE INTO appointment_exceptions(series, original, deleted, subject, "
        "location, categories, body, start, end, all_day, busy, sensitivity, reminder_set, "
        "reminder_minutes, ink) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
    if (!insert)
        return false;
    for (const ExceptionData& e : exceptions) {
        const AppointmentData& x = e.changed;
        insert->reset();
        insert->bind(1, std::int64_t{a.oid})
            .bind(2, std::int64_t{e.original})
            .bind(3, std::int64_t{e.deleted});
        insert->bind(4, x.subject).bind(5, x.location).bind(6, x.categories).bind(7, x.body);
        insert->bind(8, std::int64_t{x.start}).bind(9, std::int64_t{std::max(x.end, x.start)});
        insert->bind(10, std::int64_t{x.allDay}).bind(11, std::int64_t{x.busyStatus});
        insert->bind(12, std::int64_t{x.sensitivity}).bind(13, std::int64_t{x.reminderSet});
        insert->bind(14, std::int64_t{x.reminderMinutes});
        bindInk(*insert, 15, x.ink);
        if (!insert->run())
            return false;
    }
    return reindex(c, a);
}

} // namespace poom::items
