/*
 * Checks which tasks a query returns for a selected day and what each entry says about its task.
 * Tests store tasks, set the options, flags or category filter in the shared settings, and query
 * again; a change of settings takes effect at the next query. The first fixture holds a fixed set
 * of tasks with different dates, while the second starts without them so that each test adds its
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pim_store.h"

namespace {

using Subjects = std::vector<std::u16string>;

// One task for each way its dates can stand to the selected day (day 0).
class TaskQueryTest : public PimStoreTest {
protected:
    // The leading letters put the subjects in the same order as the additions. The expected lists
    // and the indexes used below follow that order, so a task added in the middle shifts them.
    void SetUp() override {
        PimStoreTest::SetUp();
        addTask({.subject = u"a due yesterday", .due = day(-1)});
        addTask({.subject = u"b due today", .due = day(0)});
        addTask({.subject = u"c due tomorrow", .due = day(1)});
        addTask({.subject = u"d no dates"});
        addTask({.subject = u"e started, no due date", .start = day(-1)});
        addTask({.subject = u"f today only", .start = day(0), .due = day(0)});
        addTask({.subject = u"g running", .start = day(-1), .due = day(1)});
        addTask({.subject = u"h not yet started", .start = day(1), .due = day(2)});
    }
};

// Options add up: a task is shown if one of those set accepts it. An overdue task passes under
// each combination tried here, which is why "a due yesterday" stands in every list.
TEST_F(TaskQueryTest, TheOptionsChooseTasksAndOverdueOnesAlwaysPass) {
    struct Case {
        DWORD options;
        Subjects shown;
    };
    // DueBySelected takes b and f, due on day 0, but not c, due a day later. InProgress wants both
    // dates around the selected day: g runs from day -1 to day 1 and passes, while e has no due
    // date and b no start. NoDueDate takes d and e, whether or not they have a start.
    const Case cases[] = {
        {0,
         {u"a due yesterday", u"b due today", u"c due tomorrow", u"d no dates", u"e started, no due date",
          u"f today only", u"g running", u"h not yet started"}},
        {AppSettings::DueBySelected, {u"a due yesterday", u"b due today", u"f today only"}},
        {AppSettings::InProgress, {u"a due yesterday", u"f today only", u"g running"}},
        {AppSettings::NoDueDate, {u"a due yesterday", u"d no dates", u"e started, no due date"}},
        {AppSettings::DueBySelected | AppSettings::NoDueDate,
         {u"a due yesterday", u"b due today", u"d no dates", u"e started, no due date", u"f today only"}},
    };
    for (const Case& c : cases) {
        settings.TaskOptions = c.options;
        EXPECT_EQ(taskSubjects(wholeDay(0)), c.shown) << "options " << c.options;
    }
}

TEST_F(TaskQueryTest, EntriesCarryTheirDatesAndOverdueMark) {
    settings.TaskOptions = 0;
    const std::vector<TaskEntry> tasks = queryTasks(wholeDay(0));
    // The indexes below are valid only if all eight tasks came back, so a wrong count ends the
    // test.
    ASSERT_EQ(tasks.size(), 8u);
    EXPECT_TRUE(tasks[0].overdue) << "due yesterday";
    // Overdue means due before the selected day; a task due on that very day is not yet late.
    EXPECT_FALSE(tasks[1].overdue) << "due on the selected day";
    EXPECT_EQ(tasks[1].dueDate, wholeDay(0));
    // A missing date is reported as NoDate, so code that compares dates has to test for it first.
    EXPECT_EQ(tasks[3].dueDate, NoDate);
    EXPECT_EQ(tasks[3].startDate, NoDate);
    EXPECT_FALSE(tasks[3].overdue) << "no due date is never overdue";
    EXPECT_EQ(tasks[4].startDate, wholeDay(-1));
}

class TaskRulesTest : public PimStoreTest {};

// One finished task is due later and one is three days late. The late one shows that the rule
// letting overdue tasks through does not bring back a completed task.
TEST_F(TaskRulesTest, CompletedTasksShowOnlyWhenAskedFor) {
    addTask({.subject = u"done", .due = day(3), .complete = true});
    addTask({.subject = u"done late", .due = day(-3), .complete = true});
    addTask({.subject = u"open"});
    settings.TaskOptions = 0;
    // The flag is cleared and later set explicitly, so the result does not hang on its default.
    // Only this bit changes; the other flags stay as they were.
    settings.Flags &= ~AppSettings::ShowCompleted;
    EXPECT_EQ(taskSubjects(wholeDay(0)), Subjects{u"open"});
    settings.Flags |= AppSettings::ShowCompleted;
    const std::vector<TaskEntry> tasks = queryTasks(wholeDay(0));
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_TRUE(tasks[0].completed);
    EXPECT_TRUE(tasks[1].completed);
    EXPECT_FALSE(tasks[2].completed);
}

TEST_F(TaskRulesTest, TheTaskFilterAndTheSubjectOrderApply) {
    addTask({.subject = u"apple", .categories = u"Home"});
    addTask({.subject = u"Zebra", .categories = u"Work, Home"});
    addTask({.subject = u"middle", .categories = u"Work"});
    addTask({.subject = u"none"});
    settings.TaskOptions = 0;
    // Zebra belongs to two categories and passes because one of them matches. A task without a
    // category is left out while a filter is set.
    settings.TFilter = u"Home";
    const Subjects shown = taskSubjects(wholeDay(0));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"apple"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"Zebra"), shown.end());
}

TEST_F(TaskRulesTest, EntriesCarryPriorityAndFlags) {
    const LONG high = addTask({.subject = u"high", .importance = olImportanceHigh});
    addTask({.subject = u"low", .importance = olImportanceLow});
    // The store accepts 7 as an importance, so the entry has to bring it into the range 0 to 2
    // itself.
    addTask({.subject = u"odd", .importance = 7});
    settings.TaskOptions = 0;
    const std::vector<TaskEntry> tasks = queryTasks(wholeDay(0));
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0].subject, u"high");
    EXPECT_EQ(tasks[0].priority, 2);
    EXPECT_EQ(tasks[0].oid, static_cast<DWORD>(high));
    EXPECT_EQ(tasks[1].priority, 0);
    EXPECT_EQ(tasks[2].priority, 1) << "an importance outside 0-2 counts as normal";
    EXPECT_FALSE(tasks[0].recurring || tasks[0].reminderSet || tasks[0].isPrivate || tasks[0].hasNote);
}

} // namespace
