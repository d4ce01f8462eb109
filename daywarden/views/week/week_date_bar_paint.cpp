// The week date bar's painting: after the shared line and title, the week number when it is on.
#include <string>

#include <wcrt.h>

#include "app/date_navigator.h"
#include "core/app_settings.h"
#include "core/dates.h"
#include "views/week/week_date_bar.h"
#include "views/week/week_layout.h"

namespace {

constexpr UINT TextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The number ends just left of the Goto Today button: 64 pixels from the client's right edge.
constexpr int WeekNumberGap = 62;

} // namespace

void WeekDateBar::paintAfterTitle(HDC dc) {
    if ((settings_.Flags & AppSettings::WeekNumbers) == 0)
        return;
    SYSTEMTIME weekStart{};
    navigator()->currentDate(&weekStart);
    const bool startsMonday = (settings_.Flags & AppSettings::WeekStartsMonday) != 0;
    WCHAR number[16] = {};
    wsprintfW(number, u"%d", isoWeekNumber(week::weekNumberDay(weekStart, startsMonday)));
    RECT r = dateBarInnerRect(window());
    r.right -= WeekNumberGap;
    DrawTextW(dc, number, -1, &r, TextFormat | DT_RIGHT);
}
