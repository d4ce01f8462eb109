#include "pim/compare_tasks.h"

#include <wcrt.h>

namespace {

// High before normal before low. Zero when the priorities are equal or the left one is not one
// of the three.
int comparePriorities(WORD a, WORD b) {
    if (a == b)
        return 0;
    switch (a) {
    case 0:
        return 1;
    case 1:
        return b == 2 ? 1 : (b == 0 ? -1 : 0);
    case 2:
        return -1;
    default:
        return 0;
    }
}

// A dated task before one without a date, dated tasks by their date.
int compareDates(DATE a, DATE b) {
    if (a == b)
        return 0;
    if (b == NoDate)
        return -1;
    if (a == NoDate)
        return 1;
    return a < b ? -1 : 1;
}

} // namespace

int compareTasks(const TaskEntry& a, const TaskEntry& b, WORD sortOrder) {
    int order = 0;
    switch (sortOrder) {
    case SortByPriority:
        order = comparePriorities(a.priority, b.priority);
        break;
    case SortByStartDate:
        order = compareDates(a.startDate, b.startDate);
        break;
    case SortByDueDate:
        order = compareDates(a.dueDate, b.dueDate);
        break;
    default:
        break;
    }
    if (order != 0)
        return order;
    return wcscmp(a.subject.c_str(), b.subject.c_str());
}
