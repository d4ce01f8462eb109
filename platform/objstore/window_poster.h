// How a change notification becomes a window message. The store sits below the window layer, so
// the layer that owns windows (or the program's entry, or a test) installs PostMessageW here;
// without a poster no notification is delivered.
#pragma once

#include "windef.h"

namespace objstore {

using WindowPoster = BOOL (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void setWindowPoster(WindowPoster poster);
// False when there is no poster or it refused the message.
bool postToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace objstore
