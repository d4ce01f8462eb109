/*
 * Checks how text is shortened to a pixel width and marked with three dots. The fixture selects a
 * real font into a memory DC, and the cases take their widths from the same DC, so they hold
 * whatever the glyphs measure.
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
        // A negative height asks for character height: 8 points at 96 pixels per inch is 10.67,
        // rounded to 11.
        f.lfHeight = -11;
        std::copy_n(u"Tahoma", 7, f.lfFaceName);
        font = CreateFontIndirectW(&f);
        ASSERT_NE(font, nullptr);
        old = SelectObject(dc, font);
    }
    void TearDown() override {
        // The old font goes back first, because a font must not be deleted while selected in a DC.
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

TEST_F(FitTextTest, CutsWhatDoesNotFitAndMarksTheCut) {
    const std::u16string text = u"10:00-11:00 Planning meeting";
    const int whole = widthOf(text);
    ASSERT_GT(whole, widthOf(u"10:00"));
    // The text keeps two characters fewer than fit: with "10:00-" six fit and four stay. The dots
    // are returned even when they are wider than the space.
    struct {
        int width;
        std::u16string expected;
    } cases[] = {
        {whole + 40, text},
        {whole, text},
        {whole - 1, text.substr(0, text.size() - 3) + u"..."},
        {widthOf(u"10:00-"), u"10:0..."},
        {widthOf(u"10:00-") + 1, u"10:0..."}, // a part of the next character does not count
        {widthOf(u"10"), u"..."},             // exactly two fit: nothing of the text is left
        {widthOf(u"1"), u"..."},
        {0, u"..."},
        {-5, u"..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitTextToWidth(dc, text, c.width), c.expected) << "width " << c.width;
}

TEST_F(FitTextTest, EmptyTextAndUnmeasurableDCGiveTheTextUnchanged) {
    EXPECT_EQ(fitTextToWidth(dc, u"", 0), u"");
    EXPECT_EQ(fitTextToWidth(nullptr, u"Review", 1), u"Review");
}

} // namespace
