/*
 * Stores the new font before calling fontChanged, so an override that measures through font()
 * already sees it; messages other than the two font ones go to handlePainting.
 */
#include "controls/text_control.h"

namespace controls {

std::optional<LRESULT> TextControl::handleDrawing(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        fontChanged();
        if (LOWORD(lParam) != 0) {
            InvalidateRect(window(), nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    default:
        return handlePainting(message);
    }
}

} // namespace controls
