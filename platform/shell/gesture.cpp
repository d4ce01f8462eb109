// The tap-and-hold gesture: the stylus held still for about half a second opens a context menu.
#include "aygshell.h"
#include "shell/feedback.h"
#include "user/input.h"
#include "winbase.h"

namespace {

constexpr DWORD kHoldMs = 500;
constexpr DWORD kLongHoldMs = 1000;

// Reports a completed hold as the flags ask. Without SHRG_RETURNCMD the result is 0 even after a
// recognised hold, and the parent's notification is the only sign of it.
DWORD recognised(const SHRGINFO& info) {
    if (info.dwFlags & SHRG_NOTIFYPARENT) {
        NMRGINFO notify{};
        notify.hdr.hwndFrom = info.hwndClient;
        notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(info.hwndClient));
        notify.hdr.code = NM_RECOGNIZEGESTURE;
        notify.ptAction = info.ptDown;
        ClientToScreen(info.hwndClient, &notify.ptAction);
        notify.dwItemSpec = 0;
        SendMessageW(GetParent(info.hwndClient), WM_NOTIFY, notify.hdr.idFrom,
                     reinterpret_cast<LPARAM>(&notify));
    }
    return (info.dwFlags & SHRG_RETURNCMD) ? GN_CONTEXTMENU : 0;
}

} // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
    if (info == nullptr || info->cbSize < sizeof(SHRGINFO) || !IsWindow(info->hwndClient)) {
        return 0;
    }
    // A requested hold counts as complete at once, without the wait or the ring.
    if (user::input::holdRequested()) {
        return recognised(*info);
    }
    if (!user::input::stylusIsDown()) {
        return 0;
    }
    // MSG::pt is in screen coordinates, so the starting point must be too.
    POINT start = info->ptDown;
    ClientToScreen(info->hwndClient, &start);
    DWORD delay = (info->dwFlags & SHRG_LONGDELAY) ? kLongHoldMs : kHoldMs;
    // The unsigned difference taken from this stays right when the tick count wraps round to 0.
    DWORD began = GetTickCount();
    int slop = GetSystemMetrics(SM_CXDRAG);
    shell::feedback::ShowHold showing(start, (info->dwFlags & SHRG_NOANIMATION) == 0);
    for (;;) {
        MSG msg;
        // A lift ends the gesture as a tap; the lift itself stays queued for the window.
        if (PeekMessageW(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) {
            return 0;
        }
        // Small moves are taken off the queue here, so the window doesn't get them afterwards.
        while (PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
            POINT p = msg.pt;
            if (p.x - start.x > slop || start.x - p.x > slop || p.y - start.y > slop ||
                start.y - p.y > slop) {
                return 0;
            }
        }
        // The stylus is up but no lift is queued for this thread, so waiting for one would not
        // end.
        if (!user::input::stylusIsDown() &&
            !PeekMessageW(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) {
            return 0;
        }
        DWORD elapsed = GetTickCount() - began;
        if (elapsed >= delay) {
            return recognised(*info);
        }
        showing.progress(static_cast<int>(elapsed * 100 / delay));
        // Wakes for mouse input or after at most 50 ms, so the ring keeps growing under a still
        // stylus.
        MsgWaitForMultipleObjectsEx(0, nullptr, std::min<DWORD>(delay - elapsed, 50), QS_MOUSE, 0);
    }
}
