// The Pocket PC shell's helpers for programs: for now the tap-and-hold gesture. Menu bars, dialog
// set-up, activation and the standard message boxes follow.
#pragma once

#include "windef.h"
#include "winuser.h"

// SHRecognizeGesture: called on WM_LBUTTONDOWN. It follows the stylus until it is lifted, moves
// away, or has been held still long enough (about half a second, with the shell's visible
// feedback). With SHRG_RETURNCMD it returns GN_CONTEXTMENU for a hold and 0 for anything else;
// with SHRG_NOTIFYPARENT a hold sends the parent of hwndClient NM_RECOGNIZEGESTURE first.
#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008
#define SHRG_NOANIMATION 0x00000010

#define GN_CONTEXTMENU 1000

#define NM_RECOGNIZEGESTURE (static_cast<UINT>(0U - 16U))

struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;
    DWORD dwFlags;
};
using PSHRGINFO = SHRGINFO*;

struct NMRGINFO {
    NMHDR hdr;
    POINT ptAction;
    DWORD dwItemSpec;
};
using PNMRGINFO = NMRGINFO*;

DWORD SHRecognizeGesture(SHRGINFO* info);
