// The week view on a temporary device with the en_US locale, a frozen clock (Wednesday 3 March
// 2004, 10:00, in the week of Sunday 29 February) and a store filled through its own interfaces,
// hosted in a small frame window of the suite. The test's thread is the user-interface thread;
// taps and keys come from a short-lived driver thread through the automation interface while this
// thread pumps messages, so that every action waits for the program to be idle as a script does.
#pragma once

#include <cstdint>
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
#include "views/week/week_view.h"

// An item the store's editor was opened on.
struct EditedItem {
    LONG oid;
    SYSTEMTIME start;
};

class WeekViewTest : public ::testing::Test {
protected:
    WeekViewTest();
    void SetUp() override;
    void TearDown() override;

    // The week of the frozen clock, day `offset` from its Sunday (0 = 29 February 2004).
    static SYSTEMTIME day(int offset, WORD hour = 0, WORD minute = 0);

    LONG addAppointment(const char16_t* subject, const SYSTEMTIME& start, LONG minutes, bool allDay = false);
    void makeDaily(LONG oid, LONG count);
    bool exists(LONG oid);
    // Start times of the series' occurrences that are still in the store, as whole-day numbers.
    std::vector<SYSTEMTIME> appointmentsOn(const SYSTEMTIME& day);

    // Builds the view as the frame does: construct, setDate, create, refresh.
    void showView(const SYSTEMTIME& date);
    void closeView();

    // Runs `action` on a driver thread while this thread pumps messages.
    void act(const std::function<void()>& action);
    void settle();
    void tap(POINT screen);
    void hold(POINT screen);
    void key(const char* name);

    // The centre of a grid row's line (0-2), and of its arrow column, in screen coordinates.
    POINT lineCentre(int row, int line);
    POINT arrowPoint(int row, int line);
    // Grid client coordinates to screen coordinates.
    POINT onScreen(POINT gridPoint);
    // A screen pixel as a COLORREF.
    COLORREF pixel(POINT screen);
    COLORREF gridPixel(int x, int y) { return pixel(onScreen(POINT{x, y})); }

    // What the store's editor was opened on, in order.
    static std::vector<EditedItem>& edited();

    support::TempDevice device;
    AppSettings settings;
    PimSession session{settings};
    ComPtr<IPOutlookApp> app;
    HWND frame = nullptr;
    HFONT frameFont = nullptr;
    std::unique_ptr<WeekView> view;
};
