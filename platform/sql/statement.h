// A prepared SQLite statement: bind, step, read the columns, reset. Finalized on destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

class Statement {
public:
    // A statement kept for many runs (a connection's cache) tells SQLite so, which keeps it out of
    // the small per-connection memory meant for short-lived ones.
    enum class Lifetime { Short, Long };

    Statement() = default;
    // Invalid when the text does not compile; the connection's last error says why.
    Statement(sqlite3* db, const char* sql, Lifetime lifetime = Lifetime::Short);

    bool isValid() const { return stmt_ != nullptr; }

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    // Empty text binds the empty text, never NULL (an empty view may have no data pointer).
    Statement& bind(int index, std::u16string_view text);
    Statement& bindUtf8(int index, std::string_view text);
    // No bytes bind the empty blob, never NULL.
    Statement& bindBlob(int index, std::span<const std::uint8_t> bytes);
    Statement& bindNull(int index);

    enum class Step { Row, Done, Error };
    Step step();
    // Runs a statement that returns no rows; false on error.
    bool run() { return step() == Step::Done; }
    // Ready for new bindings and a new run.
    void reset();

    int columnCount() const;
    // The column's name in the statement's result, valid while the statement lives.
    std::string_view columnName(int column) const;
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::u16string text(int column) const;
    // The text as the file keeps it (UTF-8), valid until the next step or reset.
    std::string_view utf8(int column) const;
    std::span<const std::uint8_t> blob(int column) const;

    sqlite3_stmt* handle() const { return stmt_.get(); }

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// Resets a statement that read a single row when the reading scope ends. A statement left on a row
// keeps its connection's read snapshot open, and that connection would then see neither other
// connections' commits nor be allowed to write.
class ResetAfter {
public:
    explicit ResetAfter(Statement* statement) : statement_(statement) {}
    ~ResetAfter() {
        if (statement_ != nullptr)
            statement_->reset();
    }
    ResetAfter(const ResetAfter&) = delete;
    ResetAfter& operator=(const ResetAfter&) = delete;

private:
    Statement* statement_;
};

} // namespace sql
