/*
 * Prepares, binds, steps and reads one SQLite statement. When preparing fails the object stays
 * inert: binds do nothing and step returns Error, so callers can chain binds and test once at the
 * end. Parameters count from 1 and columns from 0, and columns may be read only after step
 * returned Row.
 */
#include "registry/statement.h"

#include <sqlite3.h>

namespace registry {

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // On failure the reason stays with the connection and must be read there before its next call.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) == SQLITE_OK)
        stmt_.reset(raw);
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (stmt_)
        sqlite3_bind_int64(stmt_.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, std::u16string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    static const char16_t empty = 0;
    // The length is in bytes, not characters. SQLite takes its own copy, so a temporary such as a
    // freshly folded name may be gone before step.
    if (stmt_)
        sqlite3_bind_text16(stmt_.get(), index, text.empty() ? &empty : text.data(),
                            static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
    if (!stmt_)
        return *this;
    // A null pointer would bind NULL, which a NOT NULL column refuses; a zero-length blob is a
    // real value.
    if (bytes.empty())
        sqlite3_bind_zeroblob(stmt_.get(), index, 0);
    else
        sqlite3_bind_blob(stmt_.get(), index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (stmt_)
        sqlite3_bind_null(stmt_.get(), index);
    return *this;
}

Statement::Step Statement::step() {
    if (!stmt_)
        return Step::Error;
    switch (sqlite3_step(stmt_.get())) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

void Statement::reset() {
    if (stmt_) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset. The
        // reset alone would keep the old bindings; clearing them makes a forgotten one NULL.
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_.get(), column);
}

std::u16string Statement::text(int column) const {
    // The text is fetched before its size, since fetching may convert it to UTF-16 and change the
    // byte count. Ten bytes make five characters.
    auto data = static_cast<const char16_t*>(sqlite3_column_text16(stmt_.get(), column));
    int bytes = sqlite3_column_bytes16(stmt_.get(), column);
    return data ? std::u16string(data, static_cast<size_t>(bytes) / sizeof(char16_t)) : std::u16string();
}

// The span points into SQLite's memory and lasts only until the next step, reset or destruction,
// so callers copy it.
std::span<const std::uint8_t> Statement::blob(int column) const {
    auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_.get(), column));
    int bytes = sqlite3_column_bytes(stmt_.get(), column);
    if (!data || bytes <= 0)
        return {};
    return {data, static_cast<size_t>(bytes)};
}

} // namespace registry
