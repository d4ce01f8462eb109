/*
 * Runs a window and its message loop on a second thread. The constructor waits on an event until
 * creation has succeeded or failed, so window() is settled when it returns; the destructor posts
 * WM_CLOSE and joins once WM_DESTROY has ended the loop.
 */
#include "window_thread.h"

namespace host_test {

namespace {

// The window procedure of this thread's window, behind the one that quits the loop.
thread_local WNDPROC inner = nullptr;

LRESULT CALLBACK quitWithWindow(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DESTROY)
        PostQuitMessage(0);
    return inner(w, m, wp, lp);
}

} // namespace

WindowThread::WindowThread(const char16_t* className, const char16_t* title, WNDPROC proc) {
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, className, title, proc, created] {
        // Set before CreateWindowExW, which already sends messages through quitWithWindow while it
        // runs.
        inner = proc;
        WNDCLASSW wc{};
        wc.lpfnWndProc = quitWithWindow;
        wc.lpszClassName = className;
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, className, title, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr,
                                  nullptr);
        // Signalled on failure too, or the constructor would wait for ever.
        SetEvent(created);
        if (window_ == nullptr)
            return;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
    });
    WaitForSingleObject(created, INFINITE);
    CloseHandle(created);
}

WindowThread::~WindowThread() {
    if (window_ != nullptr)
        PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
}

} // namespace host_test
