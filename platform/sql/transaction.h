// One SQLite transaction: rolled back unless committed, so an error path never leaves half a write.
#pragma once

namespace sql {

class Connection;

class Transaction {
public:
    enum class Kind { Read, Write };

    // A write transaction first asks the connection's write gate, then takes the file's write lock
    // at once (waiting out the busy timeout), so that what it reads stays true until it commits. A
    // write that cannot begin or commit is told to the connection's write-failure hook.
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

} // namespace sql
