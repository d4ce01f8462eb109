// The month view driven as the frame and the user drive it: its dates and month steps, its
// layout, the calendar's day choices, and the bold days the worker finds in the store.
#include "month_test_fixture.h"

#include <commctrl.h>

#include "core/dates.h"
#include "support/temp_device.h"

namespace {

using support::makeTime;

// A failed call is reported by EXPECT, not ASSERT, so the test goes on with a zeroed date and the
// comparison that follows fails as well.
SYSTEMTIME currentOf(MonthView& view) {
    SYSTEMTIME d{};
    EXPECT_EQ(view.currentDate(&d), 1);
    return d;
}

// The count of 2 makes MapWindowPoints treat the RECT as its two corner points and turn both from
// screen into the parent's client coordinates. That gives frame coordinates only for a direct
// child of the frame.
RECT rectInFrame(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(MonthViewTest, NextFromTheLastOfJanuarySelectsTheLastOfFebruaryAndListsIt) {
    // The two appointments lie on neighbouring days, so the rows tell which day was listed: a list
    // loaded for the 27th would read Elsewhere.
    addAppointment({.subject = u"Dentist", .start = makeTime(2003, 2, 28, 9, 0), .minutes = 30});
    addAppointment({.subject = u"Elsewhere", .start = makeTime(2003, 2, 27, 9, 0)});
    showView(makeTime(2003, 1, 31, 10, 0));
    EXPECT_TRUE(rowTexts().empty());

    // February 2003 has 28 days, so the 31st is lowered to the 28th. That is exactly four weeks
    // after 31 January, so the weekday is Friday again, 5.
    view->next();
    const SYSTEMTIME date = currentOf(*view);
    EXPECT_EQ(isoDay(date), "2003-02-28");
    EXPECT_EQ(date.wDayOfWeek, 5);
    EXPECT_EQ(isoDay(calendarSelection()), "2003-02-28");
    EXPECT_EQ(view->dateTitle(), u"February 2003");
    EXPECT_EQ(rowTexts(), std::vector<std::u16string>{u"9:00A-9:30A Dentist"});

    view->moveBy(-3);
    EXPECT_EQ(isoDay(currentOf(*view)), "2003-02-28") << "the month view does not move by days";
    view->previous();
    EXPECT_EQ(isoDay(currentOf(*view)), "2003-01-28") << "the day stays lowered";
    EXPECT_TRUE(rowTexts().empty());
    SYSTEMTIME handed{};
    // The date comes back through the pointer, and the return value tells whether there was one to
    // fill: 1 here, 0 for null.
    EXPECT_EQ(view->getDate(&handed), 1);
    EXPECT_EQ(isoDay(handed), "2003-01-28");
    EXPECT_EQ(view->getDate(nullptr), 0);
}

TEST_F(MonthViewTest, TheBarCoversTheCalendarsTitleAndTheListFillsTheRest) {
    int widthWithout = 0;
    // The pass without week numbers must come first, because it stores the width that the second
    // pass has to exceed.
    for (bool weekNumbers : {false, true}) {
        settings.Flags = weekNumbers ? settings.Flags | AppSettings::WeekNumbers
                                     : settings.Flags & ~AppSettings::WeekNumbers;
        // The flag is set before this call because the view is built anew here; window handles
        // from the previous pass are stale afterwards, so they are fetched again below.
        showView(makeTime(2003, 1, 31));
        HWND calendar = view->calendar().window();
        const LONG style = GetWindowLongW(calendar, GWL_STYLE);
        EXPECT_EQ((style & MCS_WEEKNUMBERS) != 0, weekNumbers);
        EXPECT_NE(style & MCS_DAYSTATE, 0);

        RECT minimum{};
        view->calendar().send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&minimum));
        const RECT cal = rectInFrame(calendar);
        EXPECT_EQ(cal.left, 0);
        EXPECT_EQ(cal.top, 0);
        EXPECT_EQ(cal.right - cal.left, minimum.right - minimum.left);
        EXPECT_EQ(cal.bottom - cal.top, minimum.bottom - minimum.top);
        if (weekNumbers)
            EXPECT_GT(cal.right - cal.left, widthWithout) << "week numbers take a column";
        else
            widthWithout = cal.right - cal.left;

        const RECT bar = rectInFrame(view->dateBar().window());
        EXPECT_EQ(bar.bottom - bar.top, 25);
        EXPECT_EQ(bar.right, 240);
        // The bar lies on top of the calendar: a point of the calendar's title row is the bar's.
        POINT title{cal.left + 20, 10};
        // WindowFromPoint takes screen coordinates. Row 10 lies within both the 25-pixel bar and
        // the calendar, which also starts at 0, so the answer depends on which of the two is on
        // top.
        ClientToScreen(frame, &title);
        EXPECT_EQ(WindowFromPoint(title), view->dateBar().window()) << "week numbers " << weekNumbers;

        const RECT list = rectInFrame(view->dayList().window());
        // A RECT's bottom is exclusive: the calendar's last row is cal.bottom - 1, the separator
        // takes row cal.bottom, and the list starts one below. It ends at 268, the height of the
        // frame's client area.
        EXPECT_EQ(list.top, cal.bottom + 1);
        EXPECT_EQ(list.left, 0);
        EXPECT_EQ(list.right, 240);
        EXPECT_EQ(list.bottom, 268);
        EXPECT_EQ(GetFocus(), calendar);

        // The separator: the frame's row between calendar and list, across the whole width.
        for (int x : {0, 100, 239}) {
            POINT p{x, cal.bottom};
            ClientToScreen(frame, &p);
            EXPECT_EQ(pixel(p), RGB(0, 0, 0)) << "x " << x;
        }
    }
}

TEST_F(MonthViewTest, TappingADayMovesTheViewAndAGreyDayMovesTheMonth) {
    addAppointment({.subject = u"Lunch", .start = makeTime(2003, 1, 14, 12, 0)});
    addAppointment({.subject = u"Show", .start = makeTime(2003, 2, 3, 20, 0)});
    showView(makeTime(2003, 1, 31));

    tap(dayPoint(makeTime(2003, 1, 14)));
    EXPECT_EQ(isoDay(currentOf(*view)), "2003-01-14");
    EXPECT_EQ(isoDay(calendarSelection()), "2003-01-14");
    EXPECT_EQ(rowTexts(), std::vector<std::u16string>{u"12:00P-1:00P Lunch"});

    // 3 February shows in grey in January's last row.
    tap(dayPoint(makeTime(2003, 2, 3)));
    // The tap changed the days on show, so the bold days are searched again; without the wait the
    // dump could still lack them. Lunch on 14 January must be gone from them.
    waitForBoldDays();
    EXPECT_EQ(isoDay(currentOf(*view)), "2003-02-03");
    EXPECT_EQ(view->dateTitle(), u"February 2003");
    EXPECT_NE(calendarState().find("month 2003-02"), std::string::npos) << calendarState();
    EXPECT_EQ(rowTexts(), std::vector<std::u16string>{u"8:00P-9:00P Show"});
    EXPECT_EQ(boldDays(), "2003-02-03") << "February's grid begins on 26 January";
}

TEST_F(MonthViewTest, BoldDaysAreTheDaysWithAppointmentsTheUserWouldSee) {
    addAppointment({.subject = u"Work", .start = makeTime(2003, 1, 6, 9, 0), .categories = u"Work"});
    addAppointment(
        {.subject = u"Holiday", .start = makeTime(2003, 1, 20), .allDay = true, .categories = u"Work"});
    addAppointment({.subject = u"Private", .start = makeTime(2003, 1, 8, 9, 0), .categories = u"Home"});
    // A daily series on 10-12 January whose 11th is deleted.
    const LONG series =
        addAppointment({.subject = u"Course", .start = makeTime(2003, 1, 10, 18, 0), .categories = u"Work"});
    makeDaily(series, 3);
    SYSTEMTIME eleventh = makeTime(2003, 1, 11, 18, 0);
    // The start passed in picks the occurrence to delete, so it carries the series' own time,
    // 18:00, as well as the day.
    ASSERT_TRUE(session.deleteAppointment(static_cast<DWORD>(series), DeleteOccurrence, eleventh));
    // Outside the days the grid shows (it begins on 29 December).
    addAppointment({.subject = u"Early", .start = makeTime(2002, 12, 10, 9, 0), .categories = u"Work"});
    settings.setAFilter(u"Work");

    showView(makeTime(2003, 1, 15));
    // The filter drops 8 January (Home), the deletion drops the 11th and the grid's range drops 10
    // December. The 6th, 10th, 12th and the all-day 20th remain.
    EXPECT_EQ(boldDays(), "2003-01-06 2003-01-10 2003-01-12 2003-01-20");
}

TEST_F(MonthViewTest, ReloadComputesTheBoldDaysAgainAndReloadsTheList) {
    showView(makeTime(2003, 1, 31));
    EXPECT_EQ(boldDays(), "none");
    addAppointment({.subject = u"Late", .start = makeTime(2003, 1, 31, 18, 0)});
    addAppointment({.subject = u"Soon", .start = makeTime(2003, 2, 2, 8, 0)});
    // The selected day is 31 January, so Late appears in both the list and the bold days, while
    // Soon on 2 February is in the grid but not in the list. Either kind of refresh must bring
    // both up to date.
    for (RefreshKind kind : {RefreshAppointments, RefreshTasks}) {
        view->reload(kind, nullptr);
        waitForBoldDays();
        EXPECT_EQ(boldDays(), "2003-01-31 2003-02-02") << kind;
        EXPECT_EQ(rowTexts(), std::vector<std::u16string>{u"6:00P-7:00P Late"}) << kind;
    }
}

TEST_F(MonthViewTest, SteppingThroughMonthsQuicklyEndsWithTheBoldDaysOfTheLastRange) {
    // One appointment on the 10th of every month from December to July.
    for (int i = 0; i < 8; ++i) {
        SYSTEMTIME start = makeTime(2002, 12, 10, 9, 0);
        // Steps 0 to 7 give December 2002 to July 2003. The day and time are set after the month,
        // so each start is the 10th at 09:00 whatever the month step leaves in them.
        addMonthsToFirst(start, static_cast<SHORT>(i));
        setDayOfMonth(start, 10);
        setTimeOfDay(start, 9, 0, 0);
        addAppointment({.subject = u"Monthly", .start = start});
    }
    showView(makeTime(2003, 1, 31));
    EXPECT_EQ(boldDays(), "2003-01-10");
    // Each step asks for new day states and so restarts the worker, before the last has finished.
    for (int i = 0; i < 5; ++i)
        view->next();
    // One wait serves five steps: results for February to May may be dropped on the way, but
    // June's must be the ones that stay.
    waitForBoldDays();
    EXPECT_EQ(isoDay(currentOf(*view)), "2003-06-28") << "lowered to 28 in February, it stays";
    EXPECT_EQ(boldDays(), "2003-06-10");
    // Pumping once more gives a late result the chance to arrive before the second comparison.
    settle();
    EXPECT_EQ(boldDays(), "2003-06-10") << "no late delivery of an older range";
}

TEST_F(MonthViewTest, DestroyingTheViewWhileTheWorkerRunsNeitherHangsNorDelivers) {
    for (int d = 1; d <= 28; ++d)
        addAppointment({.subject = u"Busy", .start = makeTime(2003, 2, static_cast<WORD>(d), 9, 0)});
    for (int round = 0; round < 5; ++round) {
        // Built step by step because showView waits for the bold days, and the worker would then
        // be done before the view is destroyed.
        view = std::make_unique<MonthView>(settings, session);
        view->setDate(makeTime(2003, 2, 14));
        view->create(frame, frameFont);
        view->refresh(RefreshAll);
        // The first paint asks for day states; the worker starts and the view goes at once.
        UpdateWindow(view->calendar().window());
        MSG message;
        // PeekMessageW returns at once when the queue is empty, so this dispatches what is pending
        // without waiting for the worker.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        EXPECT_TRUE(view->calendar().worker().hasThread()) << round;
        // Copied now, since the calendar cannot be asked for its handle once the view is gone.
        HWND calendar = view->calendar().window();
        view.reset();
        EXPECT_FALSE(IsWindow(calendar));
        settle();
    }
}

} // namespace
