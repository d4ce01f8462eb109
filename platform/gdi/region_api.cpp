// Regions and the clip region of a device context.
#include "gdi/api_support.h"
#include "gdi/rect_ops.h"
#include "gdi/region_object.h"

using namespace gdi;

namespace gdi {

// An empty region has no rectangles and a simple one exactly one; because the form is canonical, a
// plain rectangle built by several unions still counts as simple.
int regionComplexity(const Region& region) {
    if (region.isEmpty()) {
        return NULLREGION;
    }
    return region.isRectangle() ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace gdi

namespace {

std::shared_ptr<RegionObject> lookupRegion(HRGN region) {
    return lookup<RegionObject>(region, ObjectKind::Region);
}

// Answers with the complexity of the clip in effect, so the functions that change the clip call it
// last, after clipChanged.
int clipResult(DeviceContext& context) {
    return regionComplexity(context.effectiveClip());
}

} // namespace

// A rectangle without area is published too, as an empty region, which can serve as the
// destination of CombineRgn or GetClipRgn.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto lock = lockGdi();
    return publish<HRGN>(std::make_shared<RegionObject>(Region(RECT{left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
    auto lock = lockGdi();
    auto region = lookupRegion(handle);
    if (!region) {
        return FALSE;
    }
    // The object is refilled in place, so the handle stays the same.
    region->region() = Region(RECT{left, top, right, bottom});
    return TRUE;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
    auto lock = lockGdi();
    auto dst = lookupRegion(destination);
    auto a = lookupRegion(source1);
    if (!dst || !a) {
        return ERROR;
    }
    // RGN_COPY is settled before source2 is looked up, so callers may pass null there.
    if (mode == RGN_COPY) {
        dst->region() = a->region();
        return regionComplexity(dst->region());
    }
    auto b = lookupRegion(source2);
    if (!b) {
        return ERROR;
    }
    // Work goes on in a copy, so destination may also be a source, and an unknown mode leaves it
    // unchanged.
    Region result = a->region();
    switch (mode) {
    case RGN_AND:
        result.intersect(b->region());
        break;
    case RGN_OR:
        result.unite(b->region());
        break;
    case RGN_XOR:
        result.exclusiveOr(b->region());
        break;
    case RGN_DIFF:
        result.subtract(b->region());
        break;
    default:
        failWith(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    dst->region() = std::move(result);
    return regionComplexity(dst->region());
}

int OffsetRgn(HRGN handle, int dx, int dy) {
    auto lock = lockGdi();
    auto region = lookupRegion(handle);
    if (!region) {
        return ERROR;
    }
    region->region().offset(dx, dy);
    return regionComplexity(region->region());
}

int GetRgnBox(HRGN handle, LPRECT rect) {
    auto lock = lockGdi();
    auto region = lookupRegion(handle);
    if (!region || !rect) {
        return ERROR;
    }
    *rect = region->region().bounds();
    return regionComplexity(region->region());
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    auto lock = lockGdi();
    auto region = lookupRegion(handle);
    return region && region->region().contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
    auto lock = lockGdi();
    auto region = lookupRegion(handle);
    // Wrongly ordered edges are swapped first, since intersects would take such a rectangle for
    // empty.
    return region && rect && region->region().intersects(normalized(*rect)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto lock = lockGdi();
    auto ra = lookupRegion(a);
    auto rb = lookupRegion(b);
    return ra && rb && ra->region() == rb->region() ? TRUE : FALSE;
}

int SelectClipRgn(HDC dc, HRGN handle) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context) {
        return ERROR;
    }
    // Null drops the context's own clip altogether, which differs from selecting an empty region:
    // GetClipRgn then answers 0 rather than 1.
    if (handle == nullptr) {
        context->state().clip.reset();
    } else {
        auto region = lookupRegion(handle);
        if (!region) {
            return ERROR;
        }
        // The region is copied, so later changes to the HRGN do not reach the context.
        context->state().clip = region->region();
    }
    context->clipChanged();
    return clipResult(*context);
}

// Answers -1 for a bad handle, 0 when the context has no clip of its own, leaving the region
// untouched, and 1 after copying the clip into it.
int GetClipRgn(HDC dc, HRGN handle) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    auto region = lookupRegion(handle);
    if (!context || !region) {
        return -1;
    }
    if (!context->state().clip) {
        return 0;
    }
    region->region() = *context->state().clip;
    return 1;
}

int GetClipBox(HDC dc, LPRECT rect) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || !rect) {
        return ERROR;
    }
    // rect gets only the bounding box, while the answer describes the full shape: a clip with a
    // hole still reports COMPLEXREGION.
    const Region clip = context->deviceClip();
    *rect = clip.bounds();
    return regionComplexity(clip);
}

namespace {

// The context's clip before a change: its own region, or the whole surface it draws on.
Region currentClip(DeviceContext& context) {
    if (context.state().clip) {
        return *context.state().clip;
    }
    // Clip regions are kept relative to the context's origin, so the surface bounds are shifted
    // back by it: a 240 by 320 surface with origin (10, 20) gives {-10, -20, 230, 300}.
    Region all(context.target().bounds());
    all.offset(-context.origin().x, -context.origin().y);
    return all;
}

} // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context) {
        return ERROR;
    }
    Region clip = currentClip(*context);
    clip.intersect(RECT{left, top, right, bottom});
    context->state().clip = std::move(clip);
    context->clipChanged();
    return clipResult(*context);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context) {
        return ERROR;
    }
    Region clip = currentClip(*context);
    // Cutting a rectangle out of the middle leaves several rectangles, so the answer can go from
    // SIMPLEREGION to COMPLEXREGION.
    clip.subtract(RECT{left, top, right, bottom});
    context->state().clip = std::move(clip);
    context->clipChanged();
    return clipResult(*context);
}
