// One SQLite transaction: rolled back unless committed, so an error path never leaves half a write.
#pragma once

#include "registry/database.h"

namespace registry {

class Transaction {
public:
    enum class Kind { Read, Write };

    // A write transaction takes the database's write lock at once (waiting out the busy timeout),
    // so that what it reads stays true until it commits.
    Transaction(Database& db, Kind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return active_; }
    bool commit();

private:
    Database& db_;
    bool active_ = false;
    bool write_ = false;
};

} // namespace registry
