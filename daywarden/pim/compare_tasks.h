// The order of the task list by the "Arrange Task By" setting (TSort): 0 priority, 1 subject,
// 2 start date, 3 due date. Ties, and every other setting, fall back to the subjects compared by
// character code.
#pragma once

#include "pim/task_entry.h"

enum TaskSort : WORD {
    SortByPriority = 0,
    SortBySubject = 1,
    SortByStartDate = 2,
    SortByDueDate = 3,
};

// Negative when `a` sorts before `b`, zero when they are equal, positive when after.
int compareTasks(const TaskEntry& a, const TaskEntry& b, WORD sortOrder);
