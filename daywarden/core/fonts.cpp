/*
 * Builds fonts from sizes in tenths of a point, which createPointFont turns into pixels. The view
 * and dialog fonts both go through createTahoma, which passes no device context and so sizes them
 * for the screen.
 */
#include "fonts.h"

#include <algorithm>
#include <optional>

#include "app_settings.h"
#include "clear_type.h"
#include "winuser.h"

HFONT createPointFont(const LOGFONTW& font, HDC dc) {
    // The screen's context, for as long as the sizing needs it, when no context is given.
    std::optional<winlib::ClientDC> screen;
    if (dc == nullptr) {
        screen.emplace(nullptr);
        dc = screen->get();
    }
    if (dc == nullptr)
        return nullptr;
    const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    // Tenths of a point over 720 are inches: 80 at 96 pixels per inch gives 10.67, so -11, where
    // the minus sign asks for character height instead of cell height.
    LOGFONTW sized = font;
    // Truncation after adding a half rounds the (positive) pixel height half up.
    sized.lfHeight = -static_cast<LONG>(pixelsPerInch * static_cast<double>(font.lfHeight) / 720.0 + 0.5);
    return CreateFontIndirectW(&sized);
}

winlib::OwnedFont createTahoma(int points, LONG weight, Smoothing smoothing, bool strikeOut) {
    LOGFONTW font{};
    font.lfHeight = points * 10;
    font.lfWeight = weight;
    font.lfStrikeOut = strikeOut ? 1 : 0;
    font.lfQuality =
        smoothing == Smoothing::FollowShell && isClearTypeOn() ? CLEARTYPE_COMPAT_QUALITY : DEFAULT_QUALITY;
    constexpr WCHAR face[] = u"Tahoma";
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return winlib::OwnedFont(createPointFont(font));
}

winlib::OwnedFont makeViewFont(const AppSettings& settings, bool strikeOut) {
    // FontSize is an offset, not a size: 0, 1 and 2 give 7, 8 and 9 points.
    return createTahoma(settings.FontSize + 7, (settings.Flags & AppSettings::BoldFont) ? FW_BOLD : FW_NORMAL,
                        Smoothing::FollowShell, strikeOut);
}

winlib::OwnedFont makeDialogFont(HWND dialog) {
    winlib::OwnedFont font = createTahoma(8);
    if (!font)
        return font;
    // WM_SETFONT does not hand over ownership, so the returned font must outlive the children's
    // use of it.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    return font;
}
