/*
 * Keeps three tables of reminder state in SQLite: fired pairs, snoozes and a single time mark.
 * open() makes the tables and hands out the object; after that each method takes a cached
 * statement, binds its values and runs it. The primary keys carry the rules, so two processes
 * writing the same thing are settled by the database and not by code here.
 */
#include "notify/reminder_log.h"
#include "objstore/open_connection.h"

namespace notify {

std::unique_ptr<ReminderLog> ReminderLog::open(const std::string& path, std::string& error) {
    auto connection = objstore::openConnection(path, error);
    if (!connection)
        return nullptr;
    // The looked table can hold one row, as its CHECK admits no id but 1; fired takes the same key
    // again with another due time.
    const char* schema = "CREATE TABLE IF NOT EXISTS fired(key TEXT NOT NULL, due INTEGER NOT NULL, "
                         "PRIMARY KEY(key, due)) WITHOUT ROWID;"
                         "CREATE TABLE IF NOT EXISTS snoozed(key TEXT PRIMARY KEY, until INTEGER NOT NULL);"
                         "CREATE TABLE IF NOT EXISTS looked(id INTEGER PRIMARY KEY CHECK (id = 1), "
                         "until INTEGER NOT NULL);";
    if (!connection->exec(schema, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    return std::unique_ptr<ReminderLog>(new ReminderLog(std::move(connection)));
}

ReminderLog::ReminderLog(std::unique_ptr<sql::Connection> connection) : db_(std::move(connection)) {}

// The insert is the test: a new pair changes one row, a pair already there is ignored and changes
// none. A statement that cannot be prepared or run answers false too, so the caller does not fire
// then.
bool ReminderLog::claim(const std::string& key, poom::LocalSeconds due) {
    sql::Statement* s = db_->cached("INSERT OR IGNORE INTO fired(key, due) VALUES (?, ?)");
    if (s == nullptr)
        return false;
    s->bindUtf8(1, key).bind(2, static_cast<std::int64_t>(due));
    return s->run() && db_->changes() == 1;
}

bool ReminderLog::fired(const std::string& key, poom::LocalSeconds due) {
    sql::Statement* s = db_->cached("SELECT 1 FROM fired WHERE key = ? AND due = ?");
    if (s == nullptr)
        return false;
    // One row answers the question, so the statement is left before its end and has to be reset
    // for its next use.
    sql::ResetAfter reset(s);
    s->bindUtf8(1, key).bind(2, static_cast<std::int64_t>(due));
    return s->step() == sql::Statement::Step::Row;
}

void ReminderLog::snooze(const std::string& key, poom::LocalSeconds until) {
    sql::Statement* s = db_->cached("INSERT OR REPLACE INTO snoozed(key, until) VALUES (?, ?)");
    if (s != nullptr)
        s->bindUtf8(1, key).bind(2, static_cast<std::int64_t>(until)).run();
}

void ReminderLog::dropSnooze(const std::string& key) {
    sql::Statement* s = db_->cached("DELETE FROM snoozed WHERE key = ?");
    if (s != nullptr)
        s->bindUtf8(1, key).run();
}

std::vector<ReminderLog::Snooze> ReminderLog::snoozes() {
    std::vector<Snooze> out;
    sql::Statement* s = db_->cached("SELECT key, until FROM snoozed ORDER BY until, key");
    if (s == nullptr)
        return out;
    sql::ResetAfter reset(s);
    while (s->step() == sql::Statement::Step::Row)
        out.push_back({std::string(s->utf8(0)), s->integer(1)});
    return out;
}

// No value means no row yet or a failed read; the two look alike to the caller.
std::optional<poom::LocalSeconds> ReminderLog::lookedUntil() {
    sql::Statement* s = db_->cached("SELECT until FROM looked WHERE id = 1");
    if (s == nullptr)
        return std::nullopt;
    sql::ResetAfter reset(s);
    if (s->step() != sql::Statement::Step::Row)
        return std::nullopt;
    return s->integer(0);
}

void ReminderLog::setLookedUntil(poom::LocalSeconds time) {
    sql::Statement* s = db_->cached("INSERT OR REPLACE INTO looked(id, until) VALUES (1, ?)");
    if (s != nullptr)
        s->bind(1, static_cast<std::int64_t>(time)).run();
}

} // namespace notify
