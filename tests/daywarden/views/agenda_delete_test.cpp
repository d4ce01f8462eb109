// Deleting from the agenda's item menus: the question each item asks, what each answer removes from
// the store and the rows, and the view following changes made through the store.
#include <gtest/gtest.h>

#include "agenda_test_fixture.h"
#include "core/dates.h"

namespace {

bool has(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
}

// The box offers Yes, No and Cancel, with the button ids 6, 7 and 2. Each answer is tried on a
// fresh three-day series shown on its middle day.
TEST_F(AgendaViewTest, DeletingAnOccurrenceAsksYesNoCancelAndRemovesWhatWasAnswered) {
    struct Case {
        UINT answer;
        std::vector<int> daysLeft; // of the days -1, 0 and 1 of the series, after deleting on day 0
    };
    // Yes removes the whole series, No removes just the occurrence on day 0, and Cancel leaves all
    // three days.
    const Case cases[] = {{IDYES, {}}, {IDNO, {-1, 1}}, {IDCANCEL, {-1, 0, 1}}};
    for (const Case& c : cases) {
        const LONG series = addAppointment({.subject = u"Standup", .start = day(-1, 9)});
        makeDaily(series, 3);
        showView(day(0));
        ASSERT_EQ(rowCount(view->appointmentWindow()), 1);
        const std::string box = deleteAnswering(rowCentre(view->appointmentWindow(), 0), c.answer);
        EXPECT_TRUE(has(box, "Delete all appointments in the recurring series?")) << box;
        // The space after each number keeps a longer id that begins with the same digit from
        // matching.
        EXPECT_TRUE(has(box, "button 6 ") && has(box, "button 7 ") && has(box, "button 2 ")) << box;
        // The rows follow the store through a notification, so they are read only after the
        // pending messages have been handled.
        settle();
        std::vector<int> left;
        for (int d = -1; d <= 1; ++d)
            if (!dayTexts(day(d)).empty())
                left.push_back(d);
        EXPECT_EQ(left, c.daysLeft) << "answer " << c.answer;
        // Yes and No both empty the shown day, so the row count alone cannot tell them apart. The
        // days left in the store do.
        EXPECT_EQ(rowCount(view->appointmentWindow()), c.answer == IDCANCEL ? 1 : 0) << "answer " << c.answer;
        SYSTEMTIME none{};
        // The series is cleared away so that the next case starts with an empty calendar. After
        // Yes it is already gone, so the result is not checked. The zero date serves because the
        // whole item is deleted.
        session.deleteAppointment(static_cast<DWORD>(series), DeleteWholeItem, none);
    }
}

TEST_F(AgendaViewTest, DeletingASingleAppointmentAsksYesNo) {
    const LONG oid = addAppointment({.subject = u"Review", .start = day(0, 11)});
    showView(day(0));
    const std::string box = deleteAnswering(rowCentre(view->appointmentWindow(), 0), IDNO);
    EXPECT_TRUE(has(box, "The appointment will be permanently deleted. Continue?")) << box;
    EXPECT_TRUE(has(box, "button 6 ") && has(box, "button 7 ")) << box;
    // Cancel is offered only where No has a meaning of its own, as it has for a series.
    EXPECT_FALSE(has(box, "button 2 ")) << "no Cancel for a single appointment\n" << box;
    EXPECT_EQ(dayTexts(day(0)).size(), 1u);
    EXPECT_EQ(rowCount(view->appointmentWindow()), 1);

    // The No above left the row in place, so the same spot can be used again.
    deleteAnswering(rowCentre(view->appointmentWindow(), 0), IDYES);
    settle();
    EXPECT_TRUE(dayTexts(day(0)).empty()) << "oid " << oid;
    EXPECT_EQ(rowCount(view->appointmentWindow()), 0);
}

TEST_F(AgendaViewTest, DeletingATaskAsksAndRemovesItOnYes) {
    const LONG oid = addTask(u"Call Bob");
    showView(day(0));
    const POINT row = rowCentre(view->taskWindow(), 0);
    const std::string box = deleteAnswering(row, IDNO);
    EXPECT_TRUE(has(box, "The task will be permanently deleted. Continue?")) << box;
    // The store is asked by oid, so this holds whatever the task list shows at that moment.
    EXPECT_TRUE(task(oid));
    deleteAnswering(row, IDYES);
    settle();
    EXPECT_FALSE(task(oid));
    EXPECT_EQ(rowCount(view->taskWindow()), 0);
}

TEST_F(AgendaViewTest, ChangesThroughTheStoreReachTheViewByItsNotification) {
    const LONG series = addAppointment({.subject = u"Standup", .start = day(-1, 9)});
    makeDaily(series, 3);
    showView(day(0));
    ASSERT_EQ(rowCount(view->appointmentWindow()), 1);
    // The count is taken after the view is up, so changes caused by the set-up are not counted as
    // new ones.
    const int before = changesSeenByFrame();

    // Another program's changes: nobody but the notification tells the view.
    addAppointment({.subject = u"Holiday", .start = day(0), .allDay = true});
    addAppointment({.subject = u"Review", .start = day(0, 11)});
    addTask(u"Call Bob");
    settle();
    EXPECT_GT(changesSeenByFrame(), before);
    // The all-day event goes to a window of its own. The appointment list therefore holds two
    // rows, Standup and Review, and not three.
    EXPECT_EQ(rowCount(view->allDayWindow()), 1);
    EXPECT_TRUE(IsWindowVisible(view->allDayWindow()));
    EXPECT_EQ(rowCount(view->appointmentWindow()), 2);
    EXPECT_EQ(rowCount(view->taskWindow()), 1);

    // The session takes the date by reference and may write the time of day into it, so a variable
    // is needed here.
    SYSTEMTIME shown = day(0);
    session.deleteAppointment(static_cast<DWORD>(series), DeleteOccurrence, shown);
    settle();
    EXPECT_EQ(rowCount(view->appointmentWindow()), 1) << "the day's occurrence went";
    EXPECT_EQ(dayTexts(day(1)).size(), 1u) << "the series keeps its other days";
}

} // namespace
