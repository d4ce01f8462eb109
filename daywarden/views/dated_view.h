// What the three calendar views share as the frame's view and their windows' navigator: the date
// the view keeps (the one that survives a change of view), and the moves through time, each of
// which stores the new date and then shows it. A view says what one step is (a day, a week, a
// month) and how it shows a new date; by default it reloads everything.
#pragma once

#include <windows.h>

#include "app/calendar_view.h"
#include "app/date_navigator.h"

class DatedView : public CalendarView, public DateNavigator {
public:
    // The date is now.
    DatedView();
    DatedView(const DatedView&) = delete;
    DatedView& operator=(const DatedView&) = delete;

    // CalendarView
    int getDate(SYSTEMTIME* destination) override;
    void setDate(const SYSTEMTIME& date) override;

    // DateNavigator
    void previous() override;
    void next() override;
    void today() override;
    void goToDate(const SYSTEMTIME& date) override;
    // The kept date.
    int currentDate(SYSTEMTIME* destination) override;
    // Only the agenda's weekday commands move by days; by default a view moves by its steps only.
    void moveBy(int days) override;

protected:
    SYSTEMTIME& date() { return date_; }
    const SYSTEMTIME& date() const { return date_; }

    // Moves the stored dates one step forward (1) or back (-1); shows nothing.
    virtual void step(int direction) = 0;
    // Shows the stored date.
    virtual void showDate();

private:
    SYSTEMTIME date_{};
};
