/*
 * Keeps this process's windows by handle and answers questions about their place on the screen,
 * their visibility and their procedures. The table owns the windows through shared pointers, while
 * the parent and child links hang from a desktop window made on first use. A handle carries its
 * process's id, which is how a foreign window is told from a local one without a lookup. The table
 * functions take no lock themselves; storedText and callProcedure show the pattern of holding
 * treeLock() around find() and the use of its result.
 */
#include "user/window.h"

#include <atomic>
#include <unordered_map>

#include "winbase.h"

namespace user {
namespace {

std::unordered_map<std::uintptr_t, std::shared_ptr<Window>>& table() {
    static std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> all;
    return all;
}
std::atomic<std::uint32_t> serial{1};

std::uintptr_t key(HWND handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

// Relative to the window's own top left corner. The client edge takes precedence over the border
// and the two do not add up: a bordered 100 by 20 window gives 1, 1, 99, 19.
RECT Window::clientRectLocal() const {
    int inset = 0;
    if (exStyle & WS_EX_CLIENTEDGE) {
        inset = 2;
    } else if (style & WS_BORDER) {
        inset = 1;
    }
    RECT r{inset, inset, rect.right - rect.left - inset, rect.bottom - rect.top - inset};
    // A window narrower than its two insets would come out inverted; it becomes empty instead.
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

std::recursive_mutex& treeLock() {
    static std::recursive_mutex lock;
    return lock;
}

Window& desktop() {
    // The raw pointer stays good because the table entry holds the ownership, so the desktop's
    // handle must never go to removeWindow().
    static Window* root = [] {
        auto w = std::make_shared<Window>();
        w->handle = newHandle();
        w->rect = RECT{0, 0, 240, 320};
        w->style = WS_VISIBLE;
        w->created = true;
        w->text = u"";
        table()[key(w->handle)] = w;
        return w.get();
    }();
    return *root;
}

// Process id in the upper 32 bits, serial number times four below: process 5 and serial 3 give
// 0x50000000C.
HWND newHandle() {
    std::uintptr_t pid = GetCurrentProcessId();
    std::uintptr_t value = (pid << 32) | (static_cast<std::uintptr_t>(serial++) << 2);
    return reinterpret_cast<HWND>(value);
}

DWORD processOfHandle(HWND handle) {
    return static_cast<DWORD>(key(handle) >> 32);
}

// Small constants used in place of a handle have a zero upper half and so count as local.
bool isForeignHandle(HWND handle) {
    return handle != nullptr && processOfHandle(handle) != 0 &&
           processOfHandle(handle) != GetCurrentProcessId();
}

void addWindow(const std::shared_ptr<Window>& window) {
    table()[key(window->handle)] = window;
}

void removeWindow(HWND handle) {
    table().erase(key(handle));
}

// A window marked destroyed is reported as absent even while its entry remains. The pointer owns
// nothing; findShared() is for callers that must keep the window alive.
Window* find(HWND handle) {
    auto it = table().find(key(handle));
    if (it == table().end() || it->second->destroyed) {
        return nullptr;
    }
    return it->second.get();
}

std::u16string storedText(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    return w != nullptr ? w->text : std::u16string();
}

std::shared_ptr<Window> findShared(HWND handle) {
    auto it = table().find(key(handle));
    if (it == table().end() || it->second->destroyed) {
        return nullptr;
    }
    return it->second;
}

// Each rect is relative to the parent's client area, so every ancestor adds its position and its
// inset. A borderless child at 5, 5 in a bordered top-level window at 10, 20 starts at 16, 26.
POINT clientOriginOnScreen(const Window& window) {
    RECT client = window.clientRectLocal();
    POINT p{window.rect.left + client.left, window.rect.top + client.top};
    for (const Window* w = window.parent; w != nullptr && w != &desktop(); w = w->parent) {
        RECT c = w->clientRectLocal();
        p.x += w->rect.left + c.left;
        p.y += w->rect.top + c.top;
    }
    return p;
}

RECT windowRectOnScreen(const Window& window) {
    POINT origin{0, 0};
    if (window.parent != nullptr && window.parent != &desktop()) {
        origin = clientOriginOnScreen(*window.parent);
    }
    return RECT{window.rect.left + origin.x, window.rect.top + origin.y, window.rect.right + origin.x,
                window.rect.bottom + origin.y};
}

RECT clientRectOnScreen(const Window& window) {
    POINT o = clientOriginOnScreen(window);
    RECT c = window.clientRectLocal();
    return RECT{o.x, o.y, o.x + c.right - c.left, o.y + c.bottom - c.top};
}

// One hidden, redraw-disabled or destroyed ancestor is enough to hide the window.
bool reallyVisible(const Window& window) {
    for (const Window* w = &window; w != nullptr && w != &desktop(); w = w->parent) {
        if (!(w->style & WS_VISIBLE) || !w->redraw || w->destroyed) {
            return false;
        }
    }
    return true;
}

// Handles rather than pointers, so the list can be walked without the lock; a window may be gone
// by then.
std::vector<HWND> topLevelWindows() {
    std::lock_guard lock(treeLock());
    std::vector<HWND> result;
    for (auto& w : desktop().children) {
        result.push_back(w->handle);
    }
    return result;
}

LRESULT callProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr || w->proc == nullptr) {
            return 0;
        }
        // Copied so that the lock taken here is released before the call: a procedure may run long
        // or wait for another thread that needs the tree.
        proc = w->proc;
    }
    return proc(handle, message, wParam, lParam);
}

} // namespace user
