// Fonts and single-line text: creating fonts, metrics, extents, ExtTextOutW and TextOutW.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "gdi/api_support.h"
#include "gdi/font_library.h"
#include "gdi/rect_ops.h"
#include "gdi/text_run.h"

using namespace gdi;

namespace {

// A null pointer gives an empty view whatever the length. A negative length means the text runs to
// its terminator; otherwise the length is taken as given, without looking for one.
std::u16string_view textOf(LPCWSTR text, int length) {
    if (!text) {
        return {};
    }
    if (length < 0) {
        length = static_cast<int>(std::char_traits<char16_t>::length(text));
    }
    return std::u16string_view(text, static_cast<std::size_t>(length));
}

} // namespace

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    auto lock = lockGdi();
    if (!logFont) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTW copy = *logFont;
    // A face name that fills the whole array has no terminator, so the last unit is zeroed before
    // resolve reads it. This is done on a copy, as the caller's structure is const.
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    return publish<HFONT>(std::make_shared<Font>(copy, FontLibrary::instance().resolve(copy)));
}

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || !metrics) {
        return FALSE;
    }
    const Font& font = *context->state().font;
    *metrics = font.face().metrics();
    // Underline and strike-out come from the font, not the face, so they are set after the copy,
    // which would overwrite them.
    metrics->tmUnderlined = font.underline() ? 1 : 0;
    metrics->tmStruckOut = font.strikeOut() ? 1 : 0;
    return TRUE;
}

// Counts include the terminator. For a name of 6 units, a null face returns 7 and copies nothing,
// while count 4 copies 3 units, ends them and returns 4.
int GetTextFaceW(HDC dc, int count, LPWSTR face) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context) {
        return 0;
    }
    const std::u16string& name = context->state().font->face().familyName();
    if (!face) {
        return static_cast<int>(name.size()) + 1;
    }
    if (count <= 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int copied = std::min(count - 1, static_cast<int>(name.size()));
    std::copy_n(name.data(), copied, face);
    face[copied] = 0;
    return copied + 1;
}

// Null text is accepted when length is 0: the width is then 0, but the height is still that of a
// line.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || !size || length < 0 || (length > 0 && !text)) {
        if (context) {
            failWith(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    FontFace& face = context->state().font->face();
    size->cx = textWidth(face, textOf(text, length));
    size->cy = face.metrics().tmHeight;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int length, int maxExtent, LPINT fit, LPINT extents,
                           LPSIZE size) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || length < 0 || (length > 0 && !text)) {
        if (context) {
            failWith(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    FontFace& face = context->state().font->face();
    const std::vector<int> steps = advances(face, textOf(text, length));
    int x = 0;
    int fitting = 0;
    // extents gets the running total for every unit, also past maxExtent, and the fit is the last
    // unit whose total is within it. Steps 5, 7, 6 with maxExtent 12 give extents 5, 12, 18 and a
    // fit of 2.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        x += steps[i];
        if (extents) {
            extents[i] = x;
        }
        if (x <= maxExtent) {
            fitting = static_cast<int>(i) + 1;
        }
    }
    if (fit) {
        *fit = fitting;
    }
    if (size) {
        size->cx = x;
        size->cy = face.metrics().tmHeight;
    }
    return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                 const INT* spacing) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || (length > 0 && !text)) {
        if (context) {
            failWith(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    DcState& state = context->state();
    const Font& font = *state.font;
    FontFace& face = font.face();
    const TEXTMETRICW& tm = face.metrics();
    const std::u16string_view run(text ? text : u"", length);
    // The caller's spacing must hold length entries. It replaces the face's advances for measuring
    // here and for drawing below, so alignment and background match the glyphs.
    std::vector<int> steps = spacing ? std::vector<int>(spacing, spacing + length) : advances(face, run);
    int width = 0;
    for (int s : steps) {
        width += s;
    }

    const UINT align = state.textAlign;
    if (align & TA_UPDATECP) {
        x = state.position.x;
        y = state.position.y;
    }
    int left = x;
    // TA_CENTER includes the bit of TA_RIGHT, so the full mask is compared first; testing TA_RIGHT
    // first would catch centred text. With x 100 and width 31, centred text starts at 85 and
    // right-aligned text at 69.
    if ((align & TA_CENTER) == TA_CENTER) {
        left = x - width / 2;
    } else if (align & TA_RIGHT) {
        left = x - width;
    }
    int top = y;
    // TA_BASELINE includes the bit of TA_BOTTOM in the same way. Whatever the alignment, top
    // becomes the top of the cell, and drawRun gets the baseline back by adding the ascent.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        top = y - tm.tmAscent;
    } else if (align & TA_BOTTOM) {
        top = y - tm.tmHeight;
    }
    if (align & TA_UPDATECP) {
        // Right-aligned text leaves the position at its left edge and left-aligned text at its
        // right edge, ready for the next run; y does not change.
        state.position.x = (align & TA_RIGHT) && (align & TA_CENTER) != TA_CENTER ? left : left + width;
    }

    Painter painter(*context);
    const Ink back = painter.colourInk(state.bkColour);
    std::optional<RECT> clip;
    if (rect && (options & ETO_CLIPPED)) {
        clip = *rect;
    }
    // Both backgrounds are painted before the glyphs, which they would otherwise cover. ETO_OPAQUE
    // fills the caller's rectangle, while the background mode fills the text's own cell; either
    // can happen without the other.
    if (rect && (options & ETO_OPAQUE)) {
        painter.fillRect(*rect, back, R2_COPYPEN);
    }
    const RECT cell{left, top, left + width, top + tm.tmHeight};
    if (state.bkMode == OPAQUE) {
        painter.fillRect(clip ? intersect(cell, *clip) : cell, back, R2_COPYPEN);
    }
    RunStyle style;
    style.colour = painter.colourInk(state.textColour).colour;
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
    style.clip = clip;
    // The style only points to steps, which must outlive the drawRun call.
    style.spacing = &steps;
    drawRun(painter, face, left, top + tm.tmAscent, run, style);
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
    // A negative length has to be refused before the cast, which would turn -1 into a huge
    // unsigned length.
    if (length < 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}
