#include "objstore/store.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include <sqlite3.h>

#include "crt/utf.h"
#include "device/device.h"
#include "kernel/alert.h"
#include "kernel/thread_exit.h"
#include "objstore/open_connection.h"
#include "sql/transaction.h"
#include "sql/write_failure.h"
#include "winbase.h"

namespace objstore {

namespace {

constexpr const char* formatName = "daywarden-object-store";
constexpr int formatVersion = 1;

constexpr const char* baseSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value);
CREATE TABLE objects(oid INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER NOT NULL,
                     parent INTEGER NOT NULL DEFAULT 0);
CREATE TABLE databases(oid INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE,
                       type INTEGER NOT NULL DEFAULT 0, sorts BLOB, modified INTEGER NOT NULL DEFAULT 0);
CREATE TABLE records(oid INTEGER PRIMARY KEY, db INTEGER NOT NULL, props BLOB NOT NULL);
CREATE INDEX records_by_db ON records(db, oid);
)sql";

// Indexes added after the first stores were written: made when any store is attached, so that an
// older store gets them without being rebuilt. Finding a database's records (by parent) is part
// of every start.
constexpr const char* indexes = R"sql(
CREATE INDEX IF NOT EXISTS objects_by_parent ON objects(parent, type);
)sql";

struct Shared {
    std::mutex lock;
    std::filesystem::path path;
    bool attached = false;
    // Attached on first use to the open device's store, rather than by an explicit attach: such a
    // store follows the device when another one is opened.
    bool byDefault = false;
    std::uint64_t generation = 0;
    // The directory of the device whose store was attached by default; empty otherwise.
    std::filesystem::path deviceRoot;
    std::vector<std::string> schemas;
    // Whether the attached store (of this generation) was checked before its first write, and
    // found damaged: a damaged store is read, never written.
    std::uint64_t checkedGeneration = 0;
    bool damaged = false;
};

Shared& shared() {
    static Shared instance;
    return instance;
}

struct ThreadConnection {
    std::uint64_t generation = 0;
    std::unique_ptr<sql::Connection> connection;
};

thread_local ThreadConnection threadConnection;

// A thread's connection closes before the thread counts as ended, not among the host's thread
// destructors afterwards: whoever waited for the thread, or the process ending, must not race it.
void releaseThreadConnection() {
    threadConnection.connection.reset();
}

// The write gate of every connection: the first write of a process checks the file once
// (PRAGMA quick_check), and a store SQLite finds damaged is only read from then on, since writing
// into a damaged file can only spread the damage.
bool writable(sql::Connection& connection) {
    Shared& state = shared();
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(state.lock);
        if (state.checkedGeneration == state.generation)
            return !state.damaged;
        generation = state.generation;
    }
    std::string problem;
    {
        sql::Statement check(connection.handle(), "PRAGMA quick_check(1)");
        if (!check.isValid())
            problem = connection.lastError();
        else if (check.step() != sql::Statement::Step::Row)
            problem = connection.lastError();
        else if (check.utf8(0) != "ok")
            problem = std::string(check.utf8(0));
    }
    std::filesystem::path path;
    {
        std::lock_guard guard(state.lock);
        if (state.generation != generation)
            return false; // another store was attached meanwhile: ask again
        state.checkedGeneration = generation;
        state.damaged = !problem.empty();
        path = state.path;
    }
    if (!problem.empty()) {
        const std::string text = path.string() + ": the object store is damaged (" + problem +
                                 "); it is only read, and nothing is written to it";
        reportFault(text, ERROR_BADDB);
        kernel::raiseAlert("damaged " + path.string(), text);
    }
    return problem.empty();
}

// A write that could not begin or commit: another program holds the store, or there is no room.
void writeFailed(sql::Connection&, int code) {
    sql::alertWriteFailure(Store::path().string(), "the object store", "the change was not saved", code);
}

void keep(std::unique_ptr<sql::Connection> connection, std::uint64_t generation) {
    connection->setWriteGate(writable);
    connection->setWriteFailure(writeFailed);
    static std::once_flag hooked;
    std::call_once(hooked, [] { kernel::addThreadExitHook(releaseThreadConnection); });
    threadConnection.connection = std::move(connection);
    threadConnection.generation = generation;
}

// A fingerprint of the schema texts (64-bit FNV-1a), kept in the store's meta table.
std::string schemaStamp(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// Whether the store is ours with every schema text of this build already run: one statement, a
// read of its own, so that opening a store never waits for a writer (WAL readers do not).
bool isCurrent(sql::Connection& connection, const std::string& stamp) {
    sql::Statement known(connection.handle(), "SELECT (SELECT value FROM meta WHERE key = 'format'), "
                                              "(SELECT value FROM meta WHERE key = 'schema')");
    return known.isValid() && known.step() == sql::Statement::Step::Row && known.utf8(0) == formatName &&
           known.utf8(1) == stamp;
}

std::string stampOf(const std::vector<std::string>& schemas) {
    std::string all = indexes;
    for (const std::string& schema : schemas)
        all += schema;
    return schemaStamp(all);
}

// Checks that the file is an object store of ours, or makes a new one of an empty file.
bool prepare(sql::Connection& connection, const std::filesystem::path& path,
             const std::vector<std::string>& schemas, std::string& error) {
    if (isCurrent(connection, stampOf(schemas)))
        return true;
    sql::Transaction transaction(connection, sql::Transaction::Kind::Write);
    if (!transaction.isActive()) {
        error = path.string() + ": " + connection.lastError();
        return false;
    }
    // Read and finished before any schema text runs: a statement left open on sqlite_master
    // would keep those texts from dropping a table.
    bool empty = false;
    {
        sql::Statement tables(connection.handle(), "SELECT count(*) FROM sqlite_master");
        if (!tables.isValid() || tables.step() != sql::Statement::Step::Row) {
            error = path.string() + ": " + connection.lastError();
            return false;
        }
        empty = tables.integer(0) == 0;
    }
    if (empty) {
        if (!connection.exec(baseSchema, error)) {
            error = path.string() + ": cannot create the object store: " + error;
            return false;
        }
        sql::Statement format(connection.handle(),
                              "INSERT INTO meta(key, value) VALUES('format', ?1), ('version', ?2)");
        format.bindUtf8(1, formatName).bind(2, std::int64_t{formatVersion});
        if (!format.run()) {
            error = path.string() + ": " + connection.lastError();
            return false;
        }
    } else {
        sql::Statement format(connection.handle(), "SELECT value FROM meta WHERE key = 'format'");
        bool ours = format.isValid() && format.step() == sql::Statement::Step::Row;
        if (!ours || crt::toUtf8(format.text(0)) != formatName) {
            error =
                path.string() + ": not an object store (a database of something else); it is left as it is";
            return false;
        }
    }
    // The tables and indexes of every module, made when missing. Parsing them is a large part of
    // a short process's start, so a store that has them all (the same texts as last time) skips
    // them; a changed text, such as a new index, runs them again.
    std::string stamp = stampOf(schemas);
    bool current = false;
    {
        sql::Statement known(connection.handle(), "SELECT value FROM meta WHERE key = 'schema'");
        current = known.isValid() && known.step() == sql::Statement::Step::Row &&
                  crt::toUtf8(known.text(0)) == stamp;
    }
    if (current) {
        if (!transaction.commit()) {
            error = path.string() + ": " + connection.lastError();
            return false;
        }
        return true;
    }
    if (!connection.exec(indexes, error)) {
        error = path.string() + ": cannot index the object store: " + error;
        return false;
    }
    for (const std::string& schema : schemas) {
        if (!connection.exec(schema.c_str(), error)) {
            error = path.string() + ": cannot create the store's tables: " + error;
            return false;
        }
    }
    sql::Statement record(connection.handle(),
                          "INSERT OR REPLACE INTO meta(key, value) VALUES('schema', ?1)");
    if (!record.isValid() || !record.bindUtf8(1, stamp).run()) {
        error = path.string() + ": " + connection.lastError();
        return false;
    }
    if (!transaction.commit()) {
        error = path.string() + ": " + connection.lastError();
        return false;
    }
    return true;
}

// A device's store is made once, with the device's first use of it; after that a missing or empty
// file is a store that was lost (deleted, truncated), and making a new empty one in its place
// would hide the loss behind an empty calendar.
bool deviceStoreIsThere(const device::Layout& layout, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(layout.storeMade(), ec))
        return true;
    auto size = std::filesystem::file_size(layout.store(), ec);
    if (!ec && size > 0)
        return true;
    error = layout.store().string() +
            (ec ? ": the device's object store is missing" : ": the device's object store is empty") +
            "; the device had one, so no new store is made in its place (restore the file, or remove " +
            layout.storeMade().string() + " to start with an empty store)";
    return false;
}

void noteDeviceStore(const device::Layout& layout) {
    std::error_code ec;
    if (std::filesystem::exists(layout.storeMade(), ec))
        return;
    std::FILE* marker = std::fopen(layout.storeMade().c_str(), "w");
    if (marker == nullptr)
        return;
    std::fputs("This device's object store (store.db) was made. While this file is here, a missing or\n"
               "empty store.db is reported instead of silently made anew.\n",
               marker);
    std::fclose(marker);
}

} // namespace

void reportFault(const std::string& what, DWORD error) {
    std::fprintf(stderr, "object store: %s\n", what.c_str());
    SetLastError(error);
}

bool Store::attach(const std::filesystem::path& path, std::string& error) {
    Shared& state = shared();
    std::lock_guard guard(state.lock);
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    auto connection = objstore::openConnection(path.string(), error);
    if (!connection) {
        error = path.string() + ": " + error + "; it is left as it is";
        return false;
    }
    if (!prepare(*connection, path, state.schemas, error))
        return false;
    state.path = path;
    state.attached = true;
    state.byDefault = false;
    state.deviceRoot.clear();
    ++state.generation;
    keep(std::move(connection), state.generation);
    return true;
}

void Store::detach() {
    Shared& state = shared();
    std::lock_guard guard(state.lock);
    state.attached = false;
    state.deviceRoot.clear();
    ++state.generation;
    threadConnection.connection.reset();
}

bool Store::isAttached() {
    Shared& state = shared();
    std::lock_guard guard(state.lock);
    return state.attached;
}

std::filesystem::path Store::path() {
    Shared& state = shared();
    std::lock_guard guard(state.lock);
    return state.path;
}

void Store::addSchema(std::string sql) {
    Shared& state = shared();
    std::lock_guard guard(state.lock);
    for (const std::string& known : state.schemas)
        if (known == sql)
            return;
    state.schemas.push_back(std::move(sql));
}

sql::Connection* Store::connection() {
    Shared& state = shared();
    // The common case, asked for by every query: this thread's connection is to the store the
    // process attached, and either the process chose it or the device it follows is still the one
    // open. The device's directory is compared as text: building the store's path and comparing
    // paths component by component cost more than the query that follows on a small day.
    bool followDevice = false;
    std::filesystem::path path;
    {
        std::lock_guard guard(state.lock);
        followDevice = !state.attached || state.byDefault;
        if (!followDevice && threadConnection.connection && threadConnection.generation == state.generation)
            return threadConnection.connection.get();
    }
    auto attachedPath = [&state] {
        std::lock_guard guard(state.lock);
        return state.attached ? state.path : std::filesystem::path();
    };
    std::string error;
    if (followDevice) {
        std::optional<device::Layout> layout = device::current();
        bool sameDevice = false;
        if (layout) {
            std::lock_guard guard(state.lock);
            sameDevice = state.attached && layout->root().native() == state.deviceRoot.native();
            if (sameDevice && threadConnection.connection && threadConnection.generation == state.generation)
                return threadConnection.connection.get();
        }
        path = attachedPath();
        if (!sameDevice) {
            std::filesystem::path devicePath = layout ? layout->store() : std::filesystem::path();
            if (devicePath.empty() && path.empty()) {
                reportFault("no device store to attach", ERROR_FILE_NOT_FOUND);
                return nullptr;
            }
            if (!devicePath.empty() && devicePath != path) {
                if (!deviceStoreIsThere(*layout, error)) {
                    // Every query of the program meets the lost store again, the program's and the
                    // reminders' threads at once; the one that raises the alert also logs it.
                    if (kernel::raiseAlert("lost " + devicePath.string(), error))
                        reportFault(error, ERROR_FILE_NOT_FOUND);
                    else
                        SetLastError(ERROR_FILE_NOT_FOUND);
                    return nullptr;
                }
                if (!attach(devicePath, error)) {
                    reportFault(error, ERROR_BADDB);
                    return nullptr;
                }
                noteDeviceStore(*layout);
                std::lock_guard guard(state.lock);
                state.byDefault = true;
                state.deviceRoot = layout->root();
                return threadConnection.connection.get();
            }
        }
    }
    {
        std::lock_guard guard(state.lock);
        if (state.attached && threadConnection.connection && threadConnection.generation == state.generation)
            return threadConnection.connection.get();
    }
    if (!followDevice)
        path = attachedPath();
    auto connection = objstore::openConnection(path.string(), error);
    if (!connection) {
        reportFault(path.string() + ": " + error, ERROR_BADDB);
        return nullptr;
    }
    std::lock_guard guard(state.lock);
    keep(std::move(connection), state.generation);
    return threadConnection.connection.get();
}

CEOID Store::newObject(sql::Connection& connection, ObjectType type, CEOID parent) {
    sql::Statement* insert = connection.cached("INSERT INTO objects(type, parent) VALUES(?1, ?2)");
    if (!insert)
        return 0;
    insert->bind(1, std::int64_t{static_cast<int>(type)}).bind(2, std::int64_t{parent});
    if (!insert->run())
        return 0;
    std::int64_t oid = connection.lastInsertId();
    // Object ids are 32-bit on the device; a store that ran out of them refuses new objects.
    if (oid <= 0 || oid > 0x7FFFFFFF)
        return 0;
    return static_cast<CEOID>(oid);
}

bool Store::removeObject(sql::Connection& connection, CEOID oid) {
    sql::Statement* remove = connection.cached("DELETE FROM objects WHERE oid = ?1");
    if (!remove)
        return false;
    remove->bind(1, std::int64_t{oid});
    return remove->run();
}

bool Store::objectInfo(sql::Connection& connection, CEOID oid, ObjectType& type, CEOID& parent) {
    sql::Statement* query = connection.cached("SELECT type, parent FROM objects WHERE oid = ?1");
    if (!query)
        return false;
    query->bind(1, std::int64_t{oid});
    sql::ResetAfter reading(query);
    if (query->step() != sql::Statement::Step::Row)
        return false;
    type = static_cast<ObjectType>(query->integer(0));
    parent = static_cast<CEOID>(query->integer(1));
    return true;
}

} // namespace objstore
