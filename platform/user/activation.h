// The active window, the keyboard focus and the capture of each thread, and how they move when
// windows hide, go or are disabled.
#pragma once

#include <vector>

#include "winuser.h"

namespace user::activation {

void windowsGoing(const std::vector<HWND>& tree);
void windowHidden(HWND window);
void windowDisabled(HWND window);

// The window the shell shows in its navigation bar: the foreground thread's active window.
HWND foreground();

} // namespace user::activation
