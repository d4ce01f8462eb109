// A calendar or address book file read into store items, before anything is written: what the
// importers produce and the store then saves in one transaction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "poom/item_data.h"

namespace poom {

struct ParsedItem {
    ItemKind kind = ItemKind::Appointment;
    int line = 0; // of its BEGIN
    AppointmentData appointment;
    std::vector<ExceptionData> exceptions; // of a series
    TaskData task;
    ContactData contact;
};

// A changed or deleted occurrence (RECURRENCE-ID) whose series is not in the same file; it
// applies to the stored series of that UID.
struct ParsedOverride {
    std::string uid;
    int line = 0;
    ExceptionData exception;
};

struct ParsedCalendar {
    std::vector<ParsedItem> items;
    std::vector<ParsedOverride> overrides;
    // "line N: what" for each item left out and each part of an item that was ignored.
    std::vector<std::string> problems;
    // Set when the text is not a calendar or address book at all; nothing of it is used then.
    std::optional<std::string> refusal;
};

} // namespace poom
