// A small parent window for control tests, living on a thread of its own that runs a message loop,
// so that the test's thread can drive it through the automation interface as a person would and
// wait until it is idle. Everything that touches the windows runs on that thread (`run`); the
// parent records what its children tell it and can be told what to answer.
#pragma once

#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

namespace control_test {

// One message the parent received from a child, decoded.
struct Notice {
    UINT message = 0; // WM_NOTIFY, WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM
    UINT code = 0;    // the notification code; for WM_DRAWITEM the item action
    int id = 0;
    int item = -1;      // a list row, a draw item's itemID
    POINT point{};      // NMITEMACTIVATE's client point; NMRGINFO's screen point
    UINT flags = 0;     // NMLISTVIEW uChanged, DRAWITEMSTRUCT itemState
    UINT oldState = 0;  // NMLISTVIEW
    UINT newState = 0;  // NMLISTVIEW
    LPARAM param = 0;   // NMLISTVIEW's item data
    DWORD stage = 0;    // NM_CUSTOMDRAW's draw stage
    UINT itemState = 0; // NM_CUSTOMDRAW's item state
    SYSTEMTIME start{}; // MCN_ and MCN_GETDAYSTATE: the first day
    SYSTEMTIME end{};
    int months = 0; // MCN_GETDAYSTATE
};

// Answers the parent's messages before it records them; nullopt means the default answer.
using Answer = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

class ControlWindow {
public:
    // The parent covers the work area below the navigation bar: (0, 26)-(240, 294).
    ControlWindow();
    ~ControlWindow();
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // Runs `task` on the window's thread and returns its result.
    template <class Task> auto run(Task task) -> decltype(task()) {
        std::packaged_task<decltype(task())()> packaged(std::move(task));
        auto result = packaged.get_future();
        std::function<void()> call = [&packaged] { packaged(); };
        post(call);
        return result.get();
    }

    // A child of the parent at `r` (parent client coordinates).
    HWND create(const WCHAR* className, const WCHAR* text, DWORD style, RECT r, int id, DWORD exStyle = 0);
    LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The screen point of a point in `window`'s client area.
    POINT screen(HWND window, POINT client);

    HWND parent() const { return parent_; }
    void answer(Answer answer);
    std::vector<Notice> notices();
    std::vector<Notice> notices(UINT message, UINT code);
    void clear();

private:
    void post(std::function<void()>& call);
    void loop(std::promise<DWORD>& started);
    LRESULT parentMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::thread thread_;
    DWORD threadId_ = 0;
    HWND parent_ = nullptr;
    std::mutex mutex_;
    std::vector<Notice> notices_;
    Answer answer_;
};

// The lines of one window of the automation dump, and the lines under it.
std::string dumpOf(HWND window);

} // namespace control_test
