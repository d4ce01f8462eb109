// A thin RAII layer over SQLite for the object store: a connection with its statement cache, a
// prepared statement, and a transaction that rolls back unless committed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace objstore::sql {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql);

    bool isValid() const { return stmt_ != nullptr; }

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, std::u16string_view text);
    Statement& bindUtf8(int index, std::string_view text);
    Statement& bindBlob(int index, std::span<const std::uint8_t> bytes);
    Statement& bindNull(int index);

    enum class Step { Row, Done, Error };
    Step step();
    bool run() { return step() == Step::Done; }
    // Ready for new bindings and a new run.
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::u16string text(int column) const;
    // The text as the file keeps it (UTF-8), valid until the next step or reset.
    std::string_view utf8(int column) const;
    std::span<const std::uint8_t> blob(int column) const;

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

class Connection {
public:
    // Opens an existing or new file in WAL mode with a busy timeout. Null with `error` set on
    // failure; the file is never truncated or rewritten here.
    static std::unique_ptr<Connection> open(const std::string& path, std::string& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    bool exec(const char* sql, std::string& error);
    std::string lastError() const;
    std::int64_t lastInsertId() const;
    // Rows changed by the last statement.
    int changes() const;
    // Tells this connection apart from every other one the process opened, also one opened later
    // at the same address.
    std::uint64_t serial() const { return serial_; }
    // Changes whenever the store file changed, by this connection or any other (another thread's,
    // another process's), as of the last read or write this connection began. A cache of what was
    // read is valid while it stays the same. Empty when SQLite cannot tell (then nothing is valid).
    std::optional<std::uint32_t> dataVersion() const;

    // A statement prepared once per connection (values are bound, so the texts are few) and reset
    // before it is handed out again. Null when the text does not compile (lastError says why).
    Statement* cached(const std::string& sql);

    // Asked before every write transaction begins; a gate that says no makes the transaction
    // inactive, so nothing is written. None (the default) lets every write through.
    void setWriteGate(std::function<bool(Connection&)> gate) { writeGate_ = std::move(gate); }
    bool mayWrite() { return !writeGate_ || writeGate_(*this); }
    // Told the SQLite result code when a write transaction cannot begin or commit.
    void setWriteFailure(std::function<void(Connection&, int code)> told) { writeFailure_ = std::move(told); }
    void writeFailed(int code) {
        if (writeFailure_)
            writeFailure_(*this, code);
    }

private:
    explicit Connection(sqlite3* db);
    sqlite3* db_;
    std::uint64_t serial_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
    std::function<bool(Connection&)> writeGate_;
    std::function<void(Connection&, int)> writeFailure_;
};

class Transaction {
public:
    enum class Kind { Read, Write };
    Transaction(Connection& connection, Kind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return active_; }
    bool commit();

private:
    Connection& connection_;
    bool active_ = false;
    bool write_ = false;
};

} // namespace objstore::sql
