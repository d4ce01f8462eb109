/*
 * Builds a real week view inside the suite's frame and drives it with stylus and key input.
 * showView makes a new view from the fixture's settings and session, and the input methods pass
 * their work through act. Target points are worked out in the grid's client coordinates and turned
 * into screen coordinates by onScreen. The methods that locate points read the current view, so
 * showView has to come first.
 */
#include "week_test_fixture.h"

#include <commctrl.h>

#include "core/dates.h"
#include "host/automation.h"
#include "user/input.h"

WeekViewTest::WeekViewTest()
    : ViewTest(support::makeTime(2004, 3, 3, 10, 0), "week-test-store.db", support::Reminders::AsTheStoreSets,
               ICC_DATE_CLASSES) {}

// The view was built on the base fixture's frame and session, so it is destroyed before the base
// class tears down.
void WeekViewTest::TearDown() {
    closeView();
    ViewTest::TearDown();
}

// The offset counts across the month's end in a leap year: day(1) is 1 March and day(3) is
// Wednesday 3 March, the date of the frozen clock.
SYSTEMTIME WeekViewTest::day(int offset, WORD hour, WORD minute) {
    SYSTEMTIME date = support::makeTime(2004, 2, 29, hour, minute);
    addDays(date, offset);
    return date;
}

LONG WeekViewTest::addAppointment(const char16_t* subject, const SYSTEMTIME& start, LONG minutes,
                                  bool allDay) {
    return StoreTest::addAppointment(
        {.subject = subject, .start = start, .minutes = minutes, .allDay = allDay});
}

std::vector<SYSTEMTIME> WeekViewTest::appointmentsOn(const SYSTEMTIME& date) {
    std::vector<SYSTEMTIME> starts;
    for (const AppointmentEntry& entry : queryDay(date))
        starts.push_back(entry.start);
    return starts;
}

void WeekViewTest::showView(const SYSTEMTIME& date) {
    // The old view is destroyed first. The assignment below would otherwise construct the new view
    // while the old one and its windows still existed.
    closeView();
    view = std::make_unique<WeekView>(settings, session);
    view->setDate(date);
    view->create(frame, frameFont);
    view->refresh(RefreshAll);
    settle();
}

void WeekViewTest::closeView() {
    view.reset();
}

void WeekViewTest::tap(POINT p) {
    // Down and up queued together, as a quick tap of the stylus: the scripted tap waits for the
    // program to be idle in between, which a window that asks for the tap-and-hold gesture never
    // is while the stylus is down, so it would become a hold.
    act([p] {
        host::automation::idle();
        user::input::stylusDown(p);
        user::input::stylusUp(p);
        host::automation::idle();
    });
}

void WeekViewTest::hold(POINT p) {
    act([p] { host::automation::hold(p.x, p.y); });
}

void WeekViewTest::key(const char* name) {
    act([name] { host::automation::key(name); });
}

POINT WeekViewTest::onScreen(POINT p) {
    ClientToScreen(view->grid().window(), &p);
    return p;
}

POINT WeekViewTest::lineCentre(int row, int line) {
    const RECT& lines = view->grid().row(row).linesRect;
    const int height = (lines.bottom - lines.top) / 3;
    return onScreen(POINT{(lines.left + lines.right) / 2, lines.top + line * height + height / 2});
}

POINT WeekViewTest::arrowPoint(int row, int line) {
    const RECT& lines = view->grid().row(row).linesRect;
    const int height = (lines.bottom - lines.top) / 3;
    // Four pixels in from the right edge, at the same height as lineCentre, so that the tap falls
    // in the arrow column.
    return onScreen(POINT{lines.right - 4, lines.top + line * height + height / 2});
}
