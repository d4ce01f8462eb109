// The exceptions of recurring series as this thread last read them, kept while the store stays
// unchanged: every occurrence of a series asks for its series' exceptions (to tell a changed or
// deleted one), and the days a user looks at show the same few series again and again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "poom/item_data.h"
#include "sql/connection.h"

namespace poom {

class ExceptionCache {
public:
    using Exceptions = std::shared_ptr<const std::vector<ExceptionData>>;

    // The calling thread's cache (each thread has its own connection to the store).
    static ExceptionCache& forThread();

    // The series' exceptions as of the latest read or write of `connection`, read from the store
    // when they are not known or the store changed since. The callers have read the series itself
    // just before, so that read tells whether anything changed. Null when they cannot be read.
    Exceptions find(sql::Connection& connection, CEOID series);

private:
    // Forgets everything when `connection` is another one or the store changed.
    void follow(const sql::Connection& connection, std::optional<std::uint32_t> version);

    std::uint64_t connection_ = 0;
    std::optional<std::uint32_t> version_;
    std::unordered_map<CEOID, Exceptions> bySeries_;
};

} // namespace poom
