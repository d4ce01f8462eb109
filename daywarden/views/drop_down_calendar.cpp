/*
 * Wraps the system month calendar as a pop-down child window that is created once and then shown
 * and hidden. open selects a date and takes the focus; after that a chosen day, a loss of focus or
 * close hides the window again. A chosen day reaches the navigator before the calendar disappears.
 */
#include "views/drop_down_calendar.h"

#include <commctrl.h>

#include "app/date_navigator.h"

winlib::WindowClass& DropDownCalendar::windowClass() {
    static winlib::WindowClass c{{.name = u"DWDROPDOWNCALENDAR", .superclassOf = MONTHCAL_CLASSW}};
    return c;
}

HWND DropDownCalendar::createHidden(HWND parent, const RECT& rect, bool weekNumbers) {
    // WS_VISIBLE is left out, so the calendar stays hidden until open shows it.
    DWORD style = WS_CHILD | WS_BORDER | (weekNumbers ? MCS_WEEKNUMBERS : 0);
    return create(parent, rect, nullptr, style);
}

void DropDownCalendar::open(const SYSTEMTIME& selection) {
    SendMessageW(window(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&selection));
    // The view's lists are made after the calendar and so lie above it; it hangs over them.
    SetWindowPos(window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(window(), SW_SHOWNORMAL);
    SetFocus(window());
}

void DropDownCalendar::close() {
    if (isOpen()) {
        ShowWindow(window(), SW_HIDE);
    }
}

bool DropDownCalendar::isOpen() const {
    // The null test lets close be called before the window exists. IsWindowVisible also reports
    // false while a parent is hidden.
    return window() != nullptr && IsWindowVisible(window());
}

bool DropDownCalendar::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_KILLFOCUS, &DropDownCalendar::onKillFocus),
        winlib::onReflectedNotify(MCN_SELECT, &DropDownCalendar::onSelect),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

LRESULT DropDownCalendar::onKillFocus(UINT, WPARAM wParam, LPARAM) {
    // The calendar's own parts (its month menu, say) may take the focus without closing it.
    auto receiver = reinterpret_cast<HWND>(wParam);
    // A null receiver means that no window of this thread gets the focus, which hides the calendar
    // as well. Only direct children of the calendar pass the GetParent test.
    if (receiver == nullptr || GetParent(receiver) != window()) {
        ShowWindow(window(), SW_HIDE);
    }
    return 0;
}

LRESULT DropDownCalendar::onSelect(int, NMHDR* header) {
    auto* selection = reinterpret_cast<NMSELCHANGE*>(header);
    SYSTEMTIME chosen = selection->stSelStart;
    if (navigator_ != nullptr) {
        navigator_->goToDate(chosen);
    }
    ShowWindow(window(), SW_HIDE);
    return 0;
}
