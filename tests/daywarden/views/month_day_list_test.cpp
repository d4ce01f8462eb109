// The month view's day list under the stylus: how its rows are drawn, taps that open, the item
// menu on tap-and-hold and its New Appointment command, and a change made by another process.
#include "month_test_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <commctrl.h>

#include "core/contrast_text_colour.h"
#include "host/automation.h"
#include "objstore/window_poster.h"
#include "pim/database_watcher.h"
#include "support/child_process.h"
#include "support/temp_device.h"
#include "views/item_menu.h"

namespace {

using support::makeTime;

// Whether any pixel of the row's text area has the colour.
bool rowShows(MonthViewTest& test, MonthView& view, int row, COLORREF colour,
              COLORREF (MonthViewTest::*pixelAt)(POINT)) {
    RECT r{};
    // LVM_GETITEMRECT reads from the left field which rectangle is wanted and then overwrites the
    // structure, so LVIR_BOUNDS has to be in place before the send.
    r.left = LVIR_BOUNDS;
    view.dayList().send(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    // The scan leaves out the row's outermost lines, its left 20 pixels and its right 40, so a
    // match cannot come from a neighbouring row or from the ends of this one.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x = r.left + 20; x < r.right - 40; ++x) {
            // The list gives the rectangle in its own client coordinates, while the pixel reader
            // takes a screen point.
            POINT p{x, y};
            ClientToScreen(view.dayList().window(), &p);
            if ((test.*pixelAt)(p) == colour)
                return true;
        }
    return false;
}

// Passes the inherited pixel reader to rowShows as a member pointer: the reader is protected, so
// the free function could not name it itself.
class MonthDayListTest : public MonthViewTest {
protected:
    bool shows(int row, COLORREF colour) {
        return rowShows(*this, *view, row, colour, &MonthDayListTest::pixel);
    }
    COLORREF background(int row) { return pixel(rowPoint(row, 1)); }
};

TEST_F(MonthDayListTest, AllDayRowsStandOnTheButtonFaceAndTheSelectedRowOnTheHighlight) {
    addAppointment({.subject = u"Conference", .start = makeTime(2003, 1, 31), .allDay = true});
    addAppointment({.subject = u"Review", .start = makeTime(2003, 1, 31, 14, 0)});
    showView(makeTime(2003, 1, 31));
    ASSERT_EQ(rowTexts(), (std::vector<std::u16string>{u"Conference", u"2:00P-3:00P Review"}));

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(background(0), face);
    EXPECT_TRUE(shows(0, contrastTextColour(face))) << "the all-day text in its contrast colour";
    EXPECT_EQ(background(1), settings.backgroundColour());

    // A tap selects the row and opens its appointment.
    tap(rowPoint(1));
    EXPECT_EQ(background(1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(shows(1, GetSysColor(COLOR_HIGHLIGHTTEXT)));
    ASSERT_EQ(editedStarts().size(), 1u);
    EXPECT_EQ(editedStarts()[0].wHour, 14);

    tap(rowPoint(0));
    EXPECT_EQ(background(0), GetSysColor(COLOR_HIGHLIGHT)) << "a selected all-day row is highlighted too";
    // Row 1 back on the plain background shows that the second tap moved the selection and did not
    // add to it.
    EXPECT_EQ(background(1), settings.backgroundColour());
    // The record of edited items grows over the whole test: one from the tap on row 1, one from
    // this tap.
    EXPECT_EQ(editedStarts().size(), 2u);
}

TEST_F(MonthDayListTest, ALongTextIsCutWithDotsAtTheStatusIcons) {
    settings.Flags |= AppSettings::RecurIcon;
    const LONG series = addAppointment({.subject = u"A subject far too long to be shown whole in one row",
                                        .start = makeTime(2003, 1, 30, 9, 0)});
    // The series falls on 30 and 31 January and 1 February, so the shown day holds its second
    // occurrence and the list has one row.
    makeDaily(series, 3);
    showView(makeTime(2003, 1, 31));
    ASSERT_EQ(view->dayList().rowCount(), 1);
    // Nothing of the text is drawn under the recurrence icon at the row's right end.
    RECT r{};
    r.left = LVIR_BOUNDS;
    view->dayList().send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    // For a row ending at 240 and small icons 16 pixels wide, the icon starts at 222 and the pixel
    // sampled below is at 221.
    const int iconLeft = r.right - 2 - GetSystemMetrics(SM_CXSMICON);
    POINT corner{iconLeft - 1, r.top + 1};
    ClientToScreen(view->dayList().window(), &corner);
    EXPECT_EQ(pixel(corner), settings.backgroundColour()) << "the text ends left of the status icons";
}

TEST_F(MonthDayListTest, TapAndHoldOpensTheItemMenuOnTheRowAndNewAppointmentUsesTheShownDay) {
    addAppointment({.subject = u"First", .start = makeTime(2003, 1, 31, 9, 0)});
    const LONG second = addAppointment({.subject = u"Second", .start = makeTime(2003, 1, 31, 11, 0)});
    showView(makeTime(2003, 1, 31));

    const std::string screen = holdAndChoose(rowPoint(1), 0);
    EXPECT_NE(screen.find("New Appointment..."), std::string::npos) << screen;
    EXPECT_NE(screen.find("Delete"), std::string::npos);
    // Escape has already closed the menu here, so its row and object id must outlast the modal
    // loop.
    EXPECT_EQ(view->dayList().menu().itemIndex(), 1);
    EXPECT_EQ(view->dayList().menu().itemOid(), static_cast<DWORD>(second));
    // A start of -1 searches from the first row, so the answer 1 also means that row 0 is not
    // selected.
    EXPECT_EQ(view->dayList().send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    EXPECT_TRUE(editedStarts().empty()) << "a hold does not open the appointment";

    holdAndChoose(rowPoint(0), ID_ITEM_NEW_APPOINTMENT);
    ASSERT_EQ(editedStarts().size(), 1u);
    EXPECT_EQ(isoDay(editedStarts()[0]), "2003-01-31");

    // A hold below the rows opens nothing.
    POINT below = rowPoint(1);
    below.y += 60;
    EXPECT_EQ(holdAndChoose(below, 0).find("New Appointment..."), std::string::npos);
}

TEST_F(MonthDayListTest, EveryRowsEntryGoesWithItsRowOnReloadAndWithTheView) {
    addAppointment({.subject = u"One", .start = makeTime(2003, 1, 31, 8, 0)});
    addAppointment({.subject = u"Two", .start = makeTime(2003, 1, 31, 9, 0)});
    showView(makeTime(2003, 1, 31));
    // A copy of the handle, because the handler still compares against it during view.reset(),
    // when the view pointer is already null.
    HWND list = view->dayList().window();
    int deleted = 0;
    // Set only after showView, so nothing from the first fill is counted.
    onNotification([&](const NMHDR& header) {
        if (header.hwndFrom == list && header.code == LVN_DELETEITEM)
            ++deleted;
    });
    // The reload drops the two old entries and inserts two new rows, so the count is 2 with two
    // rows standing; destroying the view drops those as well and makes it 4.
    view->refresh(RefreshAll);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(view->dayList().rowCount(), 2);
    view.reset();
    EXPECT_EQ(deleted, 4) << "the rows left when the view goes";
}

TEST_F(MonthDayListTest, DeleteFromTheMenuAsksAndDeletesTheItemOrTheShownDaysOccurrence) {
    const LONG single = addAppointment({.subject = u"Once", .start = makeTime(2003, 1, 31, 8, 0)});
    const LONG series = addAppointment({.subject = u"Daily", .start = makeTime(2003, 1, 30, 9, 0)});
    makeDaily(series, 3);
    showView(makeTime(2003, 1, 31));
    ASSERT_EQ(rowTexts(), (std::vector<std::u16string>{u"8:00A-9:00A Once", u"9:00A-10:00A Daily"}));

    struct Case {
        int row;
        UINT answer;
        std::vector<std::u16string> left;
    };
    // The cases share one list and their order matters: deleting row 1 first leaves "Once" at
    // index 0 for the second case, while the other way round "Daily" would move up to row 0.
    const Case cases[] = {
        {1, IDNO, {u"8:00A-9:00A Once"}}, // only the occurrence of the shown day
        {0, IDYES, {}},
    };
    for (const Case& c : cases) {
        const POINT p = rowPoint(c.row);
        std::string box;
        // The whole exchange runs on the driver thread, since the view's thread is inside the
        // modal loop of the menu and then of the message box until each is answered.
        act([&] {
            host::automation::hold(p.x, p.y);
            // Finds the entry by its command id, not its text. If it is missing, the return leaves
            // only the lambda, box stays empty and the assertion after it fails.
            if (!tapIn(host::automation::dump(), "item", std::to_string(ID_ITEM_DELETE)))
                return;
            host::automation::idle();
            box = host::automation::dump();
            tapIn(box, "button", std::to_string(c.answer));
            host::automation::idle();
        });
        ASSERT_NE(box.find("message box"), std::string::npos) << "the delete asks first";
        // This test sets no store-change handler, so the row has to go without the frame reloading
        // the view.
        EXPECT_EQ(rowTexts(), c.left) << "answer " << c.answer;
    }
    ComPtr<IUnknown> item;
    EXPECT_FALSE(SUCCEEDED(app->GetItemFromOid(single, item.put())));
    // The days on either side of the shown one: both would be empty if the answer No had removed
    // the whole series.
    EntryList<AppointmentEntry> before, after;
    session.queryDay(makeTime(2003, 1, 30), before);
    session.queryDay(makeTime(2003, 2, 1), after);
    EXPECT_EQ(before.size(), 1u) << "the series keeps its other days";
    EXPECT_EQ(after.size(), 1u);
}

TEST_F(MonthDayListTest, AnAppointmentAddedByCedevMakesItsDayBoldAndTheListFollow) {
    const std::filesystem::path cedev = std::filesystem::path(DW_BINARY_DIR) / "tools/cedev";
    // The program's entry hands the store's notifications to the window manager; here the test does.
    objstore::setWindowPoster(PostMessageW);
    // The watcher is opened on the view's thread, as the main frame opens its watchers: the view's
    // own queries on this thread must still see what another process commits afterwards.
    DatabaseWatcher watcher(WatchedDatabase::Appointments);
    // Names the frame as the window that gets the change messages; the handler set below then
    // reloads the view.
    CENOTIFYREQUEST request{sizeof(CENOTIFYREQUEST), frame, CEDB_EXNOTIFICATION, nullptr, 0};
    EXPECT_TRUE(watcher.open(0, &request));
    onStoreChange([this] { view->reload(RefreshAppointments, nullptr); });
    showView(makeTime(2003, 1, 31));
    EXPECT_EQ(boldDays(), "none");

    const support::RunResult added = support::run({cedev.string(), "add", "appointment", "From cedev",
                                                   "--start", "2003-01-31T15:00", "--minutes", "30"},
                                                  device.environment());
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // The child's exit does not mean that its change has been delivered, so the list is polled.
    // The deadline turns a lost notification into a failed expectation instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (rowTexts().empty() && std::chrono::steady_clock::now() < until) {
        // Pumps this thread's messages, without which the posted notification would never reach
        // the frame; sleeping alone would not do.
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The bold days come from a worker and can arrive later than the rows, so they need a wait of
    // their own.
    waitForBoldDays();
    EXPECT_EQ(rowTexts(), std::vector<std::u16string>{u"3:00P-3:30P From cedev"});
    EXPECT_EQ(boldDays(), "2003-01-31");
    // The poster is set outside the fixture, so it is taken back here and does not carry over into
    // later tests.
    objstore::setWindowPoster(nullptr);
}

} // namespace
