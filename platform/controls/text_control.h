// A painted control that draws its text in the font its parent gives it: WM_SETFONT keeps the
// font (not owned) and redraws the control when asked to, WM_GETFONT answers it. Without a font
// the control draws in the system font (fontOr).
#pragma once

#include "controls/painted_control.h"

namespace controls {

class TextControl : public PaintedControl {
public:
    using PaintedControl::PaintedControl;

    HFONT font() const { return font_; }
    bool processMessage(winlib::Message& m) override;

protected:
    // Runs when WM_SETFONT has kept a new font, before the redraw it may ask for.
    virtual void fontChanged() {}

private:
    LRESULT onSetFont(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onGetFont(UINT, WPARAM, LPARAM) const { return reinterpret_cast<LRESULT>(font_); }

    HFONT font_ = nullptr;
};

} // namespace controls
