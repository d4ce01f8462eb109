/*
 * Routes painting to the derived control: onPaint keeps the PaintDC open across the call to
 * paint(), and skips that call when there is no device context.
 */
#include "controls/painted_control.h"

#include "controls/paint_tools.h"

namespace controls {

bool PaintedControl::processMessage(winlib::Message& m) {
    static constexpr winlib::MessageMap map{
        winlib::chain<Control>(),
        winlib::on(WM_PAINT, &PaintedControl::onPaint),
        winlib::on(WM_ERASEBKGND, &PaintedControl::onEraseBackground),
    };
    return map.dispatch(*this, m);
}

LRESULT PaintedControl::onPaint(UINT, WPARAM, LPARAM) {
    const winlib::PaintDC dc(window());
    if (dc.get() != nullptr) {
        paint(dc.get(), dc.area());
    }
    return 0;
}

} // namespace controls
