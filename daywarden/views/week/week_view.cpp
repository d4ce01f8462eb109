/*
 * Stacks a date bar above a week grid and serves both as their navigator, answering with the first
 * day of the shown week. The inherited date moves along with weekStart_ but keeps its own weekday.
 * Only setDate aligns weekStart_ to the start of a week, so the constructor calls it before
 * anything can read the week.
 */
#include "views/week/week_view.h"

#include "app/view_titles.h"
#include "core/app_settings.h"
#include "core/dates.h"
#include "core/wait_cursor.h"
#include "views/week/week_layout.h"

WeekView::WeekView(const AppSettings& settings, PimSession& session)
    : settings_(settings), grid_(settings, session), dateBar_(settings) {
    SYSTEMTIME now;
    WeekView::setDate(localNow(now));
}

WeekView::~WeekView() {
    // The bar's destruction takes its drop-down calendar, a child of the frame, with it.
    if (dateBar_.window() != nullptr)
        dateBar_.destroy();
    if (grid_.window() != nullptr)
        grid_.destroy();
}

void WeekView::paintSeparator(HDC) {
    // The date bar draws the week view's separator itself.
}

int WeekView::create(HWND parent, HFONT font) {
    parent_ = parent;
    RECT r{};
    GetClientRect(parent, &r);
    // Set before the windows exist, so that even the first paint finds the navigator and shows the
    // right week.
    dateBar_.setNavigator(this);
    grid_.setNavigator(this);
    if (dateBar_.create(parent, RECT{r.left, r.top, r.right, r.top + WeekDateBar::Height}, nullptr,
                        WS_CHILD | WS_VISIBLE) != nullptr)
        dateBar_.send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    grid_.create(parent, RECT{r.left, r.top + WeekDateBar::Height, r.right, r.bottom}, nullptr,
                 WS_CHILD | WS_VISIBLE);
    // The grid handles the arrow keys, so it takes the focus.
    if (grid_.window() != nullptr)
        SetFocus(grid_.window());
    return 1;
}

void WeekView::refresh(RefreshKind) {
    WaitCursor wait;
    if (dateBar_.window() != nullptr)
        InvalidateRect(dateBar_.window(), nullptr, TRUE);
    grid_.reload();
    if (grid_.window() != nullptr)
        SetFocus(grid_.window());
}

void WeekView::setDate(const SYSTEMTIME& date) {
    DatedView::setDate(date);
    // For Wednesday the 14th and a Monday start, date() stays on the 14th and weekStart_ goes back
    // 2 days to the 12th.
    assignDate(weekStart_, date);
    const bool startsMonday = (settings_.Flags & AppSettings::WeekStartsMonday) != 0;
    addDays(weekStart_, week::weekStartOffset(weekStart_.wDayOfWeek, startsMonday));
}

void WeekView::reload(RefreshKind, const CENOTIFICATION*) {
    refresh(RefreshAll);
}

std::u16string WeekView::dateTitle() {
    // The month of the week's first day, also when the week runs into the next month.
    return yearMonthTitle(weekStart_);
}

int WeekView::currentDate(SYSTEMTIME* destination) {
    return copyDate(weekStart_, destination);
}

// Adds whole weeks without realigning, so a changed first-day setting takes effect only at the
// next setDate.
void WeekView::step(int direction) {
    addDays(weekStart_, 7 * direction);
    addDays(date(), 7 * direction);
}
