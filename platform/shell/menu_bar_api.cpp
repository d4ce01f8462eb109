// SHCreateMenuBar and the command bar calls over shell::MenuBar.
#include <string>

#include "aygshell.h"
#include "gdi/png_objects.h"
#include "shell/menu_bar.h"
#include "winbase.h"
#include "winlib/gdi.h"

using namespace shell;

namespace {

// Widens byte by byte, so only ASCII messages come out intact. It leaves the last error alone;
// callers set that themselves.
void report(const std::string& what) {
    std::string line = "SHCreateMenuBar: " + what + "\n";
    OutputDebugStringW(std::u16string(line.begin(), line.end()).c_str());
}

// A window reaching below the bar's top is shortened so that the bar does not cover it.
void makeRoom(HWND owner) {
    // Child windows keep their size; only a window placed directly on the screen is measured
    // against the bar.
    if (GetWindowLongW(owner, GWL_STYLE) & WS_CHILD) {
        return;
    }
    RECT r;
    GetWindowRect(owner, &r);
    // On a screen 320 high the bar starts at 320 - 26 = 294, so a window from 20 to 320 is cut to
    // a height of 274. One that starts at 294 or lower is left alone, since its new height would
    // be zero or negative.
    int barTop = GetSystemMetrics(SM_CYSCREEN) - kMenuBarHeight;
    if (r.bottom > barTop && r.top < barTop) {
        SetWindowPos(owner, nullptr, 0, 0, r.right - r.left, barTop - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    // The device's structure is 36 bytes; ours has wider handles, but a program passes 36.
    if (info == nullptr || info->cbSize < 36 || !IsWindow(info->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared once the structure is known to be usable, so every later failure leaves a null
    // handle, not the caller's old value.
    info->hwndMB = nullptr;
    MenuBarSpec spec;
    HMENU menu = nullptr;
    if (info->dwFlags & SHCMBF_HMENU) {
        // A bar made from a menu alone is not offered: the program's bars all have their resource.
        report("SHCMBF_HMENU is not supported");
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // An empty bar skips the resource altogether: it is created with no buttons and a null menu.
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        HRSRC found = FindResourceW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId), RT_RCDATA);
        HGLOBAL data = found != nullptr ? LoadResource(info->hInstRes, found) : nullptr;
        const void* bytes = data != nullptr ? LockResource(data) : nullptr;
        if (bytes == nullptr) {
            report("no menu bar resource " + std::to_string(info->nToolBarId));
            return FALSE;
        }
        std::string error;
        auto parsed = parseMenuBarResource(bytes, SizeofResource(info->hInstRes, found), &error);
        if (!parsed) {
            report(error + " (resource " + std::to_string(info->nToolBarId) + ")");
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        spec = *parsed;
        bool dropDowns = false;
        for (const auto& b : spec.buttons) {
            dropDowns = dropDowns || (b.style & TBSTYLE_DROPDOWN);
        }
        // The menu is loaded only when some button drops down. If it is missing, that is reported
        // but not fatal: the bar is still created, with a null menu.
        if (dropDowns) {
            menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(spec.menu));
            if (menu == nullptr) {
                report("no menu " + std::to_string(spec.menu) + " for the drop-down buttons of menu bar " +
                       std::to_string(info->nToolBarId));
            }
        }
    }
    HWND bar =
        createMenuBar(info->hwndParent, spec, menu, info->hInstRes, (info->dwFlags & SHCMBF_HIDDEN) != 0);
    if (bar == nullptr) {
        return FALSE;
    }
    // Done after the bar exists, so a failed creation leaves the owner's size untouched.
    makeRoom(info->hwndParent);
    info->hwndMB = bar;
    return TRUE;
}

HWND SHFindMenuBar(HWND window) {
    return window != nullptr ? menuBarOf(window) : nullptr;
}

int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int count, int width, int height) {
    MenuBar* self = MenuBar::of(bar);
    if (self == nullptr || count <= 0 || width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // The strip's transparent pixels become the list's mask.
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(bitmapId), RT_BITMAP);
    HGLOBAL data = found != nullptr ? LoadResource(instance, found) : nullptr;
    const auto* bytes = data != nullptr ? static_cast<const std::uint8_t*>(LockResource(data)) : nullptr;
    if (bytes == nullptr) {
        return -1;
    }
    // The resource holds PNG data, decoded as one wide icon: 4 images of 16 by 16 need a strip of
    // 64 by 16, which ImageList_Add cuts up again by the list's image width.
    HICON strip = gdi::createIconFromPng(
        std::span<const std::uint8_t>(bytes, SizeofResource(instance, found)), width * count, height);
    ICONINFO parts{};
    if (strip == nullptr || !GetIconInfo(strip, &parts)) {
        if (strip != nullptr) {
            DestroyIcon(strip);
        }
        return -1;
    }
    // GetIconInfo makes new bitmaps that the caller must delete. These owners do so on every
    // return, independently of the strip icon.
    const winlib::OwnedBitmap colour(parts.hbmColor);
    const winlib::OwnedBitmap mask(parts.hbmMask);
    winlib::OwnedImageList images(ImageList_Create(width, height, ILC_COLOR | ILC_MASK, count, 0));
    const int first = images.get() != nullptr ? ImageList_Add(images.get(), colour.get(), mask.get()) : -1;
    // Destroyed before the result is checked, so success and failure both free it.
    DestroyIcon(strip);
    if (first < 0) {
        return -1;
    }
    // release() gives up the list, so it is not destroyed when this function returns.
    self->addImages(images.release());
    return first;
}

BOOL CommandBar_Show(HWND bar, BOOL show) {
    if (MenuBar::of(bar) == nullptr) {
        return FALSE;
    }
    // The zero position and size are ignored because of the flags, but the bar does move to the
    // top of the z-order, without being activated, even when it is being hidden.
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    return TRUE;
}
