// The week view on a temporary device with the en_US locale, a frozen clock (Wednesday 3 March
// 2004, 10:00, in the week of Sunday 29 February) and a store filled through its own interfaces, in
// the suite's frame (view_test.h), which hands its children's notifications back to them: that is
// how the drop-down calendar tells of a chosen day.
#pragma once

#include <memory>
#include <vector>

#include "view_test.h"
#include "views/week/week_view.h"

class WeekViewTest : public ViewTest {
protected:
    WeekViewTest();
    void TearDown() override;

    // The week of the frozen clock, day `offset` from its Sunday (0 = 29 February 2004).
    static SYSTEMTIME day(int offset, WORD hour = 0, WORD minute = 0);

    LONG addAppointment(const char16_t* subject, const SYSTEMTIME& start, LONG minutes, bool allDay = false);
    // Start times of the series' occurrences that are still in the store, as whole-day numbers.
    std::vector<SYSTEMTIME> appointmentsOn(const SYSTEMTIME& day);

    // Builds the view as the frame does: construct, setDate, create, refresh.
    void showView(const SYSTEMTIME& date);
    void closeView();

    // Down and up queued together, as a quick tap of the stylus.
    void tap(POINT screen);
    void hold(POINT screen);
    void key(const char* name);

    // The centre of a grid row's line (0-2), and of its arrow column, in screen coordinates.
    POINT lineCentre(int row, int line);
    POINT arrowPoint(int row, int line);
    // Grid client coordinates to screen coordinates.
    POINT onScreen(POINT gridPoint);
    COLORREF gridPixel(int x, int y) { return pixel(onScreen(POINT{x, y})); }

    std::unique_ptr<WeekView> view;
};
