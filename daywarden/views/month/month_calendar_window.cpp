#include "views/month/month_calendar_window.h"

#include <commctrl.h>

#include "app/date_navigator.h"

winlib::WindowClass& MonthCalendarWindow::windowClass() {
    static winlib::WindowClass c{{.name = u"DWMONTHCAL", .superclassOf = MONTHCAL_CLASSW}};
    return c;
}

bool MonthCalendarWindow::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::onReflectedNotify(MCN_SELCHANGE, &MonthCalendarWindow::onSelChange),
        winlib::onReflectedNotify(MCN_GETDAYSTATE, &MonthCalendarWindow::onGetDayState),
        winlib::on(UM_BUSYDAYS, &MonthCalendarWindow::onBusyDays),
        winlib::on(MCM_SETDAYSTATE, &MonthCalendarWindow::onSetDayState),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

LRESULT MonthCalendarWindow::onSelChange(int, NMHDR* header) {
    if (navigator_ != nullptr)
        navigator_->goToDate(reinterpret_cast<const NMSELCHANGE*>(header)->stSelStart);
    return 0;
}

LRESULT MonthCalendarWindow::onGetDayState(int, NMHDR* header) {
    // The control's buffer stays as it came: bold days arrive only with the worker's delivery.
    const auto* request = reinterpret_cast<const NMDAYSTATE*>(header);
    pendingStart_ = request->stStart;
    pendingMonths_ = request->cDayState;
    PostMessageW(window(), UM_BUSYDAYS, 0, 0);
    return 0;
}

LRESULT MonthCalendarWindow::onBusyDays(UINT, WPARAM, LPARAM) {
    if (worker_.isRunning())
        worker_.stopThread();
    // A thread that ended by itself still holds its handle.
    worker_.closeThread();
    if (beforeScan_)
        beforeScan_();
    worker_.setRequest(window(), pendingStart_, pendingMonths_);
    if (worker_.startThread())
        SetThreadPriority(worker_.thread(), THREAD_PRIORITY_BELOW_NORMAL);
    return 0;
}

LRESULT MonthCalendarWindow::onSetDayState(UINT, WPARAM, LPARAM, bool& handled) {
    // A scan that had passed its last check when the stop came sends anyway; its wait answers it
    // here, and a stopped scan must deliver nothing.
    if (worker_.stopRequested())
        return FALSE;
    handled = false;
    return 0;
}
