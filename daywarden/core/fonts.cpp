/*
 * Builds fonts in two stages: tahoma fills a LOGFONTW whose height is in tenths of a point, and
 * createPointFont turns that into pixels for a device and creates the font. The view and dialog
 * fonts both take this path and read the ClearType switch anew each time.
 */
#include "fonts.h"

#include <algorithm>

#include "app_settings.h"
#include "clear_type.h"
#include "winuser.h"

namespace {

// The DC a font is sized for: the given one, or the screen's for as long as the sizing needs it.
class SizingDC {
public:
    // Only a screen DC fetched here is released; a DC that was passed in stays the caller's.
    explicit SizingDC(HDC given) : dc_(given != nullptr ? given : GetDC(nullptr)), owned_(given == nullptr) {}
    ~SizingDC() {
        if (owned_ && dc_ != nullptr)
            ReleaseDC(nullptr, dc_);
    }
    SizingDC(const SizingDC&) = delete;
    SizingDC& operator=(const SizingDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    bool owned_;
};

// The height is not yet one the platform can use: the result must go through createPointFont.
LOGFONTW tahoma(LONG tenthsOfAPoint, LONG weight, BYTE quality) {
    LOGFONTW font{};
    font.lfHeight = tenthsOfAPoint;
    font.lfWeight = weight;
    font.lfQuality = quality;
    constexpr WCHAR face[] = u"Tahoma";
    // The copied range includes the terminating zero.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

BYTE fontQuality() {
    return isClearTypeOn() ? CLEARTYPE_COMPAT_QUALITY : 0;
}

} // namespace

HFONT createPointFont(const LOGFONTW& font, HDC dc) {
    SizingDC sizing(dc);
    if (sizing.get() == nullptr)
        return nullptr;
    const int pixelsPerInch = GetDeviceCaps(sizing.get(), LOGPIXELSY);
    LOGFONTW sized = font;
    // Truncation after adding a half rounds the (positive) pixel height half up.
    sized.lfHeight = -static_cast<LONG>(pixelsPerInch * static_cast<double>(font.lfHeight) / 720.0 + 0.5);
    return CreateFontIndirectW(&sized);
}

HFONT makeViewFont(const AppSettings& settings, bool strikeOut) {
    // A FontSize of 1 gives (1 + 7) * 10 = 80, which is 8 points.
    LOGFONTW font = tahoma((settings.FontSize + 7) * 10,
                           (settings.Flags & AppSettings::BoldFont) ? FW_BOLD : FW_NORMAL, fontQuality());
    font.lfStrikeOut = strikeOut ? 1 : 0;
    return createPointFont(font);
}

HFONT makeDialogFont(HWND dialog) {
    HFONT font = createPointFont(tahoma(80, FW_NORMAL, fontQuality()));
    if (font == nullptr)
        return nullptr;
    // WM_SETFONT does not hand the font over: the controls go on using it, so the caller must keep
    // it as long as they live. Only direct children are visited.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return font;
}
