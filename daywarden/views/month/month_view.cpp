/*
 * Arranges a month calendar, a date bar over its top and a day's appointment list in one parent
 * window, and keeps them on the view's date. showDate moves the calendar's selection and refreshes
 * the rest, while reload also restarts the busy-day scan for changes in the store. That scan runs
 * on the calendar's worker thread, so the view's teardown has to end it before the members it
 * reads are gone.
 */
#include "views/month/month_view.h"

#include <commctrl.h>

#include "app/month_step.h"
#include "app/view_titles.h"
#include "core/app_settings.h"
#include "core/dates.h"
#include "core/fonts.h"
#include "core/wait_cursor.h"
#include "pim/pim_session.h"
#include "winlib/gdi.h"

// The first function runs on the worker thread, the second on the window thread while no scan
// runs, so scanFilter_ needs no lock. scanFilter_ must stay declared before calendar_, so that it
// outlives the worker reading it.
MonthView::MonthView(const AppSettings& settings, PimSession& session)
    : settings_(settings),
      calendar_(
          [this, &session](const SYSTEMTIME& day) { return session.dayHasAppointments(day, scanFilter_); },
          [this] { scanFilter_ = settings_.AFilter; }),
      dayList_(session, settings) {}

// A window may be absent because create was not called or failed in part, so each is checked. They
// are destroyed here while the fonts and the objects handling their messages still exist.
MonthView::~MonthView() {
    if (dateBar_.window() != nullptr)
        dateBar_.destroy();
    if (calendar_.window() != nullptr)
        calendar_.destroy();
    if (dayList_.window() != nullptr)
        dayList_.destroy();
    // Only now: a delivery the worker had begun finds no window, and the wait below answers it.
    calendar_.stopWorker();
}

int MonthView::calendarHeight() const {
    RECT minimum{};
    if (calendar_.window() == nullptr ||
        !calendar_.send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&minimum)))
        return 0;
    return minimum.bottom - minimum.top;
}

// Draws in the one-pixel gap that create leaves: with a calendar 136 pixels high the line is at y
// = 136 and the list starts at 137.
void MonthView::paintSeparator(HDC frameDC) {
    if (parent_ == nullptr)
        return;
    RECT client{};
    GetClientRect(parent_, &client);
    const int y = calendarHeight();
    winlib::SavedDC saved(frameDC);
    MoveToEx(frameDC, client.left, y, nullptr);
    LineTo(frameDC, client.right, y);
}

int MonthView::create(HWND parent, HFONT font) {
    parent_ = parent;
    RECT area{};
    GetClientRect(parent, &area);

    calendarFont_ = createTahoma(8, FW_NORMAL, Smoothing::Never);

    calendar_.setNavigator(this);
    // MCS_DAYSTATE makes the control ask for bold days, which is what starts a scan. WS_VISIBLE is
    // left out so that the calendar appears only once the date bar covers its title.
    DWORD style = WS_CHILD | MCS_DAYSTATE | MCS_NOTODAY;
    if (settings_.Flags & AppSettings::WeekNumbers)
        style |= MCS_WEEKNUMBERS;
    if (calendar_.create(parent,
                         RECT{area.left, area.top, area.left + CalendarWidth, area.top + CalendarHeight},
                         nullptr, style) != nullptr) {
        // The font comes before the size query because the minimum size depends on it. The control
        // does not own the font, so calendarFont_ has to keep it alive.
        calendar_.send(WM_SETFONT, reinterpret_cast<WPARAM>(calendarFont_.get()), TRUE);
        RECT minimum{};
        calendar_.send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&minimum));
        SetWindowPos(calendar_.window(), nullptr, 0, 0, minimum.right - minimum.left,
                     minimum.bottom - minimum.top, SWP_NOMOVE | SWP_NOZORDER);
        calendar_.send(MCM_SETCOLOR, MCSC_MONTHBK, static_cast<LPARAM>(settings_.backgroundColour()));
        calendar_.send(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&date()));
    }

    dateBar_.setNavigator(this);
    if (dateBar_.create(parent, RECT{area.left, area.top, area.right, area.top + MonthDateBar::Height},
                        nullptr, WS_CHILD | WS_VISIBLE) != nullptr) {
        dateBar_.send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        dateBar_.setBackgroundColour(GetSysColor(COLOR_BTNFACE));
        // Over the calendar's own title row and arrows.
        SetWindowPos(dateBar_.window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }

    if (calendar_.window() != nullptr)
        ShowWindow(calendar_.window(), SW_SHOW);

    dayList_.setNavigator(this);
    const int top = calendarHeight() + 1;
    if (dayList_.create(parent, RECT{area.left, top, area.right, area.bottom}, nullptr,
                        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER) != nullptr) {
        listFont_ = makeViewFont(settings_, false);
        dayList_.send(WM_SETFONT, reinterpret_cast<WPARAM>(listFont_.get()), TRUE);
        // Room for a vertical scroll bar is left out of the column, so its appearance does not
        // force a horizontal one: 240 pixels less a 13-pixel bar gives 227.
        dayList_.setUp(settings_.backgroundColour(), area.right - area.left - GetSystemMetrics(SM_CXVSCROLL));
    }

    if (calendar_.window() != nullptr)
        SetFocus(calendar_.window());
    return 1;
}

// Leaves the calendar alone: its selection belongs to showDate and its bold days to reload.
void MonthView::refresh(RefreshKind) {
    WaitCursor wait;
    if (dateBar_.window() != nullptr)
        InvalidateRect(dateBar_.window(), nullptr, TRUE);
    if (dayList_.window() != nullptr)
        dayList_.reload(date());
}

void MonthView::reload(RefreshKind, const CENOTIFICATION*) {
    // Sent, not posted, so an old scan has stopped and the new one has been started on return.
    // Before the control's first request the pending month count is zero and the scan asks about
    // no day.
    if (calendar_.window() != nullptr)
        calendar_.send(UM_BUSYDAYS);
    refresh(RefreshAll);
}

void MonthView::showDate() {
    // When this brings other months into view, the control requests their day states itself, so no
    // scan is started here.
    if (calendar_.window() != nullptr)
        calendar_.send(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&date()));
    refresh(RefreshAll);
}

// Changes the stored date in place; the windows follow only when showDate runs.
void MonthView::step(int direction) {
    stepMonth(date(), direction);
}

std::u16string MonthView::dateTitle() {
    return yearMonthTitle(date());
}
