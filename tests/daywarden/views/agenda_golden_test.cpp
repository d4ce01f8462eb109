// The agenda's screens against golden PNGs. Set DW_UPDATE_GOLDEN=1 to write them again after a
// deliberate change of the drawing, and look at the new files before committing them.
#include <gtest/gtest.h>

#include "agenda_test_fixture.h"
#include "core/app_settings.h"

namespace {

class AgendaGoldenTest : public AgendaViewTest {};

// Past, in progress (the clock stands at 10:00), clashing, touching, a series and the icons.
TEST_F(AgendaGoldenTest, BusyDay) {
    settings.Flags |= AppSettings::PrivateIcon;
    addAppointment({.subject = u"Breakfast", .start = day(0, 7, 30), .minutes = 30});
    makeDaily(addAppointment({.subject = u"Standup", .start = day(-1, 9, 30), .note = true}), 5);
    addAppointment({.subject = u"Review", .start = day(0, 13), .reminder = true});
    addAppointment({.subject = u"Budget", .start = day(0, 13, 30), .isPrivate = true});
    addAppointment({.subject = u"Lunch with Sam", .start = day(0, 14, 30), .minutes = 30});
    addAppointment({.subject = u"Call home", .start = day(0, 15)});
    addTask(u"Send the report", false, day(0));
    addTask(u"Book flights", true);
    showView(day(0));
    expectScreen("agenda_busy.png");
}

TEST_F(AgendaGoldenTest, EmptyDay) {
    showView(day(0));
    expectScreen("agenda_empty.png");
}

TEST_F(AgendaGoldenTest, AllDayEventsAndOverdueTasks) {
    addAppointment({.subject = u"Holiday", .start = day(0), .allDay = true});
    addAppointment({.subject = u"Conference", .start = day(0), .allDay = true});
    addAppointment({.subject = u"Dinner", .start = day(0, 19)});
    addTask(u"Pay the rent", false, day(-2));
    addTask(u"Renew passport", false, day(-10));
    addTask(u"Plan the trip", false, day(4));
    showView(day(0));
    expectScreen("agenda_all_day_overdue.png");
}

// Names and places in other scripts: each drawn from a font that has it, Arabic and Hebrew joined
// and read from the right, in the lists and in the task pane.
TEST_F(AgendaGoldenTest, SubjectsInOtherScripts) {
    addAppointment({.subject = u"Müller – café 東京", .start = day(0), .allDay = true});
    addAppointment({.subject = u"اجتماع في القاهرة", .start = day(0, 9)});
    addAppointment({.subject = u"Meeting with مرحبا team", .start = day(0, 11)});
    addAppointment({.subject = u"Встреча · Αθήνα · 서울", .start = day(0, 14)});
    addAppointment({.subject = u"दिल्ली में बैठक 🎉", .start = day(0, 16)});
    addTask(u"Gọi điện cho chú Nguyễn", false, day(0));
    addTask(u"פגישה בירושלים", false, day(0));
    addTask(u"北京办公室 电话", true);
    showView(day(0));
    expectScreen("agenda_scripts.png");
}

} // namespace
