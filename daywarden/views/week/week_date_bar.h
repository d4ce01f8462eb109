// The week view's date bar ("DWWEEKTOOLBAR"): the month of the week's first day, the week number
// when the WeekNumbers setting is on, the three buttons, and the month calendar that drops down
// from the title. The arrow keys page through the weeks while the bar has the focus.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/calendar_date_bar.h"

struct AppSettings;
class DateNavigator;

class WeekDateBar : public winlib::WindowImpl<WeekDateBar, CalendarDateBar> {
public:
    static constexpr int Height = 22;

    // The settings are read at creation (the calendar's week numbers) and at every paint; they
    // must outlive the bar. The drop-down calendar starts at the bar's inner left edge.
    explicit WeekDateBar(const AppSettings& settings) : WindowImpl(0), settings_(settings) {}
    // Destroys the drop-down calendar, then the bar's own window.
    ~WeekDateBar() override;

    static winlib::WindowClass& windowClass();
    bool processMessage(winlib::Message& message) override;

private:
    bool calendarWeekNumbers() const override;
    LRESULT onSelect(int, NMHDR* header);

    // The week number when it is on (week_date_bar_paint.cpp).
    void paintAfterTitle(HDC dc) override;

    const AppSettings& settings_;
};
