// One day of the week grid: its entries and where the last paint put its lines and its bar.
#pragma once

#include <windows.h>

#include "pim/appointment_entry.h"
#include "pim/entry_list.h"

struct DayRow {
    // In the order the day query delivers them (ascending start); owned.
    EntryList<AppointmentEntry> entries;
    // Written by every paint, read by the hit test: input works on the geometry last drawn.
    RECT barRect{};
    RECT linesRect{};
    // The entry on the row's first line; moved only by the arrows and kept across reloads.
    int firstVisible = 0;
};
