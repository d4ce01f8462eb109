// The month view as a person sees it, against golden screenshots: a month with busy days and week
// numbers, an all-day event selected in the day list. Set DW_UPDATE_GOLDEN=1 to write them again
// after a deliberate change of the drawing; a differing screen fails and is kept in the build
// directory for a look.
#include "month_test_fixture.h"

#include "support/temp_device.h"

namespace {

using support::makeTime;

TEST_F(MonthViewTest, GoldenMonthWithBusyDaysWeekNumbersAndASelectedAllDayEvent) {
    settings.Flags |= AppSettings::WeekNumbers | AppSettings::RecurIcon | AppSettings::NoteIcon;
    addAppointment({.subject = u"Dentist", .start = makeTime(2003, 1, 7, 8, 30), .minutes = 45});
    const LONG course = addAppointment({.subject = u"Course", .start = makeTime(2003, 1, 13, 18, 0)});
    makeDaily(course, 3);
    addAppointment({.subject = u"Conference", .start = makeTime(2003, 1, 31), .allDay = true});
    addAppointment(
        {.subject = u"Review of the quarter's figures with everyone", .start = makeTime(2003, 1, 31, 14, 0)});
    addAppointment({.subject = u"Party", .start = makeTime(2003, 2, 1, 20, 0)});
    showView(makeTime(2003, 1, 31));
    ASSERT_EQ(boldDays(), "2003-01-07 2003-01-13 2003-01-14 2003-01-15 2003-01-31 2003-02-01");
    tap(rowPoint(0));
    ASSERT_EQ(view->dayList().send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
    expectScreen("month_busy_week_numbers.png");
}

TEST_F(MonthViewTest, GoldenDayListWithSubjectsInOtherScripts) {
    addAppointment({.subject = u"Müller – café 東京", .start = makeTime(2003, 1, 31), .allDay = true});
    addAppointment({.subject = u"اجتماع في القاهرة", .start = makeTime(2003, 1, 31, 9, 0)});
    addAppointment({.subject = u"Встреча · 서울 🎉", .start = makeTime(2003, 1, 31, 14, 0)});
    showView(makeTime(2003, 1, 31));
    ASSERT_EQ(boldDays(), "2003-01-31");
    expectScreen("month_scripts.png");
}

} // namespace
