// The month view's calendar: the platform's month calendar ("SysMonthCal32") superclassed, so
// that the notifications the frame reflects to it and the worker's deliveries pass through the
// program first. A day chosen in it moves the view; its requests for bold days are recorded and
// answered by the busy-day worker it owns.
#pragma once

#include <functional>

#include <windows.h>
#include <winlib/window.h>

#include "views/month/busy_day_worker.h"

class DateNavigator;

// Posted by the calendar to itself on a day-state request, sent by the view after a change in the
// store: start (again) the busy-day scan of the pending request.
inline constexpr UINT UM_BUSYDAYS = WM_USER + 100;

class MonthCalendarWindow : public winlib::WindowImpl<MonthCalendarWindow> {
public:
    static winlib::WindowClass& windowClass();

    // `beforeScan` runs on the user-interface thread before each scan starts, while no scan runs:
    // the place to copy what the scan reads from state the user interface may change.
    explicit MonthCalendarWindow(BusyDayTest busy, std::function<void()> beforeScan = {})
        : worker_(std::move(busy)), beforeScan_(std::move(beforeScan)) {}

    // Set before the window is created.
    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }

    bool processMessage(winlib::Message& message) override;

    // Stops a running scan and waits for its thread; the view does this once the windows are gone.
    void stopWorker() { worker_.stopThread(); }
    const BusyDayWorker& worker() const { return worker_; }
    const SYSTEMTIME& pendingStart() const { return pendingStart_; }
    int pendingMonths() const { return pendingMonths_; }

private:
    LRESULT onSelChange(int, NMHDR* header);
    LRESULT onGetDayState(int, NMHDR* header);
    LRESULT onBusyDays(UINT, WPARAM, LPARAM);
    LRESULT onSetDayState(UINT, WPARAM, LPARAM, bool& handled);

    BusyDayWorker worker_;
    std::function<void()> beforeScan_;
    DateNavigator* navigator_ = nullptr;
    // The control's last request; zero months until it first asks.
    SYSTEMTIME pendingStart_{};
    int pendingMonths_ = 0;
};
