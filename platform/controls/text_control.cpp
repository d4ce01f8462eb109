/*
 * Keeps the font handle that WM_SETFONT hands over and WM_GETFONT asks for.
 */
#include "controls/text_control.h"

namespace controls {

bool TextControl::processMessage(winlib::Message& m) {
    static constexpr winlib::MessageMap map{
        winlib::chain<PaintedControl>(),
        winlib::on(WM_SETFONT, &TextControl::onSetFont),
        winlib::on(WM_GETFONT, &TextControl::onGetFont),
    };
    return map.dispatch(*this, m);
}

LRESULT TextControl::onSetFont(UINT, WPARAM wParam, LPARAM lParam) {
    font_ = reinterpret_cast<HFONT>(wParam);
    // Runs before the optional redraw, so a derived control can measure its text in the new font
    // first.
    fontChanged();
    if (LOWORD(lParam) != 0) {
        redraw();
    }
    return 0;
}

} // namespace controls
