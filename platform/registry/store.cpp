#include "registry/store.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "kernel/clock.h"
#include "registry/key_path.h"
#include "sql/transaction.h"
#include "sql/write_failure.h"
#include "winbase.h"
#include "winerror.h"

namespace registry {

namespace {

using sql::Statement;
using sql::Transaction;

// Long enough for another process's write transaction, short enough that a stuck one is reported.
constexpr std::chrono::milliseconds busyTimeout{10000};

constexpr const char* schemaTag = "daywarden-registry";
constexpr std::int64_t schemaVersion = 1;
// The same tag in the database header, where a process can read it without opening SQLite: the
// application id ("DWrg") and the format version as user_version, both written in one transaction.
constexpr std::uint32_t applicationId = 0x44577267;

constexpr const char* schemaSql = R"(
CREATE TABLE IF NOT EXISTS registry_format(name TEXT PRIMARY KEY, value NOT NULL);
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    written INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, folded);
CREATE TABLE IF NOT EXISTS key_values(
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, folded)) WITHOUT ROWID;
INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES
    (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),
    (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),
    (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),
    (4, NULL, 'HKEY_USERS', 'hkey_users');
INSERT OR IGNORE INTO registry_format(name, value) VALUES ('schema', 'daywarden-registry'), ('version', 1);
PRAGMA application_id = 1146581607;
PRAGMA user_version = 1;
)";

constexpr const char* tagHeaderSql = "PRAGMA application_id = 1146581607; PRAGMA user_version = 1";

static_assert(applicationId == 1146581607, "the id written by schemaSql and tagHeaderSql");

// What the first 100 bytes of the file say.
struct Header {
    bool wal = false;       // in WAL mode already
    bool tagged = false;    // carries this format's application id and version
    bool unclaimed = false; // carries no application id at all
};

std::uint32_t bigEndian(const unsigned char* bytes) {
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
           (std::uint32_t(bytes[2]) << 8) | bytes[3];
}

std::string describe(const std::filesystem::path& path, const std::string& what) {
    return "registry " + path.string() + ": " + what;
}

// Looks at the file before SQLite does: SQLite would take an empty file for an empty database and
// write to it, and a foreign file is best refused without handing it to a library at all.
// `header` tells what the database header says.
bool checkFile(const std::filesystem::path& path, bool create, bool& exists, Header& header,
               std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec && status.type() != std::filesystem::file_type::not_found) {
        error = describe(path, ec.message());
        return false;
    }
    exists = status.type() != std::filesystem::file_type::not_found;
    if (!exists) {
        if (!create)
            error = describe(path, "the file is missing");
        return create;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        error = describe(path, "not a regular file");
        return false;
    }
    // A C stream: every process of the device comes here, and a C++ one costs more than the read.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!in) {
        error = describe(path, std::string("cannot be read: ") + std::strerror(errno));
        return false;
    }
    // The magic text, at offsets 18 and 19 the write and read versions (2 for WAL), at 60 the
    // user version and at 68 the application id, both big-endian.
    unsigned char bytes[100] = {};
    size_t got = std::fread(bytes, 1, sizeof bytes, in.get());
    if (got == 0) {
        error = describe(path, "the file is empty, not a registry database");
        return false;
    }
    if (got < 16 || std::memcmp(bytes, "SQLite format 3", 16) != 0) {
        error = describe(path, "not an SQLite database");
        return false;
    }
    header.wal = got >= 20 && bytes[18] == 2 && bytes[19] == 2;
    header.tagged = got == sizeof bytes && bigEndian(bytes + 68) == applicationId &&
                    bigEndian(bytes + 60) == static_cast<std::uint32_t>(schemaVersion);
    header.unclaimed = got == sizeof bytes && bigEndian(bytes + 68) == 0;
    return true;
}

// Reads the schema tag before anything is written through `db`, so that a database of someone
// else's is looked at and never changed.
bool checkSchema(const std::filesystem::path& path, sql::Connection& db, std::string& error) {
    Statement tag(db.handle(), "SELECT (SELECT value FROM registry_format WHERE name = 'schema'),"
                               "       (SELECT value FROM registry_format WHERE name = 'version')");
    if (!tag.isValid()) {
        std::string why = db.lastError();
        if (why.find("no such table") != std::string::npos)
            error = describe(path, "an SQLite database without the registry's tables");
        else
            error = describe(path, "cannot be read: " + why);
        return false;
    }
    if (tag.step() != Statement::Step::Row) {
        error = describe(path, "cannot be read: " + db.lastError());
        return false;
    }
    std::u16string found = tag.text(0);
    std::u16string expected(schemaTag, schemaTag + std::strlen(schemaTag));
    if (found != expected) {
        error = describe(path, "an SQLite database that is not a registry");
        return false;
    }
    if (tag.integer(1) > schemaVersion) {
        error =
            describe(path, "written by a newer version (registry format " + std::to_string(tag.integer(1)) +
                               ", this one reads " + std::to_string(schemaVersion) + ")");
        return false;
    }
    return true;
}

// A rollback journal beside the file: a registry, in WAL mode from its creation, never has one.
bool hasRollbackJournal(const std::filesystem::path& path) {
    std::error_code ec;
    // If the file system cannot answer, a journal is assumed: the cost is one extra read-only
    // look.
    return std::filesystem::exists(path.string() + "-journal", ec) || ec;
}

// A write-ahead log with content beside the file: some connection has written to the registry
// since it was last checkpointed, or a crash left pages in it. An empty log holds nothing.
bool walHoldsPages(const std::filesystem::path& path) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path.string() + "-wal", ec);
    if (ec)
        return ec != std::errc::no_such_file_or_directory;
    return size > 0;
}

// The absolute `path` as an SQLite URI that reads the file as it stands, without locks or a WAL
// index.
std::string immutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char digits[] = "0123456789abcdef";
            uri += '%';
            uri += digits[static_cast<unsigned char>(c) >> 4];
            uri += digits[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// The quick look at a registry whose file holds all of it (no write-ahead log with pages beside
// it), as most processes find it: read as it stands, it needs no -wal and -shm files made and
// removed again. Only a right tag counts; anything else is left to the full check, which says
// what is wrong.
bool tagReadsRightUnopened(const std::filesystem::path& path) {
    if (walHoldsPages(path))
        return false;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        return false;
    std::string ignored;
    {
        auto look = sql::Connection::open(immutableUri(absolute), sql::Connection::Mode::ReadOnly,
                                          std::chrono::milliseconds(0), ignored);
        if (!look || !checkSchema(path, *look, ignored))
            return false;
    }
    // A writer that came meanwhile may have checkpointed pages under the read.
    return !walHoldsPages(path);
}

// Gives a registry made by an older build, which has the tag only in its table, the tag in its
// header as well, so that the next process can take the quick look. A file with some other
// application id is left as it is. Not being able to write it is no fault: the registry is read
// as before, and written through transactions that report their own failures.
void tagHeader(sql::Connection& db) {
    std::string why;
    if (!db.exec("BEGIN IMMEDIATE", why))
        return;
    bool untagged = false;
    {
        Statement id(db.handle(), "PRAGMA application_id");
        untagged = id.step() == Statement::Step::Row && id.integer(0) == 0;
    }
    std::string ignored;
    if ((untagged && !db.exec(tagHeaderSql, why)) || !db.exec("COMMIT", why))
        db.exec("ROLLBACK", ignored);
}

// Tags a registry that the quick look found right through its table, so that the next process
// reads the header alone: the processes that never use the registry (a day listing) would never
// give it the tag otherwise. Another process writing now is not waited for; a later one tags it.
void tagUnopened(const std::filesystem::path& path) {
    std::string ignored;
    if (auto db = sql::Connection::open(path, sql::Connection::Mode::ReadWrite, std::chrono::milliseconds(0),
                                        ignored))
        tagHeader(*db);
}

// What every writable connection to the registry gets: the alert for a write it could not take,
// foreign keys, and WAL mode, which lets several processes share the file.
bool setUp(const std::filesystem::path& path, sql::Connection& db, bool wal, std::string& error) {
    // The user hears of a write the registry could not take.
    db.setWriteFailure([](sql::Connection& connection, int code) {
        std::string file = connection.filename();
        sql::alertWriteFailure(file.empty() ? "registry" : file, "the registry", "settings were not saved",
                               code);
    });
    std::string why;
    // Setting WAL mode reads the file's header under a lock; a registry made here is in it already.
    const char* setup =
        wal ? "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL"
            : "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL";
    if (!db.exec(setup, why)) {
        error = describe(path, "cannot be set up: " + why);
        return false;
    }
    return true;
}

// A value's type and data from `first` on.
void readValue(const Statement& row, int first, Value& value) {
    value.type = static_cast<DWORD>(row.integer(first));
    auto data = row.blob(first + 1);
    value.data.assign(data.begin(), data.end());
}

// FILETIME ticks of the device clock, which a test may have frozen.
std::uint64_t fileTimeNow() {
    SYSTEMTIME now = kernel::clock::now();
    FILETIME time{};
    // A time that cannot be converted is recorded as 0 rather than failing the write.
    if (!SystemTimeToFileTime(&now, &time))
        return 0;
    // High 1 and low 2 make 0x100000002, the reverse of the split done when subkeys are
    // enumerated.
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

std::unique_ptr<Store> Store::open(const std::filesystem::path& path, bool create, std::string& error) {
    // A log with pages may hold a newer page 1 than the file: the header is the truth only when
    // there was none before it was read and is none after.
    bool logBefore = walHoldsPages(path);
    bool exists = false;
    Header header;
    if (!checkFile(path, create, exists, header, error))
        return nullptr;
    const bool wal = header.wal;
    // Many processes (a cedev command listing a day) read nothing from the registry: the
    // connection they would share it through is made at the first use.
    bool journal = exists && hasRollbackJournal(path);
    if (exists && wal && !journal) {
        if (header.tagged && !logBefore && !walHoldsPages(path))
            return std::unique_ptr<Store>(new Store(path, nullptr, true));
        if (tagReadsRightUnopened(path)) {
            if (header.unclaimed)
                tagUnopened(path);
            return std::unique_ptr<Store>(new Store(path, nullptr, header.tagged));
        }
    }
    std::string openError;
    if (journal) {
        // A writable connection's first read would roll the journal back into the file: the tag
        // is read through a read-only one first, which leaves a database of someone else's as it is.
        auto look = sql::Connection::open(path, sql::Connection::Mode::ReadOnly, busyTimeout, openError);
        if (!look) {
            error = describe(path, "cannot be opened: " + openError);
            return nullptr;
        }
        if (!checkSchema(path, *look, error))
            return nullptr;
    }

    auto db =
        sql::Connection::open(path, exists ? sql::Connection::Mode::ReadWrite : sql::Connection::Mode::Create,
                              busyTimeout, openError);
    if (!db) {
        error = describe(path, "cannot be opened: " + openError);
        return nullptr;
    }
    // Reading writes nothing, so the one connection that the store keeps checks the tag too.
    if (exists && !checkSchema(path, *db, error))
        return nullptr;
    if (!setUp(path, *db, wal, error))
        return nullptr;
    if (exists && !header.tagged)
        tagHeader(*db);
    std::string why;
    if (!exists) {
        Transaction create(*db, Transaction::Kind::Write);
        if (!create.isActive() || !db->exec(schemaSql, why) || !create.commit()) {
            error = describe(path, "cannot be created: " + (why.empty() ? db->lastError() : why));
            return nullptr;
        }
    }
    return std::unique_ptr<Store>(new Store(path, std::move(db), true));
}

bool Store::connect() {
    if (db_)
        return true;
    std::string error;
    auto db = sql::Connection::open(path_, sql::Connection::Mode::ReadWrite, busyTimeout, error);
    if (!db || !setUp(path_, *db, true, error))
        return false;
    if (!tagged_) {
        tagHeader(*db);
        tagged_ = true;
    }
    db_ = std::move(db);
    return true;
}

LONG Store::ready(const Transaction& txn, KeyId key, LONG cannot) {
    if (!txn.isActive())
        return cannot;
    return keyExists(key) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

bool Store::keyExists(KeyId key) {
    Statement query(db_->handle(), "SELECT 1 FROM keys WHERE id = ?");
    query.bind(1, key);
    return query.step() == Statement::Step::Row;
}

bool Store::findKey(KeyId parent, std::span<const std::u16string> path, KeyId& key, bool& failed) {
    failed = false;
    key = parent;
    Statement query(db_->handle(), "SELECT id FROM keys WHERE parent = ? AND folded = ?");
    for (const std::u16string& name : path) {
        query.reset();
        query.bind(1, key).bind(2, foldName(name));
        switch (query.step()) {
        case Statement::Step::Row:
            key = query.integer(0);
            break;
        case Statement::Step::Done:
            return false;
        case Statement::Step::Error:
            failed = true;
            return false;
        }
    }
    return true;
}

bool Store::touch(KeyId key) {
    Statement update(db_->handle(), "UPDATE keys SET written = ? WHERE id = ?");
    update.bind(1, static_cast<std::int64_t>(fileTimeNow())).bind(2, key);
    return update.run();
}

LONG Store::createKey(KeyId parent, std::span<const std::u16string> path, KeyId& key, bool& created) {
    created = false;
    if (!connect())
        return ERROR_CANTWRITE;
    Transaction txn(*db_, Transaction::Kind::Write);
    if (LONG status = ready(txn, parent, ERROR_CANTWRITE))
        return status;
    key = parent;
    Statement query(db_->handle(), "SELECT id FROM keys WHERE parent = ? AND folded = ?");
    Statement insert(db_->handle(), "INSERT INTO keys(parent, name, folded, written) VALUES (?, ?, ?, ?)");
    for (const std::u16string& name : path) {
        std::u16string folded = foldName(name);
        query.reset();
        query.bind(1, key).bind(2, folded);
        Statement::Step step = query.step();
        if (step == Statement::Step::Error)
            return ERROR_CANTWRITE;
        if (step == Statement::Step::Row) {
            key = query.integer(0);
            created = false;
            continue;
        }
        insert.reset();
        insert.bind(1, key).bind(2, name).bind(3, folded).bind(4, static_cast<std::int64_t>(fileTimeNow()));
        if (!insert.run())
            return ERROR_CANTWRITE;
        key = db_->lastInsertId();
        created = true;
    }
    if (!txn.commit()) {
        created = false;
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

LONG Store::openKey(KeyId parent, std::span<const std::u16string> path, KeyId& key) {
    if (!connect())
        return ERROR_CANTREAD;
    Transaction txn(*db_, Transaction::Kind::Read);
    if (LONG status = ready(txn, parent, ERROR_CANTREAD))
        return status;
    bool failed = false;
    if (!findKey(parent, path, key, failed))
        return failed ? ERROR_CANTREAD : ERROR_FILE_NOT_FOUND;
    return ERROR_SUCCESS;
}

LONG Store::deleteKey(KeyId parent, std::span<const std::u16string> path) {
    if (!connect())
        return ERROR_CANTWRITE;
    Transaction txn(*db_, Transaction::Kind::Write);
    if (LONG status = ready(txn, parent, ERROR_CANTWRITE))
        return status;
    KeyId key = 0;
    bool failed = false;
    if (!findKey(parent, path, key, failed))
        return failed ? ERROR_CANTWRITE : ERROR_FILE_NOT_FOUND;
    if (key <= static_cast<KeyId>(Root::Users))
        return ERROR_ACCESS_DENIED;
    // The foreign keys cascade: the subkeys and every value below go with the key.
    Statement remove(db_->handle(), "DELETE FROM keys WHERE id = ?");
    remove.bind(1, key);
    if (!remove.run() || !txn.commit())
        return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}

LONG Store::queryValue(KeyId key, std::u16string_view name, Value& value) {
    if (!connect())
        return ERROR_CANTREAD;
    Transaction txn(*db_, Transaction::Kind::Read);
    if (LONG status = ready(txn, key, ERROR_CANTREAD))
        return status;
    Statement query(db_->handle(), "SELECT type, data FROM key_values WHERE key = ? AND folded = ?");
    query.bind(1, key).bind(2, foldName(name));
    switch (query.step()) {
    case Statement::Step::Row:
        readValue(query, 0, value);
        return ERROR_SUCCESS;
    case Statement::Step::Done:
        return ERROR_FILE_NOT_FOUND;
    case Statement::Step::Error:
        break;
    }
    return ERROR_CANTREAD;
}

LONG Store::setValue(KeyId key, std::u16string_view name, DWORD type, std::span<const std::uint8_t> data) {
    if (!connect())
        return ERROR_CANTWRITE;
    Transaction txn(*db_, Transaction::Kind::Write);
    if (LONG status = ready(txn, key, ERROR_CANTWRITE))
        return status;
    // A value keeps the spelling of its name from when it was first set, as keys do.
    Statement upsert(db_->handle(),
                     "INSERT INTO key_values(key, name, folded, type, data) VALUES (?, ?, ?, ?, ?)"
                     " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type,"
                     " data = excluded.data");
    upsert.bind(1, key).bind(2, name).bind(3, foldName(name)).bind(4, static_cast<std::int64_t>(type));
    upsert.bindBlob(5, data);
    if (!upsert.run() || !touch(key) || !txn.commit())
        return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}

LONG Store::deleteValue(KeyId key, std::u16string_view name) {
    if (!connect())
        return ERROR_CANTWRITE;
    Transaction txn(*db_, Transaction::Kind::Write);
    if (LONG status = ready(txn, key, ERROR_CANTWRITE))
        return status;
    Statement remove(db_->handle(), "DELETE FROM key_values WHERE key = ? AND folded = ?");
    remove.bind(1, key).bind(2, foldName(name));
    if (!remove.run())
        return ERROR_CANTWRITE;
    if (db_->changes() == 0)
        return ERROR_FILE_NOT_FOUND;
    if (!touch(key) || !txn.commit())
        return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}

LONG Store::enumSubkey(KeyId key, DWORD index, SubkeyInfo& subkey) {
    if (!connect())
        return ERROR_CANTREAD;
    Transaction txn(*db_, Transaction::Kind::Read);
    if (LONG status = ready(txn, key, ERROR_CANTREAD))
        return status;
    Statement query(db_->handle(),
                    "SELECT name, written FROM keys WHERE parent = ? ORDER BY folded LIMIT 1 OFFSET ?");
    query.bind(1, key).bind(2, static_cast<std::int64_t>(index));
    switch (query.step()) {
    case Statement::Step::Row:
        subkey.name = query.text(0);
        subkey.written = static_cast<std::uint64_t>(query.integer(1));
        return ERROR_SUCCESS;
    case Statement::Step::Done:
        return ERROR_NO_MORE_ITEMS;
    case Statement::Step::Error:
        break;
    }
    return ERROR_CANTREAD;
}

LONG Store::enumValue(KeyId key, DWORD index, std::u16string& name, Value& value) {
    if (!connect())
        return ERROR_CANTREAD;
    Transaction txn(*db_, Transaction::Kind::Read);
    if (LONG status = ready(txn, key, ERROR_CANTREAD))
        return status;
    Statement query(db_->handle(),
                    "SELECT name, type, data FROM key_values WHERE key = ? ORDER BY folded LIMIT 1 OFFSET ?");
    query.bind(1, key).bind(2, static_cast<std::int64_t>(index));
    switch (query.step()) {
    case Statement::Step::Row:
        name = query.text(0);
        readValue(query, 1, value);
        return ERROR_SUCCESS;
    case Statement::Step::Done:
        return ERROR_NO_MORE_ITEMS;
    case Statement::Step::Error:
        break;
    }
    return ERROR_CANTREAD;
}

std::uint64_t Store::changeVersion() {
    // data_version moves when another connection commits; total_changes counts this connection's
    // own row changes. Both only grow, so their combination moves whenever either does.
    if (!connect())
        return 0;
    Statement version(db_->handle(), "PRAGMA data_version");
    std::uint64_t others = 0;
    if (version.step() == Statement::Step::Row)
        others = static_cast<std::uint64_t>(version.integer(0));
    return (others << 32) + ownChanges();
}

std::uint64_t Store::ownChanges() const {
    return db_ ? db_->totalChanges() : 0;
}

} // namespace registry
