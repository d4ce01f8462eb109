// Icons and bitmaps of the executable's resources. They are PNG files (the resource compiler
// embeds them as they are); icons get their mask from the alpha channel.
#include "gdi/png_objects.h"
#include "user/resource_module.h"
#include "winbase.h"
#include "wingdi.h"
#include "winlib/gdi.h"
#include "winuser.h"

using namespace user;

namespace {

HICON loadIcon(HINSTANCE instance, LPCWSTR name, int width, int height, UINT flags) {
    const resources::Record* r = resources::find(instance, RT_ICON, name);
    if (r == nullptr) {
        return nullptr;
    }
    if (flags & LR_DEFAULTSIZE) {
        width = width != 0 ? width : GetSystemMetrics(SM_CXICON);
        height = height != 0 ? height : GetSystemMetrics(SM_CYICON);
    }
    return gdi::createIconFromPng(resources::bytes(*r), width, height);
}

// A copy of `source` stretched to the size asked for.
HBITMAP stretched(HBITMAP source, int width, int height) {
    BITMAP info{};
    GetObjectW(source, sizeof info, &info);
    if ((width == 0 || width == info.bmWidth) && (height == 0 || height == info.bmHeight)) {
        return source;
    }
    width = width != 0 ? width : info.bmWidth;
    height = height != 0 ? height : info.bmHeight;
    const winlib::OwnedBitmap original(source);
    HBITMAP result = nullptr;
    {
        const winlib::MemoryDC from(nullptr);
        const winlib::MemoryDC to(nullptr);
        if (from.get() == nullptr)
            return nullptr;
        const winlib::SelectedObject selectedSource(from.get(), source);
        // Compatible with the colour bitmap, not with a fresh memory context's monochrome one.
        result = CreateCompatibleBitmap(from.get(), width, height);
        if (to.get() != nullptr && result != nullptr) {
            const winlib::SelectedObject selectedResult(to.get(), result);
            StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        }
    }
    return result;
}

HBITMAP loadBitmap(HINSTANCE instance, LPCWSTR name, int width, int height) {
    const resources::Record* r = resources::find(instance, RT_BITMAP, name);
    if (r == nullptr) {
        return nullptr;
    }
    HBITMAP bitmap = gdi::createBitmapFromPng(resources::bytes(*r));
    return bitmap != nullptr ? stretched(bitmap, width, height) : nullptr;
}

} // namespace

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    if (flags & LR_LOADFROMFILE) {
        // Images come from the executable's resources only.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (type) {
    case IMAGE_ICON:
        return loadIcon(instance, name, width, height, flags);
    case IMAGE_BITMAP:
        return loadBitmap(instance, name, width, height);
    default:
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return loadIcon(instance, name, 0, 0, LR_DEFAULTSIZE);
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    return loadBitmap(instance, name, 0, 0);
}
