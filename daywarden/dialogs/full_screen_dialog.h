// What every dialog of the program does once it is built: the shell makes it fill the screen with
// the Done button in the navigation bar, and gives it a menu bar of its own along the bottom.
#pragma once

#include <windows.h>

// SHInitDialog with the Done button and full-screen size, the input panel lowered when asked.
void initFullScreenDialog(HWND dialog, bool sipDown = true);

// A menu bar for the dialog from the menu bar resource `barId` of the program, or an empty one
// when `barId` is 0. Null when the shell cannot make it.
HWND createDialogMenuBar(HWND dialog, UINT barId);
