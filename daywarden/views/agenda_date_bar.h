// The agenda view's date bar ("DWAGENDATOOLBAR"): the day's title, its weekday name and the three
// buttons. A tap on the title drops down a month calendar; a tap on the weekday name offers the
// days of the shown week; with the focus, the arrow keys step the day.
#pragma once

#include <string>

#include <windows.h>
#include <winlib/window.h>

#include "views/date_bar.h"
#include "views/drop_down_calendar.h"

class DateNavigator;

class AgendaDateBar : public winlib::WindowImpl<AgendaDateBar> {
public:
    static constexpr int Height = 22;

    static winlib::WindowClass& windowClass();

    // Set before the window is created; the drop-down calendar gets the same navigator.
    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }
    // Whether the drop-down calendar shows week numbers; read when the window is created.
    void setWeekNumbers(bool on) { weekNumbers_ = on; }
    // Whether the weekday menu starts on Monday; read each time the menu opens.
    void setWeekStartsMonday(bool on) { weekStartsMonday_ = on; }

    // Destroys the drop-down calendar too, which is the parent's child and would outlive the bar.
    ~AgendaDateBar() override;

    bool processMessage(winlib::Message& message) override;

    const RECT& titleRect() const { return titleRect_; }
    const RECT& dayNameRect() const { return dayNameRect_; }
    DropDownCalendar& calendar() { return calendar_; }
    const DateBarButtons& buttons() const { return buttons_; }

private:
    LRESULT onEraseBackground(UINT, WPARAM wParam, LPARAM);
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onSetFont(UINT, WPARAM wParam, LPARAM);
    LRESULT onCreate(UINT, WPARAM, LPARAM);
    LRESULT onDestroy(UINT, WPARAM, LPARAM, bool& handled);
    LRESULT onStep(WORD, WORD id, HWND);
    LRESULT onWeekday(WORD, WORD id, HWND);
    LRESULT onButtonDown(UINT, WPARAM, LPARAM lParam);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM);
    void openWeekdayMenu();

    HFONT font_ = nullptr;
    DateNavigator* navigator_ = nullptr;
    DateBarButtons buttons_;
    RECT dayNameRect_{};
    RECT titleRect_{};
    DropDownCalendar calendar_;
    bool weekNumbers_ = false;
    bool weekStartsMonday_ = false;
};
