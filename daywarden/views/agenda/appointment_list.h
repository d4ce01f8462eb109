// The agenda's timed appointments: an owner-drawn list view of two lines a row (the time range,
// then the subject) with the entry's icon, its status icons and its time colour. Each row's item
// data is an AppointmentEntry the row owns. Taps open the appointment, tap-and-hold opens the item
// menu, left and right step the day.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/item_menu.h"

class DateNavigator;
class PimSession;
struct AppSettings;

class AppointmentList : public winlib::WindowImpl<AppointmentList> {
public:
    static constexpr UINT ControlId = 108;

    static winlib::WindowClass& windowClass();

    AppointmentList(PimSession& session, const AppSettings& settings)
        : session_(session), settings_(settings), menu_(session) {}

    // Set before the window is created.
    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }
    const ItemMenu& menu() const { return menu_; }

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onDrawItem(UINT, WPARAM, LPARAM lParam);
    LRESULT onMeasureItem(UINT, WPARAM, LPARAM lParam);
    LRESULT onContextMenu(int, NMHDR* header);
    LRESULT onDeleteItem(int, NMHDR* header);
    LRESULT onClick(int, NMHDR* header);
    LRESULT onSetFocus(int, NMHDR*);
    LRESULT onKillFocus(int, NMHDR*);
    LRESULT onDelete(WORD, WORD, HWND);
    LRESULT onNewAppointment(WORD, WORD, HWND);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled);

    void drawRow(const DRAWITEMSTRUCT& draw);

    PimSession& session_;
    const AppSettings& settings_;
    ItemMenu menu_;
    DateNavigator* navigator_ = nullptr;
};

// Asks whether to delete the appointment of the row the menu was opened on and deletes it (or only
// its occurrence on the shown day), removing the row from the list. Shared by both agenda lists.
void deleteMenuAppointment(HWND list, PimSession& session, const ItemMenu& menu, DateNavigator* navigator);
