// The device's system metrics, work area and system colours (the table is in docs/windows.md).
#include <array>
#include <mutex>

#include "gdi/surface.h"
#include "gdi/surface_dc.h"
#include "user/painting.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace {

// Guards both tables below, so that a colour and the brush made from it are read and replaced
// together.
std::mutex coloursMutex;
// Indexed directly by the COLOR_ constants, so the order must follow their values. These are only
// the starting colours; SetSysColors overwrites them for the life of the process.
std::array<COLORREF, 29> colours = {
    RGB(0xC0, 0xC0, 0xC0), // COLOR_SCROLLBAR
    RGB(0xFF, 0xFF, 0xFF), // COLOR_BACKGROUND
    RGB(0x00, 0x00, 0x80), // COLOR_ACTIVECAPTION: the navigation bar
    RGB(0x80, 0x80, 0x80), // COLOR_INACTIVECAPTION
    RGB(0xFF, 0xFF, 0xFF), // COLOR_MENU
    RGB(0xFF, 0xFF, 0xFF), // COLOR_WINDOW
    RGB(0x00, 0x00, 0x00), // COLOR_WINDOWFRAME
    RGB(0x00, 0x00, 0x00), // COLOR_MENUTEXT
    RGB(0x00, 0x00, 0x00), // COLOR_WINDOWTEXT
    RGB(0xFF, 0xFF, 0xFF), // COLOR_CAPTIONTEXT
    RGB(0xC0, 0xC0, 0xC0), // COLOR_ACTIVEBORDER
    RGB(0xC0, 0xC0, 0xC0), // COLOR_INACTIVEBORDER
    RGB(0x80, 0x80, 0x80), // COLOR_APPWORKSPACE
    RGB(0x00, 0x00, 0x80), // COLOR_HIGHLIGHT
    RGB(0xFF, 0xFF, 0xFF), // COLOR_HIGHLIGHTTEXT
    RGB(0xC0, 0xC0, 0xC0), // COLOR_BTNFACE
    RGB(0x80, 0x80, 0x80), // COLOR_BTNSHADOW
    RGB(0x80, 0x80, 0x80), // COLOR_GRAYTEXT
    RGB(0x00, 0x00, 0x00), // COLOR_BTNTEXT
    RGB(0xC0, 0xC0, 0xC0), // COLOR_INACTIVECAPTIONTEXT
    RGB(0xFF, 0xFF, 0xFF), // COLOR_BTNHIGHLIGHT
    RGB(0x00, 0x00, 0x00), // COLOR_3DDKSHADOW
    RGB(0xDF, 0xDF, 0xDF), // COLOR_3DLIGHT
    RGB(0x00, 0x00, 0x00), // COLOR_INFOTEXT
    RGB(0xFF, 0xFF, 0xE1), // COLOR_INFOBK
    RGB(0xFF, 0xFF, 0xFF), // COLOR_STATIC
    RGB(0x00, 0x00, 0x00), // COLOR_STATICTEXT
    RGB(0x10, 0x84, 0xD0), // COLOR_GRADIENTACTIVECAPTION
    RGB(0xC0, 0xC0, 0xC0), // COLOR_GRADIENTINACTIVECAPTION
};
// Filled on first request: null means that no brush has been made yet for the colour in the same
// slot.
std::array<HBRUSH, 29> brushes{};

// Programs may pass an index with or without SYS_COLOR_INDEX_FLAG; clearing it leads both forms to
// the same slot. The range is left to the callers to check.
int indexOf(int index) {
    return index & ~SYS_COLOR_INDEX_FLAG;
}

} // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return gdi::kScreenWidth;
    case SM_CYSCREEN:
        return gdi::kScreenHeight;
    case SM_CYFULLSCREEN:
        // Only the height loses the navigation bar, as it lies across the full width. This must
        // agree with the work area SystemParametersInfoW reports.
        return gdi::kScreenHeight - user::kNavBarHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 13;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 26;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 6;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_MOUSEPRESENT:
    case SM_DEBUG:
        return 0;
    default:
        // An unknown metric sets no error, so a caller can't tell it from a metric that really is
        // zero.
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID pvParam, UINT) {
    // The work area is the only setting answered. Any other action, or a null pointer, ends in the
    // same invalid-parameter error.
    if (action == SPI_GETWORKAREA && pvParam != nullptr) {
        *static_cast<RECT*>(pvParam) = RECT{0, user::kNavBarHeight, gdi::kScreenWidth, gdi::kScreenHeight};
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

DWORD GetSysColor(int index) {
    index = indexOf(index);
    // The size is fixed at compile time and needs no lock. The zero returned for a bad index is
    // also the value of black.
    if (index < 0 || index >= static_cast<int>(colours.size())) {
        return 0;
    }
    std::lock_guard lock(coloursMutex);
    return colours[static_cast<std::size_t>(index)];
}

// A system colour's brush belongs to the system: it is made permanent, so a program deleting it does
// no harm. Brushes are made outside coloursMutex, because drawing holds the GDI lock while it asks
// for system colours: taking the two locks in the other order here could deadlock.
static HBRUSH makeSystemBrush(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    gdi::makePermanent(brush);
    return brush;
}

HBRUSH GetSysColorBrush(int index) {
    index = indexOf(index);
    if (index < 0 || index >= static_cast<int>(colours.size())) {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(index);
    COLORREF colour;
    {
        std::lock_guard lock(coloursMutex);
        if (brushes[at] != nullptr) {
            return brushes[at];
        }
        colour = colours[at];
    }
    HBRUSH made = makeSystemBrush(colour);
    std::lock_guard lock(coloursMutex);
    // Another thread may have made it meanwhile; the spare stays permanent and unused.
    if (brushes[at] == nullptr) {
        brushes[at] = made;
    }
    // The slot is returned rather than the brush just made, so racing threads all get one handle.
    // If SetSysColors ran in between, that handle already has the new colour.
    return brushes[at];
}

// Bad indexes are skipped and the rest still applied, with TRUE returned either way. A replaced
// brush is not deleted, so handles given out earlier stay usable but keep the old colour.
BOOL SetSysColors(int count, const int* indexes, const COLORREF* values) {
    for (int i = 0; i < count; ++i) {
        int index = indexOf(indexes[i]);
        if (index < 0 || index >= static_cast<int>(colours.size())) {
            continue;
        }
        HBRUSH made = makeSystemBrush(values[i]);
        // Taken afresh for each entry and released at the end of the pass, so it is held neither
        // while the next brush is made nor during the broadcast, whose receivers may ask for
        // colours.
        std::lock_guard lock(coloursMutex);
        colours[static_cast<std::size_t>(index)] = values[i];
        brushes[static_cast<std::size_t>(index)] = made;
    }
    SendMessageW(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateRect(nullptr, nullptr, TRUE);
    return TRUE;
}

// Rectangles.
BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (r == nullptr) {
        return FALSE;
    }
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}
BOOL CopyRect(LPRECT d, const RECT* s) {
    if (d == nullptr || s == nullptr) {
        return FALSE;
    }
    *d = *s;
    return TRUE;
}
// Null counts as empty, and so does an inverted rectangle or one whose opposite edges meet.
BOOL IsRectEmpty(const RECT* r) {
    return r == nullptr || r->right <= r->left || r->bottom <= r->top;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
// The right and bottom edges lie outside: {0,0,10,10} holds (9,9) but not (10,10). Neighbours
// sharing an edge therefore never both claim a point.
BOOL PtInRect(const RECT* r, POINT p) {
    return r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (r == nullptr) {
        return FALSE;
    }
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Each side moves, so the width changes by twice dx: {10,10,20,20} inflated by 2 becomes
// {8,8,22,22}. Negative amounts shrink and can invert the rectangle, which is not corrected.
BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (r == nullptr) {
        return FALSE;
    }
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
    if (d == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    // Built in a local first, so the destination may be one of the sources. {0,0,10,10} and
    // {10,0,20,10} only touch: left and right both come out as 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *d = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *d = r;
    return TRUE;
}
BOOL UnionRect(LPRECT d, const RECT* a, const RECT* b) {
    if (d == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    // An empty source is left out, or its position would stretch the result. Otherwise the result
    // is the bounding box, gaps included: {0,0,10,10} with {20,20,30,30} gives {0,0,30,30}.
    if (IsRectEmpty(a)) {
        *d = *b;
    } else if (IsRectEmpty(b)) {
        *d = *a;
    } else {
        *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                  std::max(a->bottom, b->bottom)};
    }
    return IsRectEmpty(d) ? FALSE : TRUE;
}
BOOL SubtractRect(LPRECT d, const RECT* a, const RECT* b) {
    if (d == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    *d = *a;
    RECT i;
    // Something is cut off only where the remainder is still one rectangle, so the overlap must
    // span a whole side of a and reach an edge. From {0,0,100,50}, {60,0,200,50} overlaps in
    // {60,0,100,50} and leaves {0,0,60,50}. An overlap in a corner or in the middle leaves a
    // whole.
    if (IntersectRect(&i, a, b)) {
        if (i.top == a->top && i.bottom == a->bottom) {
            if (i.left == a->left) {
                d->left = i.right;
            } else if (i.right == a->right) {
                d->right = i.left;
            }
        } else if (i.left == a->left && i.right == a->right) {
            if (i.top == a->top) {
                d->top = i.bottom;
            } else if (i.bottom == a->bottom) {
                d->bottom = i.top;
            }
        }
    }
    return IsRectEmpty(d) ? FALSE : TRUE;
}
