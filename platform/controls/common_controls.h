// Registration of every control class of this module. The standard classes ("BUTTON", "STATIC",
// "EDIT", "COMBOBOX") exist on the device before any program runs, so start-up registers them
// all; InitCommonControlsEx asks for the same and is harmless when repeated.
#pragma once

#include "aygshell.h"

namespace controls {

void registerControlClasses();

// The shell's tap-and-hold recogniser, which lives above this module: the shell installs it at
// start-up. Without it a hold is recognised only when the stylus went down asking for one.
using GestureRecognizer = DWORD (*)(SHRGINFO* info);
void setGestureRecognizer(GestureRecognizer recognizer);
// GN_CONTEXTMENU when the stylus, down at `point` (client coordinates) on `window`, is held.
DWORD recognizeHold(HWND window, POINT point);

} // namespace controls
