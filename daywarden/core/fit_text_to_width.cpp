/*
 * Measures how many leading characters fit the width, and cuts only when some do not.
 */
#include "fit_text_to_width.h"

#include "wingdi.h"

std::u16string fitTextToWidth(HDC dc, std::u16string_view text, int width) {
    const int length = static_cast<int>(text.size());
    int fit = 0;
    SIZE size{};
    if (length == 0 || !GetTextExtentExPointW(dc, text.data(), length, width, &fit, nullptr, &size) ||
        fit >= length)
        return std::u16string(text);
    // Of 10 characters with 6 fitting, the first 4 are kept before the dots.
    std::u16string shortened(fit >= 2 ? text.substr(0, static_cast<size_t>(fit - 2)) : std::u16string_view());
    shortened += u"...";
    return shortened;
}
