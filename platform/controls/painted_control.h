// A control that paints the whole of its client area itself: WM_PAINT goes to paint() between
// BeginPaint and EndPaint, and WM_ERASEBKGND erases nothing, since the paint covers it all.
#pragma once

#include <optional>

#include "controls/control.h"

namespace controls {

class PaintedControl : public Control {
public:
    using Control::Control;

    bool processMessage(winlib::Message& m) override;

protected:
    // The answer to WM_PAINT or WM_ERASEBKGND; none, with nothing done, for any other message.
    std::optional<LRESULT> handlePainting(UINT message);
    // Paints the client area; `area` is the part that needs it.
    virtual void paint(HDC dc, const RECT& area) = 0;
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onEraseBackground(UINT, WPARAM, LPARAM) { return 1; }
};

} // namespace controls
