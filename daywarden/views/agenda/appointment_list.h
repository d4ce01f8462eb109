// The agenda's timed appointments: an owner-drawn list view of two lines a row (the time range,
// then the subject) with the entry's icon, its status icons and its time colour. Each row's item
// data is an AppointmentEntry the row owns. Taps open the appointment, tap-and-hold opens the item
// menu, left and right step the day.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/appointment_list_base.h"

struct AppSettings;

class AppointmentList : public winlib::WindowImpl<AppointmentList, AppointmentListBase> {
public:
    static constexpr UINT ControlId = 108;

    static winlib::WindowClass& windowClass();

    AppointmentList(PimSession& session, const AppSettings& settings)
        : WindowImpl(session, false), settings_(settings) {}

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onDrawItem(UINT, WPARAM, LPARAM lParam);
    LRESULT onMeasureItem(UINT, WPARAM, LPARAM lParam);
    LRESULT onClick(int, NMHDR* header);
    LRESULT onSetFocus(int, NMHDR*);
    LRESULT onKillFocus(int, NMHDR*);

    void drawRow(const DRAWITEMSTRUCT& draw);

    const AppSettings& settings_;
};
