/*
 * Tracks which window is active, has the focus and holds the capture, per thread in its
 * MessageQueue, and one foreground window for the whole process. SetActiveWindow is the centre:
 * SetFocus goes through it when the focus enters another top-level window, and so do the functions
 * that react to windows being destroyed or hidden. The window tree is read under treeLock, but
 * messages are sent after it is released, because handlers may call back into these functions.
 * State read before a send can therefore be out of date after it.
 */
#include "user/activation.h"

#include <algorithm>
#include <atomic>

#include "user/dialog_manager.h"
#include "user/painting.h"
#include "user/remote_windows.h"
#include "user/screen_frame.h"
#include "user/window.h"
#include "winbase.h"

using namespace user;

namespace {

// Shared by all threads and used without treeLock, hence atomic.
std::atomic<HWND> foregroundWindow{nullptr};

// The navigation bar shows the foreground window's title.
void setForeground(HWND handle) {
    // exchange() gives the former window, so naming the same window twice updates the overlay
    // once.
    if (foregroundWindow.exchange(handle) != handle) {
        screen::overlayChanged();
    }
}

// Stops at the first window that is not WS_CHILD or that lies directly on the desktop. It follows
// parent pointers, so the caller holds treeLock.
Window* topLevelOf(Window* w) {
    while (w != nullptr && (w->style & WS_CHILD) && w->parent != nullptr && w->parent != &desktop()) {
        w = w->parent;
    }
    return w;
}

bool inTree(HWND h, const std::vector<HWND>& tree) {
    return std::find(tree.begin(), tree.end(), h) != tree.end();
}

bool isInside(HWND h, HWND root) {
    std::lock_guard lock(treeLock());
    for (Window* w = find(h); w != nullptr; w = w->parent) {
        // Tested before the style, so that a top-level root is found too. The walk then ends at
        // the first window that is not a child: a dialog is not inside its owner.
        if (w->handle == root) {
            return true;
        }
        if (!(w->style & WS_CHILD)) {
            break;
        }
    }
    return false;
}

// Another top-level window of this thread to activate instead of `leaving`: its owner if shown,
// else the topmost shown one.
HWND successor(HWND leaving, const std::vector<HWND>& excluded) {
    std::lock_guard lock(treeLock());
    MessageQueue* q = existingQueue();
    Window* w = find(leaving);
    if (w != nullptr && w->owner != nullptr && (w->owner->style & WS_VISIBLE) && !w->owner->destroying &&
        !inTree(w->owner->handle, excluded)) {
        return w->owner->handle;
    }
    // The desktop's children run from the top of the stack down, so the first match is the
    // topmost.
    for (auto& top : desktop().children) {
        if (top->handle != leaving && top->queue.get() == q && (top->style & WS_VISIBLE) &&
            !(top->style & WS_DISABLED) && !top->destroying && !inTree(top->handle, excluded)) {
            return top->handle;
        }
    }
    return nullptr;
}

// The window the shell names when `activated` becomes active. A bare pop-up that a window owns (a
// tip, a drop-down list, a menu: WS_POPUP with neither a caption nor a dialog behind it) takes the
// keyboard, but the navigation bar's title, its OK button and the raw input stay with its owner,
// the window it pops up for. A pop-up of its own (a notification over every program) has no other
// window to stand for it and is named itself.
HWND foregroundFor(HWND activated) {
    HWND owner = nullptr;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(activated);
        // WS_CAPTION is two bits, 0x00C00000, one of which is WS_BORDER, 0x00800000. Only the
        // comparison with the whole mask tells a caption from a tip's plain border.
        if (w == nullptr || !(w->style & WS_POPUP) || (w->style & WS_CAPTION) == WS_CAPTION ||
            w->owner == nullptr) {
            return activated;
        }
        owner = w->owner->handle;
    }
    return user::isDialog(activated) ? activated : owner;
}

void killFocus(MessageQueue& q) {
    HWND old = q.focus;
    // Cleared before the message, so that GetFocus in the handler gives null and a focus the
    // handler sets is not wiped out afterwards.
    q.focus = nullptr;
    if (old != nullptr) {
        SendMessageW(old, WM_KILLFOCUS, 0, 0);
    }
}

} // namespace

namespace user::activation {

void windowsGoing(const std::vector<HWND>& tree) {
    MessageQueue& q = currentQueue();
    if (q.capture != nullptr && inTree(q.capture, tree)) {
        ReleaseCapture();
    }
    if (q.active != nullptr && inTree(q.active, tree)) {
        HWND next = successor(q.active, tree);
        if (next != nullptr) {
            SetActiveWindow(next);
        } else {
            // No window can take over. The old one is told while it is still q.active, and the
            // foreground is cleared only if it was this window, since another thread's window may
            // hold it.
            HWND old = q.active;
            SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, 0);
            q.active = nullptr;
            if (foregroundWindow.load() == old) {
                setForeground(nullptr);
            }
        }
    }
    // Looked at last, because a handler run by the activation above may already have moved the
    // focus out of the tree.
    if (q.focus != nullptr && inTree(q.focus, tree)) {
        killFocus(q);
    }
}

void windowHidden(HWND window) {
    MessageQueue& q = currentQueue();
    if (q.active == window) {
        HWND next = successor(window, {window});
        if (next != nullptr) {
            SetActiveWindow(next);
        }
    }
    // The focus usually sits on a control inside the window, so the whole chain of parents is
    // checked.
    if (q.focus != nullptr && isInside(q.focus, window)) {
        killFocus(q);
    }
}

// Takes away only the focus; a disabled window stays active.
void windowDisabled(HWND window) {
    MessageQueue& q = currentQueue();
    if (q.focus != nullptr && isInside(q.focus, window)) {
        killFocus(q);
    }
}

HWND foreground() {
    return foregroundWindow.load();
}

} // namespace user::activation

HWND SetActiveWindow(HWND handle) {
    MessageQueue& q = currentQueue();
    {
        std::lock_guard lock(treeLock());
        std::shared_ptr<Window> w = findShared(handle);
        if (!w || w->queue.get() != &q) {
            return nullptr;
        }
        Window* top = topLevelOf(w.get());
        handle = top->handle;
    }
    // No messages are due, but another thread's window may have become the foreground since, so it
    // is claimed again.
    if (q.active == handle) {
        setForeground(foregroundFor(handle));
        return handle;
    }
    HWND old = q.active;
    if (old != nullptr && IsWindow(old)) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(handle));
    }
    // Set between the two rounds of messages: the old window's handlers still see themselves
    // active, the new one's see the new window.
    q.active = handle;
    setForeground(foregroundFor(handle));
    {
        std::lock_guard lock(treeLock());
        // Looked up again, because the handlers above may have destroyed the window.
        if (Window* w = find(handle)) {
            if (w->parent == &desktop() && !w->parent->children.empty() &&
                w->parent->children.front().get() != w && (w->style & WS_VISIBLE)) {
                // This reference keeps the window alive while it is out of the desktop's list.
                auto self = findShared(handle);
                std::erase(desktop().children, self);
                auto pos = desktop().children.begin();
                // Topmost windows stay in front. With T1, T2, A, B and B activated, B is taken out
                // and put before A: T1, T2, B, A. Activating T2 puts it at the very front.
                if (!(self->exStyle & WS_EX_TOPMOST)) {
                    pos = std::find_if(desktop().children.begin(), desktop().children.end(),
                                       [](auto& t) { return !(t->exStyle & WS_EX_TOPMOST); });
                }
                desktop().children.insert(pos, self);
                windowStackChanged();
                invalidateWhole(*self);
            }
        }
    }
    SendMessageW(handle, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(handle, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetActiveWindow() {
    MessageQueue* q = existingQueue();
    return q != nullptr ? q->active : nullptr;
}

HWND SetFocus(HWND handle) {
    MessageQueue& q = currentQueue();
    HWND old = q.focus;
    if (handle == nullptr) {
        killFocus(q);
        return old;
    }
    HWND top = nullptr;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr || w->queue.get() != &q) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        top = topLevelOf(w)->handle;
    }
    if (q.active != top) {
        SetActiveWindow(top);
        // Read again, since handlers of the activation may have moved the focus.
        old = q.focus;
    }
    // Those handlers may also have set this very focus already, or destroyed the window.
    if (q.focus == handle || !IsWindow(handle)) {
        return old;
    }
    q.focus = handle;
    if (old != nullptr && IsWindow(old)) {
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    }
    // The old window's WM_KILLFOCUS handler may have set the focus elsewhere; that inner call has
    // sent its own messages, and this window must not be told it has the focus.
    if (q.focus == handle) {
        SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetFocus() {
    MessageQueue* q = existingQueue();
    return q != nullptr ? q->focus : nullptr;
}

HWND SetCapture(HWND handle) {
    MessageQueue& q = currentQueue();
    HWND old = q.capture;
    q.capture = handle;
    if (old != nullptr && old != handle) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    }
    return old;
}

BOOL ReleaseCapture() {
    MessageQueue& q = currentQueue();
    HWND old = q.capture;
    // Cleared before the message, so that a handler calling ReleaseCapture again finds nothing to
    // release and the calls end.
    q.capture = nullptr;
    if (old != nullptr) {
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    MessageQueue* q = existingQueue();
    return q != nullptr ? q->capture : nullptr;
}

BOOL SetForegroundWindow(HWND handle) {
    // The lowest bit of the handle is a flag that asks for the owned windows as well: 0x1001 means
    // window 0x1000 with its owned ones. Both low bits are masked off before the lookup.
    bool withOwned = (reinterpret_cast<std::uintptr_t>(handle) & 1) != 0;
    handle = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(handle) & ~std::uintptr_t{3});
    if (isForeignHandle(handle)) {
        return remote::setForeground(handle) ? TRUE : FALSE;
    }
    std::shared_ptr<MessageQueue> owner;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            return FALSE;
        }
        owner = w->queue;
    }
    if (owner.get() != existingQueue()) {
        // The owning thread activates its own window.
        PostMessageW(handle, WM_NULL, 0, 0);
        SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0);
        setForeground(foregroundFor(handle));
        return TRUE;
    }
    SetActiveWindow(handle);
    if (withOwned) {
        // Handles are gathered first, because SetWindowPos is called without the lock and can
        // reorder the list being walked.
        std::vector<HWND> owned;
        {
            std::lock_guard lock(treeLock());
            for (auto& top : desktop().children) {
                if (top->owner != nullptr && top->owner->handle == handle && (top->style & WS_VISIBLE)) {
                    owned.push_back(top->handle);
                }
            }
        }
        // From the lowest to the highest, each put on top, which keeps their order: for X above Y,
        // Y is raised first, then X. The highest, owned.front(), is then activated.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
            SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        if (!owned.empty()) {
            SetActiveWindow(owned.front());
        }
    }
    return TRUE;
}

HWND GetForegroundWindow() {
    return foregroundWindow.load();
}
