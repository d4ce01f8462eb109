// Device contexts and objects: creating, selecting, deleting, describing, saving and restoring.
#include <cstring>
#include <type_traits>
#include <utility>

#include "gdi/api_support.h"
#include "gdi/font_library.h"
#include "gdi/region_object.h"
#include "gdi/surface.h"

using namespace gdi;

namespace {

// One field of the context's current state, set to `value` when `valid` (else the last error is
// ERROR_INVALID_PARAMETER); answers the value it had, or `failure` when nothing was set.
template <class T>
T exchangeState(HDC dc, T DcState::*field, std::type_identity_t<T> value, std::type_identity_t<T> failure,
                bool valid = true) {
    // T is deduced from the member pointer alone, so plain constants such as 0 or CLR_INVALID
    // convert to the field's type. A rejected value leaves the field as it was.
    return withDC(dc, failure, [&](DeviceContext& context) {
        if (!valid) {
            failWith(ERROR_INVALID_PARAMETER);
            return failure;
        }
        return std::exchange(context.state().*field, value);
    });
}

// The reading half of exchangeState: the same field pointers and failure values, with the state
// left alone.
template <class T> T readState(HDC dc, T DcState::*field, std::type_identity_t<T> failure) {
    return withDC(dc, failure, [&](DeviceContext& context) { return context.state().*field; });
}

} // namespace

// A null dc is accepted. One that is given only has to exist, since nothing is copied from it: the
// new context starts with stock objects and the shared default bitmap, so it counts as monochrome
// until another bitmap is selected.
HDC CreateCompatibleDC(HDC dc) {
    auto lock = lockGdi();
    if (dc != nullptr && !lookupDC(dc)) {
        return nullptr;
    }
    return publish<HDC>(std::make_shared<DeviceContext>(defaultBitmap()));
}

BOOL DeleteDC(HDC dc) {
    return withDC(dc, FALSE, [&](DeviceContext& context) {
        // Contexts on a surface come from the window layer and go back to it (ReleaseDC, EndPaint).
        if (!context.isMemory()) {
            failWith(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // This drops the table's reference. The destructor runs when the last owner lets go, and
        // that is what frees the selected bitmap for use in another context.
        return HandleTable::instance().remove(dc) ? TRUE : FALSE;
    });
}

// Puts the object into the slot for its kind and answers the handle that was there, which callers
// keep so that they can select it back. Both lookups come before any change, so a failure leaves
// the context as it was.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    auto object = HandleTable::instance().find(handle);
    if (!context || !object) {
        // Only a bad object handle is reported here; for a missing context this function sets no
        // error of its own.
        if (context) {
            failWith(ERROR_INVALID_HANDLE);
        }
        return nullptr;
    }
    DcState& state = context->state();
    switch (object->kind()) {
    case ObjectKind::Pen: {
        // The old handle has to be read first, because the assignment replaces the pointer it is
        // found by. The brush and font cases follow the same order.
        void* previous = handleOf<void*>(state.pen.get());
        state.pen = std::static_pointer_cast<Pen>(object);
        return previous;
    }
    case ObjectKind::Brush: {
        void* previous = handleOf<void*>(state.brush.get());
        state.brush = std::static_pointer_cast<Brush>(object);
        return previous;
    }
    case ObjectKind::Font: {
        void* previous = handleOf<void*>(state.font.get());
        state.font = std::static_pointer_cast<Font>(object);
        return previous;
    }
    case ObjectKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<Bitmap>(object);
        // A bitmap goes only into a memory context and into one at a time. Selecting it again
        // where it already is passes, and so does a stock bitmap, which selectBitmap never marks
        // as taken.
        if (!context->isMemory() || (bitmap->selectedInto() && bitmap->selectedInto() != context.get())) {
            failWith(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        void* previous = handleOf<void*>(state.bitmap.get());
        // A plain assignment would not do: selectBitmap also updates the bitmap's selectedInto
        // mark and discards the cached clip, which depends on the bitmap's size.
        context->selectBitmap(std::move(bitmap));
        return previous;
    }
    case ObjectKind::Region: {
        // Selecting a region sets the clip region to a copy; the result is the region's complexity.
        const int result = SelectClipRgn(dc, static_cast<HRGN>(handle));
        // The caller gets a small integer in the handle's type, not a previous object that could
        // be selected back.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(result));
    }
    default:
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Contexts, icons and image lists share the handle table but are turned away here. DeleteDC is the
// way to end a memory context.
BOOL DeleteObject(HGDIOBJ handle) {
    auto lock = lockGdi();
    auto object = HandleTable::instance().find(handle);
    if (!object || object->kind() == ObjectKind::DC || object->kind() == ObjectKind::Icon ||
        object->kind() == ObjectKind::ImageList) {
        failWith(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects report success and stay in the table, so a caller may delete whatever it was
    // handed without asking where it came from.
    if (object->isStock()) {
        return TRUE;
    }
    // The table and this function hold two references; any more is a context that has it selected
    // (or saved), and the device refuses to delete what is selected.
    if (object.use_count() > 2) {
        // A pen selected into one context counts three: the table, the local `object` and that
        // context's state. The lock matters to this test, since a temporary reference held by
        // another call would raise the count.
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return HandleTable::instance().remove(handle) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int index) {
    auto lock = lockGdi();
    return stockHandle(index);
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    auto lock = lockGdi();
    auto object = HandleTable::instance().find(handle);
    if (!object) {
        failWith(ERROR_INVALID_HANDLE);
        return 0;
    }
    // With no buffer the answer is the size needed. Otherwise the copy is cut to the caller's
    // size: 8 bytes asked of a 24-byte structure copies the first 8 and answers 8, while a zero or
    // negative size copies nothing and answers 0.
    auto give = [&](const auto& value) -> int {
        const int needed = static_cast<int>(sizeof(value));
        if (!buffer) {
            return needed;
        }
        const int copied = size < needed ? size : needed;
        if (copied <= 0) {
            return 0;
        }
        std::memcpy(buffer, &value, static_cast<std::size_t>(copied));
        return copied;
    };
    switch (object->kind()) {
    case ObjectKind::Pen:
        return give(static_cast<Pen&>(*object).logPen());
    case ObjectKind::Brush:
        return give(static_cast<Brush&>(*object).logBrush());
    case ObjectKind::Font:
        return give(static_cast<Font&>(*object).logFont());
    case ObjectKind::Bitmap: {
        auto& bitmap = static_cast<Bitmap&>(*object);
        BITMAP info{};
        info.bmWidth = bitmap.surface().width();
        info.bmHeight = bitmap.surface().height();
        info.bmPlanes = 1;
        info.bmBitsPixel = static_cast<WORD>(bitmap.bitsPerPixel());
        // Monochrome rows are rounded up to whole 16-bit words: a width of 17 gives (17 + 15) / 16
        // = 2 words, or 4 bytes. Colour rows take 4 bytes a pixel, so the same width gives 68.
        info.bmWidthBytes = bitmap.isMonochrome() ? ((info.bmWidth + 15) / 16) * 2 : info.bmWidth * 4;
        // Only a colour bitmap gives out a pixel pointer; callers must expect null for a
        // monochrome one.
        info.bmBits = bitmap.isMonochrome() ? nullptr : bitmap.surface().pixels().data();
        return give(info);
    }
    default:
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ handle) {
    auto lock = lockGdi();
    auto object = HandleTable::instance().find(handle);
    if (!object) {
        failWith(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind()) {
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::DC:
        return static_cast<DeviceContext&>(*object).isMemory() ? OBJ_MEMDC : OBJ_DC;
    default:
        // Kinds without a type code answer 0 with no error set here, unlike an unknown handle.
        return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    return withDC(dc, HGDIOBJ{}, [&](DeviceContext& context) -> HGDIOBJ {
        const DcState& state = context.state();
        switch (type) {
        case OBJ_PEN:
            return handleOf<void*>(state.pen.get());
        case OBJ_BRUSH:
            return handleOf<void*>(state.brush.get());
        case OBJ_FONT:
            return handleOf<void*>(state.font.get());
        case OBJ_BITMAP:
            // A context on a surface has no bitmap, so null here is an ordinary answer and sets no
            // error.
            return state.bitmap ? handleOf<void*>(state.bitmap.get()) : nullptr;
        default:
            failWith(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    });
}

// Levels start at 1, which leaves 0 free to mean failure.
int SaveDC(HDC dc) {
    return withDC(dc, 0, [](DeviceContext& context) { return context.save(); });
}

BOOL RestoreDC(HDC dc, int savedDC) {
    return withDC(dc, FALSE, [&](DeviceContext& context) {
        if (!context.restore(savedDC)) {
            failWith(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return TRUE;
    });
}

int GetDeviceCaps(HDC dc, int index) {
    return withDC(dc, 0, [&](DeviceContext& context) {
        const bool mono = context.monochrome();
        switch (index) {
        case DRIVERVERSION:
            return 0x0300;
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZSIZE:
            // An inch is 25.4 mm; scaling both sides by ten keeps the sum in integers. 1920 pixels
            // at 96 dpi would give 1920 * 254 / 960 = 508.
            return kScreenWidth * 254 / (kScreenDpi * 10); // millimetres
        case VERTSIZE:
            return kScreenHeight * 254 / (kScreenDpi * 10);
        case HORZRES:
            return kScreenWidth;
        case VERTRES:
            return kScreenHeight;
        case BITSPIXEL:
            // For a memory context this follows the selected bitmap, so the answer can change with
            // SelectObject.
            return mono ? 1 : 32;
        case PLANES:
            return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS:
            return -1;
        case NUMFONTS:
            return 0;
        case RASTERCAPS:
            return RC_BITBLT | RC_STRETCHBLT;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return kScreenDpi;
        case SIZEPALETTE:
        case NUMRESERVED:
            return 0;
        case COLORRES:
            return 24;
        // An unknown index is answered like a capability of zero, with no error set.
        default:
            return 0;
        }
    });
}

// The mask keeps the low 24 bits, so 0x02123456 is stored as 0x123456. No colour stored this way
// can equal CLR_INVALID, which keeps the failure answer distinct.
COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return exchangeState(dc, &DcState::textColour, colour & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) {
    return readState(dc, &DcState::textColour, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return exchangeState(dc, &DcState::bkColour, colour & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc) {
    return readState(dc, &DcState::bkColour, CLR_INVALID);
}

// Both accepted modes are nonzero, so 0 can only mean failure.
int SetBkMode(HDC dc, int mode) {
    return exchangeState(dc, &DcState::bkMode, mode, 0, mode == OPAQUE || mode == TRANSPARENT);
}

int GetBkMode(HDC dc) {
    return readState(dc, &DcState::bkMode, 0);
}

// The raster modes are consecutive numbers from R2_BLACK to R2_WHITE, so a range test covers them;
// 0 lies outside and marks failure.
int SetROP2(HDC dc, int mode) {
    return exchangeState(dc, &DcState::rop2, mode, 0, mode >= R2_BLACK && mode <= R2_WHITE);
}

int GetROP2(HDC dc) {
    return readState(dc, &DcState::rop2, 0);
}

// The flags are stored unchecked. Failure is GDI_ERROR because 0 is a real alignment, TA_LEFT with
// TA_TOP.
UINT SetTextAlign(HDC dc, UINT align) {
    return exchangeState(dc, &DcState::textAlign, align, GDI_ERROR);
}

UINT GetTextAlign(HDC dc) {
    return readState(dc, &DcState::textAlign, GDI_ERROR);
}
