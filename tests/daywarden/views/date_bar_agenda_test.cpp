// The agenda date bar as a person meets it: its buttons, the drop-down calendar, the weekday menu
// and the keys.
#include <commctrl.h>

#include "date_bar_fixture.h"
#include "views/agenda_date_bar.h"

namespace date_bar_test {
namespace {

// Drives the bar through real windows and checks what it asks of the navigator, which records each
// call as text. The navigator's date starts on Wednesday 19 March 2003, and the expected days and
// steps below are counted from there.
class AgendaBar : public BarTest<AgendaDateBar> {
protected:
    HWND calendar() { return bar.calendar().window(); }
    // A point of the bar that is neither tap target.
    POINT betweenTitleAndDayName() {
        // At least two pixels must separate the targets for the midpoint to miss both: with a
        // title ending at 100 and a day name starting at 102, the tap lands on 101. EXPECT is used
        // because ASSERT cannot return from a function that yields a value.
        EXPECT_LT(bar.titleRect().right + 1, bar.dayNameRect().left);
        return POINT{(bar.titleRect().right + bar.dayNameRect().left) / 2, 10};
    }
    SYSTEMTIME calendarSelection() {
        // Zeroed first, so that a message the calendar does not answer gives day 0, which matches
        // no expected day.
        SYSTEMTIME s{};
        SendMessageW(calendar(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&s));
        return s;
    }
};

TEST_F(AgendaBar, ButtonsSitAtTheRightAndStepTheNavigator) {
    struct Row {
        int command;
        int left;
        const char* call;
    };
    // The 20-pixel buttons stand edge to edge at 178, 198 and 218 and end at 238, which leaves 2
    // pixels to the right edge of a 240-pixel bar.
    const Row rows[] = {{103, 178, "today"}, {102, 198, "previous"}, {101, 218, "next"}};
    for (const Row& row : rows) {
        HWND button = GetDlgItem(bar.window(), row.command);
        ASSERT_NE(button, nullptr) << row.command;
        RECT r{};
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, bar.window(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, row.left) << row.command;
        EXPECT_EQ(r.top, 1) << row.command;
        EXPECT_EQ(r.right - r.left, 20);
        WCHAR text[32] = {};
        GetWindowTextW(button, text, 32);
        EXPECT_EQ(std::u16string(text).substr(0, 2), u"~~");

        // Emptied for each button, so that the comparison sees the calls of this tap alone.
        navigator.calls.clear();
        tap(button, POINT{10, 10});
        EXPECT_EQ(navigator.calls, std::vector<std::string>{row.call}) << row.command;
    }
}

TEST_F(AgendaBar, TitleTapOpensTheCalendarOnTheCurrentDateAndTapsElsewhereCloseIt) {
    ASSERT_FALSE(IsRectEmpty(&bar.titleRect())) << "painting places the title";
    ASSERT_FALSE(IsWindowVisible(calendar()));
    EXPECT_EQ(GetParent(calendar()), parent.window()) << "the calendar hangs over the view, in the frame";
    // Place and size are read while the calendar is still hidden, so they must be right before it
    // is first opened.
    RECT r{};
    GetWindowRect(calendar(), &r);
    MapWindowPoints(nullptr, parent.window(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 21);
    EXPECT_EQ(r.right - r.left, 168);
    EXPECT_EQ(r.bottom - r.top, 153);

    tap(bar.window(), centre(bar.titleRect()));
    EXPECT_TRUE(IsWindowVisible(calendar()));
    EXPECT_EQ(GetFocus(), calendar());
    EXPECT_EQ(calendarSelection().wDay, 19);
    EXPECT_TRUE(navigator.calls.empty());

    // Another day selected in the calendar, then the title again: still open, selection reset.
    SYSTEMTIME other = navigator.date;
    // A day other than the navigator's 19th, so that the second tap on the title has a selection
    // to put back.
    other.wDay = 3;
    SendMessageW(calendar(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&other));
    tap(bar.window(), centre(bar.titleRect()));
    EXPECT_TRUE(IsWindowVisible(calendar()));
    EXPECT_EQ(calendarSelection().wDay, 19);

    // A tap on the bar between the title and the day name closes it and focuses the bar.
    tap(bar.window(), betweenTitleAndDayName());
    EXPECT_FALSE(IsWindowVisible(calendar()));
    EXPECT_EQ(GetFocus(), bar.window());
    EXPECT_TRUE(navigator.calls.empty());
}

TEST_F(AgendaBar, ChoosingADayGoesThereOnceAndClosesTheCalendar) {
    tap(bar.window(), centre(bar.titleRect()));
    ASSERT_TRUE(IsWindowVisible(calendar()));
    key(VK_RIGHT); // the calendar's own selection moves, which chooses nothing yet
    EXPECT_TRUE(IsWindowVisible(calendar()));
    EXPECT_TRUE(navigator.calls.empty());
    key(VK_RETURN);
    // Comparing the whole list also proves that the day was passed on once: a second goToDate from
    // the same key would fail here.
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"goToDate 2003-3-20"});
    EXPECT_FALSE(IsWindowVisible(calendar()));
}

TEST_F(AgendaBar, LosingTheFocusClosesTheCalendarUnlessItGoesToItsOwnChild) {
    tap(bar.window(), centre(bar.titleRect()));
    ASSERT_TRUE(IsWindowVisible(calendar()));
    HWND own = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, calendar(), nullptr,
                               nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    SetFocus(own);
    pump();
    EXPECT_TRUE(IsWindowVisible(calendar()));
    // The focus returns to the calendar first, so that the next step tests the calendar itself
    // losing it to a window outside.
    SetFocus(calendar());
    pump();
    SetFocus(parent.window());
    pump();
    EXPECT_FALSE(IsWindowVisible(calendar()));
}

// The step is the distance to the chosen weekday, counted forward. With Sunday as 0 and Wednesday
// as 3, choosing Sunday gives 0 - 3 = -3, and a week more makes 4: from the 19th to the 23rd.
TEST_F(AgendaBar, WeekdayMenuListsTheWeekFromItsStartAndJumpsForward) {
    ASSERT_FALSE(IsRectEmpty(&bar.dayNameRect()));
    EXPECT_EQ(bar.dayNameRect().right, 240 - 2 - 64) << "4 pixels left of Goto Today";
    // Sunday first (the default week start); choosing Sunday from Wednesday goes 4 days on.
    tapIntoMenu(bar.window(), centre(bar.dayNameRect()), [] {
        // An open menu runs its own message loop, so the keys are handed over as a callback and
        // not sent after the tap. The first Down selects the first item.
        press(VK_DOWN);
        press(VK_RETURN);
    });
    pump();
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"moveBy 4"});
    EXPECT_EQ(navigator.date.wDay, 23);

    // From that Sunday, the second item (Monday) moves 1 day forward, not 6 back.
    navigator.calls.clear();
    // The date has changed and painting is what places the day name, so its rectangle must be
    // renewed before the next tap is aimed at it.
    paint();
    tapIntoMenu(bar.window(), centre(bar.dayNameRect()), [] {
        press(VK_DOWN);
        press(VK_DOWN);
        press(VK_RETURN);
    });
    pump();
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"moveBy 1"});
}

TEST_F(AgendaBar, ArrowKeysStepOnlyWhileTheBarHasTheFocus) {
    // The focus starts outside the bar, where Left must do nothing; the same key steps the day
    // once a tap has focused the bar.
    SetFocus(parent.window());
    key(VK_LEFT);
    EXPECT_TRUE(navigator.calls.empty());
    tap(bar.window(), betweenTitleAndDayName());
    ASSERT_EQ(GetFocus(), bar.window());
    for (UINT vk : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        key(vk);
    }
    EXPECT_EQ(navigator.calls, (std::vector<std::string>{"previous", "previous", "next", "next"}));
}

TEST_F(AgendaBar, DestroyingTheBarDestroysItsCalendar) {
    // The calendar is a child of the frame and not of the bar, so the system does not destroy it
    // along with the bar: the bar has to do that itself. The handle is taken now, to be tested
    // after the bar is gone.
    HWND cal = calendar();
    ASSERT_TRUE(IsWindow(cal));
    bar.destroy();
    pump();
    EXPECT_FALSE(IsWindow(cal));
}

TEST_F(AgendaBar, WeekNumbersSettingReachesTheCalendar) {
    AgendaDateBar numbered;
    numbered.setNavigator(&navigator);
    // Set before create, because the calendar's style is read as soon as the bar exists. The
    // fixture's own bar, left at its default, serves as the comparison.
    numbered.setWeekNumbers(true);
    ASSERT_NE(numbered.create(parent.window(), RECT{0, 0, 240, 22}, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
    EXPECT_NE(GetWindowLongW(numbered.calendar().window(), GWL_STYLE) & MCS_WEEKNUMBERS, 0);
    EXPECT_EQ(GetWindowLongW(calendar(), GWL_STYLE) & MCS_WEEKNUMBERS, 0);
    numbered.destroy();
}

} // namespace
} // namespace date_bar_test
