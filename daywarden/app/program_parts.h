// The parts of the program the frame builds but does not define: the three calendar views and the
// dialogs its commands open. They are reached through this table so that the frame can be tested
// with views of its own and so that each part joins the program in one place.
#pragma once

#include <functional>
#include <memory>

#include "app/calendar_view.h"

struct ProgramParts {
    // View 1 agenda, 2 week, 3 month; null for any other number or when the view cannot be built.
    std::function<std::unique_ptr<CalendarView>(int view)> makeView;
    // Each runs its dialog modally with the owner and returns the dialog's result.
    std::function<INT_PTR(HWND owner)> about;
    std::function<INT_PTR(HWND owner)> options;
    std::function<INT_PTR(HWND owner)> appointmentFilter;
    std::function<INT_PTR(HWND owner)> taskFilter;
    std::function<INT_PTR(HWND owner)> fastTaskEntry;
};

// The product's parts: its three views and its dialogs.
ProgramParts productParts();
