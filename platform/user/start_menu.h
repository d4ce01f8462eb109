// The shell's start menu, opened from the navigation bar's start button. The shell posts
// startMenuMessage() to the foreground window; its default processing shows the menu on that
// window's own thread, where a modal menu may run, and sends WM_HELP to the active window when the
// user chooses Help.
#pragma once

#include "windows.h"

namespace user {

UINT startMenuMessage();
void showStartMenu(HWND owner);

} // namespace user
