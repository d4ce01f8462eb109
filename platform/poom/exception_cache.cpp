#include "poom/exception_cache.h"

#include "poom/item_store.h"

namespace poom {

namespace {

// More series than any calendar has recurring; a store that has more is read again in parts.
constexpr std::size_t mostSeries = 4096;

} // namespace

ExceptionCache& ExceptionCache::forThread() {
    thread_local ExceptionCache cache;
    return cache;
}

void ExceptionCache::follow(const sql::Connection& connection, std::optional<std::uint32_t> version) {
    if (connection.serial() == connection_ && version && version == version_)
        return;
    bySeries_.clear();
    connection_ = connection.serial();
    version_ = version;
}

ExceptionCache::Exceptions ExceptionCache::find(sql::Connection& connection, CEOID series) {
    follow(connection, connection.dataVersion());
    if (auto known = bySeries_.find(series); known != bySeries_.end())
        return known->second;
    auto exceptions = std::make_shared<std::vector<ExceptionData>>();
    if (!items::loadExceptions(connection, series, *exceptions))
        return nullptr;
    // The read may have seen a newer store than what is kept: then what is kept goes.
    std::optional<std::uint32_t> version = connection.dataVersion();
    follow(connection, version);
    if (!version)
        return exceptions;
    if (bySeries_.size() >= mostSeries)
        bySeries_.clear();
    bySeries_.emplace(series, exceptions);
    return exceptions;
}

} // namespace poom
