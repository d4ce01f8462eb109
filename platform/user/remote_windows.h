// The top-level windows of the other processes of a device, reached over the device bus:
// FindWindowW looks through them, WM_COPYDATA (and posted messages without pointers) travel to
// them, SetForegroundWindow brings them to the front.
#pragma once

#include "winuser.h"

namespace user::remote {

// Starts answering the other processes' questions about this process's windows. Idempotent;
// false when no device is open.
bool start();

HWND findWindow(const WCHAR* className, const WCHAR* title);
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool setForeground(HWND window);

// Called (on the bus's thread) when another process of the device brought one of this process's
// windows to the front, as a second start does when it hands over: the host brings its own window
// to the front of the desktop. It must return at once; null removes it.
using ForegroundListener = void (*)();
void setForegroundListener(ForegroundListener listener);

} // namespace user::remote
