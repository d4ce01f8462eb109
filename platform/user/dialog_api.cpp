// The dialog functions of the window manager's header over the dialog manager.
#include "user/dialog_manager.h"
#include "user/dialog_units.h"
#include "wcrt.h"
#include "winbase.h"

using namespace user;

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
    return runModalDialog(instance, dialogTemplate, owner, procedure, initParam);
}

// Passes false for modal, so the dialog shows only if its template has WS_VISIBLE, and the
// caller's own message loop must serve it.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
    return createDialog(instance, dialogTemplate, owner, procedure, initParam, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (!endDialog(dialog, result)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// TRUE means that the message is already handled, dispatch included, so the caller must not
// dispatch it again.
BOOL IsDialogMessageW(HWND dialog, LPMSG message) {
    return message != nullptr && isDialogMessage(dialog, *message) ? TRUE : FALSE;
}

// Zero can be the control's own answer or mean that there is no such control.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int capacity) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        // A missing control leaves an empty string, so the caller does not read an unset buffer.
        if (text != nullptr && capacity > 0) {
            text[0] = 0;
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, text, capacity));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, -2147483648, takes 11 characters and the terminator.
    WCHAR text[16];
    wsprintfW(text, isSigned ? u"%d" : u"%u", value);
    return SetDlgItemTextW(dialog, id, text);
}

// Reads a decimal number with optional spaces around it. Failure and a real zero both return 0;
// only translated tells them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    WCHAR text[32];
    if (translated != nullptr) {
        *translated = FALSE;
    }
    if (GetDlgItemTextW(dialog, id, text, 32) == 0) {
        return 0;
    }
    const WCHAR* p = text;
    while (*p == u' ') {
        ++p;
    }
    bool negative = isSigned && *p == u'-';
    if (negative) {
        ++p;
    }
    if (*p < u'0' || *p > u'9') {
        return 0;
    }
    unsigned long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + static_cast<unsigned>(*p - u'0');
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and cannot overflow 64 bits.
        if (value > 0xFFFFFFFFull) {
            return 0;
        }
    }
    while (*p == u' ') {
        ++p;
    }
    // Rejects trailing text such as 12a. Signed input may reach 2147483647, or 2147483648 after a
    // minus sign.
    if (*p != 0 || (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull))) {
        return 0;
    }
    if (translated != nullptr) {
        *translated = TRUE;
    }
    // For -5 this is 0 - 5 = 0xFFFFFFFB, which a caller casts back to int.
    return negative ? static_cast<UINT>(0u - static_cast<UINT>(value)) : static_cast<UINT>(value);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    return nextTabItem(dialog, control, previous != FALSE);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    return nextGroupItem(dialog, control, previous != FALSE);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    if (rect == nullptr || !IsWindow(dialog)) {
        return FALSE;
    }
    *rect = dialogUnitsToPixels(*rect, baseUnitsOf(dialog));
    return TRUE;
}
