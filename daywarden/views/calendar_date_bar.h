// A date bar with a month calendar that drops down from its title (the agenda's and the week's):
// the bar makes the calendar when it is created and takes it along when it goes, a tap on the
// title opens it on the navigator's date, a tap anywhere else closes it and gives the bar the
// focus, and with the focus the arrow keys step the navigator. The face is the button colour.
#pragma once

#include <windows.h>

#include "views/date_bar_window.h"
#include "views/drop_down_calendar.h"

class CalendarDateBar : public DateBarWindow {
public:
    // The calendar's left edge stands `calendarIndent` pixels right of the inner rectangle's.
    explicit CalendarDateBar(int calendarIndent) : calendarIndent_(calendarIndent) {}
    // Destroys the drop-down calendar too, which is the parent's child and would outlive the bar.
    ~CalendarDateBar() override;

    DropDownCalendar& calendar() { return calendar_; }

    bool processMessage(winlib::Message& message) override;

protected:
    // Whether the calendar shows week numbers; asked when the bar is created.
    virtual bool calendarWeekNumbers() const = 0;
    // A tap outside the title, before the calendar closes and the bar takes the focus.
    virtual void onTapBesideTitle(POINT) {}

    void destroyCalendar();

private:
    LRESULT onCreate(UINT, WPARAM, LPARAM);
    LRESULT onDestroy(UINT, WPARAM, LPARAM, bool& handled);
    LRESULT onEraseBackground(UINT, WPARAM wParam, LPARAM);
    LRESULT onButtonDown(UINT, WPARAM, LPARAM lParam);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM);

    int calendarIndent_;
    DropDownCalendar calendar_;
};
