#include "core/contrast_text_colour.h"

#include <gtest/gtest.h>

namespace {

TEST(ContrastTextColour, BlackOrWhiteAtEachBoundary) {
    constexpr COLORREF black = 0x000000, white = 0xFFFFFF;
    struct {
        COLORREF background;
        COLORREF text;
    } cases[] = {
        {0x000000, white},   {0x00F0EF, white}, // just below the yellow-green band
        {0x00F0F0, black},   {0x00FFFF, black}, // the band 0x00F0F0-0x00FFFF
        {0x010000, white},   {0xC0C0BF, white}, // everything else below 0xC0C0C0
        {0xC0C0C0, black},   {0xFFFFFF, black}, // light colours with red or green
        {0xFF0001, black},   {0xFF0100, black}, // one bit of red or of green is enough
        {0xC00000, white},   {0xFF0000, white}, // strong blue: neither red nor green
        {0x00FFD6D6, black}, {0x00E2E2E2, black},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contrastTextColour(c.background), c.text) << std::hex << "background 0x" << c.background;
}

} // namespace
