#include "dialogs/daywarden_sheet.h"

#include <aygshell.h>
#include <commctrl.h>

#include "dialogs/full_screen_dialog.h"

namespace {

// The sheet header's flags: the callback, no Apply button, and the device's full-screen sheet.
constexpr DWORD SheetFlags = PSH_USECALLBACK | PSH_NOAPPLYNOW | PSH_MAXIMIZE;
// What the sheet's version query is answered with: the common controls the sheet was made for.
constexpr int SheetVersion = 524;

} // namespace

DaywardenSheet::DaywardenSheet() : winlib::PropertySheetWindow(u"Daywarden", SheetFlags, 0) {}

INT_PTR DaywardenSheet::show(HWND owner) {
    if (HWND open = FindWindowW(u"Dialog", u"Daywarden"); open != nullptr) {
        // The low bit also brings the dialog's owned windows forward.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(open) | 1));
        return -1;
    }
    menuBar_ = nullptr;
    return run(owner);
}

int DaywardenSheet::onSheetCallback(HWND sheet, UINT message, LPARAM lParam) {
    if (message == PSCB_GETVERSION) {
        return SheetVersion;
    }
    if (message == PSCB_INITIALIZED) {
        return winlib::PropertySheetWindow::onSheetCallback(sheet, message, lParam);
    }
    return 0;
}

void DaywardenSheet::onInitialized() {
    HWND sheet = window();
    if (auto tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)); tabs != nullptr) {
        SetWindowLongW(tabs, GWL_STYLE, GetWindowLongW(tabs, GWL_STYLE) | TCS_BOTTOM);
    }
    initFullScreenDialog(sheet, false);
    // The first page may have made its own bar already (the categories page's buttons); an empty
    // one made now would lie over it.
    auto page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    if (menuBar_ == nullptr && SHFindMenuBar(sheet) == nullptr &&
        (page == nullptr || SHFindMenuBar(page) == nullptr)) {
        menuBar_ = createDialogMenuBar(sheet, 0);
    }
}
