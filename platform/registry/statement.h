// A prepared SQLite statement with UTF-16 text and blob binding; finalized on destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace registry {

class Statement {
public:
    Statement(sqlite3* db, const char* sql);

    bool isValid() const { return stmt_ != nullptr; }

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::u16string_view text);
    Statement& bindBlob(int index, std::span<const std::uint8_t> bytes);
    Statement& bindNull(int index);

    enum class Step { Row, Done, Error };
    Step step();
    // Runs a statement that returns no rows; false on error.
    bool run() { return step() == Step::Done; }
    void reset();

    std::int64_t integer(int column) const;
    std::u16string text(int column) const;
    std::span<const std::uint8_t> blob(int column) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

} // namespace registry
