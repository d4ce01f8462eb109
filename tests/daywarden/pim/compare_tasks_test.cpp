/*
 * Checks the order of tasks in two ways: the sign of a single comparison, and the subjects left
 * after sorting a list with it. Each sort order has its own first key, and equal keys are decided
 * by the subject.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pim/compare_tasks.h"

namespace {

// The defaults give a task of middle priority without dates, so a test names just the keys it is
// about.
TaskEntry task(const char16_t* subject, WORD priority = 1, DATE start = NoDate, DATE due = NoDate) {
    TaskEntry entry;
    entry.subject = subject;
    entry.priority = priority;
    entry.startDate = start;
    entry.dueDate = due;
    return entry;
}

std::vector<std::u16string> sortedSubjects(std::vector<TaskEntry> tasks, WORD sortOrder) {
    // The sort needs a strict "comes before", hence < 0. Being stable, it leaves tasks that
    // compare equal in their input order.
    std::stable_sort(tasks.begin(), tasks.end(), [sortOrder](const TaskEntry& a, const TaskEntry& b) {
        return compareTasks(a, b, sortOrder) < 0;
    });
    std::vector<std::u16string> subjects;
    for (const TaskEntry& entry : tasks)
        subjects.push_back(entry.subject);
    return subjects;
}

using Subjects = std::vector<std::u16string>;

TEST(CompareTasks, PriorityPutsHighFirstThenSubjects) {
    const std::vector<TaskEntry> tasks = {task(u"b", 0), task(u"a", 1), task(u"c", 2), task(u"a", 0),
                                          task(u"b", 2)};
    // Priority 2 is the highest: b and c have 2, the first a has 1, and the last a and b have 0.
    EXPECT_EQ(sortedSubjects(tasks, SortByPriority), (Subjects{u"b", u"c", u"a", u"a", u"b"}));
    EXPECT_GT(compareTasks(task(u"a", 0), task(u"z", 2), SortByPriority), 0);
    EXPECT_LT(compareTasks(task(u"z", 1), task(u"a", 0), SortByPriority), 0);
}

TEST(CompareTasks, DatesPutUndatedTasksLastInSubjectOrder) {
    const DATE monday = 45383.0;
    const DATE tuesday = 45384.0;
    const std::vector<TaskEntry> tasks = {task(u"d", 1, NoDate, NoDate), task(u"c", 1, tuesday, monday),
                                          task(u"b", 1, NoDate, NoDate), task(u"a", 1, monday, tuesday)};
    // By due date c (Monday) precedes a (Tuesday); by start date they swap. The undated b and d
    // follow in both.
    EXPECT_EQ(sortedSubjects(tasks, SortByDueDate), (Subjects{u"c", u"a", u"b", u"d"}));
    EXPECT_EQ(sortedSubjects(tasks, SortByStartDate), (Subjects{u"a", u"c", u"b", u"d"}));
    EXPECT_LT(compareTasks(task(u"a", 1, monday, monday), task(u"b", 1, monday, monday), SortByDueDate), 0);
}

TEST(CompareTasks, SubjectsCompareByCharacterCode) {
    // 'Z' is 0x5A and 'a' is 0x61, so capitals come first.
    EXPECT_LT(compareTasks(task(u"Zebra"), task(u"apple"), SortBySubject), 0);
    // Any order other than the four falls back to the subjects.
    EXPECT_LT(compareTasks(task(u"Zebra", 0), task(u"apple", 2), 9), 0);
    EXPECT_EQ(compareTasks(task(u"same"), task(u"same"), SortBySubject), 0);
}

} // namespace
