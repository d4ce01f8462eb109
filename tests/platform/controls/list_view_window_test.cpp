// The list view as a window inside a parent: rows kept sorted, their rectangles and hit tests,
// deleting every row, and the taps, holds, keys and drawing the parent is told about, driven
// through the automation interface.
#include <gtest/gtest.h>

#include <vector>

#include "commctrl.h"
#include "control_window.h"
#include "controls/common_controls.h"
#include "host/automation.h"
#include "user/screen_frame.h"

using control_test::ControlWindow;
using control_test::Notice;
namespace automation = host::automation;

namespace {

void fillRect(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Each test gets a fresh parent window, with no notices and no answer left from another test. The
// helpers work on `list`, the list made last, so makeList has to come first.
class ListViewWindow : public ::testing::Test {
protected:
    HWND makeList(DWORD style, DWORD extended = 0, int height = 100) {
        list = ui.create(WC_LISTVIEWW, u"", WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | style,
                         {0, 0, 240, height}, 7);
        // The report view shows its rows through columns, so one is needed before any row can have
        // a label. It is 227 wide in a list of 240.
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = 227;
        ui.send(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        if (extended != 0) {
            // The first value is the mask and the second the new bits; passing the same value
            // twice turns these styles on and leaves the others as they are.
            ui.send(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
        }
        return list;
    }
    void addRows(std::initializer_list<const WCHAR*> texts) {
        // Positions start at 0 again on each call, so a second call puts its rows in front of
        // those already there: "one" and then {"two", "three"} gives two, three, one.
        int at = 0;
        for (const WCHAR* text : texts) {
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = at++;
            item.iImage = 0;
            item.pszText = const_cast<WCHAR*>(text);
            ui.send(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    // A small image list of 16 x 16 icons, so that rows have an icon between check box and label.
    void giveSmallImages() {
        ui.run([this] {
            HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR, 1, 1);
            HDC screenDc = GetDC(nullptr);
            HBITMAP picture = CreateCompatibleBitmap(screenDc, 16, 16);
            ReleaseDC(nullptr, screenDc);
            // The image list copies the bitmap, so the bitmap can be deleted right after. The
            // image list itself passes to the list view, which destroys it when it goes.
            ImageList_Add(images, picture, nullptr);
            DeleteObject(picture);
            // Sent directly and not through ui.send, because this task already runs on the
            // window's thread; a nested run would wait for itself.
            SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
            return 0;
        });
    }
    RECT rowRect(int index, int code) {
        // LVM_GETITEMRECT takes the part it is asked for, such as LVIR_ICON or LVIR_LABEL, in the
        // left field and overwrites it with the answer.
        RECT r{code, 0, 0, 0};
        ui.send(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // Returns the row under a client point, or -1 where there is none; `flags` tells which part of
    // the row was met.
    int hitTest(POINT p, UINT& flags) {
        LVHITTESTINFO hit{};
        hit.pt = p;
        const int row = static_cast<int>(ui.send(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        flags = hit.flags;
        return row;
    }
    void tap(POINT client) {
        // The tests think in the list's client coordinates, while the automation interface taps
        // points on the screen.
        const POINT p = ui.screen(list, client);
        automation::tap(p.x, p.y);
    }
    UINT stateOf(int index, UINT mask) {
        // The mask limits the answer to the bits asked for, so a test can compare the result with
        // an exact value.
        return static_cast<UINT>(ui.send(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }

    ControlWindow ui;
    HWND list = nullptr;
};

// A list view destroys the image lists it holds when it goes, unless it shares them; a list it is
// given in place of another hands the old one back alive either way.
TEST_F(ListViewWindow, DestroysTheImageListsItHoldsUnlessItSharesThem) {
    for (const bool shared : {false, true}) {
        makeList(shared ? LVS_SHAREIMAGELISTS : 0);
        // A destroyed image list no longer gives its icon size, so the call's failure tells that
        // it is gone.
        const auto alive = [](HIMAGELIST images) {
            int w = 0;
            int h = 0;
            return ImageList_GetIconSize(images, &w, &h) != FALSE;
        };
        const HIMAGELIST first = ImageList_Create(16, 16, ILC_COLOR, 1, 1);
        const HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR, 1, 1);
        const HIMAGELIST state = ImageList_Create(12, 12, ILC_COLOR, 1, 1);
        ui.send(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(first));
        // Setting a list returns the one it replaces. From here on `first` belongs to the test
        // again, so it must outlive the window in both rounds.
        EXPECT_EQ(ui.send(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small)),
                  reinterpret_cast<LRESULT>(first));
        ui.send(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(state));
        EXPECT_EQ(ui.send(list, LVM_GETIMAGELIST, LVSIL_STATE), reinterpret_cast<LRESULT>(state));
        EXPECT_TRUE(alive(first)) << "shared " << shared;
        // With shared false the window takes `small` and `state` with it; with shared true both
        // stay alive.
        ui.run([this] { return DestroyWindow(list); });
        EXPECT_EQ(alive(small), shared) << "shared " << shared;
        EXPECT_EQ(alive(state), shared) << "shared " << shared;
        // Frees what is left: only `first` in the unshared round, all three in the shared one.
        for (HIMAGELIST images : {first, small, state}) {
            if (alive(images)) {
                ImageList_Destroy(images);
            }
        }
    }
}

TEST_F(ListViewWindow, DeletingAllRowsReportsEveryRowAndKeepsHitTestsTrue) {
    makeList(LVS_SORTASCENDING);
    for (const WCHAR* text : {u"b", u"a"}) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.pszText = const_cast<WCHAR*>(text);
        // The letter doubles as item data, so the delete notices can still tell which row they are
        // about.
        item.lParam = text[0];
        ui.send(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    WCHAR first[8] = {};
    LVITEMW read{};
    read.mask = LVIF_TEXT;
    read.pszText = first;
    read.cchTextMax = 8;
    ASSERT_TRUE(ui.send(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(std::u16string(first), u"a") << "sorted on insert";

    const RECT bounds = rowRect(1, LVIR_BOUNDS);
    EXPECT_GT(bounds.bottom, bounds.top);
    UINT flags = 0;
    EXPECT_EQ(hitTest({50, (bounds.top + bounds.bottom) / 2}, flags), 1);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMLABEL));
    // A point 40 below the last row is inside no row, so the answer is -1 and not the nearest row.
    EXPECT_EQ(hitTest({50, bounds.bottom + 40}, flags), -1);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_NOWHERE));

    automation::idle();
    ui.clear();
    ui.send(list, LVM_DELETEALLITEMS);
    std::vector<UINT> codes;
    std::vector<LPARAM> data;
    for (const Notice& n : ui.notices()) {
        // Drawing notices are left out because their number depends on how often the list paints,
        // not on the deletion.
        if (n.message == WM_NOTIFY && n.code != NM_CUSTOMDRAW) {
            codes.push_back(n.code);
            data.push_back(n.param);
        }
    }
    // The parent gives LVN_DELETEALLITEMS the default answer, 0. An answer of TRUE would tell the
    // list to leave out the LVN_DELETEITEM for each row.
    EXPECT_EQ(codes, (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
    // The leading 0 goes with LVN_DELETEALLITEMS: decode reads no item data for that code, so its
    // Notice keeps the default. The rows follow in their sorted order.
    EXPECT_EQ(data, (std::vector<LPARAM>{0, 'a', 'b'})) << "each row's item data once, for the owner to free";
    EXPECT_EQ(ui.send(list, LVM_GETITEMCOUNT), 0);
}

TEST_F(ListViewWindow, TapsOnCheckBoxIconAndLabelHitTestAndNotifyAsTheyShould) {
    makeList(LVS_SINGLESEL | LVS_SHOWSELALWAYS, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    giveSmallImages();
    addRows({u"Dentist", u"Pay rent", u"Call Anna"});
    const RECT icon = rowRect(1, LVIR_ICON);
    const RECT label = rowRect(1, LVIR_LABEL);
    ASSERT_GT(icon.left, 2) << "a check box before the icon";
    ASSERT_GE(label.left, icon.right);
    const int middle = (icon.top + icon.bottom) / 2;
    EXPECT_EQ(stateOf(1, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)))
        << "new rows of a check-box list start unchecked";

    struct Case {
        const char* where;
        POINT point;
        UINT flags;
        UINT stateImageAfter;
    };
    // The order matters, as each tap starts from the state the one before it left. The first box
    // tap takes the state image from 1 to 2, the icon and label taps leave it at 2, and the second
    // box tap brings it back to 1. The box is hit halfway between x 2 and the icon's left edge:
    // with an icon at 18 that would be x 10.
    const Case cases[] = {
        {"check box", {(2 + icon.left) / 2, middle}, LVHT_ONITEMSTATEIMAGE, 2},
        {"icon", {(icon.left + icon.right) / 2, middle}, LVHT_ONITEMICON, 2},
        {"label", {label.left + 10, middle}, LVHT_ONITEMLABEL, 2},
        {"check box again", {(2 + icon.left) / 2, middle}, LVHT_ONITEMSTATEIMAGE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        UINT flags = 0;
        EXPECT_EQ(hitTest(c.point, flags), 1);
        EXPECT_EQ(flags, c.flags);
        ui.clear();
        tap(c.point);
        const auto clicks = ui.notices(WM_NOTIFY, NM_CLICK);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].item, 1);
        EXPECT_EQ(clicks[0].point.x, c.point.x);
        EXPECT_EQ(clicks[0].point.y, c.point.y);
        // The state image index sits in bits 12 to 15 of the state, so index 1 reads 0x1000 and
        // index 2 reads 0x2000.
        EXPECT_EQ(stateOf(1, LVIS_STATEIMAGEMASK),
                  static_cast<UINT>(INDEXTOSTATEIMAGEMASK(c.stateImageAfter)));
        EXPECT_EQ(stateOf(1, LVIS_SELECTED | LVIS_FOCUSED), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    }
    const std::string dump = automation::dump();
    // Two box taps have brought row 1 back to state image 1. Row 0 was not tapped, so its line has
    // neither selected nor focused.
    EXPECT_NE(dump.find("[1] image 0 state image 1 selected focused text \"Pay rent\""), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("[0] image 0 state image 1 text \"Dentist\""), std::string::npos) << dump;
}

TEST_F(ListViewWindow, TheFirstTapSelectsAndAStateImageTapReportsTheChange) {
    makeList(LVS_SINGLESEL, LVS_EX_CHECKBOXES);
    addRows({u"one", u"two"});
    const RECT label0 = rowRect(0, LVIR_LABEL);
    const RECT label1 = rowRect(1, LVIR_LABEL);
    // Selects row 0 first, so that the next tap has a selection to take away; the notices of this
    // tap are then cleared.
    tap({label0.left + 5, label0.top + 3});
    ui.clear();
    tap({label1.left + 5, label1.top + 3});
    EXPECT_EQ(stateOf(0, LVIS_SELECTED), 0u) << "single selection";
    bool deselected = false;
    bool selected = false;
    for (const Notice& n : ui.notices(WM_NOTIFY, LVN_ITEMCHANGED)) {
        // Compares old and new state because a notice may report other bits as well: the selection
        // is lost only if its bit is in oldState and missing from newState, and gained the other
        // way round.
        deselected |= n.item == 0 && (n.oldState & LVIS_SELECTED) && !(n.newState & LVIS_SELECTED);
        selected |= n.item == 1 && (n.newState & LVIS_SELECTED) && !(n.oldState & LVIS_SELECTED);
    }
    EXPECT_TRUE(deselected);
    EXPECT_TRUE(selected);

    ui.clear();
    // These rows have no icon, so the check box fills the space up to the label, and the tap goes
    // to the middle of that.
    tap({(2 + label1.left) / 2, label1.top + 3});
    const auto changes = ui.notices(WM_NOTIFY, LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 1u) << "the row was selected already: only its state image changes";
    EXPECT_EQ(changes[0].flags, static_cast<UINT>(LVIF_STATE));
    EXPECT_EQ(changes[0].oldState & LVIS_STATEIMAGEMASK, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
    EXPECT_EQ(changes[0].newState & LVIS_STATEIMAGEMASK, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
}

TEST_F(ListViewWindow, HoldingARowSendsTheContextMenuGestureWithTheActionPointInsteadOfAClick) {
    makeList(LVS_SINGLESEL);
    addRows({u"one", u"two", u"three"});
    const RECT label = rowRect(2, LVIR_LABEL);
    const POINT client{label.left + 20, (label.top + label.bottom) / 2};
    const POINT at = ui.screen(list, client);
    automation::hold(at.x, at.y);
    const auto holds = ui.notices(WM_NOTIFY, GN_CONTEXTMENU);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].item, 2);
    EXPECT_EQ(holds[0].point.x, at.x) << "the action point is on the screen";
    EXPECT_EQ(holds[0].point.y, at.y);
    // The same press must not count twice, once as a hold and once as a click.
    EXPECT_TRUE(ui.notices(WM_NOTIFY, NM_CLICK).empty());
    EXPECT_EQ(stateOf(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED)) << "the held row is selected";

    // The shell's recogniser, once installed, decides for a plain tap too.
    static POINT asked;
    // The lambda captures nothing and can reach `asked` only because that is static.
    controls::setGestureRecognizer([](SHRGINFO* info) -> DWORD {
        asked = info->ptDown;
        return GN_CONTEXTMENU;
    });
    ui.clear();
    tap(client);
    // The recogniser is not tied to this list or its window, so it is removed here; left in place,
    // it would go on deciding about taps in later tests.
    controls::setGestureRecognizer(nullptr);
    EXPECT_EQ(ui.notices(WM_NOTIFY, GN_CONTEXTMENU).size(), 1u);
    EXPECT_EQ(asked.x, client.x) << "the recogniser gets the client point";
    EXPECT_EQ(asked.y, client.y);
}

TEST_F(ListViewWindow, KeysMoveTheSelectionAndReturnReportsTheRow) {
    makeList(LVS_SINGLESEL);
    addRows({u"one", u"two", u"three"});
    const RECT label = rowRect(0, LVIR_LABEL);
    // The tap selects row 0 and gives the list the focus, without which the keys would not reach
    // it. Down, Down, Up then goes 1, 2, 1.
    tap({label.left + 5, label.top + 3});
    automation::key("Down");
    automation::key("Down");
    automation::key("Up");
    EXPECT_EQ(ui.send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    ui.clear();
    automation::key("Return");
    const auto returns = ui.notices(WM_NOTIFY, NM_RETURN);
    // Only the number of notices is checked: NM_RETURN is a bare NMHDR and names no row.
    ASSERT_EQ(returns.size(), 1u);
    automation::key("Down");
    automation::key("Down");
    automation::key("Down");
    // From row 1 the first Down reaches row 2, the last one, and the other two must leave the
    // selection there.
    EXPECT_EQ(ui.send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2)
        << "stops at the end";
}

TEST_F(ListViewWindow, CustomDrawAsksForTheStagesItWasToldToAndDrawsTheColoursItIsGiven) {
    makeList(LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    addRows({u"one", u"two"});
    LVITEMW select{};
    select.stateMask = LVIS_SELECTED;
    select.state = LVIS_SELECTED;
    ui.send(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
    constexpr COLORREF kRed = RGB(255, 0, 0);
    // Runs on the window's thread in the middle of the list's painting. The value returned for one
    // stage decides which stages follow, and the expected list below depends on that.
    ui.answer([](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != NM_CUSTOMDRAW) {
            return std::nullopt;
        }
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            // Asks for a call before each row and one more after the whole list is painted;
            // without the first flag the row stages would not come at all.
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            if (draw->nmcd.dwItemSpec == 0) {
                draw->clrTextBk = kRed;
                return CDRF_NOTIFYPOSTPAINT;
            }
            // The program's own rows: it draws the whole row and the list draws nothing over it.
            fillRect(draw->nmcd.hdc, draw->nmcd.rc, RGB(0, 255, 0));
            return CDRF_SKIPDEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    });
    ui.clear();
    ui.run([this] { return InvalidateRect(list, nullptr, TRUE); });
    automation::idle();
    std::vector<std::pair<DWORD, int>> stages;
    UINT selectedState = 0;
    for (const Notice& n : ui.notices(WM_NOTIFY, NM_CUSTOMDRAW)) {
        const bool itemStage = (n.stage & CDDS_ITEM) != 0;
        // The item number means something only in the row stages; the two stages of the whole list
        // are entered as -1 so that they compare cleanly.
        stages.emplace_back(n.stage, itemStage ? n.item : -1);
        if (n.stage == CDDS_ITEMPREPAINT && n.item == 1) {
            selectedState = n.itemState;
        }
    }
    // Row 0 asked for a call after painting and gets it. Row 1 answered CDRF_SKIPDEFAULT, so no
    // CDDS_ITEMPOSTPAINT follows for it.
    const std::vector<std::pair<DWORD, int>> expected{{CDDS_PREPAINT, -1},
                                                      {CDDS_ITEMPREPAINT, 0},
                                                      {CDDS_ITEMPOSTPAINT, 0},
                                                      {CDDS_ITEMPREPAINT, 1},
                                                      {CDDS_POSTPAINT, -1}};
    EXPECT_EQ(stages, expected);
    EXPECT_TRUE(selectedState & CDIS_SELECTED);

    const RECT label = rowRect(0, LVIR_LABEL);
    // Close to the label's right edge and top, away from the letters of the short text, so the
    // pixel shows pure background.
    const POINT corner = ui.screen(list, {label.right - 3, label.top + 1});
    const auto frame = user::screen::frame();
    // A frame pixel has red in its high byte, 0xFF0000, whereas the COLORREF RGB(255, 0, 0) is
    // 0x0000FF.
    EXPECT_EQ(frame.pixel(corner.x, corner.y), 0xFF0000u) << "the row's text background is the answer's";
    const RECT skipped = rowRect(1, LVIR_BOUNDS);
    const POINT from = ui.screen(list, {skipped.left, skipped.top});
    int other = 0;
    for (int y = 0; y < skipped.bottom - skipped.top; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Counts each pixel that is not the green of the answer. Row 1 is selected, so a
            // highlight or a label painted over it would show up here.
            other += frame.pixel(from.x + x, from.y + y) == 0x00FF00u ? 0 : 1;
        }
    }
    EXPECT_EQ(other, 0) << "nothing of the selected row drawn over the parent's picture";
}

TEST_F(ListViewWindow, OwnerDrawnRowsTakeTheMeasuredHeightAndAreDrawnByTheParent) {
    // Installed before the list exists, because the list may ask for its row height while it is
    // being created. TRUE for WM_DRAWITEM says the row is handled, though nothing is painted.
    ui.answer([](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 30;
            return TRUE;
        }
        return message == WM_DRAWITEM ? std::optional<LRESULT>(TRUE) : std::nullopt;
    });
    makeList(LVS_SINGLESEL | LVS_OWNERDRAWFIXED);
    addRows({u"one", u"two"});
    const RECT second = rowRect(1, LVIR_BOUNDS);
    EXPECT_EQ(second.bottom - second.top, 30);
    // For WM_MEASUREITEM, decode puts the control type into `code`, so the filter is ODT_LISTVIEW
    // and not a notification code.
    const auto measured = ui.notices(WM_MEASUREITEM, ODT_LISTVIEW);
    ASSERT_FALSE(measured.empty());
    EXPECT_EQ(measured[0].id, 7);

    // Selects row 1, so that the repaint has one plain row and one selected row to report.
    tap({40, second.top + 10});
    ui.clear();
    ui.run([this] { return InvalidateRect(list, nullptr, TRUE); });
    automation::idle();
    const auto draws = ui.notices(WM_DRAWITEM, ODA_DRAWENTIRE);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].item, 0);
    EXPECT_FALSE(draws[0].flags & ODS_SELECTED);
    EXPECT_EQ(draws[1].item, 1);
    EXPECT_TRUE(draws[1].flags & ODS_SELECTED);
}

TEST_F(ListViewWindow, TheScrollBarsArrowsTrackAndDraggedThumbMoveTheRows) {
    makeList(LVS_SINGLESEL);
    addRows({u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"10",
             u"11", u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20"});
    const int page = static_cast<int>(ui.send(list, LVM_GETCOUNTPERPAGE));
    ASSERT_LT(page, 20);
    // The middle of the scroll bar at the list's right edge. The arrow buttons are taken to be as
    // tall as the bar is wide.
    const int x = 240 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    auto top = [this] { return static_cast<int>(ui.send(list, LVM_GETTOPINDEX)); };

    // The list is 100 high, so this is the middle of the down arrow; the next tap lands 2 above
    // that arrow, on the track.
    tap({x, 100 - arrow / 2});
    EXPECT_EQ(top(), 1) << "the down arrow scrolls a row";
    tap({x, 100 - arrow - 2});
    EXPECT_EQ(top(), 1 + page) << "the track below the thumb scrolls a page";
    tap({x, arrow / 2});
    // The up arrow takes one row back from 1 + page, which leaves page.
    EXPECT_EQ(top(), page);

    // Take the thumb (just below the up arrow at the top) and drag it to the bottom and back.
    ui.send(list, LVM_ENSUREVISIBLE, 0, FALSE);
    ASSERT_EQ(top(), 0);
    const POINT from = ui.screen(list, {x, arrow + 2});
    // Moving 200 down leaves a list only 100 high, so the thumb has to follow the stylus outside
    // the window and stop at its end. With 20 rows the last possible top row is 20 - page.
    automation::drag(from.x, from.y, from.x, from.y + 200);
    EXPECT_EQ(top(), 20 - page) << "dragged past the end: the last page";
    EXPECT_EQ(ui.run([] { return GetCapture(); }), nullptr) << "the lift releases the stylus";
    const RECT last = rowRect(19, LVIR_BOUNDS);
    EXPECT_LE(last.bottom, 100);
    EXPECT_TRUE(ui.notices(WM_NOTIFY, NM_CLICK).empty()) << "scrolling is not a tap on a row";
}

TEST_F(ListViewWindow, WithRedrawOffRowsChangeUnseenUntilRedrawIsOnAgain) {
    makeList(LVS_SINGLESEL);
    addRows({u"one"});
    // Lets the first painting finish, so that it cannot be taken for drawing done while redraw is
    // off.
    automation::idle();
    ui.send(list, WM_SETREDRAW, FALSE);
    ui.clear();
    addRows({u"two", u"three"});
    // Even an explicit request to repaint must bring no drawing notice now.
    ui.run([this] { return InvalidateRect(list, nullptr, TRUE); });
    automation::idle();
    EXPECT_TRUE(ui.notices(WM_NOTIFY, NM_CUSTOMDRAW).empty()) << "nothing drawn while redraw is off";
    EXPECT_EQ(ui.send(list, LVM_GETITEMCOUNT), 3) << "the rows are there all the same";
    ui.send(list, WM_SETREDRAW, TRUE);
    // The test does not invalidate the list again: switching redraw on has to bring the painting
    // by itself.
    automation::idle();
    EXPECT_FALSE(ui.notices(WM_NOTIFY, NM_CUSTOMDRAW).empty()) << "drawn again once it is on";
}

TEST_F(ListViewWindow, TheParentHearsWhenTheListGainsAndLosesTheFocus) {
    makeList(LVS_SINGLESEL);
    addRows({u"one"});
    // Lies below the list, which ends at 100, so tapping it takes the focus away without touching
    // a row.
    const HWND other = ui.create(u"BUTTON", u"Other", WS_VISIBLE | BS_PUSHBUTTON, {10, 150, 90, 172}, 8);
    const RECT label = rowRect(0, LVIR_LABEL);
    tap({label.left + 5, label.top + 3});
    // Nothing has been cleared since the list was made, so the count of 1 also shows that creating
    // it sent no focus notice.
    EXPECT_EQ(ui.notices(WM_NOTIFY, NM_SETFOCUS).size(), 1u);
    EXPECT_TRUE(ui.notices(WM_NOTIFY, NM_KILLFOCUS).empty());
    const POINT button = ui.screen(other, {10, 10});
    automation::tap(button.x, button.y);
    const auto lost = ui.notices(WM_NOTIFY, NM_KILLFOCUS);
    ASSERT_EQ(lost.size(), 1u);
    // 7 is the id makeList gives the list and 8 is the button's, so the notice is known to come
    // from the list.
    EXPECT_EQ(lost[0].id, 7);
    EXPECT_EQ(stateOf(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED))
        << "the list keeps its selection; the program clears it where it must not show";
}

} // namespace
