/*
 * Lets the user jump to another month or year from the bar's title. A tap inside the title builds
 * a popup menu around the navigator's current date; the choice comes back to the bar as a command,
 * and onMonth or onYear turns its id into a date for the navigator. The bar stores no date of its
 * own, so each step asks the navigator again, and without a navigator taps and choices do nothing.
 */
#include "views/month_date_bar.h"

#include <winlib/module.h>

#include "app/date_navigator.h"
#include "core/fill_solid.h"
#include "views/date_bar_commands.h"

winlib::WindowClass& MonthDateBar::windowClass() {
    static winlib::WindowClass c{{.name = u"DWMonthToolbar",
                                  .style = CS_HREDRAW | CS_VREDRAW,
                                  .background = winlib::systemColour(COLOR_WINDOW)}};
    return c;
}

void MonthDateBar::setBackgroundColour(COLORREF colour) {
    background_ = colour;
    if (window() != nullptr) {
        InvalidateRect(window(), nullptr, TRUE);
    }
}

bool MonthDateBar::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<DateBarWindow>(),
        winlib::on(WM_ERASEBKGND, &MonthDateBar::onEraseBackground),
        winlib::on(WM_CREATE, &MonthDateBar::onCreate),
        winlib::onCommandRange(ID_MONTH_FIRST, ID_MONTH_LAST, &MonthDateBar::onMonth),
        winlib::onCommandRange(ID_YEAR_FIRST, ID_YEAR_LAST, &MonthDateBar::onYear),
        winlib::on(WM_LBUTTONDOWN, &MonthDateBar::onButtonDown),
        winlib::reflectNotifications(),
    };
    return map.dispatch(*this, message);
}

// Returning 1 tells the system that the background is done, so the class's window-colour brush is
// not used.
LRESULT MonthDateBar::onEraseBackground(UINT, WPARAM wParam, LPARAM) {
    RECT client{};
    GetClientRect(window(), &client);
    fillSolid(reinterpret_cast<HDC>(wParam), client, background_);
    return 1;
}

LRESULT MonthDateBar::onCreate(UINT, WPARAM, LPARAM) {
    RECT r = dateBarInnerRect(window());
    // The last argument is half of what the inner height leaves beyond 20 pixels: a height of 24
    // gives 2.
    createDateBarButtons(window(), buttonWindows(), (r.bottom - r.top - 20) / 2);
    return 0;
}

LRESULT MonthDateBar::onMonth(WORD, WORD id, HWND) {
    if (navigator() != nullptr) {
        SYSTEMTIME current{};
        navigator()->currentDate(&current);
        navigator()->goToDate(monthChoiceDate(id, current));
    }
    return 0;
}

LRESULT MonthDateBar::onYear(WORD, WORD id, HWND) {
    if (navigator() != nullptr) {
        SYSTEMTIME current{};
        // The menu numbers its years relative to the current date's year, so that date is needed
        // to turn the id back into a year.
        navigator()->currentDate(&current);
        navigator()->goToDate(yearChoiceDate(id, current));
    }
    return 0;
}

HMENU MonthDateBar::buildMonthYearMenu(const SYSTEMTIME& date) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return nullptr;
    }
    for (int month = 1; month <= 12; ++month) {
        WCHAR name[32] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + (month - 1), name, 32);
        // January gets 3100 and December 3111. These ids must match the range from ID_MONTH_FIRST,
        // which both the radio mark below and the command map use.
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(3099 + month), name);
    }
    CheckMenuRadioItem(menu, ID_MONTH_FIRST, ID_MONTH_FIRST + 11, 3099 + date.wMonth, MF_BYCOMMAND);
    for (int id = ID_YEAR_FIRST; id <= ID_YEAR_LAST; ++id) {
        WCHAR year[16] = {};
        // ID_YEAR_SHOWN stands for the date's own year and the other ids count from it: with 2024
        // shown, the id just before it reads 2023 and the one after it 2025.
        wsprintfW(year, u"%d", date.wYear + (id - ID_YEAR_SHOWN));
        // The break on the first year starts a second column beside the months.
        AppendMenuW(menu, MF_STRING | (id == ID_YEAR_FIRST ? MF_MENUBARBREAK : 0), static_cast<UINT_PTR>(id),
                    year);
    }
    // The list is built around the date's year, so the mark is on the same id whatever the year.
    CheckMenuRadioItem(menu, ID_YEAR_FIRST, ID_YEAR_LAST, ID_YEAR_SHOWN, MF_BYCOMMAND);
    WCHAR today[64] = {};
    LoadStringW(winlib::module().resourceInstance(), 5, today, 64);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, ID_DATEBAR_TODAY, today);
    return menu;
}

LRESULT MonthDateBar::onButtonDown(UINT, WPARAM, LPARAM lParam) {
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (!PtInRect(&titleRect(), p) || navigator() == nullptr) {
        return 0;
    }
    SYSTEMTIME current{};
    navigator()->currentDate(&current);
    HMENU menu = buildMonthYearMenu(current);
    if (menu == nullptr) {
        return 0;
    }
    POINT at{titleRect().left, titleRect().bottom};
    ClientToScreen(window(), &at);
    // Without TPM_RETURNCMD the choice arrives as WM_COMMAND at this window. It carries only the
    // id, so the menu can be destroyed as soon as the call returns.
    TrackPopupMenuEx(menu, 0, at.x, at.y, window(), nullptr);
    DestroyMenu(menu);
    return 0;
}
