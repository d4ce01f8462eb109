// The agenda hosted in a frame: its layout, its rows, taps on tasks and the item menus.
#include <gtest/gtest.h>

#include <commctrl.h>

#include "agenda_test_fixture.h"
#include "core/dates.h"
#include "host/automation.h"
#include "views/item_menu.h"

namespace {

// The heights add up from the top: the band's single 17-pixel row runs from 22 to 39, the list
// takes the next 151 pixels and ends at 190, and 2 pixels remain before the task pane at 192.
TEST_F(AgendaViewTest, OneAllDayEventGivesTheDocumentedLayout) {
    addAppointment({.subject = u"Holiday", .start = day(0), .allDay = true});
    addAppointment({.subject = u"Review", .start = day(0, 11)});
    showView(day(0));
    const RECT band = windowRectInFrame(view->allDayWindow());
    const RECT list = windowRectInFrame(view->appointmentWindow());
    const RECT pane = windowRectInFrame(view->taskWindow());
    EXPECT_TRUE(IsWindowVisible(view->allDayWindow()));
    EXPECT_EQ(band.top, 22);
    EXPECT_EQ(band.bottom, 39);
    EXPECT_EQ(list.top, 39);
    EXPECT_EQ(list.bottom - list.top, 151);
    EXPECT_EQ(pane.top, 192);
    EXPECT_EQ(pane.bottom, 268);
    EXPECT_EQ(rowCount(view->allDayWindow()), 1);
    EXPECT_EQ(rowCount(view->appointmentWindow()), 1);
}

TEST_F(AgendaViewTest, TheBandFollowsTheAllDayEventsOfTheDay) {
    for (const char16_t* subject : {u"A", u"B", u"C"})
        addAppointment({.subject = subject, .start = day(0), .allDay = true});
    // D to G give the next day four all-day events, one more than the band shows whole.
    addAppointment({.subject = u"D", .start = day(1), .allDay = true});
    for (const char16_t* subject : {u"E", u"F", u"G"})
        addAppointment({.subject = subject, .start = day(1), .allDay = true});
    showView(day(0));
    RECT band = windowRectInFrame(view->allDayWindow());
    EXPECT_EQ(band.bottom - band.top, 3 * 17) << "three rows shown whole";

    view->next();
    settle();
    band = windowRectInFrame(view->allDayWindow());
    EXPECT_EQ(rowCount(view->allDayWindow()), 4);
    // The band gets smaller here, not larger: 34 pixels for four rows against 51 for three.
    EXPECT_EQ(band.bottom - band.top, 2 * 17) << "four rows: a two-row band that scrolls";

    // The view stands on 4 March after next(), so five days on is 9 March, which has no all-day
    // event. The band is then hidden and the list moves up to 22, where the band began.
    view->moveBy(5);
    settle();
    EXPECT_FALSE(IsWindowVisible(view->allDayWindow()));
    EXPECT_EQ(windowRectInFrame(view->appointmentWindow()).top, 22);
}

TEST_F(AgendaViewTest, ATapOnTheCheckBoxCompletesTheTaskInTheStore) {
    const LONG oid = addTask(u"Call Bob");
    showView(day(0));
    ASSERT_EQ(rowCount(view->taskWindow()), 1);
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessageW(view->taskWindow(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // The check box is the row's state image, from x = 2.
    tap(onScreen(view->taskWindow(), POINT{row.left + 8, (row.top + row.bottom) / 2}));
    // Starts as false, so that a read which fails and leaves the variable alone cannot pass for a
    // completed task.
    VARIANT_BOOL complete = VARIANT_FALSE;
    task(oid)->get_Complete(&complete);
    EXPECT_EQ(complete, VARIANT_TRUE);
}

TEST_F(AgendaViewTest, ATapOnThePriorityIconShowsTheDatesWithNoneForMissingOnes) {
    // Only a due date is given, two days after 3 March, so the tip has to show 3/5/2004 for it and
    // (None) for the start.
    addTask(u"Call Bob", false, day(2));
    showView(day(0));
    RECT icon{};
    icon.left = LVIR_ICON;
    SendMessageW(view->taskWindow(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon));
    tap(onScreen(view->taskWindow(), POINT{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2}));
    // FindWindowW searches top-level windows by class, so the tip is looked for on the whole
    // desktop and not among the view's children.
    HWND tip = FindWindowW(u"DWTIPWIN", nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    WCHAR text[128] = {};
    GetWindowTextW(tip, text, 128);
    EXPECT_EQ(std::u16string(text), u"Start Date: (None)\r\nDue Date: 3/5/2004");
}

TEST_F(AgendaViewTest, TapAndHoldOnAnAllDayEventOffersMovesByDaysOnly) {
    const LONG holiday = addAppointment({.subject = u"Holiday", .start = day(0), .allDay = true});
    addAppointment({.subject = u"Review", .start = day(0, 11)});
    showView(day(0));
    // Command 0 is used just to read the menu: Holiday is still on 3 March when the day's texts
    // are compared below.
    const std::string band = holdAndChoose(rowCentre(view->allDayWindow(), 0), 0, "Move Appointment By");
    EXPECT_NE(band.find("\"1 Day\""), std::string::npos) << band;
    EXPECT_NE(band.find("\"1 Week\""), std::string::npos) << band;
    EXPECT_EQ(band.find("Minutes"), std::string::npos) << band;
    EXPECT_EQ(band.find("Hour"), std::string::npos) << band;

    // From a timed appointment the first move is by 30 minutes; choosing it moves the appointment
    // and the view follows the store.
    const std::string timed =
        holdAndChoose(rowCentre(view->appointmentWindow(), 0), ID_ITEM_MOVE_FIRST, "Move Appointment By");
    EXPECT_NE(timed.find("\"2 Hours\""), std::string::npos) << timed;
    // Review goes from 11:00 to 11:30 and Holiday keeps its day. The same command moves by 30
    // minutes here and by a day below, so its step depends on the item that was held.
    EXPECT_EQ(dayTexts(day(0)), (std::vector<std::u16string>{u"Holiday", u"11:30A-12:30P Review"}));

    // The all-day event's first move is by a day.
    holdAndChoose(rowCentre(view->allDayWindow(), 0), ID_ITEM_MOVE_FIRST, "Move Appointment By");
    EXPECT_EQ(dayTexts(day(1)), std::vector<std::u16string>{u"Holiday"}) << "oid " << holiday;
    // The store's notification is posted, so the view must handle it and reload before its band
    // can be checked.
    settle();
    EXPECT_FALSE(IsWindowVisible(view->allDayWindow())) << "the band went with its only event";
}

TEST_F(AgendaViewTest, ResortTasksReordersWithoutReloading) {
    addTask(u"Banana");
    addTask(u"Apple");
    settings.TSort = 1;
    showView(day(0));
    auto subjectOf = [this](int row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessageW(view->taskWindow(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return reinterpret_cast<const TaskEntry*>(item.lParam);
    };
    // Kept as an address, not as a copy of the subject: the last check uses it to tell a sort of
    // the existing entries from a reload that builds new ones.
    const TaskEntry* first = subjectOf(0);
    EXPECT_EQ(first->subject, u"Apple");
    settings.TSort = 3; // due date: both none, ties by subject
    addTask(u"Cherry"); // not shown until a reload
    // There must be no settle() between adding Cherry and the checks below. Its notification is
    // still waiting in the queue, and handling it would reload the tasks and bring the count to
    // three.
    view->refresh(ResortTasks);
    EXPECT_EQ(rowCount(view->taskWindow()), 2);
    EXPECT_EQ(subjectOf(0), first) << "the same entries, sorted in place";
}

} // namespace

namespace {

TEST_F(AgendaViewTest, TapsOpenTheItemsAndNewFromTheMenusUsesTheShownDay) {
    const LONG holiday = addAppointment({.subject = u"Holiday", .start = day(1), .allDay = true});
    const LONG review = addAppointment({.subject = u"Review", .start = day(1, 11)});
    const LONG call = addTask(u"Call Bob");
    showView(day(1));
    tap(rowCentre(view->appointmentWindow(), 0));
    tap(rowCentre(view->allDayWindow(), 0));
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessageW(view->taskWindow(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // Measured from the right edge, 40 pixels in, to stay clear of the check box and the priority
    // icon at the left of the row, where a tap does something else.
    tap(onScreen(view->taskWindow(), POINT{row.right - 40, (row.top + row.bottom) / 2}));
    // The three taps are recorded in the order they were made: timed appointment, all-day event,
    // task. The assertion also guards the indexing that follows.
    ASSERT_EQ(edited().size(), 3u);
    EXPECT_EQ(edited()[0].oid, review);
    EXPECT_EQ(edited()[1].oid, holiday);
    EXPECT_FALSE(edited()[2].appointment);
    EXPECT_EQ(edited()[2].oid, call) << "a tap right of the icons opens the task";

    holdAndChoose(rowCentre(view->appointmentWindow(), 0), ID_ITEM_NEW_APPOINTMENT);
    holdAndChoose(rowCentre(view->allDayWindow(), 0), ID_ITEM_NEW_APPOINTMENT);
    holdAndChoose(rowCentre(view->taskWindow(), 0), ID_ITEM_NEW_TASK);
    ASSERT_EQ(edited().size(), 6u);
    // Entries 3 and 4 are the new appointments, one from each list's menu, and entry 5 is the new
    // task. The clock is frozen on 3 March, so a day of 4 can only come from the shown date.
    for (int i = 3; i < 5; ++i) {
        EXPECT_TRUE(edited()[i].appointment);
        EXPECT_EQ(edited()[i].start.wDay, 4) << "the shown day, 4 March";
        EXPECT_EQ(edited()[i].start.wMonth, 3);
    }
    EXPECT_FALSE(edited()[5].appointment);
}

} // namespace

namespace {

TEST_F(AgendaViewTest, LeftAndRightInTheListStepTheDay) {
    addAppointment({.subject = u"Review", .start = day(0, 11)});
    showView(day(0));
    // Keys go to the window with the focus, so the list is tapped first to receive it.
    tap(rowCentre(view->appointmentWindow(), 0));
    ASSERT_EQ(GetFocus(), view->appointmentWindow());
    act([] { host::automation::key("Right"); });
    SYSTEMTIME shown{};
    view->getDate(&shown);
    EXPECT_EQ(shown.wDay, 4);
    EXPECT_EQ(rowCount(view->appointmentWindow()), 0);
    // The list is empty on 4 March, so this also shows that Left steps the day when there is no
    // row to select.
    act([] { host::automation::key("Left"); });
    view->getDate(&shown);
    EXPECT_EQ(shown.wDay, 3);
    EXPECT_EQ(rowCount(view->appointmentWindow()), 1);
}

} // namespace
