// Small list-view helpers shared by the agenda's three lists: each row's item data is an entry the
// row owns.
#pragma once

#include <commctrl.h>
#include <windows.h>

// The entry of a row, or null for a row index that names no row.
template <class Entry> Entry* rowEntry(HWND list, int row) {
    if (row < 0)
        return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<Entry*>(item.lParam);
}

// The entry a row being deleted carried (LVN_DELETEITEM), which the row's owner deletes.
template <class Entry> Entry* deletedEntry(NMHDR* header) {
    return reinterpret_cast<Entry*>(reinterpret_cast<NMLISTVIEW*>(header)->lParam);
}

inline void setRowState(HWND list, int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.stateMask = mask;
    item.state = state;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

inline int nextRow(HWND list, int start, UINT flags) {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
}

// The row under a point of the list's client area, with the parts of it hit.
inline LVHITTESTINFO hitTest(HWND list, POINT point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return hit;
}

// Gives the list the focus and makes the row selected, focused and visible: what a tap-and-hold
// does before its menu opens.
inline void focusRow(HWND list, int row) {
    SetFocus(list);
    setRowState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// The entry of the row a tap-and-hold at a screen point landed on, that row focused as its menu
// opens and its index in `row`; null, with nothing changed, when the point is on no row.
template <class Entry> Entry* heldRowEntry(HWND list, POINT screenPoint, int& row) {
    POINT point = screenPoint;
    ScreenToClient(list, &point);
    const LVHITTESTINFO hit = hitTest(list, point);
    Entry* entry = rowEntry<Entry>(list, hit.iItem);
    if (entry != nullptr) {
        focusRow(list, hit.iItem);
        row = hit.iItem;
    }
    return entry;
}
