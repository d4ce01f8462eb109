// Calendar view 2: seven days from the first day of a week, as stacked rows in the WeekGrid under
// the WeekDateBar. It keeps two dates: the first day of the shown week, and the date it was handed
// (the one the next view receives, the view's kept date), moved with the week by whole weeks.
#pragma once

#include "views/dated_view.h"
#include "views/week/week_date_bar.h"
#include "views/week/week_grid.h"

struct AppSettings;
class PimSession;

class WeekView : public DatedView {
public:
    // Both dates are now, the week moved back to its first day; no window yet. The settings and
    // the session must outlive the view.
    WeekView(const AppSettings& settings, PimSession& session);
    ~WeekView() override;

    // CalendarView
    void paintSeparator(HDC frameDC) override;
    int create(HWND parent, HFONT font) override;
    void refresh(RefreshKind kind) override;
    // Both dates set to `date`, the week moved back to its first day by the setting read now.
    void setDate(const SYSTEMTIME& date) override;
    void reload(RefreshKind kind, const CENOTIFICATION* cause) override;

    // DateNavigator
    std::u16string dateTitle() override;
    // The week's first day.
    int currentDate(SYSTEMTIME* destination) override;

    WeekGrid& grid() { return grid_; }
    WeekDateBar& dateBar() { return dateBar_; }

private:
    // A step is a week; both dates move.
    void step(int direction) override;

    const AppSettings& settings_;
    WeekGrid grid_;
    SYSTEMTIME weekStart_{};
    WeekDateBar dateBar_;
    HWND parent_ = nullptr;
};
