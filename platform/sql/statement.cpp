/*
 * Wraps one prepared SQLite statement: the constructor compiles the text, the bind calls fill its
 * parameters, step() runs it row by row, and the column readers fetch from the current row. Text
 * that did not compile leaves the handle empty; binding then does nothing and step() returns
 * Error. The column readers make no such check, so call them only after step() has returned Row.
 * Call reset() before binding again for another run.
 */
#include "sql/statement.h"

#include "crt/utf.h"

#include <sqlite3.h>

namespace sql {

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3* db, const char* sql, Lifetime lifetime) {
    sqlite3_stmt* raw = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused, as those in
    // Connection's cache are.
    unsigned flags = lifetime == Lifetime::Long ? SQLITE_PREPARE_PERSISTENT : 0;
    if (sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr) == SQLITE_OK)
        stmt_.reset(raw);
}

// Parameters count from 1, while the column readers count from 0.
Statement& Statement::bind(int index, std::int64_t value) {
    if (stmt_)
        sqlite3_bind_int64(stmt_.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (stmt_)
        sqlite3_bind_double(stmt_.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, std::u16string_view text) {
    // An empty view may hold a null pointer, which SQLite would bind as NULL, not as empty text.
    // The length is in bytes: three UTF-16 units give 6.
    static const char16_t empty = 0;
    if (stmt_)
        sqlite3_bind_text16(stmt_.get(), index, text.empty() ? &empty : text.data(),
                            static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindUtf8(int index, std::string_view text) {
    if (stmt_)
        sqlite3_bind_text(stmt_.get(), index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
    if (!stmt_)
        return *this;
    // A zero-length blob is bound explicitly, since a null data pointer would store NULL.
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
    if (!stmt_)
        return;
    sqlite3_reset(stmt_.get());
    // sqlite3_reset keeps the old values, so they are cleared here; a parameter not bound again is
    // then NULL.
    sqlite3_clear_bindings(stmt_.get());
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_.get());
}

std::string_view Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_.get(), column);
    return name != nullptr ? name : std::string_view();
}

// Ask before reading the column in another type: after a conversion SQLite no longer defines the
// reported type.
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
    // Asked after sqlite3_column_text, so it counts the UTF-8 bytes of that text.
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column));
    std::u16string out(size, u'\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The first non-ASCII byte abandons the partial result and decodes the whole text: for 5A
        // 6F C3 AB that happens at index 2, and all four bytes go to fromUtf8.
        if (chars[i] >= 0x80)
            return crt::fromUtf8(std::string_view(reinterpret_cast<const char*>(chars), size));
        out[i] = chars[i];
    }
    return out;
}

// The view borrows SQLite's memory: copy it before the next step(), reset() or conversion of the
// same column.
std::string_view Statement::utf8(int column) const {
    const unsigned char* chars = sqlite3_column_text(stmt_.get(), column);
    if (!chars)
        return {};
    return {reinterpret_cast<const char*>(chars),
            static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column))};
}

std::span<const std::uint8_t> Statement::blob(int column) const {
    auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_.get(), column));
    // NULL and a zero-length blob both arrive here as a null pointer; isNull() tells them apart.
    if (!bytes)
        return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column))};
}

} // namespace sql
