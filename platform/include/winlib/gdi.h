// Scoped handles for drawing, shared by the program and the controls: every object made is deleted,
// every selection undone and every context given back on every path out.
//
// Only inline calls of the GDI and window functions, so the window layer, the controls, the shell
// and the reminder service, which sit below the rest of the template library, include it too.
//
// Borrowed handles (stock objects, system-colour brushes, a control's font, the context a message
// hands over) stay plain handles; the owned ones below delete theirs. An object that a guard
// selects is made before the guard, so that it is deleted after the guard has put back what it
// replaced.
#pragma once

#include <utility>

#include "commctrl.h"
#include "wingdi.h"
#include "winuser.h"

namespace winlib {

// A pen, brush, font, bitmap or region that belongs to its holder and is deleted with it.
template <class Handle> class OwnedGdiObject {
public:
    OwnedGdiObject() = default;
    explicit OwnedGdiObject(Handle handle) : handle_(handle) {}
    ~OwnedGdiObject() { reset(); }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;
    OwnedGdiObject(OwnedGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedGdiObject& operator=(OwnedGdiObject&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.handle_, nullptr));
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr)
            DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using OwnedPen = OwnedGdiObject<HPEN>;
using OwnedBrush = OwnedGdiObject<HBRUSH>;
using OwnedFont = OwnedGdiObject<HFONT>;
using OwnedBitmap = OwnedGdiObject<HBITMAP>;
using OwnedRegion = OwnedGdiObject<HRGN>;

// An image list destroyed with its holder, unless handed on with release() (a list view without
// LVS_SHAREIMAGELISTS destroys the lists it is given).
class OwnedImageList {
public:
    OwnedImageList() = default;
    explicit OwnedImageList(HIMAGELIST list) : list_(list) {}
    ~OwnedImageList() { reset(); }
    OwnedImageList(const OwnedImageList&) = delete;
    OwnedImageList& operator=(const OwnedImageList&) = delete;
    OwnedImageList(OwnedImageList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    OwnedImageList& operator=(OwnedImageList&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.list_, nullptr));
        return *this;
    }

    HIMAGELIST get() const { return list_; }
    HIMAGELIST release() { return std::exchange(list_, nullptr); }
    void reset(HIMAGELIST list = nullptr) {
        if (list_ != nullptr)
            ImageList_Destroy(list_);
        list_ = list;
    }

private:
    HIMAGELIST list_ = nullptr;
};

// A pen, brush, font or bitmap selected into a context for the guard's life; the object it
// replaced goes back in when the guard goes. select() swaps in another one meanwhile, and the first
// replaced object is still the one put back. (A region selected is a copied clip region, nothing to
// put back: use SelectClipRgn.)
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ != nullptr)
            SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

    void select(HGDIOBJ object) { SelectObject(dc_, object); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A context's whole state (objects, colours, modes, clip region) saved for the guard's life and
// restored on every path out.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDC() {
        if (saved_ != 0)
            RestoreDC(dc_, saved_);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// GetDC and ReleaseDC: a window's client area, or the screen's for a null window.
class ClientDC {
public:
    explicit ClientDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ClientDC() {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
    }
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// GetWindowDC and ReleaseDC: the whole window, its frame included.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~WindowDC() {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// A memory context compatible with another (CreateCompatibleDC), deleted with its holder.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDC() {
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// BeginPaint and EndPaint.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window) { BeginPaint(window, &paint_); }
    ~PaintDC() {
        if (paint_.hdc != nullptr)
            EndPaint(window_, &paint_);
    }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC get() const { return paint_.hdc; }
    // The part to draw (the update region's bounds), in client coordinates.
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

} // namespace winlib
