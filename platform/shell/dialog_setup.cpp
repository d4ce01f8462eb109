// SHInitDialog and the shell's extra control classes.
#include "aygshell.h"
#include "shell/menu_bar.h"
#include "shell/menu_bar_layout.h"
#include "user/window_class.h"
#include "winbase.h"

namespace {

HWND topLevelOf(HWND w) {
    while (w != nullptr && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) {
        w = GetParent(w);
    }
    return w;
}

} // namespace

// A page of a property sheet (a child dialog) hands the Done button to its sheet; the sheet sizes
// its pages itself, so the size flags apply to top-level dialogs only.
BOOL SHInitDialog(PSHINITDLGINFO info) {
    if (info == nullptr || !(info->dwMask & SHIDIM_FLAGS) || !IsWindow(info->hDlg)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND dialog = info->hDlg;
    HWND top = topLevelOf(dialog);
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        SetWindowLongW(top, GWL_EXSTYLE, GetWindowLongW(top, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
    }
    if (top == dialog &&
        (info->dwFlags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR))) {
        RECT work;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Without a menu bar of its own the dialog still leaves the bar's room, unless asked not to.
        if (!(info->dwFlags & SHIDIF_FULLSCREENNOMENUBAR) || shell::menuBarOf(dialog) != nullptr) {
            work.bottom -= shell::kMenuBarHeight;
        }
        SetWindowPos(dialog, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // SHIDIF_SIPDOWN: the device has no input panel up to lower; nothing more to do.
    return TRUE;
}

// "SIPPREF": a hidden control that asks the shell to raise the input panel while a text field of
// its dialog has the focus. The stand-in has no input panel, so it only has to exist.
BOOL SHInitExtraControls() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_SHOWWINDOW && wp) {
                // It never shows.
                return 0;
            }
            if (m == WM_GETDLGCODE) {
                return DLGC_STATIC;
            }
            return DefWindowProcW(w, m, wp, lp);
        };
        wc.lpszClassName = u"SIPPREF";
        return user::registerClass(wc) != 0;
    }();
    return registered ? TRUE : FALSE;
}
