/*
 * Checks the parts of the list view that need no window. ListModel keeps the rows with their texts
 * and states, finds the next row that fits some flags and picks the place for a sorted insert.
 * ListGeometry turns rows into rectangles and points into rows; the tests fill in its fields
 * directly, row count included.
 */
#include <gtest/gtest.h>

#include "controls/list_view_layout.h"
#include "controls/list_view_model.h"

namespace controls {
namespace {

ListModel rowsWithStates(std::initializer_list<UINT> states) {
    ListModel model;
    for (UINT state : states) {
        ListRow row;
        row.state = state;
        model.insert(model.count(), row);
    }
    return model;
}

TEST(ListModel, NextItemFollowsFlagsAndDirection) {
    const ListModel model = rowsWithStates({0, LVIS_SELECTED, 0, LVIS_SELECTED | LVIS_FOCUSED, 0});
    // The search leaves out the start row itself, and -1 starts before the first row. LVNI_ABOVE
    // walks backwards: from 4 with LVNI_SELECTED it finds 3. Nothing lies below -1 or to the left
    // of a row in one column.
    struct Case {
        int start;
        UINT flags;
        int expected;
    } cases[] = {
        {-1, LVNI_SELECTED, 1},
        {1, LVNI_SELECTED, 3},
        {3, LVNI_SELECTED, -1},
        {-1, LVNI_FOCUSED, 3},
        {-1, LVNI_ALL, 0},
        {2, LVNI_ABOVE, 1},
        {0, LVNI_ABOVE, -1},
        {2, LVNI_BELOW, 3},
        {4, LVNI_BELOW, -1},
        {-1, LVNI_BELOW, -1},
        {4, LVNI_ABOVE | LVNI_SELECTED, 3},
        {2, LVNI_TOLEFT, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.next(c.start, c.flags), c.expected) << "start " << c.start << " flags " << c.flags;
    }
    EXPECT_EQ(model.selectedCount(), 2);
}

TEST(ListModel, SortedInsertionKeepsEqualTextsInArrivalOrder) {
    ListModel model;
    for (const char16_t* text : {u"beta", u"Alpha", u"gamma", u"alpha"}) {
        ListRow row;
        row.text = text;
        // The comparison ignores case and a new row goes after its equals: "alpha", arriving last,
        // lands at 1 behind "Alpha".
        model.insert(model.insertPosition(0, row.text, SortOrder::Ascending), row);
    }
    ASSERT_EQ(model.count(), 4);
    EXPECT_EQ(model.row(0).text, u"Alpha");
    EXPECT_EQ(model.row(1).text, u"alpha");
    EXPECT_EQ(model.row(2).text, u"beta");
    EXPECT_EQ(model.row(3).text, u"gamma");
    // Unsorted, the wanted index is kept but held to the row count, so 99 becomes 4.
    EXPECT_EQ(model.insertPosition(99, u"x", SortOrder::None), 4);
    EXPECT_EQ(model.insertPosition(1, u"x", SortOrder::None), 1);
}

// The task pane's layout: check boxes, 16-pixel icons, one column of 227 pixels.
ListGeometry taskPane() {
    ListGeometry g;
    g.rowHeight = 16;
    g.stateWidth = 16;
    g.iconWidth = 16;
    g.firstColumnWidth = 227;
    g.totalWidth = 227;
    g.clientHeight = 100;
    g.count = 3;
    return g;
}

TEST(ListGeometry, HitTestNamesTheRowPartUnderThePoint) {
    // A row's check box part runs to x 17, the icon from 18 to 33, the label from 34 to 226. Three
    // rows of 16 end at y 48, so 48 is empty space, while 100 is already past the client height.
    const ListGeometry g = taskPane();
    struct Case {
        POINT point;
        int row;
        UINT flags;
    } cases[] = {
        {{5, 3}, 0, LVHT_ONITEMSTATEIMAGE}, {{17, 20}, 1, LVHT_ONITEMSTATEIMAGE},
        {{18, 20}, 1, LVHT_ONITEMICON},     {{33, 40}, 2, LVHT_ONITEMICON},
        {{34, 40}, 2, LVHT_ONITEMLABEL},    {{200, 5}, 0, LVHT_ONITEMLABEL},
        {{100, 48}, -1, LVHT_NOWHERE},      {{230, 5}, -1, LVHT_NOWHERE},
        {{10, 100}, -1, LVHT_BELOW},
    };
    for (const auto& c : cases) {
        UINT flags = 0;
        EXPECT_EQ(g.hitTest(c.point, flags), c.row) << c.point.x << "," << c.point.y;
        EXPECT_EQ(flags, c.flags) << c.point.x << "," << c.point.y;
    }
    // The rectangles a program draws into agree with the hit test.
    const RECT icon = g.rect(1, LVIR_ICON);
    EXPECT_EQ(icon.left, 18);
    EXPECT_EQ(icon.right, 34);
    EXPECT_EQ(g.rect(1, LVIR_BOUNDS).top, 16);
    EXPECT_EQ(g.rect(1, LVIR_LABEL).right, 227);
}

TEST(ListGeometry, WithoutPicturesTheWholeRowIsLabel) {
    ListGeometry g = taskPane();
    g.stateWidth = 0;
    g.iconWidth = 0;
    UINT flags = 0;
    EXPECT_EQ(g.hitTest({0, 1}, flags), 0);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMLABEL));
}

TEST(ListGeometry, ScrollingKeepsTheRowInView) {
    ListGeometry g = taskPane();
    g.count = 20;
    g.clientHeight = 98; // six rows of 16
    EXPECT_EQ(g.rowsPerPage(), 6);
    // A row below the view becomes the last of the page, 10 - 6 + 1 = 5. One above becomes the
    // top, and one in view moves nothing.
    EXPECT_EQ(g.topToShow(10), 5);
    g.topIndex = 8;
    EXPECT_EQ(g.topToShow(3), 3);
    EXPECT_EQ(g.topToShow(10), 8);
    UINT flags = 0;
    // y 17 falls in the second visible row, and with 8 at the top that is row 9.
    EXPECT_EQ(g.hitTest({40, 17}, flags), 9);
}

} // namespace
} // namespace controls
