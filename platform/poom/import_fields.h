// Field conversions the calendar and address book readers share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "poom/item_data.h"
#include "windef.h"

namespace poom {

// The store's category text: the names trimmed, without repeats, joined by ", ".
std::u16string joinCategories(const std::vector<std::string>& names);
// CLASS: PRIVATE and CONFIDENTIAL become olPrivate, anything else olNormal.
LONG sensitivityFromClass(std::string_view value);
// PRIORITY 1-4 is high, 5 and none normal, 6-9 low.
LONG importanceFromPriority(int priority);
int priorityFromImportance(LONG importance);
// X-MICROSOFT-CDO-BUSYSTATUS and similar: FREE, TENTATIVE, BUSY, OOF; -1 for anything else.
LONG busyStatusFromText(std::string_view value);
// A task's start and due dates from DTSTART and DUE: days (the time of day dropped), and a start
// after the due date moved back to it.
void setTaskDates(TaskData& task, std::optional<LocalSeconds> start, std::optional<LocalSeconds> due);

} // namespace poom
