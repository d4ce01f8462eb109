// What the shell draws over the screen: the navigation bar (the foreground window's title, a
// clock, an OK button for windows with WS_EX_CAPTIONOKBTN), the busy indicator while the wait
// cursor is up, and the ring that grows while the stylus is held.
#pragma once

#include <string>

#include "gdi/region.h"
#include "gdi/surface.h"
#include "windef.h"

namespace shell::feedback {

// Installs the overlay and the navigation bar's tap handling. Idempotent.
void install();

// The navigation bar's clock: the device clock in the locale's short time format, as the rest of
// the screen writes times.
std::u16string clockText();

// Where the shell's parts draw now, and the drawing over a frame. Neither sends a message.
gdi::Region area();
void paint(gdi::Surface& frame);

class ShowHold {
public:
    ShowHold(POINT screen, bool animate);
    ~ShowHold();
    ShowHold(const ShowHold&) = delete;
    ShowHold& operator=(const ShowHold&) = delete;
    void progress(int percent);
};

} // namespace shell::feedback
