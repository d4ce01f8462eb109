/*
 * Records the messages of one test window class in a single shared list, which tests clear and
 * then query. The window procedure appends each message before it acts on it, so messages sent
 * during the handling come later in the list. The query functions filter the list and keep its
 * order. Posted messages and paints arrive only once the queue has been run.
 */
#include "message_log.h"

#include <algorithm>

namespace testing_user {

// The list is shared by all windows of the class and lives as long as the process, so a test
// clears it first.
std::vector<Logged>& messageLog() {
    static std::vector<Logged> log;
    return log;
}

namespace {

LRESULT logProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    messageLog().push_back({window, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint may send WM_ERASEBKGND, which is therefore logged after WM_PAINT.
        HDC dc = BeginPaint(window, &ps);
        COLORREF colour = static_cast<COLORREF>(GetWindowLongW(window, GWL_USERDATA));
        HBRUSH brush = CreateSolidBrush(colour);
        RECT r;
        GetClientRect(window, &r);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

const WCHAR* logClass() {
    // The initialiser of a local static runs once, so later calls do not register the class again.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = logProc;
        wc.lpszClassName = u"LogWnd";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return u"LogWnd";
}

HWND createOwner() {
    return CreateWindowExW(0, logClass(), u"owner", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                           nullptr);
}

std::vector<UINT> messagesOf(HWND window, const std::vector<UINT>& interesting) {
    std::vector<UINT> out;
    for (const auto& m : messageLog()) {
        if (m.window == window &&
            std::find(interesting.begin(), interesting.end(), m.message) != interesting.end()) {
            out.push_back(m.message);
        }
    }
    return out;
}

std::vector<std::pair<HWND, UINT>> sequence(const std::vector<UINT>& interesting) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const auto& m : messageLog()) {
        if (std::find(interesting.begin(), interesting.end(), m.message) != interesting.end()) {
            out.emplace_back(m.window, m.message);
        }
    }
    return out;
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace testing_user
