#include "user/input.h"

#include <array>
#include <atomic>
#include <mutex>

#include "user/activation.h"
#include "user/painting.h"
#include "user/window.h"
#include "winbase.h"

namespace user::input {
namespace {

// Bit 0x80 down, bit 1 toggled. The host's events change the asynchronous state at once; the
// state GetKeyState reports changes as the program takes each key message from its queue, so that
// Ctrl is still down for the Ctrl+Q it reads even when the host let go of both keys already.
using KeyStates = std::array<std::atomic<std::uint8_t>, 256>;
KeyStates keyState{};
KeyStates syncKeyState{};

// Bit 1 flips on a press and survives the release. From 0, a press gives 0x81, its release 1, the
// next press 0x80 and its release 0. A left or right modifier also sets the general code, which
// route and TranslateMessage test.
void applyKey(KeyStates& states, UINT vk, bool pressed) {
    auto& s = states[vk & 0xFF];
    s = pressed ? static_cast<std::uint8_t>(0x80 | ((s & 1) ^ 1)) : static_cast<std::uint8_t>(s & 1);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) {
        states[VK_CONTROL] = pressed ? 0x80 : 0;
    }
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) {
        states[VK_SHIFT] = pressed ? 0x80 : 0;
    }
    if (vk == VK_LMENU || vk == VK_RMENU) {
        states[VK_MENU] = pressed ? 0x80 : 0;
    }
}
std::atomic<bool> down{false};
std::atomic<bool> hold{false};
std::atomic<LONG> posX{0};
std::atomic<LONG> posY{0};
// Guards navBar both while it is replaced and while it is called.
std::mutex navMutex;
NavBarTap navBar;

// Raw events carry this mark in wParam so that route() knows them from messages posted to a window.
constexpr WPARAM kRaw = 0xD1570000;
// A raw stylus down's mark for an immediate hold.
constexpr WPARAM kHoldRequest = 1;

// Falls back to the first visible top-level window when the foreground one is not found. Null
// means there is nobody to receive input, and postRaw then drops the event.
std::shared_ptr<MessageQueue> inputQueue() {
    HWND fg = activation::foreground();
    std::lock_guard lock(treeLock());
    if (Window* w = find(fg)) {
        return w->queue;
    }
    for (auto& top : desktop().children) {
        if (top->style & WS_VISIBLE) {
            return top->queue;
        }
    }
    return nullptr;
}

void postRaw(UINT message, WPARAM extra, POINT pt) {
    auto q = inputQueue();
    if (!q) {
        return;
    }
    // The mark takes the upper 16 bits and the payload the lower 16, so VK_RETURN (0x0D) travels
    // as 0xD157000D. The null window is the other half of what route checks.
    MSG m{nullptr, message, kRaw | (extra & 0xFFFF), 0, GetTickCount(), pt};
    q->postInput(m);
}

bool inNavBar(POINT p) {
    return p.y >= 0 && p.y < kNavBarHeight;
}

} // namespace

void stylusDown(POINT screen, bool held) {
    posX = screen.x;
    posY = screen.y;
    down = true;
    keyState[VK_LBUTTON] = 0x80;
    if (inNavBar(screen)) {
        std::lock_guard lock(navMutex);
        if (navBar) {
            navBar(screen, true);
        }
        return;
    }
    // The request travels with the event: the lift may be queued before the program looks.
    postRaw(WM_LBUTTONDOWN, held ? kHoldRequest : 0, screen);
}

void stylusMove(POINT screen) {
    posX = screen.x;
    posY = screen.y;
    postRaw(WM_MOUSEMOVE, 0, screen);
}

void stylusUp(POINT screen) {
    posX = screen.x;
    posY = screen.y;
    down = false;
    keyState[VK_LBUTTON] = 0;
    if (inNavBar(screen) && GetCapture() == nullptr) {
        std::lock_guard lock(navMutex);
        if (navBar) {
            navBar(screen, false);
        }
    }
    postRaw(WM_LBUTTONUP, 0, screen);
}

void keyDown(UINT vk) {
    applyKey(keyState, vk, true);
    postRaw(WM_KEYDOWN, vk, POINT{posX, posY});
}

void keyUp(UINT vk) {
    applyKey(keyState, vk, false);
    postRaw(WM_KEYUP, vk, POINT{posX, posY});
}

void character(WCHAR c) {
    postRaw(WM_CHAR, c, POINT{posX, posY});
}

bool stylusIsDown() {
    return down;
}
POINT stylusPosition() {
    return POINT{posX, posY};
}
bool holdRequested() {
    return hold;
}

void setNavBarTapHandler(NavBarTap handler) {
    std::lock_guard lock(navMutex);
    navBar = std::move(handler);
}

bool route(MSG& m, bool taken) {
    if (m.hwnd != nullptr || (m.wParam & 0xFFFF0000) != kRaw) {
        return true;
    }
    WPARAM extra = m.wParam & 0xFFFF;
    MessageQueue& q = currentQueue();
    if (taken && (m.message == WM_KEYDOWN || m.message == WM_KEYUP)) {
        applyKey(syncKeyState, static_cast<UINT>(extra), m.message == WM_KEYDOWN);
    } else if (taken && (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP)) {
        syncKeyState[VK_LBUTTON] = m.message == WM_LBUTTONDOWN ? 0x80 : 0;
        // The hold asked for lasts from the down the program takes to the lift it takes.
        hold = m.message == WM_LBUTTONDOWN && (extra & kHoldRequest) != 0;
    }
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
        HWND target = q.capture;
        if (target == nullptr) {
            target = WindowFromPoint(m.pt);
            if (target == nullptr || !IsWindowEnabled(target)) {
                return false;
            }
        }
        // A window of another thread (a reminder over the program, a built-in program) takes its
        // stylus on its own thread: the event goes on, still raw, to that thread's queue.
        std::shared_ptr<MessageQueue> owner;
        {
            std::lock_guard lock(treeLock());
            if (Window* w = find(target)) {
                owner = w->queue;
            }
        }
        if (owner && owner.get() != &q) {
            owner->postInput(m);
            return false;
        }
        POINT client = m.pt;
        ScreenToClient(target, &client);
        m.hwnd = target;
        m.wParam = (down ? MK_LBUTTON : 0) | ((GetKeyState(VK_CONTROL) & 0x8000) ? MK_CONTROL : 0) |
                   ((GetKeyState(VK_SHIFT) & 0x8000) ? MK_SHIFT : 0);
        m.lParam = MAKELPARAM(client.x, client.y);
        if (m.message == WM_LBUTTONDOWN) {
            HWND top = target;
            while (GetWindowLongW(top, GWL_STYLE) & WS_CHILD) {
                top = GetParent(top);
            }
            if (top != nullptr && GetActiveWindow() != top &&
                SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                             MAKELPARAM(HTCLIENT, m.message)) != MA_NOACTIVATE) {
                SetActiveWindow(top);
            }
        }
        return IsWindow(target) != FALSE;
    }
    HWND target = q.focus != nullptr ? q.focus : q.active;
    if (target == nullptr) {
        return false;
    }
    m.hwnd = target;
    m.wParam = extra;
    m.lParam = m.message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001) : 1;
    return true;
}

} // namespace user::input

using namespace user;

SHORT GetKeyState(int vk) {
    std::uint8_t s = input::syncKeyState[vk & 0xFF];
    // A stored 0x81 becomes 0x8001, which is negative as a SHORT, so callers may test either the
    // sign or bit 0x8000.
    return static_cast<SHORT>((s & 0x80) ? 0x8000 | (s & 1) : (s & 1));
}

// Reads the live state, which can be ahead of GetKeyState by the events still in the queue. The
// toggle bit is not reported.
SHORT GetAsyncKeyState(int vk) {
    return static_cast<SHORT>((input::keyState[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr) {
        return FALSE;
    }
    *point = input::stylusPosition();
    return TRUE;
}

void keybd_event(BYTE vk, BYTE, DWORD flags, DWORD) {
    if (flags & KEYEVENTF_KEYUP) {
        input::keyUp(vk);
    } else {
        input::keyDown(vk);
    }
}

BOOL TranslateMessage(const MSG* m) {
    if (m == nullptr || m->message != WM_KEYDOWN) {
        return FALSE;
    }
    // Printable text arrives as characters of its own; keys make characters only where the device's
    // keyboard driver would: Return, Back, Tab, Escape and Ctrl+letter.
    WCHAR c = 0;
    switch (m->wParam) {
    case VK_RETURN:
        c = u'\r';
        break;
    case VK_BACK:
        c = 8;
        break;
    case VK_TAB:
        c = u'\t';
        break;
    case VK_ESCAPE:
        c = 27;
        break;
    default:
        if ((GetKeyState(VK_CONTROL) & 0x8000) && m->wParam >= 'A' && m->wParam <= 'Z') {
            // Ctrl+A gives 1 and Ctrl+Q gives 17.
            c = static_cast<WCHAR>(m->wParam - 'A' + 1);
        }
    }
    if (c == 0) {
        return FALSE;
    }
    PostMessageW(m->hwnd, WM_CHAR, c, m->lParam);
    return TRUE;
}
