/*
 * Ties a date bar to a month calendar that is its sibling window, not its child. onCreate makes
 * the buttons and the hidden calendar; taps then open or close it, and arrow keys move the
 * navigator. Since Windows does not destroy the calendar with the bar, both WM_DESTROY and the
 * destructor go through destroyCalendar.
 */
#include "views/calendar_date_bar.h"

#include "app/date_navigator.h"

namespace {

constexpr int CalendarWidth = 168;
constexpr int CalendarHeight = 153;

} // namespace

CalendarDateBar::~CalendarDateBar() {
    destroyCalendar();
}

void CalendarDateBar::destroyCalendar() {
    // Called from onDestroy and again from the destructor; the check skips a calendar that was
    // never made or is already gone.
    if (calendar_.window() != nullptr)
        calendar_.destroy();
}

bool CalendarDateBar::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<DateBarWindow>(),
        winlib::on(WM_CREATE, &CalendarDateBar::onCreate),
        winlib::on(WM_DESTROY, &CalendarDateBar::onDestroy),
        winlib::on(WM_ERASEBKGND, &CalendarDateBar::onEraseBackground),
        winlib::on(WM_LBUTTONDOWN, &CalendarDateBar::onButtonDown),
        winlib::on(WM_KEYDOWN, &CalendarDateBar::onKeyDown),
    };
    return map.dispatch(*this, message);
}

LRESULT CalendarDateBar::onCreate(UINT, WPARAM, LPARAM) {
    RECT r = dateBarInnerRect(window());
    createDateBarButtons(window(), buttonWindows(), r.top + 1);

    // The calendar hangs from the bar's bottom line, overlapping it by a pixel, in the parent.
    HWND parent = GetParent(window());
    POINT corner{r.left + calendarIndent_, r.bottom - 1};
    // The calendar is placed in the parent's coordinates. A bar at the parent's origin with a
    // client height of 22 and an indent of 1 gives the corner (3, 21) and the rectangle 3, 21,
    // 171, 174.
    MapWindowPoints(window(), parent, &corner, 1);
    calendar_.setNavigator(navigator());
    calendar_.createHidden(parent,
                           RECT{corner.x, corner.y, corner.x + CalendarWidth, corner.y + CalendarHeight},
                           calendarWeekNumbers());
    return 0;
}

LRESULT CalendarDateBar::onDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    destroyCalendar();
    handled = false;
    return 0;
}

LRESULT CalendarDateBar::onEraseBackground(UINT, WPARAM wParam, LPARAM) {
    RECT client{};
    GetClientRect(window(), &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
}

LRESULT CalendarDateBar::onButtonDown(UINT, WPARAM, LPARAM lParam) {
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (PtInRect(&titleRect(), p)) {
        // Open or already open: either way the selection goes back to the navigator's date.
        SYSTEMTIME current{};
        if (navigator() != nullptr)
            navigator()->currentDate(&current);
        calendar_.open(current);
        return 0;
    }
    // The derived bar acts first, then the calendar closes; the bar takes the focus last so that
    // onKeyDown gets the arrow keys.
    onTapBesideTitle(p);
    calendar_.close();
    SetFocus(window());
    return 0;
}

LRESULT CalendarDateBar::onKeyDown(UINT, WPARAM wParam, LPARAM) {
    if (navigator() == nullptr)
        return 0;
    if (wParam == VK_LEFT || wParam == VK_UP)
        navigator()->previous();
    else if (wParam == VK_RIGHT || wParam == VK_DOWN)
        navigator()->next();
    return 0;
}
