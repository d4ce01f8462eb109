// The status icons an appointment's row shows at its right end, as far as the settings ask for
// them: its note, its recurrence (the changed-occurrence icon for an exception) and that it is
// private, right to left in that order.
#pragma once

#include <commctrl.h>
#include <windows.h>

struct AppointmentEntry;

// Draws them from the entry image list, the first ending at `right`, all at height `y`; returns
// where the leftmost drawn begins (`right` when there is none).
int drawAppointmentStatusIcons(HDC dc, HIMAGELIST images, const AppointmentEntry& entry, DWORD flags,
                               int right, int y);
