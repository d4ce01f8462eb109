// One task as the task pane shows it: built by PimSession::queryTasks.
#pragma once

#include <string>

#include <oleauto.h>
#include <windef.h>

// The date the store gives a task without a start or due date (1 January 4501); it compares
// greater than every real date.
inline constexpr DATE NoDate = 949998.0;

struct TaskEntry {
    WORD priority = 1; // 0 low, 1 normal, 2 high
    std::u16string subject;
    DWORD oid = 0;
    bool recurring = false;
    bool reminderSet = false;
    DATE startDate = NoDate;
    DATE dueDate = NoDate;
    bool completed = false;
    bool isPrivate = false;
    bool hasNote = false;
    // The due date lies before the selected day.
    bool overdue = false;
};
