/*
 * Asks through one message box and maps its button to a DeleteAnswer, with a third button for
 * recurring appointments.
 */
#include "pim/delete_confirmation.h"

#include "pim/program_strings.h"

DeleteAnswer confirmAppointmentDelete(HWND owner, bool recurring) {
    const UINT buttons = recurring ? MB_YESNOCANCEL | MB_DEFBUTTON3 : MB_YESNO | MB_DEFBUTTON2;
    const int answer =
        MessageBoxW(owner, programString(recurring ? IDS_DELETE_SERIES : IDS_DELETE_APPOINTMENT),
                    programString(IDS_APP_TITLE), buttons | MB_ICONWARNING);
    if (answer == IDYES)
        return DeleteAnswer::WholeItem;
    // In the plain question No falls through to Nothing, as do Cancel and a failed box.
    if (answer == IDNO && recurring)
        return DeleteAnswer::Occurrence;
    return DeleteAnswer::Nothing;
}
