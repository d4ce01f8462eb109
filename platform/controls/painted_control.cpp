/*
 * Turns WM_PAINT into one paint() call and claims WM_ERASEBKGND; an empty result tells the caller
 * to handle the message itself.
 */
#include "controls/painted_control.h"

#include "controls/paint_tools.h"

namespace controls {

std::optional<LRESULT> PaintedControl::handlePainting(UINT message) {
    switch (message) {
    case WM_PAINT: {
        PaintScope scope(window());
        // Without a device context paint() is skipped, but the message still counts as handled.
        if (scope.dc() != nullptr) {
            paint(scope.dc(), scope.area());
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace controls
