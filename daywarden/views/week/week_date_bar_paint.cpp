// The week date bar's painting: the shared line and title, then the week number when it is on.
#include <string>

#include <wcrt.h>

#include "app/date_navigator.h"
#include "core/app_settings.h"
#include "core/dates.h"
#include "core/saved_dc.h"
#include "views/week/week_date_bar.h"
#include "views/week/week_layout.h"

namespace {

constexpr UINT TextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The number ends just left of the Goto Today button: 64 pixels from the client's right edge.
constexpr int WeekNumberGap = 62;

} // namespace

LRESULT WeekDateBar::onPaint(UINT, WPARAM, LPARAM) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window(), &ps);
    if (dc != nullptr && navigator_ != nullptr)
        paint(dc);
    EndPaint(window(), &ps);
    return 0;
}

void WeekDateBar::paint(HDC dc) {
    SavedDC saved(dc);
    titleRect_ = paintDateBarTitle(dc, window(), font_, *navigator_);
    if ((settings_.Flags & AppSettings::WeekNumbers) == 0)
        return;
    SYSTEMTIME weekStart{};
    navigator_->currentDate(&weekStart);
    const bool startsMonday = (settings_.Flags & AppSettings::WeekStartsMonday) != 0;
    WCHAR number[16] = {};
    wsprintfW(number, u"%d", isoWeekNumber(week::weekNumberDay(weekStart, startsMonday)));
    RECT r = dateBarInnerRect(window());
    r.right -= WeekNumberGap;
    DrawTextW(dc, number, -1, &r, TextFormat | DT_RIGHT);
}
