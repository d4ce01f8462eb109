// What a window does with a message its procedure passes on.
#include <algorithm>

#include "user/painting.h"
#include "user/screen_frame.h"
#include "user/start_menu.h"
#include "user/window.h"
#include "winbase.h"
#include "wingdi.h"
#include "winlib/gdi.h"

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

// The class's background value exactly as registered, so it can be a small colour number instead
// of a real brush handle. Null stands for a missing window, a missing class or a class without a
// brush.
HBRUSH classBrush(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    return w != nullptr && w->cls ? w->cls->info.hbrBackground : nullptr;
}

LRESULT getText(HWND handle, LPWSTR out, int capacity) {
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

LRESULT textLength(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    return w != nullptr ? static_cast<LRESULT>(w->text.size()) : 0;
}

// Fills the client area with the class brush; 0 when the class has none.
LRESULT eraseBackground(HWND handle, HDC dc) {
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
    FillRect(dc, &r, brush);
    return 1;
}

// Validates the update region without drawing.
LRESULT paintNothing(HWND handle) {
    const winlib::PaintDC paint(handle);
    return 0;
}

// The non-client area: the border's frame and the client edge's inner line.
LRESULT paintFrame(HWND handle) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongW(handle, GWL_EXSTYLE));
    if (!(style & WS_BORDER) && !(exStyle & WS_EX_CLIENTEDGE)) {
        return 0;
    }
    const winlib::WindowDC dc(handle);
    RECT r;
    GetWindowRect(handle, &r);
    OffsetRect(&r, -r.left, -r.top);
    FrameRect(dc.get(), &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (exStyle & WS_EX_CLIENTEDGE) {
        InflateRect(&r, -1, -1);
        FrameRect(dc.get(), &r, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    return 0;
}

// WM_WINDOWPOSCHANGED becomes WM_SIZE and WM_MOVE, as far as the window changed.
LRESULT windowPosChanged(HWND handle, const WINDOWPOS* pos) {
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

LRESULT setRedraw(HWND handle, bool on) {
    std::lock_guard lock(treeLock());
    if (Window* w = find(handle)) {
        w->redraw = on;
    }
    return 0;
}

// The WM_CTLCOLOR messages: black text on the window colour for edits and lists, on the static
// colour for the others.
LRESULT controlColours(UINT message, HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    bool edit = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetBkColor(dc, GetSysColor(edit ? COLOR_WINDOW : COLOR_STATIC));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(edit ? COLOR_WINDOW : COLOR_STATIC));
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
    case WM_GETTEXT:
        return getText(handle, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return textLength(handle);
    case WM_ERASEBKGND:
        return eraseBackground(handle, reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
        return paintNothing(handle);
    case WM_NCPAINT:
        return paintFrame(handle);
    case WM_WINDOWPOSCHANGED:
        return windowPosChanged(handle, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            SetFocus(handle);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_SETREDRAW:
        return setRedraw(handle, wParam != 0);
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
    case WM_CTLCOLORSTATIC:
        return controlColours(message, reinterpret_cast<HDC>(wParam));
    default:
        // A reflected notification that the control does not handle: nothing more happens.
        return 0;
    }
}
