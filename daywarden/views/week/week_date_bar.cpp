/*
 * Links the drop-down month calendar to the week view: a date picked there goes to the navigator,
 * and the base bar learns through calendarWeekNumbers whether the setting asks for week numbers.
 */
#include "views/week/week_date_bar.h"

#include <commctrl.h>

#include "app/date_navigator.h"
#include "core/app_settings.h"

WeekDateBar::~WeekDateBar() {
    // Both windows go while this object is still whole, since messages sent during their
    // destruction can still reach its handlers.
    destroyCalendar();
    if (window() != nullptr)
        destroy();
}

winlib::WindowClass& WeekDateBar::windowClass() {
    static winlib::WindowClass c{{.name = u"DWWEEKTOOLBAR",
                                  .style = CS_HREDRAW | CS_VREDRAW,
                                  .background = winlib::systemColour(COLOR_WINDOW)}};
    return c;
}

bool WeekDateBar::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<CalendarDateBar>(),
        winlib::onNotify(MCN_SELECT, &WeekDateBar::onSelect),
        winlib::reflectNotifications(),
    };
    return map.dispatch(*this, message);
}

bool WeekDateBar::calendarWeekNumbers() const {
    return (settings_.Flags & AppSettings::WeekNumbers) != 0;
}

// MCN_SELECT reports an explicit choice by the user; MCN_SELCHANGE can also come while the user is
// only paging through months.
LRESULT WeekDateBar::onSelect(int, NMHDR* header) {
    if (navigator() != nullptr)
        navigator()->goToDate(reinterpret_cast<NMSELCHANGE*>(header)->stSelStart);
    return 0;
}
