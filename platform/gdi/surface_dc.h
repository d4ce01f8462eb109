// What the window layer uses to draw windows: device contexts on a surface (the screen) at a
// window's origin, clipped to the part of the window that shows. GetDC, BeginPaint and their
// partners are the window layer's; they call these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gdi/png_codec.h"
#include "gdi/png_objects.h"
#include "gdi/region.h"
#include "gdi/surface.h"
#include "gdi/system_brushes.h"
#include "windef.h"

namespace gdi {

// A context whose (0, 0) is at origin on the surface and whose drawing stays inside visible (in
// surface coordinates); its own clip region (SelectClipRgn and the like) narrows that further.
// The surface must outlive the context.
HDC createSurfaceDC(Surface& surface, POINT origin, const Region& visible);
// False for a handle that is not a surface context.
bool deleteSurfaceDC(HDC dc);
// For a context whose window was covered while it was open: from now on it draws only on what
// of `visible` (surface coordinates) it could draw on before. What it may have drawn until now
// still reaches the frame. False for a handle that is not a surface context.
bool narrowSurfaceDC(HDC dc, const Region& visible);

// Makes an object behave like a stock object: DeleteObject leaves it alone. For the brushes of
// GetSysColorBrush, which programs may delete without harm.
bool makePermanent(HGDIOBJ object);

// Whether a context is back as it was made: its first objects selected and no state saved.
// A description of what is left over when it is not.
std::optional<std::string> dcImbalance(HDC dc);
// For EndPaint and ReleaseDC: in builds with DW_CHECK_DC_BALANCE (debug and sanitizer builds) an
// unbalanced context stops the program with a message naming `who` (the caller's file and line
// for the macro) and what was left over; otherwise it does nothing.
void assertDCBalanced(HDC dc, std::string_view who);
void assertDCBalanced(HDC dc, const char* file, int line);
#define DW_ASSERT_DC_BALANCED(dc) ::gdi::assertDCBalanced((dc), __FILE__, __LINE__)

} // namespace gdi
