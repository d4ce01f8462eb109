// The exceptions of the series one search found, read once for the search: each occurrence of a
// series asks for its series' exceptions (to tell a changed or deleted one), and one day can show
// many occurrences of the same few series.
#pragma once

#include <map>
#include <vector>

#include "objstore/sql.h"
#include "poom/item_data.h"

namespace poom {

class ExceptionCache {
public:
    // The series' exceptions, read from the store the first time; null when they cannot be read.
    const std::vector<ExceptionData>* find(objstore::sql::Connection& connection, CEOID series);
    // Drops what was read of a series whose exceptions were just written.
    void forget(CEOID series) { bySeries_.erase(series); }

private:
    std::map<CEOID, std::vector<ExceptionData>> bySeries_;
};

} // namespace poom
