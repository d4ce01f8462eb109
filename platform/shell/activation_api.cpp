// The shell's activation and settings-change helpers. The stand-in has no input panel, so all
// there is to keep is where the focus was when the window was left, to give it back.
#include "aygshell.h"

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (info == nullptr || !IsWindow(window)) {
        return FALSE;
    }
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        info->hwndLastFocus =
            focus != nullptr && (focus == window || IsChild(window, focus)) ? focus : nullptr;
        info->fActive = 0;
    } else {
        info->fActive = 1;
        if (info->hwndLastFocus != nullptr && IsWindow(info->hwndLastFocus) &&
            IsChild(window, info->hwndLastFocus)) {
            SetFocus(info->hwndLastFocus);
        }
    }
    info->fSipUp = 0;
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM, LPARAM, SHACTIVATEINFO* info) {
    // The input panel never changes the work area here, so the window keeps its size.
    return info != nullptr && IsWindow(window) ? TRUE : FALSE;
}
