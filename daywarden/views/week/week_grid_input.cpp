// The week grid under the stylus and the keys: scrolling a row with its arrows, selecting and
// opening entries, the item menu on tap-and-hold, and the menu's New and Delete commands.
#include <aygshell.h>

#include "core/dates.h"
#include "pim/delete_confirmation.h"
#include "pim/pim_session.h"
#include "views/week/week_grid.h"
#include "views/week/week_layout.h"

DWORD WeekGrid::hitTest(POINT point) {
    for (int i = 0; i < DayCount; ++i) {
        DayRow& row = rows_[static_cast<std::size_t>(i)];
        if (!PtInRect(&row.linesRect, point))
            continue;
        const int count = static_cast<int>(row.entries.size());
        const int line = week::lineAt(row.linesRect, point.y);
        if (point.x >= row.linesRect.right - week::ArrowColumnWidth) {
            if (std::optional<int> scrolled = week::scrolledByArrow(line, row.firstVisible, count)) {
                row.firstVisible = *scrolled;
                InvalidateRect(window(), &row.linesRect, TRUE);
                // The highlight may sit on another day's occurrence of the same series.
                if (selectedOid_ != 0)
                    InvalidateRect(window(), nullptr, FALSE);
                clearSelection();
                return 0;
            }
        }
        const int index = row.firstVisible + line;
        if (index >= 0 && index < count) {
            selectedEntry_ = row.entries[static_cast<std::size_t>(index)];
            selectedOid_ = selectedEntry_->oid;
            selectedDay_ = i;
            InvalidateRect(window(), nullptr, FALSE);
            return selectedOid_;
        }
    }
    clearSelection();
    InvalidateRect(window(), nullptr, FALSE);
    return 0;
}

LRESULT WeekGrid::onLButtonDown(UINT, WPARAM, LPARAM lParam) {
    SetFocus(window());
    POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (hitTest(point) == 0)
        return 0;
    // The host's structure is larger than the device's 20 bytes; the shell checks its own size.
    SHRGINFO gesture{sizeof(SHRGINFO), window(), point, SHRG_RETURNCMD};
    if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU && selectedOid_ != 0) {
        POINT screen = point;
        ClientToScreen(window(), &screen);
        // The grid has no list rows: the menu gets no row index.
        menu_.showAppointmentMenu(window(), screen, selectedOid_, -1, false);
        return 0;
    }
    session_.openAppointment(selectedOid_);
    return 0;
}

LRESULT WeekGrid::onKeyDown(UINT, WPARAM wParam, LPARAM) {
    if (navigator_ != nullptr) {
        if (wParam == VK_LEFT || wParam == VK_UP)
            navigator_->previous();
        else if (wParam == VK_RIGHT || wParam == VK_DOWN)
            navigator_->next();
    }
    return 0;
}

void WeekGrid::onNewAppointment(WORD, WORD, HWND) {
    session_.newAppointment(selectedRowDate());
}

void WeekGrid::onDelete(WORD, WORD, HWND) {
    if (selectedEntry_ == nullptr)
        return;
    const DeleteAnswer answer = confirmAppointmentDelete(window(), selectedEntry_->recurring);
    SYSTEMTIME day = selectedRowDate();
    if (answer == DeleteAnswer::WholeItem)
        session_.deleteAppointment(menu_.itemOid(), DeleteWholeItem, day);
    else if (answer == DeleteAnswer::Occurrence)
        session_.deleteAppointment(menu_.itemOid(), DeleteOccurrence, day);
    // The lists follow the store's change notification, not this command.
}
