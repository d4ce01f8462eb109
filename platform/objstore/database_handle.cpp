/*
 * Keeps a sorted in-memory copy of one database's records for an open handle. refresh fills it
 * from the store; order_ and records_ then run in parallel, and position_ is an index into both.
 * The destructor takes back the notification that watch registered.
 */
#include "objstore/database_handle.h"

#include <algorithm>
#include <numeric>

#include "objstore/change_relay.h"
#include "objstore/record_table.h"
#include "objstore/store.h"

namespace objstore {

DatabaseHandle::DatabaseHandle(CEOID database, CEPROPID sortProperty, DWORD sortFlags)
    : database_(database), sortProperty_(sortProperty), sortFlags_(sortFlags) {}

DatabaseHandle::~DatabaseHandle() {
    if (watch_)
        notifier::unwatch(*watch_);
}

void DatabaseHandle::watch(const CENOTIFYREQUEST& request) {
    listenToOtherProcesses();
    watch_ = notifier::watch(database_, request);
}

bool DatabaseHandle::refresh() {
    sql::Connection* connection = Store::connection();
    if (!connection)
        return false;
    // position_ is a plain index, so the oid is remembered across the re-read: with position 1 on
    // oid 7 and a new record sorted ahead of it, the position becomes 2.
    std::optional<CEOID> current;
    if (position_ && *position_ < order_.size())
        current = order_[*position_];
    // Rows go to a local list first, so a failed read leaves the previous order, records and
    // position untouched.
    std::vector<std::pair<CEOID, Record>> rows;
    if (!records::list(*connection, database_, rows))
        return false;
    auto sortValue = [&](const Record& record) -> const Property* {
        for (const Property& p : record)
            if (p.id == sortProperty_)
                return &p;
        return nullptr;
    };
    bool descending = (sortFlags_ & CEDB_SORT_DESCENDING) != 0;
    // list gives rows by oid and the sort is stable, so equal values keep oid order, descending
    // too, because both tests are strict.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const Property* x = sortValue(a.second);
        const Property* y = sortValue(b.second);
        if (!x || !y)
            return x && !y; // records without the property come last
        int order = compare(*x, *y, ignoreCase());
        return descending ? order > 0 : order < 0;
    });
    order_.clear();
    records_.clear();
    for (auto& [oid, record] : rows) {
        order_.push_back(oid);
        records_.push_back(std::move(record));
    }
    if (current) {
        auto found = std::find(order_.begin(), order_.end(), *current);
        position_ = found == order_.end() ? std::nullopt : std::optional<std::size_t>(found - order_.begin());
    }
    return true;
}

// The pointer holds until the next refresh, which clears records_.
const Record* DatabaseHandle::recordAt(std::size_t index) const {
    return index < records_.size() ? &records_[index] : nullptr;
}

} // namespace objstore
