#include "views/agenda_date_bar.h"

#include <string>

#include "app/date_navigator.h"
#include "views/date_bar_commands.h"

namespace {

constexpr UINT NameFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The day name ends this far left of R's right edge: 4 pixels left of the Goto Today button.
constexpr int DayNameGap = 64;
constexpr int CalendarWidth = 168;
constexpr int CalendarHeight = 153;

} // namespace

winlib::WindowClass& AgendaDateBar::windowClass() {
    static winlib::WindowClass c{{.name = u"DWAGENDATOOLBAR",
                                  .style = CS_HREDRAW | CS_VREDRAW,
                                  .background = winlib::systemColour(COLOR_WINDOW)}};
    return c;
}

AgendaDateBar::~AgendaDateBar() {
    if (calendar_.window() != nullptr) {
        calendar_.destroy();
    }
}

bool AgendaDateBar::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_ERASEBKGND, &AgendaDateBar::onEraseBackground),
        winlib::on(WM_PAINT, &AgendaDateBar::onPaint),
        winlib::on(WM_SETFONT, &AgendaDateBar::onSetFont),
        winlib::on(WM_CREATE, &AgendaDateBar::onCreate),
        winlib::on(WM_DESTROY, &AgendaDateBar::onDestroy),
        winlib::onCommandRange(ID_DATEBAR_NEXT, ID_DATEBAR_TODAY, &AgendaDateBar::onStep),
        winlib::onCommandRange(ID_WEEKDAY_FIRST, ID_WEEKDAY_LAST, &AgendaDateBar::onWeekday),
        winlib::on(WM_LBUTTONDOWN, &AgendaDateBar::onButtonDown),
        winlib::reflectNotifications(),
        winlib::on(WM_KEYDOWN, &AgendaDateBar::onKeyDown),
    };
    return map.dispatch(*this, message);
}

LRESULT AgendaDateBar::onEraseBackground(UINT, WPARAM wParam, LPARAM) {
    RECT client{};
    GetClientRect(window(), &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
}

LRESULT AgendaDateBar::onPaint(UINT, WPARAM, LPARAM) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window(), &ps);
    if (navigator_ != nullptr) {
        int saved = SaveDC(dc);
        titleRect_ = paintDateBarTitle(dc, window(), font_, *navigator_);

        SYSTEMTIME current{};
        navigator_->currentDate(&current);
        WCHAR name[16] = {};
        GetDateFormatW(LOCALE_USER_DEFAULT, 0, &current, u"ddd", name, 16);
        RECT r = dateBarInnerRect(window());
        RECT measure = r;
        DrawTextW(dc, name, -1, &measure, NameFormat | DT_CALCRECT);
        int width = measure.right - measure.left;
        dayNameRect_ = RECT{r.right - DayNameGap - width, r.top, r.right - DayNameGap, r.bottom};
        DrawTextW(dc, name, -1, &dayNameRect_, NameFormat);
        RestoreDC(dc, saved);
    }
    EndPaint(window(), &ps);
    return 0;
}

LRESULT AgendaDateBar::onSetFont(UINT, WPARAM wParam, LPARAM) {
    font_ = reinterpret_cast<HFONT>(wParam);
    return 0;
}

LRESULT AgendaDateBar::onCreate(UINT, WPARAM, LPARAM) {
    RECT r = dateBarInnerRect(window());
    createDateBarButtons(window(), buttons_, r.top + 1);

    // The calendar hangs from the bar's bottom line, overlapping it by a pixel, in the parent.
    HWND parent = GetParent(window());
    POINT corner{r.left + 1, r.bottom - 1};
    MapWindowPoints(window(), parent, &corner, 1);
    calendar_.setNavigator(navigator_);
    calendar_.createHidden(
        parent, RECT{corner.x, corner.y, corner.x + CalendarWidth, corner.y + CalendarHeight}, weekNumbers_);
    return 0;
}

LRESULT AgendaDateBar::onDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    if (calendar_.window() != nullptr) {
        calendar_.destroy();
    }
    handled = false;
    return 0;
}

LRESULT AgendaDateBar::onStep(WORD, WORD id, HWND) {
    if (navigator_ == nullptr) {
        return 0;
    }
    switch (id) {
    case ID_DATEBAR_NEXT:
        navigator_->next();
        break;
    case ID_DATEBAR_PREVIOUS:
        navigator_->previous();
        break;
    default:
        navigator_->today();
        break;
    }
    return 0;
}

LRESULT AgendaDateBar::onWeekday(WORD, WORD id, HWND) {
    if (navigator_ != nullptr) {
        SYSTEMTIME current{};
        navigator_->currentDate(&current);
        navigator_->moveBy(weekdayJumpDays(id, current));
    }
    return 0;
}

LRESULT AgendaDateBar::onButtonDown(UINT, WPARAM, LPARAM lParam) {
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (PtInRect(&titleRect_, p)) {
        SYSTEMTIME current{};
        if (navigator_ != nullptr) {
            navigator_->currentDate(&current);
        }
        calendar_.open(current);
        return 0;
    }
    if (PtInRect(&dayNameRect_, p)) {
        openWeekdayMenu();
    }
    calendar_.close();
    SetFocus(window());
    return 0;
}

void AgendaDateBar::openWeekdayMenu() {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return;
    }
    for (int command : weekdayMenuCommands(weekStartsMonday_)) {
        WCHAR name[16] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVDAYNAME1 + (command - 1701), name, 16);
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command), name);
    }
    POINT at{dayNameRect_.left, dayNameRect_.bottom - 1};
    ClientToScreen(window(), &at);
    TrackPopupMenuEx(menu, 0, at.x, at.y, window(), nullptr);
    DestroyMenu(menu);
}

LRESULT AgendaDateBar::onKeyDown(UINT, WPARAM wParam, LPARAM) {
    if (navigator_ == nullptr) {
        return 0;
    }
    switch (wParam) {
    case VK_LEFT:
    case VK_UP:
        navigator_->previous();
        break;
    case VK_RIGHT:
    case VK_DOWN:
        navigator_->next();
        break;
    default:
        break;
    }
    return 0;
}
