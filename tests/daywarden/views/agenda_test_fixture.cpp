/*
 * Hosts the agenda view in the suite's frame and ties the two together through one pointer,
 * frameView, which the frame's callbacks test before they paint or reload. A store change reaches
 * the frame as a posted message, is matched by its parent oid against two database watchers, and
 * reloads just the part of the view it concerns. The watchers are opened before the test body
 * runs, so additions made there are reported as well. A test fills the store, calls showView, and
 * then works on the lists through the row, point and menu helpers.
 */
#include "agenda_test_fixture.h"

#include <commctrl.h>

#include "core/dates.h"
#include "host/automation.h"
#include "objstore/window_poster.h"
#include "views/item_menu.h"

AgendaViewTest::AgendaViewTest()
    : ViewTest(support::makeTime(2004, 3, 3, 10, 0), "agenda-test-store.db",
               support::Reminders::OnlyWhenAsked, ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES) {}

void AgendaViewTest::SetUp() {
    ViewTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone; without this test the
    // lines below would go on with a frame that may not exist.
    if (HasFatalFailure())
        return;
    frameWindow.paint = [this](HDC dc) {
        if (frameView != nullptr)
            frameView->paintSeparator(dc);
    };
    // As the main frame does, the view reloads when the store reports a change of either database.
    frameWindow.storeChanged = [this](CENOTIFICATION* change) {
        if (frameView != nullptr && appointmentsWatcher->matches(change->oidParent))
            frameView->reload(RefreshAppointments, change);
        if (frameView != nullptr && tasksWatcher->matches(change->oidParent))
            frameView->reload(RefreshTasks, change);
    };
    // The store posts its change notifications through the window system, as on the device.
    objstore::setWindowPoster(PostMessageW);
    CENOTIFYREQUEST request{};
    request.dwSize = sizeof request;
    request.hwnd = frame;
    request.dwFlags = CEDB_EXNOTIFICATION;
    appointmentsWatcher = std::make_unique<DatabaseWatcher>(WatchedDatabase::Appointments);
    tasksWatcher = std::make_unique<DatabaseWatcher>(WatchedDatabase::Tasks);
    appointmentsWatcher->open(0, &request);
    tasksWatcher->open(0, &request);
    ASSERT_TRUE(appointmentsWatcher->isOpen() && tasksWatcher->isOpen());
}

void AgendaViewTest::TearDown() {
    // Cleared before the view is destroyed, so that a paint or store message handled during the
    // teardown finds no view to call.
    frameView = nullptr;
    view.reset();
    appointmentsWatcher.reset();
    tasksWatcher.reset();
    objstore::setWindowPoster(nullptr);
    ViewTest::TearDown();
}

SYSTEMTIME AgendaViewTest::day(int offset, WORD hour, WORD minute) {
    SYSTEMTIME date = support::makeTime(2004, 3, 3, hour, minute);
    addDays(date, offset);
    return date;
}

LONG AgendaViewTest::addTask(const char16_t* subject, bool complete, std::optional<SYSTEMTIME> due) {
    return addTask({.subject = subject, .due = due, .complete = complete});
}

void AgendaViewTest::showView(const SYSTEMTIME& date) {
    // The assignment below builds the new view before it destroys an earlier one, and the frame
    // must reach neither of them in the meantime.
    frameView = nullptr;
    view = std::make_unique<AgendaView>(settings, session);
    view->setDate(date);
    view->create(frame, frameFont);
    frameView = view.get();
    view->refresh(RefreshAll);
    settle();
}

std::string AgendaViewTest::deleteAnswering(POINT p, UINT answer) {
    std::string box;
    act([&box, p, answer] {
        host::automation::hold(p.x, p.y);
        // When the menu has no Delete entry, Escape closes it and box stays empty, which tells the
        // caller that no question came.
        if (!tapIn(host::automation::dump(), "item", std::to_string(ID_ITEM_DELETE))) {
            host::automation::key("Escape");
            return;
        }
        host::automation::idle();
        box = host::automation::dump();
        if (!tapIn(box, "button", std::to_string(answer)))
            host::automation::key("Escape");
        host::automation::idle();
    });
    return box;
}

POINT AgendaViewTest::onScreen(HWND window, POINT p) {
    ClientToScreen(window, &p);
    return p;
}

POINT AgendaViewTest::rowCentre(HWND list, int row) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    // The message reads the wanted part of the row from r.left and then overwrites r with the
    // rectangle in the list's client coordinates.
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return onScreen(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

RECT AgendaViewTest::windowRectInFrame(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int AgendaViewTest::rowCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}
