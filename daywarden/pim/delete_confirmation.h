// The question every view asks before it deletes an appointment, so that all of them ask it alike.
#pragma once

#include <windows.h>

// What the answer asks PimSession::deleteAppointment to delete.
enum class DeleteAnswer {
    Nothing,
    WholeItem,  // Yes: the appointment, for a recurring one its whole series
    Occurrence, // No on a recurring appointment: only the occurrence on the day shown
};

// Asks, with a warning icon, whether to delete the appointment; for a recurring one whether to
// delete the whole series (Yes, No for the one occurrence, Cancel by default), otherwise whether
// to go on (Yes, No by default).
DeleteAnswer confirmAppointmentDelete(HWND owner, bool recurring);
