// A second start on the same device hands over to the running instance: finds its frame by class
// and title, passes a non-empty command line with WM_COPYDATA and brings it to the front.
#pragma once

#include <windows.h>

// The running instance's frame, or null when there is none. `titleId` is the string holding the
// frame's title.
HWND activatePreviousInstance(HINSTANCE instance, LPCWSTR className, UINT titleId, LPCWSTR commandLine);
