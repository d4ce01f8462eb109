#include "sql/connection.h"

#include <atomic>

#include <sqlite3.h>

namespace sql {

namespace {

// Set once, before SQLite starts (the first open): later it would refuse, and keep its defaults.
// By default every connection's page cache, and the temporary tables' own, allocates room for
// twenty pages and writes into each of them on its first read. A short process (one day's
// listing) reads a few pages of each, and touching the rest cost it about fifty page faults; the
// caches now take memory a page at a time as they fill.
void configure() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)configured;
}

} // namespace

std::unique_ptr<Connection> Connection::open(const std::string& path, Mode mode,
                                             std::chrono::milliseconds busyTimeout, std::string& error) {
    configure();
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close_v2(raw);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(busyTimeout.count()));
    return std::unique_ptr<Connection>(new Connection(raw));
}

Connection::Connection(sqlite3* db) : db_(db) {
    static std::atomic<std::uint64_t> opened{0};
    serial_ = ++opened;
}

Connection::~Connection() {
    cache_.clear();
    sqlite3_close_v2(db_);
}

std::string Connection::filename() const {
    const char* file = sqlite3_db_filename(db_, "main");
    return file != nullptr ? file : std::string();
}

bool Connection::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

std::string Connection::lastError() const {
    return sqlite3_errmsg(db_);
}

std::int64_t Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Connection::changes() const {
    return sqlite3_changes(db_);
}

std::uint64_t Connection::totalChanges() const {
    return static_cast<std::uint64_t>(sqlite3_total_changes64(db_));
}

std::optional<std::uint32_t> Connection::dataVersion() const {
    unsigned int version = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return version;
}

Statement* Connection::cached(const std::string& sql) {
    auto found = cache_.find(sql);
    if (found != cache_.end()) {
        found->second->reset();
        return found->second.get();
    }
    auto statement = std::make_unique<Statement>(db_, sql.c_str(), Statement::Lifetime::Long);
    if (!statement->isValid())
        return nullptr;
    return cache_.emplace(sql, std::move(statement)).first->second.get();
}

} // namespace sql
