// Reflection of child notifications to the child control that sent them.
#include "winlib/message_map.h"

namespace winlib {

namespace {

// The child a notification came from, or null when the message is not one a parent reflects.
HWND reflectionTarget(const Message& m) {
    switch (m.message) {
    // A command from a menu or an accelerator has a zero lParam, so the cast yields null and
    // reflectNotification declines it.
    case WM_COMMAND:
        return reinterpret_cast<HWND>(m.lParam);
    case WM_NOTIFY:
        return m.lParam != 0 ? reinterpret_cast<const NMHDR*>(m.lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM:
        // wParam 0 is a menu's item, which has no control to go back to.
        return m.wParam != 0 ? reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam)->hwndItem : nullptr;
    // MEASUREITEMSTRUCT holds a control id but no window handle, so the child is looked up under
    // the parent in m.window. An id with no such child gives null. The compare and delete cases
    // below use the same lookup.
    case WM_MEASUREITEM:
        return m.wParam != 0
                   ? GetDlgItem(m.window,
                                static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(m.lParam)->CtlID))
                   : nullptr;
    case WM_COMPAREITEM:
        return m.wParam != 0
                   ? GetDlgItem(m.window,
                                static_cast<int>(reinterpret_cast<const COMPAREITEMSTRUCT*>(m.lParam)->CtlID))
                   : nullptr;
    case WM_DELETEITEM:
        return m.wParam != 0
                   ? GetDlgItem(m.window,
                                static_cast<int>(reinterpret_cast<const DELETEITEMSTRUCT*>(m.lParam)->CtlID))
                   : nullptr;
    // These messages carry the control's handle in lParam. A window's own scroll bar sends
    // WM_HSCROLL or WM_VSCROLL with a zero lParam, which is therefore not reflected.
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(m.lParam);
    default:
        return nullptr;
    }
}

} // namespace

// Keep this list in step with reflectionTarget: a message added to one switch needs its
// counterpart in the other.
bool isReflectedMessage(UINT message) {
    switch (message) {
    case OCM_COMMAND:
    case OCM_NOTIFY:
    case OCM_DRAWITEM:
    case OCM_MEASUREITEM:
    case OCM_DELETEITEM:
    case OCM_COMPAREITEM:
    case OCM_VKEYTOITEM:
    case OCM_CHARTOITEM:
    case OCM_HSCROLL:
    case OCM_VSCROLL:
    case OCM_CTLCOLORBTN:
    case OCM_CTLCOLORDLG:
    case OCM_CTLCOLOREDIT:
    case OCM_CTLCOLORLISTBOX:
    case OCM_CTLCOLORMSGBOX:
    case OCM_CTLCOLORSCROLLBAR:
    case OCM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

bool reflectNotification(Message& m) {
    HWND target = reflectionTarget(m);
    if (target == nullptr || !IsWindow(target)) {
        return false;
    }
    // With OCM__BASE at 0x2000, WM_COMMAND (0x0111) arrives as 0x2111. The send is synchronous, so
    // structures behind lParam remain valid while the child handles them.
    m.result = SendMessageW(target, OCM__BASE + m.message, m.wParam, m.lParam);
    return true;
}

} // namespace winlib
