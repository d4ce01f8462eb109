// Calendar view 1, one day at a glance: under its date bar the band of all-day events (shown only
// when there are some), the timed appointments and the tasks that matter on the day. The view
// owns these windows, the font and image lists they draw with, and the day shown; a step is a day.
#pragma once

#include <string>

#include <windows.h>

#include "views/agenda/agenda_images.h"
#include "views/agenda/agenda_layout.h"
#include "views/agenda/all_day_list.h"
#include "views/agenda/appointment_list.h"
#include "views/agenda/task_pane.h"
#include "views/agenda_date_bar.h"
#include "views/dated_view.h"
#include "winlib/gdi.h"

class PimSession;
struct AppSettings;

class AgendaView : public DatedView {
public:
    // The date is the local date and time now; no window exists until create. The session and the
    // settings outlive the view.
    AgendaView(AppSettings& settings, PimSession& session);
    ~AgendaView() override;

    // CalendarView
    void paintSeparator(HDC frameDC) override;
    int create(HWND parent, HFONT font) override;
    void refresh(RefreshKind kind) override;
    void reload(RefreshKind kind, const CENOTIFICATION* cause) override;

    // DateNavigator
    std::u16string dateTitle() override;
    // A step is a day; the weekday commands move by any number of them.
    void moveBy(int days) override;

    // Where the last appointment reload put the lists.
    const AgendaLayout& layout() const { return layout_; }
    HWND allDayWindow() const { return allDay_.window(); }
    HWND appointmentWindow() const { return appointments_.window(); }
    HWND taskWindow() const { return tasks_.window(); }

private:
    void step(int direction) override;
    void reloadAppointments();
    void reloadTasks();
    void layOut();

    PimSession& session_;
    AppSettings& settings_;
    winlib::OwnedImageList checkBoxImages_;
    TaskPane tasks_;
    winlib::OwnedFont listFont_;
    AppointmentList appointments_;
    winlib::OwnedImageList entryImages_;
    AllDayList allDay_;
    AgendaDateBar dateBar_;
    HWND parent_ = nullptr;
    AgendaLayout layout_;
};
