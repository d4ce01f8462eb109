/*
 * Talks to the list view by message, setting only a width.
 */
#include "core/list_column.h"

#include <commctrl.h>

void addListColumn(HWND list, int width) {
    LVCOLUMNW column{};
    // The mask names the valid members; the column has no text.
    column.mask = LVCF_WIDTH;
    column.cx = width;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

int widthBesideScrollBar(HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    // A client rectangle starts at 0, so its right edge is its width.
    return client.right - GetSystemMetrics(SM_CXVSCROLL);
}
