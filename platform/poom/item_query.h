// The searches behind a folder's item collection: which items (or occurrences) satisfy a
// restriction, in the sort order, as one SQL query with bound values.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "poom/item_data.h"
#include "poom/restriction.h"

namespace poom {

struct FoundItem {
    CEOID oid = 0;
    std::optional<LocalSeconds> original; // set for an occurrence of a series
    // Appointments: the row of the appointment or occurrence (its oid or occurrence id).
    std::int64_t row = 0;
    // The item as the store gave it, so that it is built without another query: a task as the
    // search read it, an appointment or occurrence once readFound read it; null for contacts.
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
// Reads the appointments and occurrences of `items` that have no data yet, in one statement. A
// search bounded in time reads its rows whole itself; other searches (and a collection's own
// items, which can be the whole calendar) select only what they sort by, and their items are read
// here as the caller reaches them. An item removed since the search stays without data.
bool readFound(std::span<FoundItem> items, std::string& error);
// Checks a sort property for a kind of item.
bool isSortable(ItemKind kind, std::u16string_view property);

} // namespace poom
