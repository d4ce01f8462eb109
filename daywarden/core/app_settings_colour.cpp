// Apart from the rest of the settings: the system colours belong to the window layer, which the
// settings' loading and saving do not need.
#include "app_settings.h"
#include "background_colours.h"
#include "winuser.h"

COLORREF AppSettings::backgroundColour() const {
    return backgroundColourFor(BkColour, GetSysColor(COLOR_WINDOW));
}
