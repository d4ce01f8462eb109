// The week view's screens against golden PNGs. Set DW_UPDATE_GOLDEN=1 to write them again after a
// deliberate change of the drawing, and look at the new files before committing them.
#include "week_test_fixture.h"

namespace {

class WeekGoldenTest : public WeekViewTest {
protected:
    void fillBusyWeek() {
        addAppointment(u"Holiday", day(0), 0, true);
        addAppointment(u"Review", day(1, 9, 30), 90);
        addAppointment(u"Lunch with Sam", day(1, 12), 60);
        addAppointment(u"Night shift", day(1, 22), 480);
        for (WORD hour = 8; hour < 13; ++hour)
            addAppointment(u"Slot", day(2, hour), 30);
        const LONG standup = addAppointment(u"Standup", day(3, 9), 15);
        makeDaily(standup, 3);
        addAppointment(u"Conference", day(3, 20), 36 * 60);
        addAppointment(u"Late call", day(6, 23), 60);
    }
};

TEST_F(WeekGoldenTest, BusyWeek) {
    fillBusyWeek();
    showView(day(3));
    tap(arrowPoint(2, 2)); // scrolled by one: both arrows
    tap(lineCentre(3, 0)); // the series selected on its three days
    settle();
    expectScreen("week_busy.png");
}

TEST_F(WeekGoldenTest, HiddenFreeTimeWithWeekNumbers) {
    fillBusyWeek();
    settings.Flags |= AppSettings::HideFreeTime | AppSettings::WeekNumbers;
    showView(day(3));
    expectScreen("week_hidden_free_time.png");
}

TEST_F(WeekGoldenTest, SubjectsInOtherScripts) {
    addAppointment(u"Müller – café 東京", day(0), 0, true);
    addAppointment(u"اجتماع في القاهرة", day(1, 9, 30), 90);
    addAppointment(u"Gọi điện cho chú Nguyễn", day(2, 12), 60);
    showView(day(1));
    tap(lineCentre(1, 0)); // the Arabic subject selected: the date bar shows it
    settle();
    expectScreen("week_scripts.png");
}

} // namespace
