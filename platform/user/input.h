// The stylus and the keys as the host delivers them. Safe to call from any thread: events go to
// the input queue of the thread of the foreground window as raw events, and become messages of the
// window under the stylus (or the capture), or of the focus, when that thread takes them.
#pragma once

#include <functional>

#include "winuser.h"

namespace user::input {

// `hold` asks for an immediate tap-and-hold: the gesture recogniser answers at once.
void stylusDown(POINT screen, bool hold = false);
void stylusMove(POINT screen);
void stylusUp(POINT screen);
void keyDown(UINT virtualKey);
void keyUp(UINT virtualKey);
// A typed character (WM_CHAR to the focus).
void character(WCHAR c);

bool stylusIsDown();
POINT stylusPosition();
// Whether the stylus down the program took last asked for an immediate hold; cleared when the
// program takes the lift.
bool holdRequested();

// Turns a raw event taken from the queue into the message of its window. False drops it (a
// disabled window, nobody to receive it). Only a message `taken` (not just peeked at) moves the
// key state that GetKeyState reports.
bool route(MSG& message, bool taken = true);

// Taps in the navigation bar go to the shell rather than to windows.
using NavBarTap = std::function<void(POINT screen, bool down)>;
void setNavBarTapHandler(NavBarTap handler);

} // namespace user::input
