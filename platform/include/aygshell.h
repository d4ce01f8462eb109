// The Pocket PC shell's helpers for programs: the tap-and-hold gesture, menu bars, dialog set-up,
// activation and settings changes, the out-of-memory message and the special folders.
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

// ---------------------------------------------------------------------------------------------
// Menu bars, dialog set-up, activation, the standard boxes and special folders.
#include "winuser_shell.h"

// SHCreateMenuBar: a menu bar along the bottom of the screen for hwndParent, built from the menu
// bar resource nToolBarId of hInstRes (its drop-down buttons open the pop-ups of the menu of the
// same number), or empty with SHCMBF_EMPTYBAR. cbSize may be the device's 36 bytes.
#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;
    COLORREF clrBk;
};
using PSHMENUBARINFO = SHMENUBARINFO*;
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// The menu bar made for the window, or null when it has none.
HWND SHFindMenuBar(HWND window);

#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)
#define SHCMBM_GETMENU (WM_USER + 402)

// SHInitDialog: the OK button in the navigation bar (it sends IDOK), the dialog sized to the
// screen, the input panel lowered.
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
using PSHINITDLGINFO = SHINITDLGINFO*;
BOOL SHInitDialog(PSHINITDLGINFO info);

// Registers the shell's extra control classes, among them the hidden "SIPPREF".
BOOL SHInitExtraControls();

struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};
using PSHACTIVATEINFO = SHACTIVATEINFO*;
#define SHA_INPUTDIALOG 0x00000001
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// The shell's standard "out of memory" message box, owned by the window.
BOOL SHShowOutOfMemory(HWND owner, UINT flags);

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_FAVORITES 0x0006
#define CSIDL_STARTUP 0x0007
#define CSIDL_RECENT 0x0008
#define CSIDL_STARTMENU 0x000b
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FONTS 0x0014
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);
