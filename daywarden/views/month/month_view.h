// Calendar view 3: the platform's month calendar at the top left in its minimum size, under the
// 25-pixel MonthDateBar that hides the calendar's own title row, and the selected day's
// appointments in the DayList below it. A step is one month. The days with appointments are
// bold, found by the calendar's busy-day worker.
#pragma once

#include "views/dated_view.h"
#include "views/month/day_list.h"
#include "views/month/month_calendar_window.h"
#include "views/month_date_bar.h"
#include "winlib/gdi.h"

struct AppSettings;
class PimSession;

class MonthView : public DatedView {
public:
    // The calendar's first width and height before it is shrunk to its minimum size.
    static constexpr int CalendarWidth = 168;
    static constexpr int CalendarHeight = 136;

    // The date is now; no window yet. The settings and the session must outlive the view.
    MonthView(const AppSettings& settings, PimSession& session);
    // Destroys the windows, then stops the busy-day worker and waits for its thread.
    ~MonthView() override;

    // CalendarView
    void paintSeparator(HDC frameDC) override;
    int create(HWND parent, HFONT font) override;
    void refresh(RefreshKind kind) override;
    void reload(RefreshKind kind, const CENOTIFICATION* cause) override;

    // DateNavigator
    std::u16string dateTitle() override;

    MonthDateBar& dateBar() { return dateBar_; }
    MonthCalendarWindow& calendar() { return calendar_; }
    DayList& dayList() { return dayList_; }

private:
    // The calendar's minimum height, asked of the control each time (0 without a calendar).
    int calendarHeight() const;
    // A step is a month.
    void step(int direction) override;
    // The calendar's selection set to the date, then everything reloaded.
    void showDate() override;

    const AppSettings& settings_;
    // The appointment filter as the running scan reads it: copied from the settings on this thread
    // before each scan starts, so the filter sheet can change the setting while a scan runs.
    std::u16string scanFilter_;
    MonthDateBar dateBar_;
    HWND parent_ = nullptr;
    winlib::OwnedFont calendarFont_;
    MonthCalendarWindow calendar_;
    DayList dayList_;
    winlib::OwnedFont listFont_;
};
