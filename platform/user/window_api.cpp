// Creating and destroying windows, their geometry, z-order, visibility, relations, text and longs.
#include <algorithm>

#include "user/activation.h"
#include "user/painting.h"
#include "user/remote_windows.h"
#include "user/window.h"
#include "winbase.h"

using namespace user;

namespace {

// The edges are screen coordinates, not sizes: the area is 240 wide and 320 - kNavBarHeight high,
// starting below the top strip. Default placement and SW_SHOWMAXIMIZED both use it.
constexpr RECT kWorkArea{0, kNavBarHeight, 240, 320};

// Climbs from a child to the window that holds it, stopping below the desktop or at the first
// window without WS_CHILD. Null in gives null out, which CreateWindowExW relies on for a window
// without an owner.
Window* topLevelOf(Window* w) {
    while (w != nullptr && w->parent != nullptr && w->parent != &desktop() && (w->style & WS_CHILD)) {
        w = w->parent;
    }
    return w;
}

// Places the child in the parent's z-order, first taking it out of that same list so that a
// restack never leaves it there twice. It does not touch another parent's list, and child must be
// the caller's own pointer, not a reference into the list, because the erase would invalidate it.
void insertChild(Window& parent, const std::shared_ptr<Window>& child, HWND after) {
    auto& list = parent.children;
    std::erase(list, child);
    auto topmost = [](const std::shared_ptr<Window>& w) { return (w->exStyle & WS_EX_TOPMOST) != 0; };
    std::vector<std::shared_ptr<Window>>::iterator pos;
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        pos = list.begin();
        // On the desktop the WS_EX_TOPMOST windows form a band at the front, and an ordinary
        // window goes just behind it. With T1, T2, A, B in the list, raising B gives T1, T2, B, A.
        if (!topmost(child) && &parent == &desktop()) {
            pos = std::find_if_not(list.begin(), list.end(), topmost);
        }
    } else if (after == HWND_BOTTOM) {
        pos = list.end();
    } else {
        // A handle that is not among the siblings leaves pos at the end, so the child then goes to
        // the bottom.
        pos = std::find_if(list.begin(), list.end(), [&](auto& w) { return w->handle == after; });
        if (pos != list.end()) {
            ++pos;
        }
    }
    list.insert(pos, child);
}

std::u16string textOf(LPCWSTR text) {
    if (text == nullptr) {
        return {};
    }
    // A resource id travels in the pointer itself and must not be read as a string, so this test
    // has to come before the copy.
    if (IS_INTRESOURCE(text)) {
        return {};
    }
    return std::u16string(text);
}

// Collects the window and its descendants, parents first.
void collectTree(Window& w, std::vector<HWND>& out) {
    // DestroyWindow depends on this order: it walks the list forwards to reach parents first and
    // backwards to reach children first.
    out.push_back(w.handle);
    for (auto& c : w.children) {
        collectTree(*c, out);
    }
}

// A window belongs to the thread whose queue it was given in CreateWindowExW, so comparing the
// queues is enough.
bool ownedByThisThread(const Window& w) {
    return w.queue.get() == existingQueue();
}

} // namespace

// Builds and registers the window under the tree lock, then sends the creation messages without
// it. The window can be found by its handle before WM_NCCREATE, so its procedure can already use
// the handle. Since each message may destroy the window, the later steps look it up again instead
// of trusting w.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto cls = findClass(instance, className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    if (!(style & WS_CHILD)) {
        // Other processes of the device find this process's windows from its first top-level
        // window on; without an open device there is nobody to answer.
        remote::start();
    }
    auto queue = currentQueueShared();
    auto w = std::make_shared<Window>();
    {
        std::lock_guard lock(treeLock());
        Window* parent = parentHandle != nullptr ? find(parentHandle) : nullptr;
        // A parent that was named but cannot be found is an error and does not make the window
        // unowned. find also gives null for handles of other processes, so those fail here too.
        if (parentHandle != nullptr && parent == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((style & WS_CHILD) && parent == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        bool child = (style & WS_CHILD) != 0;
        // CW_USEDEFAULT in x replaces y as well, and in width replaces height as well, whatever
        // the caller passed for them.
        if (x == CW_USEDEFAULT) {
            x = child ? 0 : kWorkArea.left;
            y = child ? 0 : kWorkArea.top;
        }
        if (width == CW_USEDEFAULT) {
            // The right and bottom are edges, so the position must be settled first: with x = 40
            // and y = 100 the default size is 200 by 220, which ends at the corner of the work
            // area.
            width = child ? 0 : kWorkArea.right - x;
            height = child ? 0 : kWorkArea.bottom - y;
        }
        w->handle = newHandle();
        w->cls = cls;
        w->proc = cls->info.lpfnWndProc;
        w->instance = instance;
        // The window starts hidden even if WS_VISIBLE was asked for. The ShowWindow at the end
        // then finds it hidden and does the full work of showing, with WM_SHOWWINDOW, painting and
        // activation.
        w->style = style & ~WS_VISIBLE;
        w->exStyle = exStyle;
        // Negative sizes become zero, so right is never less than left nor bottom less than top.
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        w->id = reinterpret_cast<LONG_PTR>(menu);
        // Rounds the bytes up to 8-byte slots and adds three more. A cbWndExtra of 12 gives 19 / 8
        // = 2, plus 3, so five slots, reached through the offsets 0, 8, 16, 24 and 32.
        w->extra.assign(static_cast<std::size_t>(cls->info.cbWndExtra + 7) / 8 + 3, 0);
        w->queue = queue;
        // The parent argument means two things: for a child it is the real parent, while for any
        // other window the desktop is the parent and the argument only leads to the owner. Owners
        // are taken at top level, so naming a button as parent makes the window around it the
        // owner.
        w->parent = child ? parent : &desktop();
        w->owner = child ? nullptr : topLevelOf(parent);
        addWindow(w);
        insertChild(*w->parent, w, HWND_TOP);
    }
    // The shared pointer w keeps the structure alive here even if another caller has removed the
    // window since the lock was released.
    HWND handle = w->handle;
    std::u16string title = textOf(windowName);
    // The procedure sees the position and size after the defaults were filled in, but the style as
    // requested, including the WS_VISIBLE bit that the window itself does not have yet.
    CREATESTRUCTW cs{
        param,      instance,  menu,   parentHandle, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // The procedure can refuse creation twice: with zero from WM_NCCREATE or with -1 from
    // WM_CREATE. DestroyWindow then takes the registered window out of the tree and the handle
    // table again.
    if (!SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    RECT client{};
    {
        std::lock_guard lock(treeLock());
        Window* self = find(handle);
        // The procedure may have destroyed the window while handling WM_CREATE and still returned
        // success.
        if (self == nullptr) {
            return nullptr;
        }
        self->created = true;
        client = self->clientRectLocal();
    }
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(client.right - client.left, client.bottom - client.top));
    // WM_MOVE carries the client area's corner in the parent's coordinates, not the window's
    // corner: x = 10 with client.left = 1 sends 11.
    SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(x + client.left, y + client.top));
    if (!IsWindow(handle)) {
        return nullptr;
    }
    if (style & WS_VISIBLE) {
        ShowWindow(handle, SW_SHOW);
    }
    // Showing runs the procedure once more, so the handle is checked a last time before it is
    // handed out.
    return IsWindow(handle) ? handle : nullptr;
}

// Works in phases: owned windows go first, then the window is marked and hidden, WM_DESTROY runs
// from parents to children, and WM_NCDESTROY runs from children to parents, each window leaving
// the tree right after it. The lock is released around every message.
BOOL DestroyWindow(HWND handle) {
    std::vector<HWND> tree;
    std::vector<HWND> owned;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr || w == &desktop()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (!ownedByThisThread(*w)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A procedure that calls DestroyWindow on its own window while it is being destroyed gets
        // success here, and the messages are not sent a second time.
        if (w->destroying) {
            return TRUE;
        }
        // Handles are collected instead of pointers, because destroying one owned window runs
        // procedures that may remove others from the list.
        for (auto& top : desktop().children) {
            if (top->owner == w && !top->destroying) {
                owned.push_back(top->handle);
            }
        }
    }
    for (HWND o : owned) {
        DestroyWindow(o);
    }
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        // The procedures of the owned windows may have destroyed this window already, in which
        // case the caller's wish is fulfilled.
        if (w == nullptr) {
            return TRUE;
        }
        w->destroying = true;
    }
    // The style test also catches a window that has WS_VISIBLE but sits under a hidden parent, for
    // which IsWindowVisible is false. Hiding comes while the window is still in the tree, so
    // SetWindowPos can work out the area it uncovers.
    if (IsWindowVisible(handle) || GetWindowLongW(handle, GWL_STYLE) & WS_VISIBLE) {
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    {
        std::lock_guard lock(treeLock());
        if (Window* w = find(handle)) {
            // Collected only after the hiding, because the messages sent there may have added or
            // removed children.
            collectTree(*w, tree);
        }
    }
    activation::windowsGoing(tree);
    for (HWND h : tree) {
        SendMessageW(h, WM_DESTROY, 0, 0);
    }
    // For a tree listed as P, A, A1, B this removes B, A1, A, P, so a child's raw parent pointer
    // stays valid until the child itself is gone.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SendMessageW(*it, WM_NCDESTROY, 0, 0);
        std::shared_ptr<Window> gone;
        {
            std::lock_guard lock(treeLock());
            // This reference keeps the window alive through the clean-up below, after the parent's
            // list and the handle table have let go of it.
            gone = findShared(*it);
            if (!gone) {
                continue;
            }
            gone->destroyed = true;
            if (gone->parent != nullptr) {
                std::erase(gone->parent->children, gone);
            }
            // Owner pointers are raw, so any window that still names this one as its owner must be
            // cleared before the structure is freed. Such a window can remain when another thread
            // owns it, since DestroyWindow refused it above.
            for (auto& top : desktop().children) {
                if (top->owner == gone.get()) {
                    top->owner = nullptr;
                }
            }
            // Timers live in the thread's queue and not in the window, so they have to be dropped
            // separately.
            std::erase_if(gone->queue->timers, [&](const Timer& t) { return t.window == *it; });
            removeWindow(*it);
        }
    }
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    if (isForeignHandle(handle)) {
        return TRUE; // the other process answers for it when it is used
    }
    std::lock_guard lock(treeLock());
    return find(handle) != nullptr ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    if (w == nullptr) {
        return FALSE;
    }
    // Every ancestor below the desktop needs WS_VISIBLE too. Unlike reallyVisible, this ignores
    // the redraw flag.
    for (Window* cur = w; cur != nullptr && cur != &desktop(); cur = cur->parent) {
        if (!(cur->style & WS_VISIBLE)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL IsWindowEnabled(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    // Looks at the window's own bit only: a child under a disabled parent still counts as enabled.
    return w != nullptr && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    Window* p = find(parent);
    if (w == nullptr || p == nullptr) {
        return FALSE;
    }
    // The walk ends at the first window without WS_CHILD, so an owned window is not a child of its
    // owner, and a window is not its own child.
    for (Window* cur = w; cur != nullptr && (cur->style & WS_CHILD); cur = cur->parent) {
        if (cur->parent == p) {
            return TRUE;
        }
    }
    return FALSE;
}

// Returns whether the window was disabled before the call, not whether the call succeeded. Zero
// therefore also comes back for an unknown handle.
BOOL EnableWindow(HWND handle, BOOL enable) {
    bool wasDisabled;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            return FALSE;
        }
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Nothing changes and no message is sent if the state is already as asked. The negation
        // makes any non-zero enable count as true.
        if (wasDisabled == !enable) {
            return wasDisabled ? TRUE : FALSE;
        }
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
        }
    }
    // Runs after the style bit is set and the lock is released, and before the window itself hears
    // of the change through WM_ENABLE.
    if (!enable) {
        activation::windowDisabled(handle);
    }
    SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// The single path for moving, sizing, stacking, showing and hiding; ShowWindow, MoveWindow,
// BringWindowToTop and DestroyWindow all come through it. It announces the change, applies it
// under the lock while working out what to repaint, then reports it and adjusts activation without
// the lock.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WINDOWPOS pos{handle, insertAfter, x, y, width, height, flags};
    RECT before{};
    bool wasVisible = false;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr || w == &desktop()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        before = w->rect;
        // The unused arguments are replaced by the current values, so the procedure sees real
        // numbers in the message and the rectangle can be assigned below without testing these
        // flags again.
        if (flags & SWP_NOMOVE) {
            pos.x = before.left;
            pos.y = before.top;
        }
        if (flags & SWP_NOSIZE) {
            pos.cx = before.right - before.left;
            pos.cy = before.bottom - before.top;
        }
        wasVisible = (w->style & WS_VISIBLE) != 0;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        // The procedure may change the position and size in pos, and the values it leaves there
        // are the ones applied below.
        SendMessageW(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    }
    bool activate = false;
    {
        std::lock_guard lock(treeLock());
        std::shared_ptr<Window> w = findShared(handle);
        if (!w) {
            return FALSE;
        }
        // The visible area has to be taken before anything changes. What it covered and the new
        // area does not is what other windows must repaint: moving a window 30 to the right
        // uncovers a strip up to 30 wide on its left.
        gdi::Region oldArea;
        if (reallyVisible(*w)) {
            oldArea = visibleRegion(*w, false);
        }
        w->rect = RECT{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
        if (!(flags & SWP_NOZORDER) && w->parent != nullptr) {
            // The topmost bit must be set or cleared before insertChild, which reads it to choose
            // the band.
            if (insertAfter == HWND_TOPMOST) {
                w->exStyle |= WS_EX_TOPMOST;
            } else if (insertAfter == HWND_NOTOPMOST) {
                w->exStyle &= ~WS_EX_TOPMOST;
            }
            insertChild(*w->parent, w, insertAfter);
        }
        if (flags & SWP_SHOWWINDOW) {
            w->style |= WS_VISIBLE;
        }
        if (flags & SWP_HIDEWINDOW) {
            w->style &= ~WS_VISIBLE;
        }
        // False only when moving, sizing and stacking are all switched off and the flags ask for
        // no showing, hiding or frame change.
        bool changed = !(flags & (SWP_NOMOVE | SWP_NOSIZE)) || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) ||
                       !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED) || (flags & SWP_NOMOVE) == 0 ||
                       (flags & SWP_NOSIZE) == 0;
        // SWP_NOREDRAW suppresses both halves: repainting what was uncovered and repainting the
        // window itself.
        if (changed && !(flags & SWP_NOREDRAW)) {
            gdi::Region newArea = reallyVisible(*w) ? visibleRegion(*w, false) : gdi::Region();
            gdi::Region exposed = oldArea;
            exposed.subtract(newArea);
            if (!exposed.isEmpty()) {
                exposeScreenArea(exposed);
            }
            bool moved = before.left != w->rect.left || before.top != w->rect.top ||
                         before.right != w->rect.right || before.bottom != w->rect.bottom;
            if (!newArea.isEmpty() && (moved || !wasVisible || !(flags & SWP_NOZORDER) ||
                                       (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)))) {
                RECT c = w->clientRectLocal();
                // The update region is in client coordinates while clientRectLocal is in window
                // coordinates, so the area is shifted to start at zero: {1, 1, 99, 49} becomes {0,
                // 0, 98, 48}.
                invalidate(*w, gdi::Region(RECT{0, 0, c.right - c.left, c.bottom - c.top}), true, true);
                w->internalPaint = true;
            }
        }
        windowStackChanged();
        // Decided here, where the style can be read, but carried out after the lock is released.
        // Only a top-level window that is being shown is activated, so a plain move or restack
        // does not activate.
        activate = (flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE) && !(w->style & WS_CHILD);
    }
    SendMessageW(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (flags & SWP_HIDEWINDOW) {
        activation::windowHidden(handle);
    }
    if (activate) {
        SetActiveWindow(handle);
    }
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    // The null insertAfter has no effect because of SWP_NOZORDER; without that flag it would mean
    // HWND_TOP and raise the window.
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND handle) {
    // An ordinary top-level window still stays behind the topmost ones, and without SWP_SHOWWINDOW
    // it is not activated.
    return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window had WS_VISIBLE before the call, so FALSE is the normal answer when a
// hidden window is shown.
BOOL ShowWindow(HWND handle, int command) {
    bool wasVisible;
    bool child;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = (w->style & WS_VISIBLE) != 0;
        child = (w->style & WS_CHILD) != 0;
    }
    if (command == SW_HIDE) {
        if (wasVisible) {
            SendMessageW(handle, WM_SHOWWINDOW, FALSE, 0);
            SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return wasVisible ? TRUE : FALSE;
    }
    bool noActivate = command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || command == SW_SHOWMINNOACTIVE ||
                      command == SW_MINIMIZE;
    // This runs for a window that is already visible too, since its size may have to change. A
    // child skips it and is shown by the general case below at its present size.
    if (command == SW_SHOWMAXIMIZED && !child) {
        if (!wasVisible) {
            SendMessageW(handle, WM_SHOWWINDOW, TRUE, 0);
        }
        SetWindowPos(handle, HWND_TOP, kWorkArea.left, kWorkArea.top, kWorkArea.right - kWorkArea.left,
                     kWorkArea.bottom - kWorkArea.top, SWP_SHOWWINDOW);
        return wasVisible ? TRUE : FALSE;
    }
    if (!wasVisible) {
        SendMessageW(handle, WM_SHOWWINDOW, TRUE, 0);
        // A top-level window is raised and, unless the command forbids it, activated. A child
        // keeps its place among its siblings and is never activated.
        SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | (child ? SWP_NOZORDER : 0) |
                         (noActivate || child ? SWP_NOACTIVATE : 0));
    } else if (!child && !noActivate) {
        SetActiveWindow(handle);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    std::lock_guard lock(treeLock());
    Window* w = handle == nullptr ? nullptr : find(handle);
    if (w == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The result starts at 0, 0, so right and bottom are the width and height of the client area.
    RECT c = w->clientRectLocal();
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

// The desktop is the root and its rectangle is already in screen coordinates, so it is returned as
// it stands; other windows are converted.
BOOL GetWindowRect(HWND handle, LPRECT rect) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    if (w == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = w == &desktop() ? w->rect : windowRectOnScreen(*w);
    return TRUE;
}

// Shifts the points by the distance between the two client origins: from (10, 50) to (4, 20) adds
// 6 and 30. Zero is returned for an unknown window, with the points untouched, and also when the
// two origins are the same.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    std::lock_guard lock(treeLock());
    POINT a{0, 0};
    POINT b{0, 0};
    // Null and the desktop both stand for the screen, whose origin is 0, 0. GetDesktopWindow takes
    // the tree lock again, which works because the mutex is recursive.
    if (from != nullptr && from != GetDesktopWindow()) {
        Window* w = find(from);
        if (w == nullptr) {
            return 0;
        }
        a = clientOriginOnScreen(*w);
    }
    if (to != nullptr && to != GetDesktopWindow()) {
        Window* w = find(to);
        if (w == nullptr) {
            return 0;
        }
        b = clientOriginOnScreen(*w);
    }
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Each distance is cut to 16 bits, horizontal in the low half and vertical in the high half,
    // so a shift to the left shows up as a large word unless the caller reads it as signed.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
    if (!IsWindow(handle) || point == nullptr) {
        return FALSE;
    }
    MapWindowPoints(handle, nullptr, point, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
    if (!IsWindow(handle) || point == nullptr) {
        return FALSE;
    }
    MapWindowPoints(nullptr, handle, point, 1);
    return TRUE;
}

namespace {

// Children are listed topmost first, so the first visible one under the point wins and hides the
// siblings behind it. The search goes deeper only through the client area; a point on the frame
// belongs to the child itself.
Window* deepestAt(Window& parent, POINT screen, bool skipDisabled) {
    for (auto& child : parent.children) {
        if (!(child->style & WS_VISIBLE)) {
            continue;
        }
        RECT r = parent.parent == nullptr && &parent == &desktop() ? windowRectOnScreen(*child)
                                                                   : windowRectOnScreen(*child);
        // The right and bottom edges lie outside: a window from 10 to 20 contains 19 but not 20,
        // so adjoining windows never share a point.
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
            if (skipDisabled && (child->style & WS_DISABLED)) {
                return child.get();
            }
            RECT c = clientRectOnScreen(*child);
            if (screen.x >= c.left && screen.x < c.right && screen.y >= c.top && screen.y < c.bottom) {
                if (Window* inner = deepestAt(*child, screen, skipDisabled)) {
                    return inner;
                }
            }
            return child.get();
        }
    }
    return nullptr;
}

} // namespace

HWND WindowFromPoint(POINT point) {
    std::lock_guard lock(treeLock());
    Window* w = deepestAt(desktop(), point, true);
    // The desktop itself is never the answer: a point with no top-level window under it gives
    // null.
    return w != nullptr ? w->handle : nullptr;
}

// Looks at direct children only and does not go deeper. A point outside the parent's client area
// gives null, while one inside it that hits no child gives the parent.
HWND ChildWindowFromPointEx(HWND parentHandle, POINT point, UINT flags) {
    std::lock_guard lock(treeLock());
    Window* parent = find(parentHandle);
    if (parent == nullptr) {
        return nullptr;
    }
    RECT c = parent->clientRectLocal();
    if (point.x < 0 || point.y < 0 || point.x >= c.right - c.left || point.y >= c.bottom - c.top) {
        return nullptr;
    }
    for (auto& child : parent->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) {
            continue;
        }
        if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)) {
            continue;
        }
        // The point and the child's rectangle are both relative to the parent's client area, so
        // they compare without conversion.
        const RECT& r = child->rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            return child->handle;
        }
    }
    return parentHandle;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (rect == nullptr) {
        return FALSE;
    }
    // The client edge takes precedence over the border and the two do not add up. With
    // WS_EX_CLIENTEDGE, {10, 10, 50, 50} grows to {8, 8, 52, 52}.
    int inset = (exStyle & WS_EX_CLIENTEDGE) ? 2 : (style & WS_BORDER) ? 1 : 0;
    InflateRect(rect, inset, inset);
    return TRUE;
}

HWND GetDesktopWindow() {
    std::lock_guard lock(treeLock());
    return desktop().handle;
}

HWND GetParent(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    if (w == nullptr) {
        return nullptr;
    }
    // A child reports its parent and any other window its owner. The desktop is never reported, so
    // null can also mean a top-level window without an owner.
    if (w->style & WS_CHILD) {
        return w->parent != nullptr && w->parent != &desktop() ? w->parent->handle : nullptr;
    }
    return w->owner != nullptr ? w->owner->handle : nullptr;
}

HWND SetParent(HWND handle, HWND parentHandle) {
    std::lock_guard lock(treeLock());
    std::shared_ptr<Window> w = findShared(handle);
    Window* parent = parentHandle == nullptr ? &desktop() : find(parentHandle);
    if (!w || parent == nullptr) {
        return nullptr;
    }
    HWND old = w->parent != nullptr ? w->parent->handle : nullptr;
    if (w->parent != nullptr) {
        // Needed because insertChild clears only the new parent's list; without it the window
        // would be in two lists. The shared pointer w keeps it alive while it is in neither.
        std::erase(w->parent->children, w);
    }
    // Only the link changes: the style stays as it is, and the same rectangle numbers now count
    // from the new parent.
    w->parent = parent;
    insertChild(*parent, w, HWND_TOP);
    windowStackChanged();
    return old;
}

HWND GetWindow(HWND handle, UINT relation) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    if (w == nullptr) {
        return nullptr;
    }
    // The desktop has no parent and therefore no siblings, so the four sibling relations give null
    // for it.
    auto siblings = [&]() -> const std::vector<std::shared_ptr<Window>>* {
        return w->parent != nullptr ? &w->parent->children : nullptr;
    };
    switch (relation) {
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_OWNER:
        return w->owner != nullptr ? w->owner->handle : nullptr;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        auto* list = siblings();
        if (list == nullptr || list->empty()) {
            return nullptr;
        }
        if (relation == GW_HWNDFIRST) {
            return list->front()->handle;
        }
        if (relation == GW_HWNDLAST) {
            return list->back()->handle;
        }
        // The list runs from the top down, so the next window is the one behind and the previous
        // the one in front. Both ends give null and do not wrap round.
        auto it = std::find_if(list->begin(), list->end(), [&](auto& s) { return s.get() == w; });
        if (relation == GW_HWNDNEXT) {
            return (it == list->end() || it + 1 == list->end()) ? nullptr : (*(it + 1))->handle;
        }
        return it == list->begin() ? nullptr : (*(it - 1))->handle;
    }
    default:
        return nullptr;
    }
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    {
        std::lock_guard lock(treeLock());
        // A null class or title matches everything, and the topmost match wins. The process's own
        // windows come first; other processes are asked only if none of them fits.
        for (auto& top : desktop().children) {
            // The class may be given as an atom in place of a name, and that value must not be
            // read as a string.
            if (className != nullptr &&
                !(IS_INTRESOURCE(className) ? top->cls->atom == reinterpret_cast<ULONG_PTR>(className)
                                            : sameName(top->cls->name, className))) {
                continue;
            }
            if (windowName != nullptr && top->text != windowName) {
                continue;
            }
            return top->handle;
        }
    }
    // The inner scope has released the tree lock by now, so it is not held while other processes
    // are asked.
    return remote::findWindow(className, windowName);
}

int GetDlgCtrlID(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    // For a top-level window the same field holds the menu, so only a child's value is an id.
    return w != nullptr && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    std::lock_guard lock(treeLock());
    Window* w = find(dialog);
    if (w == nullptr) {
        return nullptr;
    }
    // Searches direct children only. If several share an id, the one nearest the top is returned,
    // so the answer can change with the z-order.
    for (auto& child : w->children) {
        if (static_cast<int>(child->id) == id) {
            return child->handle;
        }
    }
    return nullptr;
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    // The handle itself carries the process id, so that much can be answered without finding the
    // window; the thread id comes back as zero.
    if (isForeignHandle(handle)) {
        if (processId != nullptr) {
            *processId = processOfHandle(handle);
        }
        return 0;
    }
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    if (w == nullptr) {
        return 0;
    }
    if (processId != nullptr) {
        *processId = GetCurrentProcessId();
    }
    return w->queue ? w->queue->threadId() : 0;
}

int GetClassNameW(HWND handle, LPWSTR className, int capacity) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    if (w == nullptr || className == nullptr || capacity <= 0 || !w->cls) {
        return 0;
    }
    // The capacity includes the terminator: the name Button with a capacity of 5 gives Butt and
    // returns 4.
    int n = std::min<int>(static_cast<int>(w->cls->name.size()), capacity - 1);
    std::copy_n(w->cls->name.data(), n, className);
    className[n] = 0;
    return n;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
    // Goes through the procedure, so a control can handle its own text. No lock is held here,
    // since that would break the rule about calling procedures.
    return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND handle, LPWSTR text, int capacity) {
    if (text == nullptr || capacity <= 0) {
        return 0;
    }
    // Ends the buffer first, so the caller has an empty string if the procedure ignores
    // WM_GETTEXT.
    text[0] = 0;
    return static_cast<int>(
        SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND handle) {
    return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR GetWindowLongW(HWND handle, int index) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        // Despite the constant's name this is the owner, so a child, which is created without one,
        // gives zero here; GetParent returns its parent.
        return reinterpret_cast<LONG_PTR>(w->owner != nullptr ? w->owner->handle : nullptr);
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        // Passing through LONG extends the sign, so a style with the top bit set comes back as a
        // negative 64-bit value. SetWindowLongW returns the old style the same way.
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_USERDATA:
        return w->userData;
    default:
        // Other indexes are byte offsets into the extra slots and must be multiples of 8: 16 reads
        // slot 2, while 12 or an offset past the last slot is an error.
        if (index >= 0 && index % 8 == 0 && static_cast<std::size_t>(index / 8) < w->extra.size()) {
            return w->extra[static_cast<std::size_t>(index / 8)];
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Returns the previous value. GWL_STYLE alone leaves the switch, because its change is announced
// by messages that must be sent without the lock; the other indexes finish under it.
LONG_PTR SetWindowLongW(HWND handle, int index, LONG_PTR value) {
    DWORD oldStyle = 0;
    DWORD newStyle = 0;
    LONG_PTR old = 0;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        switch (index) {
        case GWL_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_ID:
            old = w->id;
            w->id = value;
            return old;
        case GWL_STYLE:
            old = static_cast<LONG>(w->style);
            oldStyle = w->style;
            newStyle = static_cast<DWORD>(value);
            break;
        case GWL_EXSTYLE:
            old = static_cast<LONG>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            return old;
        case GWL_USERDATA:
            old = w->userData;
            w->userData = value;
            return old;
        default:
            if (index >= 0 && index % 8 == 0 && static_cast<std::size_t>(index / 8) < w->extra.size()) {
                old = w->extra[static_cast<std::size_t>(index / 8)];
                w->extra[static_cast<std::size_t>(index / 8)] = value;
                return old;
            }
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    STYLESTRUCT change{oldStyle, newStyle};
    // The procedure may alter styleNew in this message, and whatever it leaves there is stored.
    SendMessageW(handle, WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&change));
    {
        std::lock_guard lock(treeLock());
        // The window may have been destroyed during WM_STYLECHANGING, so it is looked up again.
        // Storing the style does not repaint here; SetWindowPos with SWP_FRAMECHANGED does that
        // for a visible window.
        if (Window* w = find(handle)) {
            w->style = change.styleNew;
        }
    }
    SendMessageW(handle, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&change));
    return old;
}

// Calls the procedure directly on the current thread, without a queue or a window lookup. A
// subclass uses it to pass messages on to the procedure it got back from SetWindowLongW; the
// caller must not hold the tree lock.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (procedure == nullptr) {
        return 0;
    }
    return procedure(window, message, wParam, lParam);
}
