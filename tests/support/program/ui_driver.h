// Runs an action (taps, keys, waits of the automation interface) on a thread of its own while this
// thread, which owns the windows under test, keeps dispatching their messages, so that every
// action waits for the program to be idle as a script does.
#pragma once

#include <functional>

#include <windows.h>

namespace support {

// Messages go to the modeless `dialog` first when one is given, as a program's loop offers them.
void driveWhilePumping(const std::function<void()>& action, HWND dialog = nullptr);

} // namespace support
