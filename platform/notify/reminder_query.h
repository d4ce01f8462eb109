// The reminders the store holds, found through its item collections: appointments through a
// restriction on their start over a window of time with every occurrence of a series included (a
// changed occurrence brings its own reminder, a deleted one is not found), tasks by their reminder
// time.
#pragma once

#include <optional>
#include <vector>

#include "notify/reminder.h"
#include "pimstore.h"

namespace notify {

// The longest lead before an appointment's start that is looked for: reminders set further ahead
// than this are not found.
constexpr poom::LocalSeconds kLongestLead = 14 * poom::secondsPerDay;

// Every reminder with after < due <= upTo, in due order (ties by start, then oid). Nothing when the
// store cannot be searched.
std::vector<Reminder> remindersDue(IPOutlookApp* app, poom::LocalSeconds after, poom::LocalSeconds upTo);

// The first due time later than `after` and not later than `horizon`.
std::optional<poom::LocalSeconds> nextDue(IPOutlookApp* app, poom::LocalSeconds after,
                                          poom::LocalSeconds horizon);

// The reminder of the occurrence a key names (Reminder::key), as the store has it now; nothing when
// the item is gone, moved or has no reminder any more.
std::optional<Reminder> reminderOf(IPOutlookApp* app, const std::string& key);

} // namespace notify
