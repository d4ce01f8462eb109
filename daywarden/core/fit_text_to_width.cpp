/*
 * Measures a line of text against a pixel width and, when it is too long, cuts it to what fits
 * beside the dots.
 */
#include "fit_text_to_width.h"

#include "wingdi.h"

namespace {

constexpr std::u16string_view Dots = u"...";

} // namespace

std::u16string fitTextToWidth(HDC dc, std::u16string_view text, int width) {
    const int length = static_cast<int>(text.size());
    int fit = 0;
    SIZE size{};
    if (length == 0 || !GetTextExtentExPointW(dc, text.data(), length, width, &fit, nullptr, &size) ||
        fit >= length)
        return std::u16string(text);
    SIZE dots{};
    GetTextExtentPoint32W(dc, Dots.data(), static_cast<int>(Dots.size()), &dots);
    fit = 0;
    // With a width of 50 and dots 9 wide the text gets 41 pixels; at a width of 9 or less fit
    // stays 0 and only the dots remain.
    if (width > dots.cx)
        GetTextExtentExPointW(dc, text.data(), length, width - dots.cx, &fit, nullptr, &size);
    std::u16string_view kept = text.substr(0, static_cast<std::size_t>(fit));
    while (!kept.empty() && kept.back() == u' ')
        kept.remove_suffix(1);
    std::u16string shortened(kept);
    shortened += Dots;
    return shortened;
}
