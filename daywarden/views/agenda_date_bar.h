// The agenda view's date bar ("DWAGENDATOOLBAR"): the day's title, its weekday name and the three
// buttons. A tap on the title drops down a month calendar; a tap on the weekday name offers the
// days of the shown week; with the focus, the arrow keys step the day.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/calendar_date_bar.h"

class AgendaDateBar : public winlib::WindowImpl<AgendaDateBar, CalendarDateBar> {
public:
    static constexpr int Height = 22;

    static winlib::WindowClass& windowClass();

    // The drop-down calendar stands a pixel in from the bar's inner left edge.
    AgendaDateBar() : WindowImpl(1) {}

    // Whether the drop-down calendar shows week numbers; read when the window is created.
    void setWeekNumbers(bool on) { weekNumbers_ = on; }
    // Whether the weekday menu starts on Monday; read each time the menu opens.
    void setWeekStartsMonday(bool on) { weekStartsMonday_ = on; }

    bool processMessage(winlib::Message& message) override;

    const RECT& dayNameRect() const { return dayNameRect_; }

private:
    bool calendarWeekNumbers() const override { return weekNumbers_; }
    void paintAfterTitle(HDC dc) override;
    void onTapBesideTitle(POINT p) override;
    LRESULT onWeekday(WORD, WORD id, HWND);
    void openWeekdayMenu();

    RECT dayNameRect_{};
    bool weekNumbers_ = false;
    bool weekStartsMonday_ = false;
};
