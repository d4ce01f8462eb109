// The program's fonts: sizes in tenths of a point turned into pixel heights for a device, the
// views' content font from the settings, and the 8-point font of the dialogs. Every font returned
// belongs to the caller, who deletes it when its window goes.
#pragma once

#include "windef.h"
#include "wingdi.h"
#include "winlib/gdi.h"

struct AppSettings;

// A font from `font`, whose lfHeight is read as tenths of a point: the character height in pixels
// of `dc` (the screen when null), rounded half up and made negative. `font` itself is not changed.
HFONT createPointFont(const LOGFONTW& font, HDC dc = nullptr);

// Whether a font's glyphs are smoothed while the shell's ClearType is on, or always drawn crisp.
enum class Smoothing { FollowShell, Never };

// The device's Tahoma at a whole point size for the screen.
winlib::OwnedFont createTahoma(int points, LONG weight = FW_NORMAL,
                               Smoothing smoothing = Smoothing::FollowShell, bool strikeOut = false);

// The views' content font: Tahoma at the FontSize setting's point size (7, 8 or 9), bold with the
// BoldFont flag, struck out on request, ClearType-compatible when the shell's ClearType is on.
winlib::OwnedFont makeViewFont(const AppSettings& settings, bool strikeOut);

// Tahoma 8 points, set (with redraw) on every child of the dialog, first child first.
winlib::OwnedFont makeDialogFont(HWND dialog);
