// Calendar view 2: seven days from the first day of a week, as stacked rows in the WeekGrid under
// the WeekDateBar. It keeps two dates: the first day of the shown week, and the date it was handed
// (the one the next view receives), moved with the week by whole weeks.
#pragma once

#include "app/calendar_view.h"
#include "app/date_navigator.h"
#include "views/week/week_date_bar.h"
#include "views/week/week_grid.h"

struct AppSettings;
class PimSession;

class WeekView : public CalendarView, public DateNavigator {
public:
    // Both dates are now, the week moved back to its first day; no window yet. The settings and
    // the session must outlive the view.
    WeekView(const AppSettings& settings, PimSession& session);
    ~WeekView() override;
    WeekView(const WeekView&) = delete;
    WeekView& operator=(const WeekView&) = delete;

    // CalendarView
    void paintSeparator(HDC frameDC) override;
    int create(HWND parent, HFONT font) override;
    void refresh(RefreshKind kind) override;
    int getDate(SYSTEMTIME* destination) override;
    void setDate(const SYSTEMTIME& date) override;
    void reload(RefreshKind kind, const CENOTIFICATION* cause) override;

    // DateNavigator
    void previous() override;
    void next() override;
    void today() override;
    void goToDate(const SYSTEMTIME& date) override;
    std::u16string dateTitle() override;
    int currentDate(SYSTEMTIME* destination) override;
    void moveBy(int days) override;

    WeekGrid& grid() { return grid_; }
    WeekDateBar& dateBar() { return dateBar_; }

private:
    // Both dates set to `date`, the week moved back to its first day by the setting read now.
    void assignDates(const SYSTEMTIME& date);
    void step(int days);

    const AppSettings& settings_;
    WeekGrid grid_;
    SYSTEMTIME weekStart_{};
    SYSTEMTIME selectedDate_{};
    WeekDateBar dateBar_;
    HWND parent_ = nullptr;
};
