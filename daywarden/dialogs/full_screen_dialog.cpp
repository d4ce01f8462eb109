/*
 * Wraps two shell calls for dialogs: one sizes the dialog and sets its Done button and input
 * panel, the other makes a menu bar and returns its window.
 */
#include "dialogs/full_screen_dialog.h"

#include <aygshell.h>
#include <winlib/module.h>

void initFullScreenDialog(HWND dialog, bool sipDown) {
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | (sipDown ? SHIDIF_SIPDOWN : 0);
    SHInitDialog(&info);
}

HWND createDialogMenuBar(HWND dialog, UINT barId) {
    SHMENUBARINFO info{};
    info.cbSize = 36; // the device's size of the record
    info.hwndParent = dialog;
    // Id 0 names no resource, so the shell must be told by flag to make an empty bar.
    info.dwFlags = barId == 0 ? SHCMBF_EMPTYBAR : 0;
    info.nToolBarId = barId;
    info.hInstRes = winlib::module().resourceInstance();
    return SHCreateMenuBar(&info) ? info.hwndMB : nullptr;
}
