/*
 * Checks how fitTextToWidth shortens a text to a pixel width, on a memory DC whose font the
 * fixture selects before a test and puts back after it. The limits and the results are measured
 * through the same DC that the function gets, so no glyph widths are written down. One test goes
 * from ample room down to a negative width, the other covers input with nothing to cut or to
 * measure with.
 */
#include "core/fit_text_to_width.h"

#include <gtest/gtest.h>

#include <string>

#include "windows.h"

namespace {

// A memory DC with 8-point Tahoma selected.
class FitTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        LOGFONTW f{};
        f.lfHeight = -11;
        std::copy_n(u"Tahoma", 7, f.lfFaceName);
        font = CreateFontIndirectW(&f);
        ASSERT_NE(font, nullptr);
        old = SelectObject(dc, font);
    }
    void TearDown() override {
        // The old font goes back first, since a font must not be deleted while a DC still has it
        // selected.
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    int widthOf(std::u16string_view text) const {
        SIZE s{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &s));
        return s.cx;
    }

    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(FitTextTest, CutsWhatDoesNotFitAndMarksTheCutWithDotsThatFitToo) {
    const std::u16string text = u"10:00-11:00 Planning meeting";
    const int whole = widthOf(text);
    const int dots = widthOf(u"...");
    ASSERT_GT(whole, widthOf(u"10:00"));
    struct {
        int width;
        std::u16string expected;
    } cases[] = {
        {whole + 40, text},
        {whole, text},
        {widthOf(u"10:00-11:00 Plann") + dots, u"10:00-11:00 Plann..."},
        {widthOf(u"10:00-") + dots, u"10:00-..."},
        {widthOf(u"10:00-") + dots + 1, u"10:00-..."},        // a part of the next character does not count
        {widthOf(u"10:00-11:00 ") + dots, u"10:00-11:00..."}, // no space before the dots
        {widthOf(u"1") + dots, u"1..."},
        {dots, u"..."},
        {0, u"..."},
        {-5, u"..."},
    };
    for (const auto& c : cases) {
        const std::u16string fitted = fitTextToWidth(dc, text, c.width);
        EXPECT_EQ(fitted, c.expected) << "width " << c.width;
        // Below the width of the dots the result is still "...", wider than asked, so the fit is
        // checked only from there up.
        if (c.width >= dots) {
            EXPECT_LE(widthOf(fitted), c.width) << "the dots are seen whole at width " << c.width;
        }
    }
}

TEST_F(FitTextTest, EmptyTextAndUnmeasurableDCGiveTheTextUnchanged) {
    EXPECT_EQ(fitTextToWidth(dc, u"", 0), u"");
    EXPECT_EQ(fitTextToWidth(nullptr, u"Review", 1), u"Review");
}

} // namespace
