// The month calendar as a person meets it: taps on days, grey days and arrows, keys, the
// selection notifications, and the day states it asks for and draws in bold.
#include <gtest/gtest.h>

#include <functional>

#include "commctrl.h"
#include "control_window.h"
#include "host/automation.h"
#include "user/screen_frame.h"

using control_test::ControlWindow;
using control_test::Notice;
namespace automation = host::automation;

namespace {

// Fields other than year, month and day stay zero, wDayOfWeek included, so a date built here is
// compared with sameDay() or iso() and not field by field.
SYSTEMTIME date(int year, int month, int day) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    return t;
}

// Ignores weekday and time of day: what the calendar hands back may fill those in, while the dates
// from date() leave them zero.
bool sameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

// Zero padding gives a fixed width, so the first seven characters are always the year and month
// for four-digit years: "2024-03-15" starts with "2024-03".
std::string iso(const SYSTEMTIME& t) {
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", t.wYear, t.wMonth, t.wDay);
    return text;
}

// Each test calls make() first, then finds its targets with where(), acts through tap() or
// automation keys, and reads the result from the recorded notices, the automation dump or screen
// pixels. Because where() asks the calendar itself, day cells and arrows need no hard-coded
// positions.
class MonthCalendarWindow : public ::testing::Test {
protected:
    // Leaves the calendar on March 2024 with the 12th selected. The clock is set before the window
    // exists, so the control starts with 20 March as today; today and the selection are then
    // different cells. The final idle() lets pending work finish before a test looks at anything.
    void make(DWORD style) {
        SYSTEMTIME today = date(2024, 3, 20);
        today.wHour = 9;
        automation::clock(today);
        calendar = ui.create(MONTHCAL_CLASSW, u"", WS_VISIBLE | WS_BORDER | style, {36, 20, 204, 173}, 9);
        const SYSTEMTIME start = date(2024, 3, 12);
        ui.send(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&start));
        automation::idle();
    }
    // The middle of the client points where the hit test answers `wanted` (and `day`, for dates).
    POINT where(UINT wanted, const SYSTEMTIME* day = nullptr) {
        // Tries every client pixel and averages those that match, so a part spanning x 10 to 33
        // gives 516 / 24 = 21. The average lies inside the part only if the part is roughly one
        // solid block. The whole scan is a single run() call, not one per pixel. No match gives
        // {-1, -1}, which tap() reports.
        return ui.run([&] {
            RECT client{};
            GetClientRect(calendar, &client);
            int sx = 0, sy = 0, n = 0;
            for (int y = 0; y < client.bottom; ++y) {
                for (int x = 0; x < client.right; ++x) {
                    MCHITTESTINFO hit{};
                    hit.cbSize = sizeof(hit);
                    hit.pt = {x, y};
                    SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
                    // The hit code must be equal, not just share bits: a grey day answers with a
                    // code of its own, so a date that shows as grey is not found under
                    // MCHT_CALENDARDATE.
                    if (hit.uHit == wanted && (day == nullptr || sameDay(hit.st, *day))) {
                        sx += x;
                        sy += y;
                        ++n;
                    }
                }
            }
            return n == 0 ? POINT{-1, -1} : POINT{sx / n, sy / n};
        });
    }
    void tap(POINT client) {
        // A failed ASSERT leaves only this helper; the calling test carries on, with the failure
        // recorded and no tap made.
        ASSERT_GE(client.x, 0) << "nothing there to tap";
        const POINT p = ui.screen(calendar, client);
        automation::tap(p.x, p.y);
    }
    SYSTEMTIME selection() {
        // Starts zeroed, so if the control writes nothing the result reads "0000-00-00" and
        // matches no expected date.
        SYSTEMTIME t{};
        ui.send(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&t));
        return t;
    }
    // Keeps the order of arrival and drops all other notices, such as requests for day states.
    // Call ui.clear() before the action under test, or earlier selections are listed too.
    std::vector<std::string> selectionNotices() {
        std::vector<std::string> seen;
        for (const Notice& n : ui.notices()) {
            if (n.message == WM_NOTIFY && (n.code == MCN_SELCHANGE || n.code == MCN_SELECT)) {
                seen.push_back((n.code == MCN_SELCHANGE ? "change " : "select ") + iso(n.start));
                EXPECT_TRUE(sameDay(n.start, n.end)) << "a single day";
            }
        }
        return seen;
    }
    // Dark pixels in the cell of `day`: a bold number has more of them.
    int inkOf(const SYSTEMTIME& day) {
        const POINT centre = where(MCHT_CALENDARDATE, &day);
        const POINT s = ui.screen(calendar, centre);
        const auto frame = user::screen::frame();
        int ink = 0;
        for (int y = s.y - 5; y <= s.y + 5; ++y) {
            for (int x = s.x - 8; x <= s.x + 8; ++x) {
                const std::uint32_t p = frame.pixel(x, y);
                // The three channels are added, out of 765, and less than 200 counts as dark: a
                // grey of 0x40 per channel sums to 192 and counts, one of 0x80 sums to 384 and
                // does not.
                ink += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 200 ? 1 : 0;
            }
        }
        return ink;
    }

    ControlWindow ui;
    // Null until make() has run.
    HWND calendar = nullptr;
};

TEST_F(MonthCalendarWindow, TapsOnDaysGreyDaysAndArrowsSelectAndMoveTheMonth) {
    make(0);
    struct Step {
        const char* what;
        // A function rather than a point, because each step can change the month on show and so
        // move the cells; the position is looked up just before the tap.
        std::function<POINT()> point;
        SYSTEMTIME selected;
        std::vector<std::string> notices;
    };
    const SYSTEMTIME march15 = date(2024, 3, 15);
    const SYSTEMTIME april2 = date(2024, 4, 2);
    const SYSTEMTIME march31 = date(2024, 3, 31);
    // The steps build on each other and their order matters. From 12 March they go to the 15th, to
    // 2 April by its grey cell, back to 2 March and on to 2 April by the arrows, then to 31 March,
    // which is grey while April shows. An arrow keeps the day number and sends only a change; a
    // tapped day is also chosen.
    const Step steps[] = {
        {"a day of the month",
         [&] { return where(MCHT_CALENDARDATE, &march15); },
         march15,
         {"change 2024-03-15", "select 2024-03-15"}},
        {"a grey day of the next month",
         [&] { return where(MCHT_CALENDARDATENEXT, &april2); },
         april2,
         {"change 2024-04-02", "select 2024-04-02"}},
        {"the previous arrow",
         [&] { return where(MCHT_TITLEBTNPREV); },
         date(2024, 3, 2),
         {"change 2024-03-02"}},
        {"the next arrow", [&] { return where(MCHT_TITLEBTNNEXT); }, april2, {"change 2024-04-02"}},
        {"a grey day of the previous month",
         [&] { return where(MCHT_CALENDARDATEPREV, &march31); },
         march31,
         {"change 2024-03-31", "select 2024-03-31"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ui.clear();
        tap(step.point());
        EXPECT_EQ(iso(selection()), iso(step.selected));
        EXPECT_EQ(selectionNotices(), step.notices);
        // The dump must agree on both month and selection, as in "month 2024-04; selected
        // 2024-04-02", so a grey day that was selected without turning the page fails here.
        const std::string month =
            "month " + iso(step.selected).substr(0, 7) + "; selected " + iso(step.selected);
        EXPECT_NE(automation::dump().find(month), std::string::npos) << automation::dump();
    }
}

TEST_F(MonthCalendarWindow, KeysMoveTheSelectionAndReturnChoosesIt) {
    make(0);
    const SYSTEMTIME march29 = date(2024, 3, 29);
    tap(where(MCHT_CALENDARDATE, &march29));
    // Drops the notices of the tap on the 29th, leaving those of the keys. Right adds a day,
    // giving the 30th and 31st; Down adds a week, and 31 March plus 7 is 7 April, across the
    // month's end. Return changes nothing and only chooses.
    ui.clear();
    automation::key("Right");
    automation::key("Right");
    automation::key("Down");
    automation::key("Return");
    EXPECT_EQ(selectionNotices(), (std::vector<std::string>{"change 2024-03-30", "change 2024-03-31",
                                                            "change 2024-04-07", "select 2024-04-07"}));
}

TEST_F(MonthCalendarWindow, AsksForDayStatesWhenItsMonthsChangeAndDrawsTheBoldDaysItIsGiven) {
    // The parent marks the 5th and the 20th of every month it is asked about.
    ui.answer([](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The message is tested before the cast, as lParam is a pointer to a notification header
        // only for WM_NOTIFY.
        if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != MCN_GETDAYSTATE) {
            return std::nullopt;
        }
        auto* request = reinterpret_cast<NMDAYSTATE*>(lParam);
        for (int i = 0; i < request->cDayState; ++i) {
            // Bit 0 stands for the 1st, so bits 4 and 19 mark the 5th and the 20th. There is one
            // entry for each month asked about.
            request->prgDayState[i] = (1u << 4) | (1u << 19);
        }
        return 0;
    });
    // The answer has to be in place by now, because the calendar already asks while make() runs.
    make(MCS_DAYSTATE);
    auto requests = ui.notices(WM_NOTIFY, MCN_GETDAYSTATE);
    ASSERT_FALSE(requests.empty()) << "asked before the first picture";
    // March is shown with grey days of February and April, so the request covers three months from
    // 1 February. The last request counts, as creation and the selection in make() may each cause
    // one.
    EXPECT_EQ(iso(requests.back().start), "2024-02-01") << "from the leading month";
    EXPECT_EQ(requests.back().months, 3);
    std::string dump = automation::dump();
    EXPECT_NE(dump.find("month 2024-03; selected 2024-03-12; bold 2024-03-05 2024-03-20"), std::string::npos)
        << dump;

    const SYSTEMTIME march5 = date(2024, 3, 5);
    const SYSTEMTIME march6 = date(2024, 3, 6);
    // Measured while March is on show and the 5th is bold, to compare with the same cell at the
    // end.
    const int boldInk = inkOf(march5);
    ui.clear();
    tap(where(MCHT_TITLEBTNNEXT));
    requests = ui.notices(WM_NOTIFY, MCN_GETDAYSTATE);
    ASSERT_EQ(requests.size(), 1u) << "once for the new months";
    EXPECT_EQ(iso(requests[0].start), "2024-03-01");
    dump = automation::dump();
    // Searched in two parts, so bold grey days of a neighbouring month may stand before the April
    // ones.
    EXPECT_NE(dump.find("month 2024-04; selected 2024-04-12; bold"), std::string::npos) << dump;
    EXPECT_NE(dump.find("2024-04-05 2024-04-20"), std::string::npos) << dump;

    ui.clear();
    const SYSTEMTIME april13 = date(2024, 4, 13);
    tap(where(MCHT_CALENDARDATE, &april13));
    EXPECT_TRUE(ui.notices(WM_NOTIFY, MCN_GETDAYSTATE).empty()) << "the same months are not asked again";

    // Back in March, the parent replaces the bold days: the 6th instead of the 5th.
    tap(where(MCHT_TITLEBTNPREV));
    // One entry each for February, March and April; bit 5 of the middle one is 6 March. It is sent
    // after the arrow tap, since the handler above still answers any request from that tap with
    // the 5th and 20th.
    MONTHDAYSTATE states[3] = {0, 1u << 5, 0};
    ui.send(calendar, MCM_SETDAYSTATE, 3, reinterpret_cast<LPARAM>(states));
    automation::idle();
    dump = automation::dump();
    // The line break in the search text proves that the list ends with the 6th, so neither the 5th
    // nor the 20th is left in it.
    EXPECT_NE(dump.find("month 2024-03; selected 2024-03-13; bold 2024-03-06\n"), std::string::npos) << dump;
    EXPECT_EQ(inkOf(march6) > 0, true);
    EXPECT_LT(inkOf(march5), boldInk) << "the 5th is drawn plain now";
}

TEST_F(MonthCalendarWindow, TheMonthBackgroundAndTheFontAreThePrograms) {
    make(MCS_NOTODAY);
    constexpr COLORREF kCream = RGB(255, 255, 204);
    ui.send(calendar, MCM_SETCOLOR, MCSC_MONTHBK, kCream);
    automation::idle();
    const auto frame = user::screen::frame();
    // Just inside a day cell's corner: the cell's background, not the number.
    const SYSTEMTIME march14 = date(2024, 3, 14);
    const POINT day = ui.screen(calendar, where(MCHT_CALENDARDATE, &march14));
    const POINT title = ui.screen(calendar, where(MCHT_TITLEBK));
    // A COLORREF keeps red in its lowest byte while the frame's pixels keep it in the third: cream
    // is 0xCCFFFF as a COLORREF and 0xFFFFCC on the screen.
    const auto toRgb = [](COLORREF c) {
        return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    };
    EXPECT_EQ(frame.pixel(day.x - 6, day.y - 5), toRgb(kCream));
    EXPECT_NE(frame.pixel(title.x, title.y - 8), toRgb(kCream)) << "the title row keeps its own colour";

    RECT small{};
    ui.send(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&small));
    EXPECT_LE(small.bottom, 136) << "8-point Tahoma without the today line fits the month view's 136";
    EXPECT_LE(small.right, 168);
    const auto hitAt = [this](int y) {
        MCHITTESTINFO hit{};
        hit.cbSize = sizeof(hit);
        hit.pt = {20, y};
        ui.send(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        return hit.uHit;
    };
    // Only the title bit is compared, because the arrows carry it too and the probe at x = 20 may
    // land on one. Row 24 is the last of the title's 25 rows and row 25 the first below it.
    EXPECT_EQ(hitAt(24) & MCHT_TITLE, static_cast<UINT>(MCHT_TITLE)) << "the title row is 25 high";
    EXPECT_EQ(hitAt(25) & MCHT_TITLE, 0u) << "just what the date bar of 25 pixels covers";
    const HFONT big = ui.run([] {
        LOGFONTW font{};
        // A negative height asks for characters 16 pixels high, without the extra leading. The
        // seven copied characters are the name and its terminating zero.
        font.lfHeight = -16;
        std::copy_n(u"Tahoma", 7, font.lfFaceName);
        return CreateFontIndirectW(&font);
    });
    ui.send(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    RECT large{};
    ui.send(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&large));
    EXPECT_GT(large.right, small.right) << "a larger font needs a larger calendar";
    EXPECT_GT(large.bottom, small.bottom);
    ui.run([&] {
        // WM_SETFONT does not hand over ownership, so the test deletes the font itself, and only
        // after the calendar has let go of it; otherwise the control would hold a dead handle.
        SendMessageW(calendar, WM_SETFONT, 0, FALSE);
        return DeleteObject(big);
    });
}

} // namespace
