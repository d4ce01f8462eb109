// The view's side for its date bar, its drop-down calendar and its content windows: moving through
// time and asking for the title. Every operation that changes a date ends with the view's own
// refresh(RefreshAll); dateTitle and currentDate change nothing.
#pragma once

#include <windows.h>

#include <string>

class DateNavigator {
public:
    // Destroys the whole view, as the frame's CalendarView destructor does.
    virtual ~DateNavigator() = default;

    virtual void previous() = 0;
    virtual void next() = 0;
    virtual void today() = 0;
    virtual void goToDate(const SYSTEMTIME& date) = 0;
    // The date bar's title.
    virtual std::u16string dateTitle() = 0;
    // The date the date bar shows and item commands use as the day shown; 0 for a null
    // destination, else 1.
    virtual int currentDate(SYSTEMTIME* destination) = 0;
    // Moves by a signed number of days (the agenda's weekday commands); the other views ignore it.
    virtual void moveBy(int days) = 0;
};
