// The month view's date bar ("DWMonthToolbar"): the month's title and the three buttons. A tap on
// the title opens a menu of the twelve months beside a column of eight years. No keys.
#pragma once

#include <string>

#include <windows.h>
#include <winlib/window.h>

#include "views/date_bar.h"

class DateNavigator;

class MonthDateBar : public winlib::WindowImpl<MonthDateBar> {
public:
    static constexpr int Height = 25;

    static winlib::WindowClass& windowClass();

    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }
    // Stores the fill colour and repaints the bar.
    void setBackgroundColour(COLORREF colour);
    COLORREF backgroundColour() const { return background_; }

    bool processMessage(winlib::Message& message) override;

    const RECT& titleRect() const { return titleRect_; }
    const DateBarButtons& buttons() const { return buttons_; }

    // The month-and-year menu for the date, as the title tap opens it; the caller destroys it.
    static HMENU buildMonthYearMenu(const SYSTEMTIME& date);

private:
    LRESULT onEraseBackground(UINT, WPARAM wParam, LPARAM);
    LRESULT onCreate(UINT, WPARAM, LPARAM);
    LRESULT onStep(WORD, WORD id, HWND);
    LRESULT onMonth(WORD, WORD id, HWND);
    LRESULT onYear(WORD, WORD id, HWND);
    LRESULT onSetFont(UINT, WPARAM wParam, LPARAM);
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onButtonDown(UINT, WPARAM, LPARAM lParam);

    DateNavigator* navigator_ = nullptr;
    DateBarButtons buttons_;
    COLORREF background_ = RGB(192, 192, 192);
    HFONT font_ = nullptr;
    RECT titleRect_{};
};
