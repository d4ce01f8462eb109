/*
 * Creates, narrows and deletes the handles through which windows draw on a surface, and reports
 * contexts left unbalanced. A screen context adds its visible region to the drawn area when it is
 * narrowed or deleted, not at each drawing call. Deleting also notifies the listener, once the GDI
 * lock is released.
 */
#include "gdi/surface_dc.h"

#include <cstdio>
#include <cstdlib>

#include "gdi/api_support.h"
#include "gdi/screen_drawn.h"

namespace gdi {

HDC createSurfaceDC(Surface& surface, POINT origin, const Region& visible) {
    auto lock = lockGdi();
    return publish<HDC>(std::make_shared<DeviceContext>(surface, origin, visible));
}

bool deleteSurfaceDC(HDC dc) {
    // Kept outside the locked block because the notification below has to wait until the lock is
    // gone.
    bool onScreen = false;
    bool removed = false;
    {
        auto lock = lockGdi();
        auto context = lookupDC(dc);
        if (!context || context->isMemory()) {
            return false;
        }
        // A context drawn through is done with: what it may have drawn on reaches the frame.
        if ((onScreen = context->onScreen())) {
            detail::addScreenDrawn(context->visible());
        }
        removed = HandleTable::instance().remove(dc);
    }
    if (onScreen) {
        detail::notifyScreenDrawn();
    }
    return removed;
}

bool narrowSurfaceDC(HDC dc, const Region& visible) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || context->isMemory()) {
        return false;
    }
    // Told with the next change to the screen: the caller holds the window tree's lock.
    if (context->onScreen()) {
        // The old region must be counted before it shrinks: if a context 100 pixels wide is
        // narrowed to 60, drawing already done on the other 40 would otherwise be missed.
        detail::addScreenDrawn(context->visible());
    }
    context->narrowVisible(visible);
    return true;
}

bool makePermanent(HGDIOBJ handle) {
    auto lock = lockGdi();
    auto object = HandleTable::instance().find(handle);
    // Device contexts are refused, so they stay deletable; other objects are marked as stock.
    if (!object || object->kind() == ObjectKind::DC) {
        return false;
    }
    object->markStock();
    return true;
}

std::optional<std::string> dcImbalance(HDC dc) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context) {
        return "not a device context";
    }
    std::string problems;
    // Joins the findings with commas, as in "1 saved state(s) not restored, a pen still selected".
    auto add = [&](const std::string& what) { problems += (problems.empty() ? "" : ", ") + what; };
    if (context->saveDepth() > 0) {
        add(std::to_string(context->saveDepth()) + " saved state(s) not restored");
    }
    const DcState& now = context->state();
    const DcState& initial = context->initialState();
    if (now.pen != initial.pen) {
        add("a pen still selected");
    }
    if (now.brush != initial.brush) {
        add("a brush still selected");
    }
    if (now.font != initial.font) {
        add("a font still selected");
    }
    // Checked for memory contexts alone; a surface context draws on the surface it was created
    // with.
    if (context->isMemory() && now.bitmap != initial.bitmap) {
        add("a bitmap still selected");
    }
    if (problems.empty()) {
        return std::nullopt;
    }
    return problems;
}

void assertDCBalanced(HDC dc, std::string_view who) {
#ifdef DW_CHECK_DC_BALANCE
    if (auto problem = dcImbalance(dc)) {
        // The precision bounds the output, since a string_view need not end in a null character.
        std::fprintf(stderr, "%.*s: device context left unbalanced: %s\n", static_cast<int>(who.size()),
                     who.data(), problem->c_str());
        std::abort();
    }
#else
    (void)dc;
    (void)who;
#endif
}

void assertDCBalanced(HDC dc, const char* file, int line) {
#ifdef DW_CHECK_DC_BALANCE
    // Passes the place on as "file:line"; the temporary string lives until the call returns.
    assertDCBalanced(dc, std::string(file) + ":" + std::to_string(line));
#else
    (void)dc;
    (void)file;
    (void)line;
#endif
}

} // namespace gdi
