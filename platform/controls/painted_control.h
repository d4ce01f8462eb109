// A control that paints the whole of its client area itself: WM_PAINT goes to paint() between
// BeginPaint and EndPaint, and WM_ERASEBKGND erases nothing, since the paint covers it all.
#pragma once

#include "controls/control.h"

namespace controls {

class PaintedControl : public Control {
public:
    using Control::Control;

    bool processMessage(winlib::Message& m) override;

protected:
    // Paints the client area; `area` is the part that needs it.
    virtual void paint(HDC dc, const RECT& area) = 0;
    // Paints between BeginPaint and EndPaint.
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onEraseBackground(UINT, WPARAM, LPARAM) { return 1; }
};

} // namespace controls
