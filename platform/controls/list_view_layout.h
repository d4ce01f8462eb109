// Where a report-view row's parts lie and what a point hits: the state image (check box) at the
// left, the small icon after it, the label up to the end of the first column; rows below the
// column header, scrolled by whole rows.
#pragma once

#include "commctrl.h"

namespace controls {

struct ListGeometry {
    int rowHeight = 16;
    int headerHeight = 0;
    int topIndex = 0;
    int stateWidth = 0; // 0 without state images or check boxes
    int iconWidth = 0;  // 0 without a small image list
    int firstColumnWidth = 0;
    int totalWidth = 0; // every column
    int clientHeight = 0;
    int count = 0;

    int rowTop(int index) const { return headerHeight + (index - topIndex) * rowHeight; }
    RECT bounds(int index) const;
    RECT stateRect(int index) const;
    RECT iconRect(int index) const;
    RECT labelRect(int index) const;
    // LVM_GETITEMRECT's codes.
    RECT rect(int index, int code) const;
    int rowsPerPage() const;
    // The topmost row index that shows `index` whole.
    int topToShow(int index) const;
    // LVM_HITTEST: fills flags and returns the row or -1.
    int hitTest(POINT point, UINT& flags) const;
};

inline constexpr int kListInset = 2; // between the row's left edge and its first picture

} // namespace controls
