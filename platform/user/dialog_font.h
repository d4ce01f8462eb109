// The shell's own text fonts: 8-point Tahoma, regular and bold, for menus, message boxes and
// dialogs whose template names no font. They live as long as the process.
#pragma once

#include "wingdi.h"

namespace user {

HFONT shellFont(bool bold = false);
// A new font of the face and point size at the screen's 96 pixels per inch; the caller owns it.
HFONT createPointFont(const WCHAR* face, int points, int weight);

} // namespace user
