// The month view on a temporary device with the en_US locale, a frozen clock (Friday 31 January
// 2003, 10:00) and a store filled through its own interfaces, hosted in a small frame window of
// the suite that reflects its children's notifications. The test's thread is the user-interface
// thread; taps come from a driver thread through the automation interface while this thread pumps
// messages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <pimstore.h>
#include <windows.h>

#include "core/app_settings.h"
#include "pim/com_ptr.h"
#include "pim/pim_session.h"
#include "support/temp_device.h"
#include "views/month/month_view.h"

struct MonthItem {
    const char16_t* subject = u"Meeting";
    SYSTEMTIME start{};
    LONG minutes = 60;
    bool allDay = false;
    const char16_t* categories = nullptr;
};

class MonthViewTest : public ::testing::Test {
protected:
    MonthViewTest();
    void SetUp() override;
    void TearDown() override;

    LONG addAppointment(const MonthItem& item);
    void makeDaily(LONG oid, LONG count);

    // Builds the view as the frame does: construct, setDate, create, refresh; then waits for the
    // first bold days.
    void showView(const SYSTEMTIME& date);

    void act(const std::function<void()>& action);
    void settle();
    // Lets the busy-day worker finish and its delivery arrive.
    void waitForBoldDays();
    void tap(POINT screen);
    // Holds at the point, reads the screen while the modal menu is open, then taps the entry with
    // the command (0: closes the menu with Escape). Returns the dump.
    std::string holdAndChoose(POINT screen, UINT command);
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
    COLORREF pixel(POINT screen);
    std::vector<std::u16string> rowTexts();

    // What the store's editor was opened on, in order.
    static std::vector<SYSTEMTIME>& editedStarts();

    support::TempDevice device;
    AppSettings settings;
    PimSession session{settings};
    ComPtr<IPOutlookApp> app;
    HWND frame = nullptr;
    HFONT frameFont = nullptr;
    std::unique_ptr<MonthView> view;
};

std::string isoDay(const SYSTEMTIME& d);
