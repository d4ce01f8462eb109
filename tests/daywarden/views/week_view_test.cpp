// The week view's dates, title and date bar, driven as the frame and the user drive them.
#include "week_test_fixture.h"

#include <commctrl.h>

#include "core/dates.h"
#include "support/temp_device.h"

namespace {

using support::makeTime;

// The week view keeps two dates: currentDate gives the first day of the shown week, getDate the
// date that was handed in or stepped to. A call that does not return 1 fails the test but does not
// stop it, and the caller then gets whatever is in the zeroed structure.
SYSTEMTIME dateOf(WeekView& view, bool current) {
    SYSTEMTIME d{};
    EXPECT_EQ(current ? view.currentDate(&d) : view.getDate(&d), 1);
    return d;
}

// The weekday is part of the text, so comparing two of these strings also catches a date that
// moved while its wDayOfWeek stayed behind.
std::string ymd(const SYSTEMTIME& d) {
    return std::to_string(d.wYear) + "-" + std::to_string(d.wMonth) + "-" + std::to_string(d.wDay) + " dow " +
           std::to_string(d.wDayOfWeek);
}

// The views here are never created as windows: setDate alone has to work out the start of the
// week. 7 March 2004 is a Sunday, the day on which the two settings differ by almost a whole week.
TEST_F(WeekViewTest, TheWeekBeginsOnSundayOrOnMonday) {
    struct Case {
        SYSTEMTIME date;
        bool startsMonday;
        SYSTEMTIME weekStart;
    };
    const Case cases[] = {
        {makeTime(2004, 3, 7), false, makeTime(2004, 3, 7)}, // a Sunday begins its own week
        {makeTime(2004, 3, 7), true, makeTime(2004, 3, 1)},  // or ends the week of the Monday before
        {makeTime(2004, 3, 3), false, makeTime(2004, 2, 29)},
        {makeTime(2004, 3, 3), true, makeTime(2004, 3, 1)},
    };
    for (const Case& c : cases) {
        // The flag is set or cleared explicitly for each case, because settings is shared by the
        // whole test and would otherwise carry over the choice of the case before. The other flags
        // are kept.
        settings.Flags = c.startsMonday ? settings.Flags | AppSettings::WeekStartsMonday
                                        : settings.Flags & ~AppSettings::WeekStartsMonday;
        WeekView week(settings, session);
        SYSTEMTIME given = c.date;
        given.wDayOfWeek = 5; // wrong on purpose: the view recomputes it
        week.setDate(given);
        SYSTEMTIME expected = c.weekStart;
        expected.wDayOfWeek = static_cast<WORD>(dayOfWeek(expected));
        EXPECT_EQ(ymd(dateOf(week, true)), ymd(expected)) << ymd(c.date) << " monday " << c.startsMonday;
        EXPECT_EQ(dateOf(week, false).wDay, c.date.wDay) << "the handed-in date is kept";
    }
}

// The handed-in date and the week's first day move together. From Wednesday 3 March, in the week
// of 29 February, two steps forward give the 17th and the 14th, and one step back gives the 10th
// and the 7th.
TEST_F(WeekViewTest, StepsMoveBothDatesByWholeWeeksAndMoveByDoesNothing) {
    WeekView week(settings, session);
    week.setDate(makeTime(2004, 3, 3, 15, 30)); // a Wednesday
    week.next();
    week.next();
    EXPECT_EQ(ymd(dateOf(week, false)), ymd([] {
                  SYSTEMTIME d = makeTime(2004, 3, 17);
                  d.wDayOfWeek = 3;
                  return d;
              }()));
    EXPECT_EQ(dateOf(week, false).wHour, 15) << "the time of day travels with the date";
    EXPECT_EQ(dateOf(week, true).wDay, 14);
    week.previous();
    EXPECT_EQ(dateOf(week, true).wDay, 7);
    // Had moveBy counted days or weeks, one of the two dates checked below would have changed.
    week.moveBy(3);
    EXPECT_EQ(dateOf(week, true).wDay, 7);
    EXPECT_EQ(dateOf(week, false).wDay, 10);
    // A null pointer is answered with 0, where a filled date is answered with 1.
    EXPECT_EQ(week.getDate(nullptr), 0);
    EXPECT_EQ(week.currentDate(nullptr), 0);
}

// The title follows the first day of the week, not the date that was set: 5 March lies in a week
// that begins on 29 February and so is titled February.
TEST_F(WeekViewTest, TitleNamesTheMonthOfTheWeeksFirstDay) {
    WeekView week(settings, session);
    week.setDate(makeTime(2004, 3, 5)); // the week of Sunday 29 February to Saturday 6 March
    EXPECT_EQ(week.dateTitle(), u"February 2004");
    week.setDate(makeTime(2004, 3, 7));
    EXPECT_EQ(week.dateTitle(), u"March 2004");
}

// The bar takes 22 pixels, from 26 to 48, and the grid begins exactly where the bar ends and runs
// to 294. The taps on the bar in the other tests rely on these screen positions.
TEST_F(WeekViewTest, CreateLaysOutTheBarAndTheGridAndFocusesTheGrid) {
    showView(day(3));
    RECT bar{}, grid{};
    GetWindowRect(view->dateBar().window(), &bar);
    GetWindowRect(view->grid().window(), &grid);
    EXPECT_EQ(bar.top, 26);
    EXPECT_EQ(bar.bottom, 48);
    EXPECT_EQ(bar.right, 240);
    EXPECT_EQ(grid.top, 48);
    EXPECT_EQ(grid.bottom, 294);
    EXPECT_EQ(GetFocus(), view->grid().window());
    WCHAR name[32] = {};
    GetClassNameW(view->dateBar().window(), name, 32);
    EXPECT_EQ(std::u16string(name), u"DWWEEKTOOLBAR");
    GetClassNameW(view->grid().window(), name, 32);
    EXPECT_EQ(std::u16string(name), u"DWWEEKCAL");

    // The handle is kept in a local because closeView destroys the view, after which the calendar
    // could no longer be asked for, and IsWindow needs the old handle. As a child of the frame,
    // the calendar does not go away merely because the bar's window is destroyed.
    HWND calendar = view->dateBar().calendar().window();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(GetParent(calendar), frame) << "the calendar hangs over the grid as the frame's child";
    closeView();
    EXPECT_FALSE(IsWindow(calendar)) << "the view takes its calendar with it";
}

TEST_F(WeekViewTest, TitleTapOpensTheCalendarOnTheWeeksFirstDayAndAChosenDayMovesTheWeek) {
    showView(day(3));
    const RECT title = view->dateBar().titleRect();
    // The title's rectangle is known only after the bar has painted. With an empty one the taps
    // below would miss the title, so the test stops here.
    ASSERT_GT(title.right, title.left) << "the bar has painted its title";
    HWND calendar = view->dateBar().calendar().window();
    EXPECT_FALSE(IsWindowVisible(calendar));

    // 26 is the top of the bar and 11 half its height of 22.
    tap(POINT{title.left + 5, 26 + 11});
    ASSERT_TRUE(IsWindowVisible(calendar));
    SYSTEMTIME selection{};
    SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selection));
    // The view was opened on 3 March, but the calendar selects 29 February, the first day of that
    // week.
    EXPECT_EQ(selection.wDay, 29);
    EXPECT_EQ(selection.wMonth, 2);

    // The day a person picks reaches the view as the frame reflects the calendar's notification.
    NMSELCHANGE chosen{};
    chosen.nmhdr = NMHDR{calendar, static_cast<UINT_PTR>(GetDlgCtrlID(calendar)), MCN_SELECT};
    chosen.stSelStart = makeTime(2004, 3, 18);
    chosen.stSelEnd = chosen.stSelStart;
    // SendMessageW returns only after the frame has handled the notification, so the structure on
    // the stack lives long enough. Thursday 18 March then becomes the date, and Sunday the 14th
    // the first day of the week.
    SendMessageW(frame, WM_NOTIFY, chosen.nmhdr.idFrom, reinterpret_cast<LPARAM>(&chosen));
    settle();
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(dateOf(*view, true).wDay, 14);
    EXPECT_EQ(dateOf(*view, false).wDay, 18);

    // A tap on the bar away from the title closes an open calendar and takes the focus.
    tap(POINT{title.left + 5, 26 + 11});
    ASSERT_TRUE(IsWindowVisible(calendar));
    tap(POINT{150, 26 + 11});
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), view->dateBar().window());
    // One step back from the week of the 14th leads to the week of the 7th. The key reaches the
    // bar only because the tap before gave it the focus.
    key("Left");
    EXPECT_EQ(dateOf(*view, true).wDay, 7) << "with the focus the bar's arrow keys page the weeks";
}

// Only the day of the month is compared, so the path matters: 29 February, on to 7 March, then
// back twice to 22 February, and today returns to 29 February. The date itself is then the 3rd
// again, the frozen clock's day.
TEST_F(WeekViewTest, ButtonsAndGridKeysPageThroughTheWeeks) {
    showView(day(3));
    const auto& buttons = view->dateBar().buttons();
    auto centre = [](const DateBarButton& b) {
        RECT r{};
        GetWindowRect(b.window(), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    tap(centre(buttons[2])); // Next
    EXPECT_EQ(dateOf(*view, true).wDay, 7);
    tap(centre(buttons[1])); // Previous
    tap(centre(buttons[1]));
    EXPECT_EQ(dateOf(*view, true).wDay, 22);
    tap(centre(buttons[0])); // Goto Today
    EXPECT_EQ(dateOf(*view, true).wDay, 29);
    EXPECT_EQ(dateOf(*view, false).wDay, 3);

    // The buttons were tapped before this, so the focus is put on the grid explicitly before its
    // keys are tried. Right and Down both go a week forward, to the 7th and the 14th. Up and Left
    // go back, and three of them end at 22 February.
    SetFocus(view->grid().window());
    key("Right");
    key("Down");
    EXPECT_EQ(dateOf(*view, true).wDay, 14);
    key("Up");
    key("Left");
    key("Left");
    EXPECT_EQ(dateOf(*view, true).wDay, 22);
    EXPECT_EQ(GetFocus(), view->grid().window()) << "every refresh gives the grid the focus back";
}

TEST_F(WeekViewTest, WeekNumbersAreDrawnAndOfferedOnlyWhenTheSettingIsOn) {
    // Looks for a pixel that differs from the button face colour in columns 162 to 175 and rows 28
    // to 45. The rows keep two pixels clear of the bar's upper and lower edges, so that a border
    // would not count as ink.
    auto barHasInkLeftOfTheButtons = [this] {
        // The number ends 64 pixels from the bar's right edge; the title is far to the left.
        for (int x = 240 - 64 - 14; x < 240 - 64; ++x)
            for (int y = 28; y < 46; ++y)
                if (pixel(POINT{x, y}) != GetSysColor(COLOR_BTNFACE))
                    return true;
        return false;
    };
    showView(day(3));
    EXPECT_FALSE(barHasInkLeftOfTheButtons());
    EXPECT_FALSE(GetWindowLongW(view->dateBar().calendar().window(), GWL_STYLE) & MCS_WEEKNUMBERS);

    // The setting is changed before showView, which builds a new view and a new calendar. Both the
    // drawn number and the calendar's style are then checked on that second view.
    settings.Flags |= AppSettings::WeekNumbers;
    showView(day(3));
    EXPECT_TRUE(barHasInkLeftOfTheButtons());
    EXPECT_TRUE(GetWindowLongW(view->dateBar().calendar().window(), GWL_STYLE) & MCS_WEEKNUMBERS);
}

} // namespace
