// The month calendar's bold days, found off the user-interface thread: one store question per
// day that the calendar can show, at below-normal priority, the finished masks handed to the
// calendar window with MCM_SETDAYSTATE. A newer request stops the running scan after at most one
// more day, and a stopped scan delivers nothing.
#pragma once

#include <array>
#include <functional>

#include <commctrl.h>
#include <windows.h>

#include "views/month/worker_thread.h"

// Whether a day has an appointment the user would see. Called on the worker thread.
using BusyDayTest = std::function<bool(const SYSTEMTIME& day)>;

// One mask per month of a request, bit d - 1 for day d. The calendar of the month view asks for
// the month shown and its two neighbours; a request for more months is cut to three.
inline constexpr int BusyDayMonths = 3;
using BusyDayMasks = std::array<MONTHDAYSTATE, BusyDayMonths>;

// The days a request can show: from the 20th of its first month to the 15th of its last (the
// grid's leading and trailing days). Empty (last before first) for fewer than two months.
struct BusyDayRange {
    SYSTEMTIME first{};
    SYSTEMTIME last{};
};
BusyDayRange busyDayRange(const SYSTEMTIME& start, int months);

// Asks `busy` about every day of the request's range in order, each answer setting or clearing its
// bit in `masks`, until the range ends or `stopped` says so (asked before each day and at the
// end). False when it was stopped.
bool scanBusyDays(const SYSTEMTIME& start, int months, const BusyDayTest& busy,
                  const std::function<bool()>& stopped, BusyDayMasks& masks);

class BusyDayWorker : public WorkerThread {
public:
    explicit BusyDayWorker(BusyDayTest busy) : busy_(std::move(busy)) {}
    ~BusyDayWorker() override;

    // The request and the window that receives its masks; set before the thread starts and only
    // read by it.
    void setRequest(HWND target, const SYSTEMTIME& start, int months);

    // Scans the request's days and, unless stopped, sends the masks to the target.
    DWORD run() override;

private:
    BusyDayTest busy_;
    SYSTEMTIME start_{};
    int months_ = 0;
    HWND target_ = nullptr;
};
