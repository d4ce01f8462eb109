// The month view on a temporary device with the en_US locale, a frozen clock (Friday 31 January
// 2003, 10:00) and a store filled through its own interfaces, in the suite's frame (view_test.h),
// which hands its children's notifications back to them: that is how the calendar hears of its own
// day choices and day-state requests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view_test.h"
#include "views/month/month_view.h"

class MonthViewTest : public ViewTest {
protected:
    MonthViewTest();
    void TearDown() override;

    // Builds the view as the frame does: construct, setDate, create, refresh; then waits for the
    // first bold days.
    void showView(const SYSTEMTIME& date);

    // Lets the busy-day worker finish and its delivery arrive.
    void waitForBoldDays();
    // Called with every WM_DBNOTIFICATION the frame receives, as the main frame's handler is.
    void onStoreChange(std::function<void()> handler);
    // Called with every notification the frame receives, before it reflects it.
    void onNotification(std::function<void(const NMHDR&)> handler);

    // The calendar's month, selection and bold days as the automation dump shows them.
    std::string calendarState();
    // The bold days alone, "2003-01-06 2003-01-20" or "none".
    std::string boldDays();
    SYSTEMTIME calendarSelection();
    // A screen point inside the calendar's cell of the day; fails the test when the day is not in
    // the grid.
    POINT dayPoint(const SYSTEMTIME& day);
    POINT rowPoint(int row, int x = -1);
    std::vector<std::u16string> rowTexts();

    // The starts of the appointments the store's editor was opened on, in order.
    static std::vector<SYSTEMTIME> editedStarts();

    std::unique_ptr<MonthView> view;
};

std::string isoDay(const SYSTEMTIME& d);
