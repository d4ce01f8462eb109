// The month view's date bar ("DWMonthToolbar"): the month's title and the three buttons. A tap on
// the title opens a menu of the twelve months beside a column of eight years. No keys.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/date_bar_window.h"

class MonthDateBar : public winlib::WindowImpl<MonthDateBar, DateBarWindow> {
public:
    static constexpr int Height = 25;

    static winlib::WindowClass& windowClass();

    // Stores the fill colour and repaints the bar.
    void setBackgroundColour(COLORREF colour);
    COLORREF backgroundColour() const { return background_; }

    bool processMessage(winlib::Message& message) override;

    // The month-and-year menu for the date, as the title tap opens it; the caller destroys it.
    static HMENU buildMonthYearMenu(const SYSTEMTIME& date);

private:
    LRESULT onEraseBackground(UINT, WPARAM wParam, LPARAM);
    LRESULT onCreate(UINT, WPARAM, LPARAM);
    LRESULT onMonth(WORD, WORD id, HWND);
    LRESULT onYear(WORD, WORD id, HWND);
    LRESULT onButtonDown(UINT, WPARAM, LPARAM lParam);

    COLORREF background_ = RGB(192, 192, 192);
};
