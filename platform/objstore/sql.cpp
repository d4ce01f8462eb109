/*
 * Wraps SQLite handles so that their lifetime follows C++ objects. A connection hands out prepared
 * statements, either built on the spot or kept in its cache; callers bind values from index 1,
 * step, and read columns from index 0 while the step result is Row. A transaction borrows its
 * connection, asks the connection's write gate before writing and reports a failed begin or commit
 * back to it. Failures come back as null, false or Step::Error, not as exceptions, so results must
 * be checked.
 */
#include "objstore/sql.h"

#include <atomic>

#include "crt/utf.h"

#include <sqlite3.h>

namespace objstore::sql {

namespace {

// Long enough to wait out another process's import, short enough that a stuck writer is reported.
constexpr int busyTimeoutMs = 15000;

} // namespace

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // Only the first statement of the text is compiled. On failure stmt_ stays empty and isValid()
    // is false.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) == SQLITE_OK)
        stmt_.reset(raw);
}

Statement& Statement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    sqlite3_bind_double(stmt_.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, std::u16string_view text) {
    // SQLite wants the length in bytes: 5 code units are 10. SQLITE_TRANSIENT makes it copy the
    // text, so the view may end before the statement runs.
    sqlite3_bind_text16(stmt_.get(), index, text.data(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindUtf8(int index, std::string_view text) {
    sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
    sqlite3_bind_blob(stmt_.get(), index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_.get(), index);
    return *this;
}

Statement::Step Statement::step() {
    switch (sqlite3_step(stmt_.get())) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        // A busy timeout or a constraint failure ends here too; the connection's lastError() has
        // the detail.
        return Step::Error;
    }
}

// sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
// again is then NULL instead of the last run's value.
void Statement::reset() {
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_.get(), column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(stmt_.get(), column);
}

std::u16string Statement::text(int column) const {
    // The file keeps text as UTF-8. Widening it here costs less than SQLite's own conversion,
    // which allocates a second copy for every column read; most of the store's text is ASCII.
    const unsigned char* chars = sqlite3_column_text(stmt_.get(), column);
    if (!chars)
        return {};
    // Asked after sqlite3_column_text, so that the count is of UTF-8 bytes.
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column));
    std::u16string out(size, u'\0');
    for (std::size_t i = 0; i < size; ++i) {
        // One byte is one code unit only for ASCII. The first other byte drops the partial result
        // and converts the whole text: "né" is 3 bytes but 2 units.
        if (chars[i] >= 0x80)
            return crt::fromUtf8(std::string_view(reinterpret_cast<const char*>(chars), size));
        out[i] = chars[i];
    }
    return out;
}

std::string_view Statement::utf8(int column) const {
    const unsigned char* chars = sqlite3_column_text(stmt_.get(), column);
    if (!chars)
        return {};
    return {reinterpret_cast<const char*>(chars),
            static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column))};
}

std::span<const std::uint8_t> Statement::blob(int column) const {
    auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_.get(), column));
    // SQLite gives a null pointer for a zero-length blob as well as for NULL; both become an empty
    // span, and isNull() tells them apart.
    return {bytes, bytes ? static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column)) : 0};
}

std::unique_ptr<Connection> Connection::open(const std::string& path, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed,
        // so the text is copied first.
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close_v2(raw);
        return nullptr;
    }
    std::unique_ptr<Connection> connection(new Connection(raw));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    // Reading the mode touches the file: a file that is not a database fails here, unchanged.
    if (!connection->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; "
                          "PRAGMA mmap_size=268435456;",
                          error))
        return nullptr;
    return connection;
}

Connection::Connection(sqlite3* db) : db_(db) {
    static std::atomic<std::uint64_t> opened{0};
    // Serials start at 1; the counter is atomic because threads open their own connections.
    serial_ = ++opened;
}

Connection::~Connection() {
    // Statements are finalized before the close; otherwise sqlite3_close_v2 would keep the handle
    // alive until the last of them went.
    cache_.clear();
    sqlite3_close_v2(db_);
}

// Runs several statements in order and stops at the first failure; outside a transaction, those
// before it stay in effect.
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

std::optional<std::uint32_t> Connection::dataVersion() const {
    unsigned int version = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return version;
}

// The exact text is the key, so asking for the same text while its rows are being read restarts
// that reading. The cache owns the statement; the pointer lasts as long as the connection.
Statement* Connection::cached(const std::string& sql) {
    auto found = cache_.find(sql);
    if (found != cache_.end()) {
        found->second->reset();
        return found->second.get();
    }
    auto statement = std::make_unique<Statement>(db_, sql.c_str());
    if (!statement->isValid())
        return nullptr;
    return cache_.emplace(sql, std::move(statement)).first->second.get();
}

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
    if (kind == Kind::Write && !connection_.mayWrite())
        return;
    write_ = kind == Kind::Write;
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the changes.
    const char* sql = write_ ? "BEGIN IMMEDIATE" : "BEGIN";
    int rc = sqlite3_exec(connection_.handle(), sql, nullptr, nullptr, nullptr);
    active_ = rc == SQLITE_OK;
    if (!active_ && write_)
        connection_.writeFailed(sqlite3_extended_errcode(connection_.handle()));
}

Transaction::~Transaction() {
    if (active_)
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Transaction::commit() {
    if (!active_)
        return false;
    // Cleared before the COMMIT, so the destructor does not roll back a finished transaction.
    active_ = false;
    if (sqlite3_exec(connection_.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    // The code is read before the ROLLBACK, which would replace it.
    if (write_)
        connection_.writeFailed(sqlite3_extended_errcode(connection_.handle()));
    // A COMMIT that fails as busy leaves the transaction open, and the next BEGIN on this
    // connection would fail.
    sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

} // namespace objstore::sql
