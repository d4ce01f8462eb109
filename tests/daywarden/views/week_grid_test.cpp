// The week grid as a person meets it: rows loaded from the store, labels, busy spans, arrows,
// selection, opening, the item menu and its New command, read from the screen and the store.
#include "week_test_fixture.h"

#include "core/dates.h"
#include "host/automation.h"
#include "support/temp_device.h"

namespace {

constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);

class WeekGridTest : public WeekViewTest {
protected:
    // The row's bar from its inner left edge, one letter a pixel: b blue, w white, x other.
    std::string spanRow(int row) {
        // The first and last columns belong to the outline and are skipped, so index 0 of the
        // string is the bar's first inner pixel. Sampling halfway down avoids the outline's top
        // and bottom.
        const RECT bar = view->grid().row(row).barRect;
        std::string out;
        for (int x = bar.left + 1; x < bar.right - 1; ++x) {
            const COLORREF c = gridPixel(x, (bar.top + bar.bottom) / 2);
            out += c == Blue ? 'b' : c == White ? 'w' : 'x';
        }
        return out;
    }
    // Whether any pixel of the row's line holds `colour`.
    bool lineHas(int row, int line, COLORREF colour, int fromRight = 0) {
        // A row holds three lines of equal height, numbered from 0. With fromRight above 0 the
        // search is narrowed to that many pixels at the right edge, where the scroll arrows are
        // drawn; otherwise it covers the whole line.
        const RECT lines = view->grid().row(row).linesRect;
        const int h = (lines.bottom - lines.top) / 3;
        const int left = fromRight > 0 ? lines.right - fromRight : lines.left;
        for (int y = lines.top + line * h; y < lines.top + (line + 1) * h; ++y)
            for (int x = left; x < lines.right; ++x)
                if (gridPixel(x, y) == colour)
                    return true;
        return false;
    }
    // Samples one pixel in the line's top row, 14 from the right, which is outside the 11-pixel
    // strip searched for arrows.
    COLORREF lineBackground(int row, int line) {
        const RECT lines = view->grid().row(row).linesRect;
        const int h = (lines.bottom - lines.top) / 3;
        return gridPixel(lines.right - 14, lines.top + line * h);
    }
    std::size_t entries(int row) { return view->grid().row(row).entries.size(); }
    std::u16string text(int row, std::size_t index) { return view->grid().row(row).entries[index]->text; }
};

TEST_F(WeekGridTest, BusySpansOnTheFixedScale) {
    addAppointment(u"Review", day(1, 9, 30), 90);       // Monday 09:30, 90 minutes
    addAppointment(u"Night shift", day(1, 22), 480);    // Monday 22:00 to Tuesday 06:00
    addAppointment(u"Conference", day(3, 20), 36 * 60); // Wednesday 20:00 to Friday 08:00
    showView(day(3));

    // Built from the bar's measured length, so the expected strings below follow its width; only
    // the offsets of the blue parts are fixed.
    const std::string nothing(static_cast<std::size_t>(spanRow(0).size()), 'w');
    EXPECT_EQ(spanRow(0), nothing) << "a day without entries shows an empty bar";
    std::string monday = nothing;
    monday.replace(13, 3, "bbb");
    monday.replace(33, monday.size() - 33, std::string(monday.size() - 33, 'b')); // 22:00 on
    EXPECT_EQ(spanRow(1).substr(0, 20), monday.substr(0, 20));

    ASSERT_EQ(entries(2), 1u);
    EXPECT_TRUE(text(2, 0).starts_with(u"M-day")) << std::string(text(2, 0).begin(), text(2, 0).end());
    // The night shift reaches Tuesday as a piece that ends at 06:00 and fills 9 pixels. With 08:00
    // at 12 and 22:00 at 33, the scale is one and a half pixels an hour.
    EXPECT_EQ(spanRow(2), std::string(9, 'b') + nothing.substr(9));
    ASSERT_EQ(entries(4), 1u);
    EXPECT_EQ(text(4, 0).substr(0, 11), u"M-day-M-day");
    // Thursday lies wholly inside the conference, which runs 36 hours from Wednesday 20:00 to
    // Friday 08:00. The blue part still stops at 12 pixels, which is 8 hours on this scale.
    EXPECT_EQ(spanRow(4), std::string(12, 'b') + nothing.substr(12)) << "the middle day: to the end's 08:00";

    const RECT bar = view->grid().row(0).barRect;
    EXPECT_EQ(gridPixel(bar.left, bar.top), RGB(0, 0, 0)) << "black outline";
}

TEST_F(WeekGridTest, HideFreeTimeDrawsNeitherBarNorSpansAndKeepsTheLabelColumn) {
    addAppointment(u"Review", day(1, 9, 30), 90);
    showView(day(3));
    // Copied before the second showView, which replaces the view this rectangle is read from.
    const RECT lines = view->grid().row(1).linesRect;
    settings.Flags |= AppSettings::HideFreeTime;
    showView(day(3));
    EXPECT_EQ(view->grid().row(1).linesRect.left, lines.left);
    EXPECT_EQ(spanRow(1), std::string(spanRow(1).size(), 'w'));
    const RECT bar = view->grid().row(1).barRect;
    EXPECT_EQ(gridPixel(bar.left, bar.top), White) << "no outline";
}

TEST_F(WeekGridTest, ArrowsScrollARowAndTheRowKeepsItsPlaceInTheNextWeek) {
    // Days 1 and 8 are the Mondays of two successive weeks. Both get five entries, so the scroll
    // position is valid in either week and can be carried over.
    for (int week = 0; week < 2; ++week)
        for (WORD hour = 8; hour < 13; ++hour)
            addAppointment(u"Slot", day(1 + 7 * week, hour), 30);
    showView(day(3));
    ASSERT_EQ(entries(1), 5u);
    const COLORREF black = RGB(0, 0, 0);
    EXPECT_FALSE(lineHas(1, 0, black, 11)) << "nothing above: no up arrow";
    EXPECT_TRUE(lineHas(1, 2, black, 11)) << "more below: the down arrow";

    // Five entries on three lines leave 5 - 3 = 2 as the highest first entry, so two taps reach
    // the end and the down arrow goes.
    tap(arrowPoint(1, 2));
    tap(arrowPoint(1, 2));
    EXPECT_EQ(view->grid().row(1).firstVisible, 2);
    EXPECT_TRUE(lineHas(1, 0, black, 11));
    EXPECT_FALSE(lineHas(1, 2, black, 11)) << "the last entry shows: no down arrow";
    EXPECT_TRUE(edited().empty()) << "an arrow opens nothing";
    EXPECT_EQ(view->grid().selectedOid(), 0u);

    // The same point now belongs to an entry: with 2 as the first visible, the third line shows
    // index 4, the slot at 12:00.
    tap(arrowPoint(1, 2)); // nothing more below: a tap on the third line's entry
    EXPECT_EQ(edited().size(), 1u);
    EXPECT_EQ(edited().back().start.wHour, 12);

    tap(arrowPoint(1, 0));
    EXPECT_EQ(view->grid().row(1).firstVisible, 1);
    EXPECT_EQ(view->grid().selectedOid(), 0u) << "scrolling clears the selection";
    // Moves to the next week in the same grid, without building the view again; a new view could
    // not show that the position is kept.
    key("Right");
    EXPECT_EQ(entries(1), 5u);
    EXPECT_EQ(view->grid().row(1).firstVisible, 1) << "kept across the reload";
}

TEST_F(WeekGridTest, FirstVisibleComesBackIntoRangeWhenTheRowShrinks) {
    for (WORD hour = 8; hour < 13; ++hour)
        addAppointment(u"Slot", day(1, hour), 30);
    showView(day(3));
    tap(arrowPoint(1, 2));
    tap(arrowPoint(1, 2));
    ASSERT_EQ(view->grid().row(1).firstVisible, 2);
    // The kept position 2 would point past the end of a row without entries, so loading has to
    // bring it back to 0.
    key("Right"); // an empty Monday
    EXPECT_EQ(view->grid().row(1).firstVisible, 0);
}

TEST_F(WeekGridTest, ARecurringAppointmentIsHighlightedOnEveryDayItShows) {
    // One stored item stands behind the three days, so its rows share an oid. The highlight goes
    // by that oid, not by the row tapped.
    const LONG series = addAppointment(u"Standup", day(1, 9), 15);
    makeDaily(series, 3); // Monday to Wednesday
    addAppointment(u"Other", day(4, 9), 15);
    showView(day(3));
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(lineBackground(2, 0), background);

    tap(lineCentre(2, 0));
    EXPECT_EQ(view->grid().selectedOid(), static_cast<DWORD>(series));
    EXPECT_EQ(view->grid().selectedDay(), 2);
    ASSERT_EQ(edited().size(), 1u) << "a tap selects and opens";
    EXPECT_EQ(edited()[0].oid, series);
    for (int row : {1, 2, 3})
        EXPECT_EQ(lineBackground(row, 0), highlight) << "row " << row;
    EXPECT_EQ(lineBackground(4, 0), background);

    // Tuesday has a single entry, so its third line is empty. The tap clears the oid but leaves
    // the day, so the selected day can be set while nothing is selected.
    tap(lineCentre(2, 2)); // an empty line
    EXPECT_EQ(view->grid().selectedOid(), 0u);
    EXPECT_EQ(view->grid().selectedDay(), 2) << "the selected day stays";
    EXPECT_EQ(edited().size(), 1u);
    for (int row : {1, 2, 3})
        EXPECT_EQ(lineBackground(row, 0), background) << "row " << row;
}

TEST_F(WeekGridTest, TapsOutsideTheLinesSelectNothing) {
    addAppointment(u"Review", day(1, 9), 60);
    showView(day(3));
    const RECT bar = view->grid().row(1).barRect;
    const RECT lastRow = view->grid().row(6).linesRect;
    // The three points lie in the label column, in the middle of the busy bar and below the last
    // row.
    for (POINT p : {POINT{4, bar.top - 14}, POINT{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2},
                    POINT{100, lastRow.bottom + 3}}) {
        // Selects the entry again before each point, since a tap that clears nothing would pass
        // unnoticed if the selection were already empty.
        tap(lineCentre(1, 0));
        ASSERT_NE(view->grid().selectedOid(), 0u);
        tap(onScreen(p));
        EXPECT_EQ(view->grid().selectedOid(), 0u) << p.x << "," << p.y;
    }
}

TEST_F(WeekGridTest, AllDayEntriesReadOnTheButtonFace) {
    addAppointment(u"Holiday", day(5), 0, true);
    showView(day(3));
    ASSERT_EQ(entries(5), 1u);
    EXPECT_EQ(lineBackground(5, 0), GetSysColor(COLOR_BTNFACE));
    // The background is sampled at one pixel, so this checks separately that the text is drawn
    // over it.
    EXPECT_TRUE(lineHas(5, 0, RGB(0, 0, 0))) << "black text on the grey face";
    EXPECT_EQ(spanRow(5), std::string(spanRow(5).size(), 'w')) << "no busy span";
}

TEST_F(WeekGridTest, TodaysLabelOnAWeekdayAndOnAWeekend) {
    showView(day(3)); // today is Wednesday 3 March
    // Searches the top 12 pixel rows of the label column, keeping 2 pixels away from either side,
    // for a single pixel of exactly this colour.
    auto labelHas = [this](int row, COLORREF colour) {
        const RECT lines = view->grid().row(row).linesRect;
        for (int y = lines.top; y < lines.top + 12; ++y)
            for (int x = 2; x < lines.left - 2; ++x)
                if (gridPixel(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(labelHas(3, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_FALSE(labelHas(2, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(labelHas(0, Red)) << "Sunday in red";
    EXPECT_TRUE(labelHas(6, Red));
    EXPECT_FALSE(labelHas(1, Red));

    act([] { host::automation::clock(support::makeTime(2004, 3, 6, 10, 0)); }); // Saturday
    // Moving the clock alone does not redraw the grid; the refresh makes it work out today again,
    // so the highlight leaves Wednesday's row and Saturday's turns white on red.
    view->refresh(RefreshAll);
    settle();
    EXPECT_FALSE(labelHas(3, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(labelHas(6, Red));
    EXPECT_TRUE(labelHas(6, White)) << "white on red";
    // The label's cell is filled with its background colour from its top left corner.
    EXPECT_EQ(gridPixel(2, view->grid().row(6).linesRect.top), Red);
    EXPECT_EQ(gridPixel(2, view->grid().row(0).linesRect.top), GetSysColor(COLOR_WINDOW))
        << "another weekend day: red on the background";
}

TEST_F(WeekGridTest, TapAndHoldOffersTheItemMenuInsteadOfOpening) {
    const LONG oid = addAppointment(u"Review", day(3, 9), 60);
    showView(day(3));
    std::string screen;
    // The point is worked out in the capture, on this thread, before the driver thread starts; the
    // lambda then touches no window of the view directly.
    act([&screen, p = lineCentre(3, 0)] {
        host::automation::hold(p.x, p.y);
        screen = host::automation::dump(); // the menu is modal: read it while it is open
        host::automation::key("Escape");
    });
    EXPECT_NE(screen.find("New Appointment..."), std::string::npos) << screen;
    EXPECT_NE(screen.find("Move Appointment By"), std::string::npos) << screen;
    EXPECT_EQ(view->grid().selectedOid(), static_cast<DWORD>(oid));
    EXPECT_TRUE(edited().empty()) << "a hold does not open the item";
}

TEST_F(WeekGridTest, NewAppointmentGoesOnTheSelectedRowsDay) {
    addAppointment(u"Review", day(3, 9), 60);
    showView(day(3)); // the week starts on Sunday: row 3 is Wednesday
    tap(lineCentre(3, 0));
    // The tap that selected the row also opened its entry, so that record is removed and the count
    // below covers the New command alone.
    edited().clear();
    // SendMessageW returns after the command is handled, and the recording editor does not wait
    // for the user, so the new item is in the list by the next line.
    SendMessageW(view->grid().window(), WM_COMMAND, 109, 0);
    ASSERT_EQ(edited().size(), 1u);
    EXPECT_EQ(edited()[0].start.wYear, 2004);
    EXPECT_EQ(edited()[0].start.wMonth, 3);
    EXPECT_EQ(edited()[0].start.wDay, 3);
}

} // namespace
