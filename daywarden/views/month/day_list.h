// The month view's list of the selected day's appointments: a report list view of one line a row,
// drawn by the program (entry icon, status icons, the time range and subject fitted to the width;
// all-day events on the button-face band). Each row's item data is an AppointmentEntry the row
// owns. A tap opens the appointment, tap-and-hold opens the item menu.
#pragma once

#include <commctrl.h>
#include <windows.h>
#include <winlib/window.h>

#include "views/appointment_list_base.h"

struct AppSettings;
struct AppointmentEntry;

class DayList : public winlib::WindowImpl<DayList, AppointmentListBase> {
public:
    static winlib::WindowClass& windowClass();

    // Both must outlive the list.
    DayList(PimSession& session, const AppSettings& settings)
        : WindowImpl(session, false), settings_(settings) {}

    // Gives the list its images (owned by the list), its background and one column of `width`.
    void setUp(COLORREF background, int width);
    // Replaces the rows by the day's appointments, all-day events included, in the query's order.
    void reload(const SYSTEMTIME& day);
    int rowCount() const;
    // The entry of a row, or null.
    const AppointmentEntry* entry(int row) const;

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onCustomDraw(int, NMHDR* header, bool& handled);
    LRESULT onClick(int, NMHDR*);
    LRESULT onDestroy(UINT, WPARAM, LPARAM, bool& handled);

    void drawRow(HDC dc, int row, UINT state, const AppointmentEntry& entry);

    const AppSettings& settings_;
};
