/*
 * Runs a parent window and its message loop on a separate thread and carries work there from the
 * test's thread. The constructor starts loop, waits for its thread id, then creates the parent
 * through run. For each task, post sends a pointer as a thread message, and run blocks until the
 * loop has called it. A child's message reaches parentMessage, which decodes it into a Notice,
 * stores that under mutex_ and then asks answer_ for a reply. A task must not call run itself,
 * since it would wait for the loop that is busy with it.
 */
#include "control_window.h"

#include "aygshell.h"
#include "commctrl.h"
#include "controls/common_controls.h"
#include "user/message_queue.h"

namespace control_test {

namespace {

constexpr UINT kRunTask = WM_APP + 0x3a1;
constexpr const WCHAR* kParentClass = u"ControlTestParent";

// Copies the values out while the structure behind lParam still exists: it belongs to the child
// that sent the message and may be gone once the message is answered. The three other message
// kinds return early, so the code after them can read lParam as an NMHDR.
Notice decode(UINT message, WPARAM wParam, LPARAM lParam) {
    Notice n;
    n.message = message;
    if (message == WM_COMMAND) {
        n.id = LOWORD(wParam);
        n.code = HIWORD(wParam);
        return n;
    }
    if (message == WM_DRAWITEM) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        n.id = static_cast<int>(draw->CtlID);
        n.code = draw->itemAction;
        n.item = static_cast<int>(draw->itemID);
        n.flags = draw->itemState;
        return n;
    }
    if (message == WM_MEASUREITEM) {
        const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        n.id = static_cast<int>(measure->CtlID);
        n.code = measure->CtlType;
        return n;
    }
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    n.id = static_cast<int>(header->idFrom);
    n.code = header->code;
    switch (header->code) {
    case NM_CUSTOMDRAW: {
        const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
        n.stage = draw->dwDrawStage;
        n.item = static_cast<int>(draw->dwItemSpec);
        n.itemState = draw->uItemState;
        break;
    }
    case NM_CLICK:
    case NM_DBLCLK: {
        const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        n.item = activate->iItem;
        n.point = activate->ptAction;
        break;
    }
    case NM_RETURN:
        // A bare NMHDR: the row is the list's focused one, which the test asks the list for.
        break;
    case LVN_ITEMCHANGED:
    case LVN_ITEMCHANGING:
    case LVN_DELETEITEM:
    case LVN_INSERTITEM: {
        const auto* list = reinterpret_cast<const NMLISTVIEW*>(lParam);
        n.item = list->iItem;
        n.flags = list->uChanged;
        n.oldState = list->uOldState;
        n.newState = list->uNewState;
        n.param = list->lParam;
        break;
    }
    case GN_CONTEXTMENU: {
        const auto* hold = reinterpret_cast<const NMRGINFO*>(lParam);
        n.item = static_cast<int>(hold->dwItemSpec);
        n.point = hold->ptAction;
        break;
    }
    case MCN_SELCHANGE:
    case MCN_SELECT: {
        const auto* change = reinterpret_cast<const NMSELCHANGE*>(lParam);
        n.start = change->stSelStart;
        n.end = change->stSelEnd;
        break;
    }
    case MCN_GETDAYSTATE: {
        const auto* state = reinterpret_cast<const NMDAYSTATE*>(lParam);
        n.start = state->stStart;
        n.months = state->cDayState;
        break;
    }
    // A code without a case keeps the Notice defaults, such as item -1 and param 0.
    default:
        break;
    }
    return n;
}

} // namespace

ControlWindow::ControlWindow() {
    std::promise<DWORD> started;
    auto id = started.get_future();
    thread_ = std::thread([this, &started] { loop(started); });
    // Blocks until loop has a message queue. A task posted before that would be lost, and run
    // would wait for its result for ever.
    threadId_ = id.get();
    run([this] {
        // parent_ is set in WM_NCCREATE, so that the parent records from its first message on.
        return CreateWindowExW(0, kParentClass, u"Controls", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                               nullptr, nullptr, this);
    });
}

ControlWindow::~ControlWindow() {
    run([this] {
        // Both calls must come from the window's thread: only the thread that made a window can
        // destroy it, and PostQuitMessage ends the loop of the thread that calls it.
        DestroyWindow(parent_);
        PostQuitMessage(0);
        return 0;
    });
    thread_.join();
}

void ControlWindow::loop(std::promise<DWORD>& started) {
    controls::registerControlClasses();
    WNDCLASSW parentClass{};
    parentClass.lpfnWndProc = parentProcedure;
    parentClass.lpszClassName = kParentClass;
    parentClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    // Room in each window for the pointer to its ControlWindow, which parentProcedure keeps at
    // offset 0.
    parentClass.cbWndExtra = sizeof(LONG_PTR);
    RegisterClassW(&parentClass); // fails harmlessly when an earlier test registered it
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue exists before tasks are posted
    started.set_value(GetCurrentThreadId());
    // Ends on 0, which is WM_QUIT, and also on -1, which is an error.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A posted thread message has no window, so a window's own message with the same number is
        // not taken for a task. The function object lies on the stack of run, which cannot return
        // before the call has completed the future.
        if (message.hwnd == nullptr && message.message == kRunTask) {
            (*reinterpret_cast<std::function<void()>*>(message.lParam))();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ControlWindow::post(std::function<void()>& call) {
    PostThreadMessageW(threadId_, kRunTask, 0, reinterpret_cast<LPARAM>(&call));
}

HWND ControlWindow::create(const WCHAR* className, const WCHAR* text, DWORD style, RECT r, int id,
                           DWORD exStyle) {
    return run([&] {
        const HWND child = CreateWindowExW(
            exStyle, className, text, style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
            parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // Siblings in the order they were made, as a dialog's controls are: groups and tab order
        // run along that order.
        SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return child;
    });
}

LRESULT ControlWindow::send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return run([&] { return SendMessageW(window, message, wParam, lParam); });
}

POINT ControlWindow::screen(HWND window, POINT client) {
    return run([&] {
        POINT p = client;
        ClientToScreen(window, &p);
        return p;
    });
}

void ControlWindow::answer(Answer answer) {
    // Set on the window's thread because parentMessage reads answer_ there without a lock.
    run([&] {
        answer_ = std::move(answer);
        return 0;
    });
}

std::vector<Notice> ControlWindow::notices() {
    std::lock_guard lock(mutex_);
    return notices_;
}

std::vector<Notice> ControlWindow::notices(UINT message, UINT code) {
    std::vector<Notice> found;
    for (const Notice& n : notices()) {
        if (n.message == message && n.code == code) {
            found.push_back(n);
        }
    }
    return found;
}

void ControlWindow::clear() {
    // What the steps before caused (a paint still to come) belongs to them, not to the next step.
    user::waitUntilAllIdle(10000);
    // Taken only after the wait: parentMessage needs the same mutex to record, so holding it
    // earlier would stall the very thread being waited for.
    std::lock_guard lock(mutex_);
    notices_.clear();
}

LRESULT ControlWindow::parentMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool recorded =
        message == WM_NOTIFY || message == WM_COMMAND || message == WM_DRAWITEM || message == WM_MEASUREITEM;
    if (recorded) {
        // Recorded before the answer runs, so a Notice holds what the child sent and not what the
        // answer writes into the structure. The lock ends with this block, which lets an answer
        // call notices() without blocking itself.
        const Notice n = decode(message, wParam, lParam);
        std::lock_guard lock(mutex_);
        notices_.push_back(n);
    }
    if (answer_) {
        if (const auto result = answer_(message, wParam, lParam)) {
            return *result;
        }
    }
    return DefWindowProcW(parent_, message, wParam, lParam);
}

LRESULT CALLBACK ControlWindow::parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<ControlWindow*>(create->lpCreateParams)->parent_ = window;
    }
    auto* self = reinterpret_cast<ControlWindow*>(GetWindowLongW(window, 0));
    // Messages that arrive before WM_NCCREATE find the extra bytes still zero and get the default
    // treatment.
    if (self == nullptr || self->parent_ != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->parentMessage(message, wParam, lParam);
}

} // namespace control_test
