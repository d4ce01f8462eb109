#include "poom/exception_cache.h"

#include "poom/item_store.h"

namespace poom {

const std::vector<ExceptionData>* ExceptionCache::find(objstore::sql::Connection& connection, CEOID series) {
    auto found = bySeries_.find(series);
    if (found != bySeries_.end())
        return &found->second;
    std::vector<ExceptionData> exceptions;
    if (!items::loadExceptions(connection, series, exceptions))
        return nullptr;
    return &bySeries_.emplace(series, std::move(exceptions)).first->second;
}

} // namespace poom
