// An open database: the handle CeOpenDatabaseEx gives, with its sort order, its seek position and
// its notification request. Closing the handle ends the notifications.
#pragma once

#include <optional>
#include <vector>

#include "kernel/handle_table.h"
#include "objstore/change_notifier.h"
#include "objstore/record.h"
#include "windbase.h"

namespace objstore {

class DatabaseHandle : public kernel::KernelObject {
public:
    DatabaseHandle(CEOID database, CEPROPID sortProperty, DWORD sortFlags);
    ~DatabaseHandle() override;

    CEOID database() const { return database_; }
    void watch(const CENOTIFYREQUEST& request);

    // Re-reads the records in sort order; the position stays on the same record when it still exists.
    bool refresh();
    const std::vector<CEOID>& order() const { return order_; }
    const Record* recordAt(std::size_t index) const;
    std::optional<std::size_t> position() const { return position_; }
    void setPosition(std::optional<std::size_t> position) { position_ = position; }
    CEPROPID sortProperty() const { return sortProperty_; }
    bool ignoreCase() const { return (sortFlags_ & CEDB_SORT_CASEINSENSITIVE) != 0; }

private:
    CEOID database_;
    CEPROPID sortProperty_;
    DWORD sortFlags_;
    std::optional<notifier::WatchId> watch_;
    std::vector<CEOID> order_;
    std::vector<Record> records_;
    std::optional<std::size_t> position_;
};

} // namespace objstore
