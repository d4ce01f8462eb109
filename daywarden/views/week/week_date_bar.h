// The week view's date bar ("DWWEEKTOOLBAR"): the month of the week's first day, the week number
// when the WeekNumbers setting is on, the three buttons, and the month calendar that drops down
// from the title. The arrow keys page through the weeks while the bar has the focus.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/date_bar.h"
#include "views/drop_down_calendar.h"

struct AppSettings;
class DateNavigator;

class WeekDateBar : public winlib::WindowImpl<WeekDateBar> {
public:
    static constexpr int Height = 22;

    // The settings are read at creation (the calendar's week numbers) and at every paint; they
    // must outlive the bar.
    explicit WeekDateBar(const AppSettings& settings) : settings_(settings) {}
    // Destroys the drop-down calendar too, which is the parent's child and would outlive the bar.
    ~WeekDateBar() override;

    static winlib::WindowClass& windowClass();
    bool processMessage(winlib::Message& message) override;

    // Set before the window is created; the drop-down calendar gets the same navigator.
    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }

    const RECT& titleRect() const { return titleRect_; }
    DropDownCalendar& calendar() { return calendar_; }
    const DateBarButtons& buttons() const { return buttons_; }

private:
    LRESULT onCreate(UINT, WPARAM, LPARAM);
    LRESULT onDestroy(UINT, WPARAM, LPARAM, bool& handled);
    LRESULT onEraseBackground(UINT, WPARAM wParam, LPARAM);
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onSetFont(UINT, WPARAM wParam, LPARAM);
    LRESULT onStep(WORD, WORD id, HWND);
    LRESULT onButtonDown(UINT, WPARAM, LPARAM lParam);
    LRESULT onSelect(int, NMHDR* header);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM);

    // Painting (week_date_bar_paint.cpp).
    void paint(HDC dc);

    const AppSettings& settings_;
    HFONT font_ = nullptr; // given by WM_SETFONT, not owned
    DateNavigator* navigator_ = nullptr;
    DateBarButtons buttons_;
    RECT titleRect_{};
    DropDownCalendar calendar_;
};
