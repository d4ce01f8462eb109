// Importing calendar and address book files into the store: iCalendar (VEVENT, VTODO),
// vCalendar 1.0 and vCard. Each file is read whole, then saved in one transaction: an item that is
// malformed is reported with the file and line and left out, the rest are saved; a file that is not
// a calendar or address book is refused; a failure of the store saves nothing of the file. Items
// whose UID the store already has replace that item (a file imported twice gives no duplicates).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objstore/change_notifier.h"
#include "poom/local_time.h"
#include "poom/parsed_calendar.h"
#include "poom/time_zone_policy.h"
#include "sql/connection.h"

namespace poom {

struct ImportResult {
    bool refused = false; // the file was not read or not saved: `message` says why, nothing was saved
    std::string message;
    int appointments = 0, tasks = 0, contacts = 0; // saved, new or replaced
    int replaced = 0;                              // of those, items the store had by UID
    std::vector<std::string> problems;             // "FILE:LINE: ..." for each item left out or part ignored
    // The day to show for what was saved: the earliest start of an appointment, else the earliest
    // due date of a task; none for a file of contacts or of undated tasks.
    std::optional<LocalSeconds> firstDay;
};

// Reads a text without touching the store; `name` names it in refusals.
ParsedCalendar parseCalendar(std::string_view text, const TimeZonePolicy& policy);

// Saves what parseCalendar read inside the caller's write transaction, replacing items by UID as
// importText does; false on a store fault (the caller then rolls back). Problems go to `result`.
bool saveParsed(sql::Connection& connection, ParsedCalendar& parsed, const std::string& name,
                ImportResult& result, objstore::ChangeSet& changes);

ImportResult importText(std::string_view text, const std::string& name, const TimeZonePolicy& policy);
ImportResult importFile(const std::filesystem::path& file, const TimeZonePolicy& policy);
// Reads `in` to its end (standard input, say) under the same size limit as a file.
ImportResult importStream(std::istream& in, const std::string& name, const TimeZonePolicy& policy);

} // namespace poom
