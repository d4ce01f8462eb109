/*
 * Keeps the state behind a device context and the stock objects that a new one starts with.
 * Drawing code asks for the effective clip, which is computed on demand and cached until a change
 * of clip, bitmap or visible area marks it stale. save and restore work on a stack of whole
 * DcState copies. A bitmap that is not stock also holds a plain pointer back to its context, which
 * selectBitmap and the destructor maintain.
 */
#include "gdi/device_context.h"

#include "gdi/font_library.h"
#include "gdi/handle_table.h"

namespace gdi {

namespace {

// The casts are unchecked, so each index must name a stock object of the matching type. The bitmap
// stays null until a memory context selects one.
DcState freshState() {
    DcState state;
    state.pen = std::static_pointer_cast<Pen>(stockObject(BLACK_PEN));
    state.brush = std::static_pointer_cast<Brush>(stockObject(WHITE_BRUSH));
    state.font = std::static_pointer_cast<Font>(stockObject(SYSTEM_FONT));
    return state;
}

} // namespace

DeviceContext::DeviceContext(Surface& surface, POINT origin, Region visible)
    : memory_(false), surface_(&surface), origin_(origin), visible_(std::move(visible)),
      state_(freshState()) {
    initial_ = state_;
}

DeviceContext::DeviceContext(std::shared_ptr<Bitmap> bitmap) : memory_(true), state_(freshState()) {
    state_.bitmap = nullptr;
    selectBitmap(std::move(bitmap));
    // Taken after the selection so that the initial state includes the default bitmap.
    initial_ = state_;
}

DeviceContext::~DeviceContext() {
    // The bitmap can outlive this context through other references, so its back pointer must not
    // be left behind. A stock bitmap never points here and is skipped.
    if (state_.bitmap && state_.bitmap->selectedInto() == this) {
        state_.bitmap->setSelectedInto(nullptr);
    }
}

const Region& DeviceContext::effectiveClip() {
    if (!clipValid_) {
        Region region = memory_ ? Region(target().bounds()) : visible_;
        region.intersect(target().bounds());
        if (state_.clip) {
            // The context's own clip is relative to the origin and is shifted on a copy: with
            // origin (10, 20), a clip from (0, 0) to (50, 50) covers (10, 20) to (60, 70) on the
            // surface.
            Region own = *state_.clip;
            own.offset(origin_.x, origin_.y);
            region.intersect(own);
        }
        effective_ = std::move(region);
        clipValid_ = true;
    }
    return effective_;
}

Region DeviceContext::deviceClip() {
    Region region = effectiveClip();
    region.offset(-origin_.x, -origin_.y);
    return region;
}

// Needs a non-null bitmap. The old one is released before the new one is recorded, and stock
// bitmaps are not recorded because several contexts may hold them. The clip depends on the
// target's bounds, so it is recomputed.
void DeviceContext::selectBitmap(std::shared_ptr<Bitmap> bitmap) {
    if (state_.bitmap && state_.bitmap->selectedInto() == this) {
        state_.bitmap->setSelectedInto(nullptr);
    }
    state_.bitmap = std::move(bitmap);
    if (!state_.bitmap->isStock()) {
        state_.bitmap->setSelectedInto(this);
    }
    clipValid_ = false;
}

// The result is the new depth, counted from 1, which restore accepts as a positive level.
int DeviceContext::save() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::restore(int level) {
    // Negative levels count back from the current state; positive ones name a SaveDC result.
    const int depth = static_cast<int>(saved_.size());
    // With three saved states, -1 gives 3 (the latest) and -3 gives 1; 0 and -4 fail the range
    // check.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth) {
        return false;
    }
    DcState restored = std::move(saved_[target - 1]);
    // Drops the restored level and those above it: restoring level 1 of 3 empties the stack.
    saved_.resize(target - 1);
    if (memory_ && restored.bitmap != state_.bitmap) {
        if (restored.bitmap->selectedInto() != nullptr && restored.bitmap->selectedInto() != this) {
            restored.bitmap = state_.bitmap; // selected elsewhere since: keep what we have
        }
        auto bitmap = restored.bitmap;
        state_ = std::move(restored);
        state_.bitmap = nullptr;
        selectBitmap(std::move(bitmap));
    } else {
        state_ = std::move(restored);
    }
    clipValid_ = false;
    return true;
}

std::shared_ptr<Object> stockObject(int index) {
    struct Stock {
        std::shared_ptr<Object> objects[DEFAULT_PALETTE + 1];
        Stock() {
            auto brush = [](COLORREF c) { return std::make_shared<Brush>(Brush::solid(c)); };
            objects[WHITE_BRUSH] = brush(RGB(255, 255, 255));
            objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
            objects[GRAY_BRUSH] = brush(RGB(128, 128, 128));
            objects[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
            objects[BLACK_BRUSH] = brush(RGB(0, 0, 0));
            objects[NULL_BRUSH] = std::make_shared<Brush>(Brush::null());
            objects[WHITE_PEN] = std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
            objects[BLACK_PEN] = std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
            objects[NULL_PEN] = std::make_shared<Pen>(PS_NULL, 1, RGB(0, 0, 0));
            LOGFONTW system{};
            // A negative height asks for a character height of 11 pixels rather than a cell
            // height.
            system.lfHeight = -11;
            system.lfWeight = FW_NORMAL;
            const char16_t face[] = u"Tahoma";
            std::copy(std::begin(face), std::end(face), system.lfFaceName);
            objects[SYSTEM_FONT] = std::make_shared<Font>(system, FontLibrary::instance().resolve(system));
            for (auto& object : objects) {
                if (object) {
                    object->markStock();
                    HandleTable::instance().add(object);
                }
            }
        }
    };
    // Locked before the static is built, since its constructor adds to the shared handle table. An
    // index in range that has no object gives null, as one out of range does.
    auto lock = lockGdi();
    static Stock stock;
    if (index < 0 || index > DEFAULT_PALETTE) {
        return nullptr;
    }
    return stock.objects[index];
}

void* stockHandle(int index) {
    auto object = stockObject(index);
    return object ? HandleTable::instance().handleOf(object.get()) : nullptr;
}

std::shared_ptr<Bitmap> defaultBitmap() {
    // The 1 x 1 monochrome bitmap every new memory context holds; being stock, it may be selected
    // into any number of contexts at once.
    auto lock = lockGdi();
    static std::shared_ptr<Bitmap> bitmap = [] {
        auto stock = std::make_shared<Bitmap>(1, 1, true);
        stock->markStock();
        HandleTable::instance().add(stock);
        return stock;
    }();
    return bitmap;
}

} // namespace gdi
