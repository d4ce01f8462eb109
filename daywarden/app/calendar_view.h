// The frame's side of a calendar view. The frame owns exactly one view and destroys it through this
// interface; the view's own date bar holds the same object through its DateNavigator.
//
// Calling order: construct (dates = now, no windows), setDate, create, refresh(RefreshAll); then
// paintSeparator on each frame paint, refresh after the sort and filter commands, reload on change
// notifications, getDate before the view is destroyed and for New > Appointment.
#pragma once

#include <windbase.h>
#include <windows.h>

#include "app/refresh_kind.h"

class CalendarView {
public:
    // Destroys every window, font and list the view made.
    virtual ~CalendarView() = default;

    // Draws in the frame's client coordinates with the frame's paint DC, leaving its state as found.
    virtual void paintSeparator(HDC frameDC) = 0;
    // Makes all of the view's windows as visible children of the parent, sized from its client
    // rectangle now, the date bar along the top using `font`. Always 1.
    virtual int create(HWND parent, HFONT font) = 0;
    // Loads again what `kind` names, under the wait cursor.
    virtual void refresh(RefreshKind kind) = 0;
    // The date that survives a change of view; 0 (nothing written) for a null destination, else 1.
    virtual int getDate(SYSTEMTIME* destination) = 0;
    // Only stores the date (day of week recomputed); called before create.
    virtual void setDate(const SYSTEMTIME& date) = 0;
    // The store changed; the notification is not read.
    virtual void reload(RefreshKind kind, const CENOTIFICATION* cause) = 0;
};
