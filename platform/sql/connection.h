// An owned SQLite connection with its statement cache, the file's data version and the hooks that
// every write transaction asks (transaction.h). Closed on destruction.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "sql/statement.h"

struct sqlite3;

namespace sql {

class Connection {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    // Opens `path` with extended result codes and a busy timeout, and nothing else: the file is
    // not read, so a store can look at a file before anything is written to it. Null with `error`
    // set on failure.
    static std::unique_ptr<Connection> open(const std::string& path, Mode mode,
                                            std::chrono::milliseconds busyTimeout, std::string& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    // The database file's full name, as SQLite opened it.
    std::string filename() const;
    // Runs statements without results; false with `error` set on failure.
    bool exec(const char* sql, std::string& error);
    std::string lastError() const;
    std::int64_t lastInsertId() const;
    // Rows changed by the last statement.
    int changes() const;
    // Rows changed through this connection since it was opened: a plain read, no query.
    std::uint64_t totalChanges() const;
    // Tells this connection apart from every other one the process opened, also one opened later
    // at the same address.
    std::uint64_t serial() const { return serial_; }
    // Changes whenever the file changed, by this connection or any other (another thread's,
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

} // namespace sql
