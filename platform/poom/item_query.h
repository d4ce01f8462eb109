// The searches behind a folder's item collection: which items (or occurrences) satisfy a
// restriction, in the sort order, as one SQL query with bound values.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "poom/item_data.h"
#include "poom/restriction.h"

namespace poom {

struct FoundItem {
    CEOID oid = 0;
    std::optional<LocalSeconds> original; // set for an occurrence of a series
    // The item as the search read it (an appointment or occurrence, or a task), so that it is
    // built without another query; null for contacts.
    std::shared_ptr<const AppointmentData> appointment;
    std::shared_ptr<const TaskData> task;
    bool changed = false; // an occurrence changed on its own
};

struct ItemQuery {
    ItemKind kind = ItemKind::Appointment;
    std::u16string sortProperty; // without brackets; empty: the store's order
    bool descending = false;
    bool includeRecurrences = false;
    std::optional<Restriction> restriction;
};

// False with `error` set when the sort property or the restriction does not fit the items.
bool runQuery(const ItemQuery& query, const DateTextParser& parseDate, std::vector<FoundItem>& found,
              std::string& error);
// Checks a sort property for a kind of item.
bool isSortable(ItemKind kind, std::u16string_view property);

} // namespace poom
