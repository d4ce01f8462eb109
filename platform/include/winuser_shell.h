// What the shell's dialogs and menu bars add to the window manager's header: menu items by
// structure, the dialog class, the toolbar messages of the menu bar, the tab control and property
// sheets, and the command bar calls.
#pragma once

#include "winuser.h"

// ---------------------------------------------------------------------------------------------
// Menus.
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFS_UNCHECKED 0x00000000L
#define MFS_HILITE MF_HILITE
// With byPosition nonzero, item is a zero-based position; otherwise it is the command id of the
// item that the new one goes in front of.
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
#define InsertMenuItem InsertMenuItemW

// ---------------------------------------------------------------------------------------------
// Dialogs. The device's dialog windows, property sheets and message boxes are of this class.
#define WC_DIALOG u"Dialog"
#define DLGWINDOWEXTRA 24
// These numbers mean something only to a dialog: DM_SETDEFID and TB_ENABLEBUTTON are both WM_USER
// + 1, so the class of the receiving window decides which one is meant.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Stands in the high word of DM_GETDEFID's result when the dialog has a default button, whose id
// is then the low word.
#define DC_HASDEFID 0x534B

// ---------------------------------------------------------------------------------------------
// Toolbar buttons of the shell's menu bar.
#define TBSTATE_CHECKED 0x01
// The states are bits of one value and TB_SETSTATE replaces the whole set, so a call that leaves
// out TBSTATE_ENABLED also disables the button.
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
// Comes to 0x0006: a button that stays pressed until another of its group is pressed, like a radio
// button.
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
// Negative, so that it can't be mistaken for an index into the image list, which counts from 0.
#define I_IMAGENONE (-2)

// The enable, check, press and hide messages take a button's command id in wParam, while
// TB_GETITEMRECT takes its index; TB_COMMANDTOINDEX turns the one into the other.
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_SETTOOLTIPS (WM_USER + 81)

// ---------------------------------------------------------------------------------------------
// Command bars: the menu bar's images and its visibility.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int count, int width, int height);
BOOL CommandBar_Show(HWND bar, BOOL show);

// ---------------------------------------------------------------------------------------------
// Tab control ("SysTabControl32").
#define WC_TABCONTROLW u"SysTabControl32"
#define WC_TABCONTROL WC_TABCONTROLW

#define TCS_BOTTOM 0x0002
#define TCS_FLATBUTTONS 0x0008
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCS_FOCUSNEVER 0x8000

// Bits for TCITEMW::mask. They say which fields take part in a call, and the control leaves the
// others alone.
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008

// One structure serves both directions. To read a label, the caller points pszText at its own
// buffer and gives its size in characters in cchTextMax; when a label is set, the text ends at its
// null and cchTextMax is ignored.
struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using TC_ITEM = TCITEMW;
using LPTCITEMW = TCITEMW*;

#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
// Selecting a tab with this message sends no TCN_SELCHANGE, so the caller has to switch the
// visible page itself.
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
// wParam gives the direction: TRUE turns a display area into the window rectangle that surrounds
// it, FALSE turns a window rectangle into the area left for the page.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
// Comes to 0x0006. A hit sets one of the two bits, so test flags with & and not with ==.
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)
struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

// Notification codes count down from the top of the unsigned range: 0U - 550U wraps to 4294966746
// and TCN_SELCHANGE is 4294966745. They must stay unsigned to compare equal to NMHDR's code.
#define TCN_FIRST (0U - 550U)
#define TCN_SELCHANGE (TCN_FIRST - 1)
// Sent before the selection moves; a handler that returns TRUE keeps the current tab.
#define TCN_SELCHANGING (TCN_FIRST - 2)

// ---------------------------------------------------------------------------------------------
// Property sheets.
struct _PSP;
using HPROPSHEETPAGE = _PSP*;
// Declared ahead of its definition because the callback type below takes a pointer to it and the
// structure in turn holds such a callback.
struct PROPSHEETPAGEW;
using LPFNPSPCALLBACKW = UINT (*)(HWND, UINT, PROPSHEETPAGEW*);
using PFNPROPSHEETCALLBACK = int (*)(HWND, UINT, LPARAM);

#define PSP_DEFAULT 0x0000
// Picks the member of the first union in PROPSHEETPAGEW: pResource, a template in memory, when
// set, and pszTemplate when clear. The two icon flags choose between hIcon and pszIcon in the same
// way.
#define PSP_DLGINDIRECT 0x0001
#define PSP_USEHICON 0x0002
#define PSP_USEICONID 0x0004
#define PSP_USETITLE 0x0008
#define PSP_USECALLBACK 0x0080
#define PSPCB_RELEASE 1
// A page callback that returns 0 here stops the page from being created; its result for
// PSPCB_RELEASE is ignored.
#define PSPCB_CREATE 2

struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    union {
        LPCWSTR pszTemplate;
        LPCDLGTEMPLATEW pResource;
    };
    union {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKW pfnCallback;
    UINT* pcRefParent;
};
using PROPSHEETPAGE = PROPSHEETPAGEW;
using LPPROPSHEETPAGEW = PROPSHEETPAGEW*;
using LPCPROPSHEETPAGEW = const PROPSHEETPAGEW*;

#define PSH_DEFAULT 0x0000
#define PSH_PROPTITLE 0x0001
#define PSH_USEHICON 0x0002
#define PSH_USEICONID 0x0004
// Tells the sheet to read ppsp, an array of page structures; without it the same union is read as
// phpage, an array of handles. A wrong flag makes it read one as the other.
#define PSH_PROPSHEETPAGE 0x0008
#define PSH_NOAPPLYNOW 0x0080
#define PSH_USECALLBACK 0x0100
// Selects pStartPage instead of the index nStartPage in their union.
#define PSH_USEPSTARTPAGE 0x0800
#define PSH_MAXIMIZE 0x2000

#define PSCB_INITIALIZED 1
// Arrives before the sheet's window exists, so the window argument is null and lParam points to
// the dialog template.
#define PSCB_PRECREATE 2
#define PSCB_GETVERSION 5
#define COMCTL32_VERSION 0x020c

struct PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    union {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszCaption;
    UINT nPages;
    union {
        UINT nStartPage;
        LPCWSTR pStartPage;
    };
    union {
        LPCPROPSHEETPAGEW ppsp;
        HPROPSHEETPAGE* phpage;
    };
    PFNPROPSHEETCALLBACK pfnCallback;
};
using PROPSHEETHEADER = PROPSHEETHEADERW;
using LPCPROPSHEETHEADERW = const PROPSHEETHEADERW*;

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header);
#define PropertySheet PropertySheetW
// A sheet that is given the handle destroys the page with itself. DestroyPropertySheetPage is for
// a page that never reached a sheet.
HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page);
#define CreatePropertySheetPage CreatePropertySheetPageW
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);

#define PSN_FIRST (0U - 200U)
// A page answers these through its dialog's message result and not through the plain return value
// of its dialog procedure.
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

// hdr has to stay first: WM_NOTIFY delivers a pointer to an NMHDR, which the handler casts to this
// type.
struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
};
using LPPSHNOTIFY = PSHNOTIFY*;

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_PRESSBUTTON (WM_USER + 112)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
// The PSBTN values go in the wParam of PSM_PRESSBUTTON.
#define PSBTN_OK 3
#define PSBTN_CANCEL 5
