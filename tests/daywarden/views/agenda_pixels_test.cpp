// What the agenda's rows show, read from the screen: the appointments' status icons in their order
// and the completed task struck through.
#include <gtest/gtest.h>

#include <commctrl.h>

#include "agenda_test_fixture.h"
#include "core/app_settings.h"
#include "gdi/surface.h"
#include "pim/task_entry.h"
#include "user/screen_frame.h"

namespace {

// The 16 x 16 pixels of a screen square.
std::vector<std::uint32_t> square(const gdi::Surface& screen, POINT topLeft) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.push_back(screen.pixel(topLeft.x + x, topLeft.y + y));
    return pixels;
}

RECT rowOnScreen(HWND list, int row) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(AgendaViewTest, StatusIconsStandFromTheRightNoteThenRecurrenceThenPrivate) {
    settings.Flags |= AppSettings::NoteIcon | AppSettings::RecurIcon | AppSettings::PrivateIcon;
    addAppointment({.subject = u"Note", .start = day(0, 8), .note = true});
    addAppointment({.subject = u"Private", .start = day(0, 9), .isPrivate = true});
    makeDaily(addAppointment({.subject = u"All", .start = day(0, 12), .isPrivate = true, .note = true}), 2);
    makeDaily(addAppointment({.subject = u"Series", .start = day(0, 14)}), 2);
    addAppointment({.subject = u"Plain", .start = day(0, 16)});
    showView(day(0));
    ASSERT_EQ(rowCount(view->appointmentWindow()), 5);
    const gdi::Surface screen = user::screen::frame();
    // Slot k of a row: k icons left of the row's right edge less its 2-pixel margin, 1 pixel down.
    auto slot = [&](int row, int k) {
        const RECT r = rowOnScreen(view->appointmentWindow(), row);
        return square(screen, POINT{r.right - 2 - 16 * (k + 1), r.top + 1});
    };
    const auto note = slot(0, 0), privacy = slot(1, 0), recurring = slot(3, 0), empty = slot(4, 0);
    EXPECT_NE(note, empty);
    EXPECT_NE(note, privacy);
    EXPECT_NE(recurring, privacy);
    EXPECT_EQ(slot(2, 0), note);
    EXPECT_EQ(slot(2, 1), recurring);
    EXPECT_EQ(slot(2, 2), privacy);
    EXPECT_EQ(slot(1, 1), empty) << "one icon takes one slot";

    // Without the settings' icon bits no status icon is drawn.
    settings.Flags &= ~(AppSettings::NoteIcon | AppSettings::RecurIcon | AppSettings::PrivateIcon);
    view->refresh(RefreshAll);
    settle();
    const gdi::Surface plain = user::screen::frame();
    const RECT r = rowOnScreen(view->appointmentWindow(), 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(square(plain, POINT{r.right - 2 - 16 * (k + 1), r.top + 1}), empty) << "slot " << k;
}

// The longest run of pixels in a row of the screen that differ from the background, between x0 and x1.
int longestRun(const gdi::Surface& screen, int y, int x0, int x1, std::uint32_t background) {
    int best = 0, run = 0;
    for (int x = x0; x < x1; ++x) {
        run = screen.pixel(x, y) == background ? 0 : run + 1;
        best = std::max(best, run);
    }
    return best;
}

TEST_F(AgendaViewTest, ACompletedTaskIsStruckThrough) {
    addTask(u"Water the garden", true);
    addTask(u"Water the garden", false);
    showView(day(0));
    ASSERT_EQ(rowCount(view->taskWindow()), 2);
    const gdi::Surface screen = user::screen::frame();
    int runs[2] = {};
    bool complete[2] = {};
    for (int row = 0; row < 2; ++row) {
        const RECT r = rowOnScreen(view->taskWindow(), row);
        const std::uint32_t background = screen.pixel(r.right - 3, r.top + 1);
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            runs[row] = std::max(runs[row], longestRun(screen, y, r.left + 40, r.right - 40, background));
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessageW(view->taskWindow(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        complete[row] = reinterpret_cast<const TaskEntry*>(item.lParam)->completed;
    }
    ASSERT_NE(complete[0], complete[1]);
    const int struck = complete[0] ? runs[0] : runs[1];
    const int plain = complete[0] ? runs[1] : runs[0];
    EXPECT_GT(struck, 50) << "a line through the subject";
    EXPECT_LT(plain, 20) << "letters only";
}

} // namespace
