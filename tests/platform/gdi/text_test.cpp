/*
 * Checks how fonts are chosen, measured and drawn, with Tahoma at the heights -9, -11 and -12 as
 * the main case. A font is made first and handed to a TextCanvas, which keeps it selected and
 * deletes it at the end of its life. Tests that only measure use a 1 by 1 canvas, because metrics
 * and extents come from the font and not from pixels; those that draw look at the bounds of the
 * ink or count colours. The exact numbers need Tahoma to be found, and the last test changes the
 * shared font library's Tahoma folder, so it has to set it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "canvas.h"
#include "gdi/font_library.h"

namespace {

// The new font has to be deleted by someone; in these tests a TextCanvas takes it over. The
// default quality gives pure black and white pixels, which the crisp rendering test relies on.
HFONT tahoma(LONG height, LONG weight = FW_NORMAL, BYTE quality = DEFAULT_QUALITY) {
    LOGFONTW f{};
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfQuality = quality;
    std::copy_n(u"Tahoma", 7, f.lfFaceName);
    return CreateFontIndirectW(&f);
}

// A canvas with a font selected for the test's life.
class TextCanvas : public Canvas {
public:
    // Canvas is constructed first, so dc() is ready here. The font now belongs to this object, so
    // one handle must not be given to two canvases.
    TextCanvas(int w, int h, HFONT font) : Canvas(w, h), font_(font) { old_ = SelectObject(dc(), font_); }
    ~TextCanvas() {
        // The order matters: this body runs before Canvas is destroyed, while the DC still exists,
        // and the font must leave the DC before it can be deleted.
        SelectObject(dc(), old_);
        DeleteObject(font_);
    }
    int width(const std::u16string& text) const {
        SIZE s{};
        GetTextExtentPoint32W(dc(), text.c_str(), static_cast<int>(text.size()), &s);
        return s.cx;
    }

private:
    HFONT font_;
    HGDIOBJ old_;
};

} // namespace

TEST(Text, TahomaMetricsAtTheDeviceSizes) {
    struct Case {
        LONG height;
        LONG tmHeight, ascent, descent;
    } cases[] = {{-9, 11, 9, 2}, {-11, 13, 11, 2}, {-12, 14, 12, 2}};
    for (const Case& c : cases) {
        TextCanvas t(1, 1, tahoma(c.height));
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(t.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, c.tmHeight) << "lfHeight " << c.height;
        EXPECT_EQ(tm.tmAscent, c.ascent) << "lfHeight " << c.height;
        EXPECT_EQ(tm.tmDescent, c.descent) << "lfHeight " << c.height;
        // Internal leading is the cell height less the character height. With a negative lfHeight
        // that is a sum: 13 + (-11) = 2.
        EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight + c.height) << "lfHeight " << c.height;
        EXPECT_EQ(tm.tmExternalLeading, 0);
        EXPECT_GT(tm.tmAveCharWidth, 3);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        WCHAR face[LF_FACESIZE] = {};
        // The returned count includes the terminating zero: 6 letters + 1.
        EXPECT_EQ(GetTextFaceW(t.dc(), LF_FACESIZE, face), 7);
        EXPECT_EQ(std::u16string(face), u"Tahoma");
    }
    {
        // The average width the device reports for 8-point Tahoma (what tab stops are made of).
        TextCanvas t(1, 1, tahoma(-11));
        TEXTMETRICW tm{};
        GetTextMetricsW(t.dc(), &tm);
        EXPECT_EQ(tm.tmAveCharWidth, 5);
    }
    // A positive height asks for the whole cell.
    TextCanvas cell(1, 1, tahoma(13));
    TEXTMETRICW tm{};
    GetTextMetricsW(cell.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 11);
}

TEST(Text, BoldIsWiderAndQualityDoesNotChangeWidths) {
    const std::u16string sample = u"Wednesday 30 (W)";
    TextCanvas regular(1, 1, tahoma(-11));
    TextCanvas bold(1, 1, tahoma(-11, FW_BOLD));
    TextCanvas smooth(1, 1, tahoma(-11, FW_NORMAL, CLEARTYPE_COMPAT_QUALITY));
    EXPECT_GT(bold.width(sample), regular.width(sample));
    EXPECT_EQ(smooth.width(sample), regular.width(sample));
    TEXTMETRICW tm{};
    GetTextMetricsW(bold.dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);

    // Smooth bold text carries visibly more ink than smooth regular text.
    auto ink = [&](LONG weight) {
        TextCanvas t(120, 16, tahoma(-12, weight, CLEARTYPE_QUALITY));
        SetBkMode(t.dc(), TRANSPARENT);
        TextOutW(t.dc(), 0, 0, sample.c_str(), static_cast<int>(sample.size()));
        long total = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 120; ++x) {
                // With black text on white, a white pixel adds 0, a black one 255 and a grey edge
                // something between, so the sum measures ink for smooth text too.
                total += 255 - GetRValue(t.at(x, y));
            }
        }
        return total;
    };
    EXPECT_GT(ink(FW_BOLD), ink(FW_NORMAL) * 5 / 4);
}

TEST(Text, ExtentsPartialExtentsAndFit) {
    TextCanvas t(1, 1, tahoma(-11));
    const std::u16string text = u"Meeting room";
    const int total = t.width(text);
    EXPECT_GT(total, 0);
    EXPECT_EQ(t.width(u"Meet") + t.width(u"ing room"), total) << "no kerning across the cut";

    int fit = -1;
    std::vector<int> extents(text.size());
    SIZE size{};
    // fit counts the leading characters whose summed width stays within the limit, and extents[i]
    // is the width up to and including character i. The limit acts on fit alone: extents and size
    // are expected to describe the whole text although just 4 characters fit.
    ASSERT_TRUE(GetTextExtentExPointW(t.dc(), text.c_str(), static_cast<int>(text.size()), t.width(u"Meet"),
                                      &fit, extents.data(), &size));
    EXPECT_EQ(fit, 4);
    EXPECT_EQ(extents[3], t.width(u"Meet"));
    EXPECT_EQ(extents.back(), total);
    EXPECT_EQ(size.cx, total);
    EXPECT_EQ(size.cy, 13);
    for (std::size_t i = 1; i < extents.size(); ++i) {
        EXPECT_GE(extents[i], extents[i - 1]);
    }
    GetTextExtentExPointW(t.dc(), text.c_str(), static_cast<int>(text.size()), t.width(u"Meet") - 1, &fit,
                          nullptr, nullptr);
    EXPECT_EQ(fit, 3) << "one pixel short";
    GetTextExtentExPointW(t.dc(), text.c_str(), static_cast<int>(text.size()), 0, &fit, nullptr, nullptr);
    EXPECT_EQ(fit, 0);
    EXPECT_FALSE(GetTextExtentPoint32W(t.dc(), nullptr, 3, &size));
}

TEST(Text, ExtTextOutBackgroundModesClippingAndAlignment) {
    TextCanvas t(60, 20, tahoma(-11));
    SetBkColor(t.dc(), RGB(0, 0, 255));
    ExtTextOutW(t.dc(), 2, 2, 0, nullptr, u"Hi", 2, nullptr);
    const RECT opaque = t.inked();
    EXPECT_EQ(opaque.left, 2);
    EXPECT_EQ(opaque.top, 2);
    EXPECT_EQ(opaque.bottom, 2 + 13) << "the cell is filled with the background colour";
    EXPECT_EQ(opaque.right, 2 + t.width(u"Hi"));
    EXPECT_GT(t.count(RGB(0, 0, 0)), 5);

    t.clear(RGB(255, 255, 255));
    SetBkMode(t.dc(), TRANSPARENT);
    ExtTextOutW(t.dc(), 2, 2, 0, nullptr, u"Hi", 2, nullptr);
    EXPECT_EQ(t.count(RGB(0, 0, 255)), 0);
    const RECT glyphs = t.inked();
    EXPECT_GT(glyphs.top, 2) << "internal leading above the capitals";
    EXPECT_LE(glyphs.bottom, 2 + 11) << "capitals sit on the baseline";

    t.clear(RGB(255, 255, 255));
    RECT clip{0, 0, 6, 20};
    SetBkColor(t.dc(), RGB(0, 255, 0));
    // The DC is still in transparent mode, so the green comes from ETO_OPAQUE and not from the
    // text's own background. ETO_CLIPPED cuts the text after x = 5, the last column inside the
    // rectangle.
    ExtTextOutW(t.dc(), 2, 2, ETO_OPAQUE | ETO_CLIPPED, &clip, u"Hello", 5, nullptr);
    EXPECT_EQ(t.inked().right, 6);
    EXPECT_EQ(t.at(0, 19), RGB(0, 255, 0)) << "ETO_OPAQUE fills the whole rectangle";

    t.clear(RGB(255, 255, 255));
    SetTextAlign(t.dc(), TA_RIGHT | TA_BASELINE);
    // With this alignment (50, 15) is the right end of the baseline: the ink stays left of x = 50
    // and its last row is 14, just above the baseline.
    ExtTextOutW(t.dc(), 50, 15, 0, nullptr, u"H", 1, nullptr);
    EXPECT_LE(t.inked().right, 50);
    EXPECT_EQ(t.inked().bottom, 15);
    SetTextAlign(t.dc(), TA_LEFT | TA_TOP);

    // Spacing from the caller replaces the advances.
    t.clear(RGB(255, 255, 255));
    const INT spread[] = {20, 20};
    ExtTextOutW(t.dc(), 0, 0, 0, nullptr, u"ii", 2, spread);
    EXPECT_GE(t.inked().right, 20);
}

TEST(Text, StrikeOutAndUnderlineDrawLinesAcrossTheText) {
    for (bool strike : {false, true}) {
        LOGFONTW f{};
        f.lfHeight = -11;
        (strike ? f.lfStrikeOut : f.lfUnderline) = 1;
        std::copy_n(u"Tahoma", 7, f.lfFaceName);
        TextCanvas t(40, 16, CreateFontIndirectW(&f));
        SetBkMode(t.dc(), TRANSPARENT);
        TextOutW(t.dc(), 0, 0, u"    ", 4); // blanks: only the line shows
        const RECT ink = t.inked();
        EXPECT_EQ(ink.left, 0);
        EXPECT_EQ(ink.right, t.width(u"    "));
        if (strike) {
            // The baseline is 11 rows down, the ascent at this height, so the strike-out line has
            // to start in rows 4 to 10 and the underline at row 11 or lower.
            EXPECT_LT(ink.top, 11);
            EXPECT_GT(ink.top, 3);
        } else {
            EXPECT_GE(ink.top, 11);
        }
        TEXTMETRICW tm{};
        GetTextMetricsW(t.dc(), &tm);
        EXPECT_EQ(strike ? tm.tmStruckOut : tm.tmUnderlined, 1);
    }
}

TEST(Text, CrispAndAntialiasedRendering) {
    TextCanvas crisp(30, 15, tahoma(-11));
    TextCanvas smooth(30, 15, tahoma(-11, FW_NORMAL, CLEARTYPE_QUALITY));
    for (TextCanvas* t : {&crisp, &smooth}) {
        SetBkMode(t->dc(), TRANSPARENT);
        TextOutW(t->dc(), 0, 0, u"Sow", 3);
    }
    EXPECT_EQ(crisp.count(RGB(0, 0, 0)) + crisp.count(RGB(255, 255, 255)), 30 * 15) << "only black and white";
    EXPECT_GT(30 * 15 - smooth.count(RGB(0, 0, 0)) - smooth.count(RGB(255, 255, 255)), 5) << "grey edges";
}

TEST(Text, OtherFacesAndMissingTahomaFallBackToDejaVuSans) {
    LOGFONTW f{};
    f.lfHeight = -11;
    std::copy_n(u"Courier Nonexistent", 20, f.lfFaceName);
    TextCanvas other(1, 1, CreateFontIndirectW(&f));
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(other.dc(), LF_FACESIZE, face);
    EXPECT_EQ(std::u16string(face), u"DejaVu Sans");

    // The library is one shared object, so this also affects Tahoma fonts made by later tests. The
    // inner block ends before the folder is set back, so the fallback font is released first.
    gdi::FontLibrary::instance().setTahomaFolder("/nonexistent");
    {
        TextCanvas fallback(1, 1, tahoma(-11));
        GetTextFaceW(fallback.dc(), LF_FACESIZE, face);
        EXPECT_EQ(std::u16string(face), u"DejaVu Sans");
        TEXTMETRICW tm{};
        GetTextMetricsW(fallback.dc(), &tm);
        EXPECT_GT(tm.tmHeight, 11);
    }
    // EXPECT checks do not leave the function, so this line is reached even after one has failed.
    // Without it later tests would measure DejaVu Sans instead of Tahoma.
    gdi::FontLibrary::instance().setTahomaFolder("/usr/share/wine/fonts");
}
