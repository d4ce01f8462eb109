/*
 * Measures a font on a screen context and scales rectangles in dialog units to pixels with the
 * result.
 */
#include "user/dialog_units.h"

#include "winbase.h"
#include "winlib/gdi.h"
#include "winuser.h"

namespace user {

SIZE dialogBaseUnits(HFONT font) {
    static const WCHAR letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const winlib::ClientDC screen(nullptr);
    const HDC dc = screen.get();
    const winlib::SelectedObject selected(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, letters, 52, &extent);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Halving after adding one rounds the average: an extent of 317 gives 12, then 13 / 2 = 6.
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

RECT dialogUnitsToPixels(const RECT& u, SIZE base) {
    return RECT{MulDiv(u.left, base.cx, 4), MulDiv(u.top, base.cy, 8), MulDiv(u.right, base.cx, 4),
                MulDiv(u.bottom, base.cy, 8)};
}

} // namespace user
