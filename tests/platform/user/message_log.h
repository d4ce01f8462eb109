// A window class for tests that records the messages its windows receive, in order.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace testing_user {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Logged>& messageLog();
// Registers (once) a class "LogWnd" whose procedure logs every message, then defers to
// DefWindowProcW; WM_PAINT paints the client area with the colour stored in GWL_USERDATA.
const WCHAR* logClass();
// A visible top-level window "owner" of the log class where the program's frame lies (below the
// navigation bar, above the menu bar).
HWND createOwner();
// The messages of `window` among `interesting`, in order.
std::vector<UINT> messagesOf(HWND window, const std::vector<UINT>& interesting);
std::vector<std::pair<HWND, UINT>> sequence(const std::vector<UINT>& interesting);
// Runs the queue until nothing is left (paint included).
void pump();

} // namespace testing_user
