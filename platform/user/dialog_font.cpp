/*
 * Turns a point size and a face name into a GDI font, and builds the two shell fonts on first use.
 */
#include "user/dialog_font.h"

#include <algorithm>

#include "wcrt.h"
#include "winbase.h"

namespace user {

HFONT createPointFont(const WCHAR* face, int points, int weight) {
    LOGFONTW lf{};
    // 8 points give 10.67, rounded to 11; the minus sign asks for character height, not cell
    // height.
    lf.lfHeight = -MulDiv(points, 96, 72);
    lf.lfWeight = weight;
    std::size_t n = std::min<std::size_t>(face != nullptr ? wcslen(face) : 0, LF_FACESIZE - 1);
    std::copy_n(face, n, lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

HFONT shellFont(bool bold) {
    static HFONT regular = createPointFont(u"Tahoma", 8, FW_NORMAL);
    static HFONT heavy = createPointFont(u"Tahoma", 8, FW_BOLD);
    return bold ? heavy : regular;
}

} // namespace user
