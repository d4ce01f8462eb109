// The colour picker on the general page's button: the drop-down list's place, opening and closing
// by taps, the arrow keys, and the swatch the closed button shows.
#include <commctrl.h>
#include <winlib/dialog.h>

#include "core/background_colours.h"
#include "dialog_test_fixture.h"
#include "dialogs/colour_picker.h"
#include "gdi/surface.h"
#include "host/automation.h"
#include "res/resource.h"
#include "user/input.h"

namespace {

// Stands in for the general page: it hands its controls' notifications back to them.
class HostPage : public winlib::DialogBase {
public:
    // Owner-draw and button notifications go to the parent window, so without this reflection the
    // picker would not hear of its own button.
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{winlib::reflectNotifications()};
        return map.dispatch(*this, m);
    }
};

class ColourPickerTest : public DialogTest {
protected:
    // Builds the page with the given row chosen. The picker is attached first, then filled from
    // the colour table, so a row's number equals its index in the table.
    void open(int selected) {
        page = host.createModeless(IDD_GENERAL_OPTIONS, nullptr);
        ASSERT_NE(page, nullptr);
        keysTo = page;
        ShowWindow(page, SW_SHOW);
        ASSERT_TRUE(picker.attach(GetDlgItem(page, IDC_BACKGROUND_COLOUR)));
        for (COLORREF colour : BackgroundColours) {
            picker.add(colour);
        }
        picker.setVisibleRows(6);
        picker.select(selected);
        picker.repaintButton();
        settle();
    }
    // The page is destroyed while host still exists, and before the base fixture cleans up.
    void TearDown() override {
        if (page != nullptr) {
            DestroyWindow(page);
        }
        DialogTest::TearDown();
    }

    void tapAt(POINT p) {
        // Pending work is finished before the tap, so it meets the current windows, and again
        // after it, so the checks see the result.
        act([p] {
            host::automation::idle();
            user::input::stylusDown(p);
            user::input::stylusUp(p);
            host::automation::idle();
        });
    }
    void tapButton() { tapAt(centre(picker.button())); }
    void key(const char* name) {
        act([name] { host::automation::key(name); });
    }
    static POINT centre(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    RECT rowOnScreen(int row) {
        RECT r{};
        // LVM_GETITEMRECT takes the kind of rectangle wanted in the left field and then overwrites
        // it.
        r.left = LVIR_BOUNDS;
        SendMessageW(picker.list(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        // Both corners are mapped from list to screen coordinates, which taps and window
        // rectangles use.
        MapWindowPoints(picker.list(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static COLORREF pixel(int x, int y) { return gdi::toColorref(gdi::screen().pixel(x, y)); }

    HostPage host;
    ColourPicker picker;
    HWND page = nullptr;
};

TEST_F(ColourPickerTest, TheListDropsUnderTheButtonSixRowsHighAndTheButtonClosesItForGood) {
    open(3);
    HWND list = picker.list();
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetWindowLongW(picker.button(), GWL_STYLE) & (BS_OWNERDRAW | BS_NOTIFY),
              BS_OWNERDRAW | BS_NOTIFY);

    RECT button{}, frame{};
    GetWindowRect(picker.button(), &button);
    GetWindowRect(list, &frame);
    RECT row = rowOnScreen(0);
    EXPECT_EQ(frame.left, button.left);
    EXPECT_EQ(frame.right, button.right);
    // The list overlaps the button by one pixel, so their borders share a line.
    EXPECT_EQ(frame.top, button.bottom - 1);
    // Six rows, and one pixel each for the top and bottom border.
    EXPECT_EQ(frame.bottom - frame.top, 6 * (row.bottom - row.top) + 2);

    tapButton();
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), list);
    tapButton();
    EXPECT_FALSE(IsWindowVisible(list)) << "the tap that closes the list must not open it again";
    EXPECT_EQ(picker.value(), 3);
}

TEST_F(ColourPickerTest, ATappedRowBecomesTheValueAndClosesTheList) {
    open(0);
    tapButton();
    // The row's place is read after the list has opened, and the tap goes to its middle.
    RECT row = rowOnScreen(2);
    tapAt({(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    EXPECT_EQ(picker.value(), 2);
    EXPECT_FALSE(IsWindowVisible(picker.list()));
    EXPECT_EQ(GetFocus(), picker.button());
}

TEST_F(ColourPickerTest, ATapOnThePageClosesTheListAndKeepsTheSelection) {
    open(4);
    tapButton();
    ASSERT_TRUE(IsWindowVisible(picker.list()));
    RECT client{};
    GetWindowRect(page, &client);
    // A spot near the page's lower left corner, away from the button and its list.
    tapAt({client.left + 4, client.bottom - 4});
    EXPECT_FALSE(IsWindowVisible(picker.list()));
    EXPECT_EQ(picker.value(), 4);
}

TEST_F(ColourPickerTest, ArrowKeysOnTheClosedButtonStepThroughTheRowsWithinTheTable) {
    // The table has rows 0 to 10, so Up at 0 and Down at 10 stay put instead of wrapping round.
    const struct {
        int from;
        const char* key;
        int to;
    } cases[] = {{0, "Up", 0}, {10, "Down", 10}, {3, "Down", 4}, {3, "Up", 2}};
    for (const auto& c : cases) {
        open(c.from);
        SetFocus(picker.button());
        settle();
        key(c.key);
        EXPECT_EQ(picker.value(), c.to) << c.key << " from " << c.from;
        EXPECT_FALSE(IsWindowVisible(picker.list())) << c.key << " from " << c.from;
        DestroyWindow(page);
        // Each round opens a new page, and clearing the handle keeps TearDown from destroying the
        // last one again.
        page = nullptr;
    }
}

TEST_F(ColourPickerTest, TheButtonShowsTheChosenColourOrAnAutomaticSwatch) {
    open(5);
    RECT b{};
    GetWindowRect(picker.button(), &b);
    // The swatch's middle, left of the arrow box.
    const int x = b.left + 6, y = (b.top + b.bottom) / 2;
    EXPECT_EQ(pixel(x, y), RGB(255, 208, 208));
    EXPECT_EQ(pixel(b.left + 4, y), RGB(128, 128, 128)) << "the swatch's grey outline";

    picker.select(0);
    picker.repaintButton();
    settle();
    EXPECT_EQ(pixel(b.left + 4, b.top + 4), RGB(128, 128, 128));
    int white = 0, dark = 0;
    // Scans one line through the middle, from inside the outline to short of the arrow box,
    // counting pure white and pure black pixels.
    for (int px = b.left + 5; px < b.right - 14; ++px) {
        COLORREF c = pixel(px, y);
        white += c == RGB(255, 255, 255);
        dark += c == RGB(0, 0, 0);
    }
    // The limits are low because the number of pixels the lettering covers depends on the font.
    EXPECT_GT(dark, 10) << "a dark swatch";
    EXPECT_GT(white, 3) << "with \"(Auto)\" written on it";
}

} // namespace
