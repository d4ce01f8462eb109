/*
 * Adds the weekday name and its menu to the calendar date bar. Painting measures the name and
 * keeps its rectangle in dayNameRect_; a tap is tested against that rectangle, and the menu opens
 * below it. The chosen command comes back as WM_COMMAND, and onWeekday turns it into a number of
 * days for the navigator to move.
 */
#include "views/agenda_date_bar.h"

#include "app/date_navigator.h"
#include "views/date_bar_commands.h"

namespace {

constexpr UINT NameFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The day name ends this far left of R's right edge: 4 pixels left of the Goto Today button.
constexpr int DayNameGap = 64;

} // namespace

winlib::WindowClass& AgendaDateBar::windowClass() {
    static winlib::WindowClass c{{.name = u"DWAGENDATOOLBAR",
                                  .style = CS_HREDRAW | CS_VREDRAW,
                                  .background = winlib::systemColour(COLOR_WINDOW)}};
    return c;
}

bool AgendaDateBar::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<CalendarDateBar>(),
        winlib::onCommandRange(ID_WEEKDAY_FIRST, ID_WEEKDAY_LAST, &AgendaDateBar::onWeekday),
        winlib::reflectNotifications(),
    };
    return map.dispatch(*this, message);
}

void AgendaDateBar::paintAfterTitle(HDC dc) {
    SYSTEMTIME current{};
    navigator()->currentDate(&current);
    WCHAR name[16] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, 0, &current, u"ddd", name, 16);
    RECT r = dateBarInnerRect(window());
    RECT measure = r;
    DrawTextW(dc, name, -1, &measure, NameFormat | DT_CALCRECT);
    int width = measure.right - measure.left;
    // Right-aligned by the measured width: with r.right = 238 and a name 20 wide, the name runs
    // from 154 to 174. Before the first paint the rectangle is empty and no tap hits it.
    dayNameRect_ = RECT{r.right - DayNameGap - width, r.top, r.right - DayNameGap, r.bottom};
    DrawTextW(dc, name, -1, &dayNameRect_, NameFormat);
}

LRESULT AgendaDateBar::onWeekday(WORD, WORD id, HWND) {
    if (navigator() != nullptr) {
        SYSTEMTIME current{};
        navigator()->currentDate(&current);
        navigator()->moveBy(weekdayJumpDays(id, current));
    }
    return 0;
}

void AgendaDateBar::onTapBesideTitle(POINT p) {
    if (PtInRect(&dayNameRect_, p))
        openWeekdayMenu();
}

void AgendaDateBar::openWeekdayMenu() {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return;
    }
    for (int command : weekdayMenuCommands(weekStartsMonday_)) {
        WCHAR name[16] = {};
        // The day-name constants run on from Monday, so command 1701 reads Monday's short name and
        // 1703 Wednesday's.
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVDAYNAME1 + (command - 1701), name, 16);
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command), name);
    }
    POINT at{dayNameRect_.left, dayNameRect_.bottom - 1};
    ClientToScreen(window(), &at);
    // Returns only when the menu has closed, so the menu can be destroyed next.
    TrackPopupMenuEx(menu, 0, at.x, at.y, window(), nullptr);
    DestroyMenu(menu);
}
