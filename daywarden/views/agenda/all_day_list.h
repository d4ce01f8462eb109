// The band of the day's all-day events above the appointment list: a list view that draws its rows
// itself (icon and subject) and closes the band off with a black line under its last row. Each
// row's item data is an AppointmentEntry the row owns. Its item menu offers moves by days only.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/item_menu.h"

class DateNavigator;
class PimSession;

class AllDayList : public winlib::WindowImpl<AllDayList> {
public:
    static winlib::WindowClass& windowClass();

    explicit AllDayList(PimSession& session) : session_(session), menu_(session) {}

    // Set before the window is created.
    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }
    const ItemMenu& menu() const { return menu_; }
    // The bounds of the last row painted; empty once the band was emptied.
    const RECT& lastRowRect() const { return lastRow_; }

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onCustomDraw(int, NMHDR* header);
    LRESULT onDeleteItem(int, NMHDR* header);
    LRESULT onDeleteAllItems(int, NMHDR*);
    LRESULT onClick(int, NMHDR* header);
    LRESULT onContextMenu(int, NMHDR* header);
    LRESULT onDelete(WORD, WORD, HWND);
    LRESULT onNewAppointment(WORD, WORD, HWND);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled);

    RECT lastRow_{};
    DateNavigator* navigator_ = nullptr;
    PimSession& session_;
    ItemMenu menu_;
};
