/*
 * Converts single field values between the text and numbers of a file and those of the store. The
 * functions share no state and none of them fails: input they do not know gives the normal value,
 * or -1 for a busy status, so that a reader can look elsewhere.
 */
#include "poom/import_fields.h"

#include <algorithm>
#include <cctype>

#include "crt/utf.h"
#include "pimstore.h"
#include "poom/local_time.h"

namespace poom {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

std::u16string joinCategories(const std::vector<std::string>& names) {
    std::vector<std::u16string> kept;
    for (const std::string& name : names) {
        std::size_t first = name.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        std::size_t last = name.find_last_not_of(" \t");
        // Trimmed before the comparison, which heeds case: " Work", "Home" and "Work " give "Work,
        // Home", while "work" would be kept as another name.
        std::u16string text = crt::fromUtf8(name.substr(first, last - first + 1));
        if (std::find(kept.begin(), kept.end(), text) == kept.end())
            kept.push_back(std::move(text));
    }
    std::u16string joined;
    for (const std::u16string& name : kept)
        joined += (joined.empty() ? u"" : u", ") + name;
    return joined;
}

LONG sensitivityFromClass(std::string_view value) {
    return equalsIgnoringCase(value, "PRIVATE") || equalsIgnoringCase(value, "CONFIDENTIAL") ? olPrivate
                                                                                             : olNormal;
}

LONG importanceFromPriority(int priority) {
    if (priority >= 1 && priority <= 4)
        return olImportanceHigh;
    if (priority >= 6 && priority <= 9)
        return olImportanceLow;
    return olImportanceNormal;
}

// Not an exact way back: a priority of 3 is read as high and written as 1.
int priorityFromImportance(LONG importance) {
    return importance == olImportanceHigh ? 1 : importance == olImportanceLow ? 9 : 5;
}

LONG busyStatusFromText(std::string_view value) {
    if (equalsIgnoringCase(value, "FREE"))
        return olFree;
    if (equalsIgnoringCase(value, "TENTATIVE"))
        return olTentative;
    if (equalsIgnoringCase(value, "BUSY"))
        return olBusy;
    if (equalsIgnoringCase(value, "OOF"))
        return olOutOfOffice;
    return -1;
}

void setTaskDates(TaskData& task, std::optional<LocalSeconds> start, std::optional<LocalSeconds> due) {
    if (start)
        task.startDate = startOfDay(*start);
    if (due)
        task.dueDate = startOfDay(*due);
    // Runs on what the task holds after both steps: a start of 10 May with a due date of 8 May
    // becomes 8 May. With one date missing nothing is moved.
    if (task.startDate && task.dueDate && *task.dueDate < *task.startDate)
        task.startDate = task.dueDate;
}

} // namespace poom
