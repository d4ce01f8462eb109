// The band of the day's all-day events above the appointment list: a list view that draws its rows
// itself (icon and subject) and closes the band off with a black line under its last row. Each
// row's item data is an AppointmentEntry the row owns. Its item menu offers moves by days only.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/appointment_list_base.h"

class AllDayList : public winlib::WindowImpl<AllDayList, AppointmentListBase> {
public:
    static winlib::WindowClass& windowClass();

    explicit AllDayList(PimSession& session) : WindowImpl(session, true) {}

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onCustomDraw(int, NMHDR* header);
    LRESULT onDeleteAllItems(int, NMHDR*);
    LRESULT onClick(int, NMHDR* header);

    RECT lastRow_{};
};
