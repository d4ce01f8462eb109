/*
 * Turns row indexes into pixel rectangles, and points back into rows, from the plain numbers in
 * ListGeometry. The rectangles build on one another: the icon starts where the state image ends
 * and the label where the icon ends, so moving one edge moves those after it. hitTest reads the
 * same edges, which keeps hits in step with the layout.
 */
#include "controls/list_view_layout.h"

#include <algorithm>

namespace controls {

RECT ListGeometry::bounds(int index) const {
    const int top = rowTop(index);
    return {0, top, totalWidth, top + rowHeight};
}

RECT ListGeometry::stateRect(int index) const {
    const int top = rowTop(index);
    const int left = stateWidth > 0 ? kListInset : 0;
    return {left, top, left + stateWidth, top + rowHeight};
}

RECT ListGeometry::iconRect(int index) const {
    const RECT state = stateRect(index);
    const int left = stateWidth > 0 ? state.right : kListInset;
    return {left, state.top, left + iconWidth, state.bottom};
}

RECT ListGeometry::labelRect(int index) const {
    const RECT icon = iconRect(index);
    // A first column narrower than the pictures gives an empty label, not one with its right edge
    // left of its left.
    return {icon.right, icon.top, std::max<LONG>(icon.right, firstColumnWidth), icon.bottom};
}

RECT ListGeometry::rect(int index, int code) const {
    switch (code) {
    case LVIR_ICON:
        return iconRect(index);
    case LVIR_LABEL:
        return labelRect(index);
    case LVIR_SELECTBOUNDS: {
        RECT r = bounds(index);
        r.left = iconRect(index).left;
        return r;
    }
    default:
        return bounds(index);
    }
}

int ListGeometry::rowsPerPage() const {
    return rowHeight > 0 ? std::max(0, (clientHeight - headerHeight) / rowHeight) : 0;
}

int ListGeometry::topToShow(int index) const {
    // With a page of 0, the row already on top would pass the second test below and give index +
    // 1.
    const int page = std::max(1, rowsPerPage());
    if (index < topIndex) {
        return index;
    }
    if (index >= topIndex + page) {
        return index - page + 1;
    }
    return topIndex;
}

int ListGeometry::hitTest(POINT p, UINT& flags) const {
    flags = 0;
    if (p.y < headerHeight) {
        flags = p.y < 0 ? LVHT_ABOVE : LVHT_NOWHERE;
        return -1;
    }
    if (p.y >= clientHeight) {
        flags = LVHT_BELOW;
        return -1;
    }
    if (p.x < 0) {
        flags = LVHT_TOLEFT;
        return -1;
    }
    // With a 20-pixel header, 16-pixel rows and topIndex 3, y = 55 gives 3 + 35 / 16 = 5.
    const int index = topIndex + (p.y - headerHeight) / rowHeight;
    if (index >= count || p.x >= totalWidth) {
        flags = LVHT_NOWHERE;
        return -1;
    }
    // The inset left of the first picture belongs to it.
    if (stateWidth > 0 && p.x < stateRect(index).right) {
        flags = LVHT_ONITEMSTATEIMAGE;
    } else if (p.x < iconRect(index).right) {
        flags = iconWidth > 0 ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    } else {
        flags = LVHT_ONITEMLABEL;
    }
    return index;
}

} // namespace controls
