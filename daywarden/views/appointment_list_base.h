// What the lists of a day's appointments share (the agenda's all-day band and its timed list, the
// month's day list): each row's item data is an AppointmentEntry the row owns and deletes with the
// row; a tap-and-hold on a row opens the appointment's item menu there; the menu's Delete asks and
// deletes the appointment or its occurrence on the shown day, and its New Appointment starts one
// on the shown day. The lists are winlib::WindowImpl<List, AppointmentListBase> and chain their
// maps to this one first.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/item_menu.h"

class DateNavigator;
class PimSession;

class AppointmentListBase : public winlib::WindowBase {
public:
    // The session must outlive the list. A list of all-day events offers the menu without the
    // moves by minutes and hours.
    AppointmentListBase(PimSession& session, bool allDayRows)
        : session_(session), menu_(session), allDayRows_(allDayRows) {}

    // Set before the window is created.
    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }
    const ItemMenu& menu() const { return menu_; }

    bool processMessage(winlib::Message& message) override;

protected:
    PimSession& session() const { return session_; }
    // The day the navigator shows, or today without one.
    SYSTEMTIME shownDay() const;
    // Left and right step the navigator's day; other keys go on to the list view.
    LRESULT onStepKey(UINT, WPARAM wParam, LPARAM, bool& handled);

private:
    LRESULT onContextMenu(int, NMHDR* header);
    LRESULT onDeleteItem(int, NMHDR* header);
    LRESULT onDelete(WORD, WORD, HWND);
    LRESULT onNewAppointment(WORD, WORD, HWND);

    PimSession& session_;
    ItemMenu menu_;
    DateNavigator* navigator_ = nullptr;
    bool allDayRows_;
};
