// What a window does with a message its procedure passes on.
#include <algorithm>

#include "user/painting.h"
#include "user/screen_frame.h"
#include "user/start_menu.h"
#include "user/window.h"
#include "winbase.h"
#include "wingdi.h"

using namespace user;

namespace {

LRESULT setText(HWND handle, LPCWSTR text) {
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            return FALSE;
        }
        w->text = text != nullptr && !IS_INTRESOURCE(text) ? std::u16string(text) : std::u16string();
    }
    screen::overlayChanged(); // the title in the navigation bar may be this one
    return TRUE;
}

HBRUSH classBrush(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    return w != nullptr && w->cls ? w->cls->info.hbrBackground : nullptr;
}

} // namespace

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == user::startMenuMessage()) {
        user::showStartMenu(handle);
        return 0;
    }
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (cs != nullptr) {
            setText(handle, cs->lpszName);
        }
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SETTEXT:
        return setText(handle, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<LPWSTR>(lParam);
        int capacity = static_cast<int>(wParam);
        if (out == nullptr || capacity <= 0) {
            return 0;
        }
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            return 0;
        }
        int n = std::min<int>(static_cast<int>(w->text.size()), capacity - 1);
        std::copy_n(w->text.data(), n, out);
        out[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        return w != nullptr ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = classBrush(handle);
        if (brush == nullptr) {
            return 0;
        }
        RECT r;
        GetClientRect(handle, &r);
        // A class brush may name a system colour as its index plus one.
        auto value = reinterpret_cast<std::uintptr_t>(brush);
        if (value >= 1 && value <= 64) {
            brush = GetSysColorBrush(static_cast<int>(value - 1));
        }
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(handle, &ps);
        EndPaint(handle, &ps);
        return 0;
    }
    case WM_NCPAINT: {
        DWORD style = static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
        DWORD exStyle = static_cast<DWORD>(GetWindowLongW(handle, GWL_EXSTYLE));
        if (!(style & WS_BORDER) && !(exStyle & WS_EX_CLIENTEDGE)) {
            return 0;
        }
        HDC dc = GetWindowDC(handle);
        RECT r;
        GetWindowRect(handle, &r);
        OffsetRect(&r, -r.left, -r.top);
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        if (exStyle & WS_EX_CLIENTEDGE) {
            InflateRect(&r, -1, -1);
            FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        }
        ReleaseDC(handle, dc);
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (pos == nullptr) {
            return 0;
        }
        RECT c;
        GetClientRect(handle, &c);
        if (!(pos->flags & SWP_NOSIZE)) {
            SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
        }
        if (!(pos->flags & SWP_NOMOVE)) {
            POINT p{0, 0};
            ClientToScreen(handle, &p);
            HWND parent = (GetWindowLongW(handle, GWL_STYLE) & WS_CHILD) ? GetParent(handle) : nullptr;
            if (parent != nullptr) {
                ScreenToClient(parent, &p);
            }
            SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            SetFocus(handle);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_SETREDRAW: {
        std::lock_guard lock(treeLock());
        if (Window* w = find(handle)) {
            w->redraw = wParam != 0;
        }
        return 0;
    }
    case WM_SETCURSOR:
        return FALSE;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_GETDLGCODE:
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        bool edit = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        SetBkColor(dc, GetSysColor(edit ? COLOR_WINDOW : COLOR_STATIC));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(edit ? COLOR_WINDOW : COLOR_STATIC));
    }
    default:
        // A reflected notification that the control does not handle: nothing more happens.
        return 0;
    }
}
