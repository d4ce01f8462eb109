// The 8-point dialog font a dialog or page applies to its controls, owned: it is deleted when the
// object goes, after the dialog's windows.
#pragma once

#include <windows.h>

#include "winlib/gdi.h"

class DialogFont {
public:
    DialogFont() = default;
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    // Makes the font and sets it on every control of the dialog; a font made before is deleted.
    void apply(HWND dialog);
    void reset();
    HFONT get() const { return font_.get(); }

private:
    winlib::OwnedFont font_;
};
