#include "views/week/week_date_bar.h"

#include <commctrl.h>

#include "app/date_navigator.h"
#include "core/app_settings.h"
#include "views/date_bar_commands.h"

namespace {

constexpr int CalendarWidth = 168;
constexpr int CalendarHeight = 153;

} // namespace

WeekDateBar::~WeekDateBar() {
    if (calendar_.window() != nullptr)
        calendar_.destroy();
    if (window() != nullptr)
        destroy();
}

winlib::WindowClass& WeekDateBar::windowClass() {
    static winlib::WindowClass c{{.name = u"DWWEEKTOOLBAR",
                                  .style = CS_HREDRAW | CS_VREDRAW,
                                  .background = winlib::systemColour(COLOR_WINDOW)}};
    return c;
}

bool WeekDateBar::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_CREATE, &WeekDateBar::onCreate),
        winlib::on(WM_DESTROY, &WeekDateBar::onDestroy),
        winlib::on(WM_ERASEBKGND, &WeekDateBar::onEraseBackground),
        winlib::on(WM_PAINT, &WeekDateBar::onPaint),
        winlib::on(WM_SETFONT, &WeekDateBar::onSetFont),
        winlib::onCommandRange(ID_DATEBAR_NEXT, ID_DATEBAR_TODAY, &WeekDateBar::onStep),
        winlib::on(WM_LBUTTONDOWN, &WeekDateBar::onButtonDown),
        winlib::onNotify(MCN_SELECT, &WeekDateBar::onSelect),
        winlib::on(WM_KEYDOWN, &WeekDateBar::onKeyDown),
        winlib::reflectNotifications(),
    };
    return map.dispatch(*this, message);
}

LRESULT WeekDateBar::onCreate(UINT, WPARAM, LPARAM) {
    RECT r = dateBarInnerRect(window());
    createDateBarButtons(window(), buttons_, r.top + 1);

    // The calendar hangs from the bar's bottom line, overlapping it by a pixel, in the parent.
    HWND parent = GetParent(window());
    POINT corner{r.left, r.bottom - 1};
    MapWindowPoints(window(), parent, &corner, 1);
    calendar_.setNavigator(navigator_);
    calendar_.createHidden(parent,
                           RECT{corner.x, corner.y, corner.x + CalendarWidth, corner.y + CalendarHeight},
                           (settings_.Flags & AppSettings::WeekNumbers) != 0);
    return 0;
}

LRESULT WeekDateBar::onDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    if (calendar_.window() != nullptr)
        calendar_.destroy();
    handled = false;
    return 0;
}

LRESULT WeekDateBar::onEraseBackground(UINT, WPARAM wParam, LPARAM) {
    RECT client{};
    GetClientRect(window(), &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
}

LRESULT WeekDateBar::onSetFont(UINT, WPARAM wParam, LPARAM) {
    font_ = reinterpret_cast<HFONT>(wParam);
    return 0;
}

LRESULT WeekDateBar::onStep(WORD, WORD id, HWND) {
    if (navigator_ == nullptr)
        return 0;
    if (id == ID_DATEBAR_NEXT)
        navigator_->next();
    else if (id == ID_DATEBAR_PREVIOUS)
        navigator_->previous();
    else
        navigator_->today();
    return 0;
}

LRESULT WeekDateBar::onButtonDown(UINT, WPARAM, LPARAM lParam) {
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (PtInRect(&titleRect_, p)) {
        // Open or already open: either way the selection goes back to the week's first day.
        SYSTEMTIME current{};
        if (navigator_ != nullptr)
            navigator_->currentDate(&current);
        calendar_.open(current);
        return 0;
    }
    calendar_.close();
    SetFocus(window());
    return 0;
}

LRESULT WeekDateBar::onSelect(int, NMHDR* header) {
    if (navigator_ != nullptr)
        navigator_->goToDate(reinterpret_cast<NMSELCHANGE*>(header)->stSelStart);
    return 0;
}

LRESULT WeekDateBar::onKeyDown(UINT, WPARAM wParam, LPARAM) {
    if (navigator_ == nullptr)
        return 0;
    if (wParam == VK_LEFT || wParam == VK_UP)
        navigator_->previous();
    else if (wParam == VK_RIGHT || wParam == VK_DOWN)
        navigator_->next();
    return 0;
}
