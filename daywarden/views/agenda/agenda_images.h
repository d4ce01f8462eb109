// The agenda's two image lists, built from the program's icons: the nine entry images shared by
// its three lists and the month's day list, and the task pane's two check boxes.
#pragma once

#include <commctrl.h>
#include <windows.h>

#include "res/resource.h"
#include "winlib/gdi.h"

// Indexes of the entry images, in list order (the icons IDI_APPOINTMENT to IDI_PRIVATE).
enum EntryImage : int {
    AppointmentImage = 0,
    TaskImage = 1,
    ReminderImage = 2,
    NoteImage = 3,
    HighPriorityImage = 4,
    LowPriorityImage = 5,
    RecurringImage = 6,
    ExceptionImage = 7,
    PrivateImage = 8,
};

inline constexpr int FirstEntryIcon = IDI_APPOINTMENT;
inline constexpr int EntryIconCount = IDI_PRIVATE - IDI_APPOINTMENT + 1;

// Icons that fail to load leave their slot empty.
winlib::OwnedImageList makeEntryImages();
winlib::OwnedImageList makeCheckBoxImages();
