// The procedure of every window class the library registers. It receives a new window's first
// message, binds the window to the object that is creating it on this thread, and from then on the
// window calls the object's own procedure.
#pragma once

#include "winuser.h"

namespace winlib {
class WindowBase;
}

namespace winlib::detail {

LRESULT startWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The object whose window this thread is creating; the start procedure takes it.
void setCreatingWindow(WindowBase* window);
// Forgets `window` if the start procedure has not taken it (creation failed before any message).
void clearCreatingWindow(WindowBase* window);

} // namespace winlib::detail
