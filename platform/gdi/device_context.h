// A device context: where drawing goes (a surface, or the bitmap selected into a memory context),
// the clipping that applies, the selected objects and attributes, and the stack of saved states.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/font.h"
#include "gdi/object.h"
#include "gdi/pen.h"
#include "gdi/region.h"
#include "gdi/surface.h"
#include "wingdi.h"

namespace gdi {

struct DcState {
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    std::shared_ptr<Bitmap> bitmap; // memory contexts only
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    // The context's own clip region in device coordinates (relative to the origin); none = no clip.
    std::optional<Region> clip;
};

class DeviceContext : public Object {
public:
    // A context drawing on a surface (the screen) at origin, limited to visible (surface coordinates).
    DeviceContext(Surface& surface, POINT origin, Region visible);
    // A memory context holding the given default bitmap.
    explicit DeviceContext(std::shared_ptr<Bitmap> defaultBitmap);
    ~DeviceContext() override;

    ObjectKind kind() const override { return ObjectKind::DC; }
    bool isMemory() const { return memory_; }

    Surface& target() { return memory_ ? state_.bitmap->surface() : *surface_; }
    bool monochrome() const { return memory_ && state_.bitmap->isMonochrome(); }
    POINT origin() const { return origin_; }
    // What a surface context may draw on, in surface coordinates.
    const Region& visible() const { return visible_; }
    // Takes away what another window now covers: the context draws only on `still` from now on.
    void narrowVisible(const Region& still) {
        visible_.intersect(still);
        clipValid_ = false;
    }
    bool onScreen() const { return !memory_ && surface_ == &screen(); }

    DcState& state() { return state_; }
    const DcState& state() const { return state_; }

    // The clip region in surface coordinates: visible part, the context's clip, the surface.
    const Region& effectiveClip();
    void clipChanged() { clipValid_ = false; }

    // The clip region in device coordinates (for GetClipBox, IntersectClipRect).
    Region deviceClip();

    void selectBitmap(std::shared_ptr<Bitmap> bitmap);

    int save();
    bool restore(int level);
    int saveDepth() const { return static_cast<int>(saved_.size()); }

    // What a fresh context selects; a paint must give them back before it ends.
    const DcState& initialState() const { return initial_; }

private:
    bool memory_;
    Surface* surface_ = nullptr;
    POINT origin_{0, 0};
    Region visible_;
    DcState state_;
    DcState initial_;
    std::vector<DcState> saved_;
    Region effective_;
    bool clipValid_ = false;
};

// The stock objects, made on first use. A new context selects BLACK_PEN, WHITE_BRUSH and SYSTEM_FONT.
std::shared_ptr<Object> stockObject(int index);
void* stockHandle(int index);
std::shared_ptr<Bitmap> defaultBitmap();

} // namespace gdi
