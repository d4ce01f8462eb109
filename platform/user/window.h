// A window as the window manager keeps it, and the table from handles to windows.
//
// Handles carry the process id in their upper half so that the top-level windows of every process
// of a device can be named to the others; the lowest two bits are always clear (SetForegroundWindow
// reads the lowest bit as a flag).
//
// The tree lock guards every window's fields and the tree. It is never held while a window procedure
// runs: callers copy what they need, release it, then call.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "user/message_queue.h"
#include "user/window_class.h"
#include "winuser.h"

namespace user {

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> cls;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    Window* parent = nullptr; // null for a top-level window
    Window* owner = nullptr;
    std::vector<std::shared_ptr<Window>> children; // topmost first
    RECT rect{}; // relative to the parent's client area (screen if top-level)
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0; // a child's control id; a top-level window's menu
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra; // cbWndExtra, as pointer-sized slots
    std::u16string text;
    std::shared_ptr<MessageQueue> queue;

    gdi::Region update; // in client coordinates
    bool erase = false;
    bool internalPaint = false;
    bool redraw = true; // WM_SETREDRAW
    bool created = false;
    bool destroying = false;
    bool destroyed = false;

    RECT clientRectLocal() const; // the client area in window coordinates
};

std::recursive_mutex& treeLock();

// Under the tree lock. Null for an unknown, foreign or destroyed handle.
Window* find(HWND handle);
std::shared_ptr<Window> findShared(HWND handle);
// The desktop: the root of the top-level windows, covering the screen.
Window& desktop();

HWND newHandle();
void addWindow(const std::shared_ptr<Window>& window);
void removeWindow(HWND handle);
bool isForeignHandle(HWND handle); // a window of another process of this device
DWORD processOfHandle(HWND handle);

// Geometry, under the tree lock.
POINT clientOriginOnScreen(const Window& window);
RECT windowRectOnScreen(const Window& window);
RECT clientRectOnScreen(const Window& window);
bool reallyVisible(const Window& window); // it and every ancestor have WS_VISIBLE and redraw on

// Every window of the tree under root, parents before children, in z-order.
template <class F> void forEachWindow(Window& root, F&& f) {
    for (auto& child : root.children) {
        f(*child);
        forEachWindow(*child, f);
    }
}

// The text the window layer keeps for a window (its title), read without a message, as the shell
// reads the titles of other programs' windows. Empty for an unknown window.
std::u16string storedText(HWND handle);

// The top-level windows of the process, topmost first.
std::vector<HWND> topLevelWindows();

// Calls the window's procedure on the calling thread (which must own it).
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace user
