// Text in scripts Tahoma does not have: every character is drawn from a font that has it, and
// what is measured is what is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "gdi/font_library.h"
#include "gdi/text_run.h"
#include "gdi/text_shaping.h"

namespace {

LOGFONTW tahomaLog(LONG height) {
    LOGFONTW f{};
    f.lfHeight = height;
    std::copy_n(u"Tahoma", 7, f.lfFaceName);
    return f;
}

struct Sample {
    const char* script;
    std::u16string text;
};

const std::vector<Sample>& samples() {
    static const std::vector<Sample> all = {
        {"Japanese", u"東京で会議"},
        {"Chinese", u"北京办公室"},
        {"Korean", u"서울 회의"},
        {"Vietnamese", u"Gọi điện cho chú Nguyễn"},
        {"Greek", u"Συνάντηση στην Αθήνα"},
        {"Cyrillic", u"Встреча в Москве"},
        {"Arabic", u"اجتماع في القاهرة"},
        {"Hebrew", u"פגישה בירושלים"},
        {"Devanagari", u"दिल्ली में बैठक"},
        {"Thai", u"ประชุมที่กรุงเทพฯ"},
        {"Emoji", u"Party \U0001F389\U0001F600"},
        {"Latin and Arabic", u"Müller – café مرحبا 東京"},
    };
    return all;
}

bool sameBitmap(const gdi::Glyph& a, const gdi::Glyph& b) {
    return a.width == b.width && a.height == b.height && a.coverage == b.coverage;
}

// Calls visit for each character (surrogate pairs joined) that is meant to show a glyph.
template <class Visit> void forEachVisible(const std::u16string& text, Visit visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c != u' ') {
            visit(c);
        }
    }
}

class Scripts : public ::testing::TestWithParam<LONG> {};

} // namespace

TEST_P(Scripts, NoCharacterIsDrawnAsTheMissingGlyphBox) {
    auto face = gdi::FontLibrary::instance().resolve(tahomaLog(GetParam()));
    const gdi::Glyph box = face->glyphAt(0);
    for (const Sample& sample : samples()) {
        forEachVisible(sample.text, [&](char32_t c) {
            const gdi::GlyphSource from = face->source(c);
            EXPECT_NE(from.index, 0u)
                << sample.script << ": U+" << std::hex << static_cast<unsigned>(c) << " has no font";
            EXPECT_FALSE(sameBitmap(face->glyph(c), box))
                << sample.script << ": U+" << std::hex << static_cast<unsigned>(c) << " drawn as the box";
        });
    }
}

TEST_P(Scripts, ExtentsMatchTheInkAndEllipsisFitsTheColumn) {
    const LOGFONTW log = tahomaLog(GetParam());
    HFONT font = CreateFontIndirectW(&log);
    Canvas canvas(400, 20);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    for (const Sample& sample : samples()) {
        const int length = static_cast<int>(sample.text.size());
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), sample.text.c_str(), length, &size));
        canvas.clear(RGB(255, 255, 255));
        RECT all{2, 0, 400, 20};
        DrawTextW(canvas.dc(), sample.text.c_str(), length, &all, DT_SINGLELINE | DT_NOPREFIX);
        const RECT ink = canvas.inked();
        // Glyphs may overhang their advance by a pixel or two, never by a character.
        EXPECT_NEAR(ink.right - 2, size.cx, 3) << sample.script;
        EXPECT_GE(ink.left, 1) << sample.script;

        // GetTextExtentExPointW's fit agrees with the partial extents it gives.
        std::vector<int> extents(sample.text.size());
        int fit = 0;
        GetTextExtentExPointW(canvas.dc(), sample.text.c_str(), length, size.cx / 2, &fit, extents.data(),
                              nullptr);
        EXPECT_LE(extents[fit - 1], size.cx / 2) << sample.script;
        EXPECT_GT(extents[fit], size.cx / 2) << sample.script;

        // Cut to a column narrower than the text: "..." and all fit.
        canvas.clear(RGB(255, 255, 255));
        const int column = size.cx * 2 / 3;
        RECT cut{2, 0, 2 + column, 20};
        DrawTextW(canvas.dc(), sample.text.c_str(), length, &cut,
                  DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
        EXPECT_LE(canvas.inked().right, 2 + column + 1) << sample.script;
        EXPECT_GT(canvas.inked().right, 2 + column / 2) << sample.script;
    }
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(EightAndNinePoints, Scripts, ::testing::Values(-11, -12));

TEST(ScriptFallback, HanComesFromAFontForChineseOrJapaneseNotAKoreanReading) {
    // Some Korean fonts have the Chinese characters in their map, drawn as Hangul readings.
    auto face = gdi::FontLibrary::instance().resolve(tahomaLog(-11));
    EXPECT_EQ(face->source(U'東').face->familyName(), u"Droid Sans Fallback");
    EXPECT_EQ(face->source(U'서').face->familyName().empty(), false);
}

TEST(Shaping, ArabicJoinsRightToLeftRunsReadFromTheRightAndMarksStack) {
    auto face = gdi::FontLibrary::instance().resolve(tahomaLog(-11));
    // Joined letters take their connecting forms, which are narrower than the letters alone.
    const std::u16string word = u"مرحبا";
    int oneByOne = 0;
    for (char16_t letter : word) {
        oneByOne += gdi::textWidth(*face, std::u16string(1, letter));
    }
    EXPECT_NE(gdi::textWidth(*face, word), oneByOne);

    // Hebrew in a Latin row: the Latin word on the left, the Hebrew one read from its right end.
    const std::u16string mixed = u"ab אב";
    const gdi::ShapedLine line = gdi::shapeLine(*face, mixed, 0);
    std::vector<std::size_t> clusters;
    for (const gdi::PlacedGlyph& g : line.glyphs) {
        clusters.push_back(g.cluster);
    }
    EXPECT_EQ(clusters, (std::vector<std::size_t>{0, 1, 2, 4, 3}));
    int sum = 0;
    for (int a : line.advances) {
        sum += a;
    }
    EXPECT_EQ(sum, line.width);

    // A combining accent sits on its letter and adds nothing to the width.
    EXPECT_EQ(gdi::textWidth(*face, u"e\u0301"), gdi::textWidth(*face, u"e"));
    const gdi::ShapedLine accented = gdi::shapeLine(*face, u"e\u0301", 0);
    ASSERT_EQ(accented.glyphs.size(), 2u);
    EXPECT_NE(accented.glyphs[1].index, 0u);

    // Latin alone is not shaped: it keeps each glyph's own advance (and the crisp look).
    EXPECT_FALSE(gdi::needsShaping(u"Müller – café 東京 Αθήνα Москва 🎉"));
    EXPECT_TRUE(gdi::needsShaping(u"Meeting مرحبا"));
    EXPECT_TRUE(gdi::needsShaping(u"दिल्ली"));
}

TEST(Shaping, ASpacingArrayPlacesRightToLeftLettersInTheirCells) {
    const LOGFONTW log = tahomaLog(-11);
    HFONT font = CreateFontIndirectW(&log);
    Canvas canvas(80, 16);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    // Alef, bet, gimel, each given a 20-pixel cell: read from the right, alef is in the last cell.
    const INT spacing[3] = {20, 20, 20};
    ExtTextOutW(canvas.dc(), 0, 0, 0, nullptr, u"\u05D0\u05D1\u05D2", 3, spacing);
    auto inkIn = [&](int from, int to) {
        for (int y = 0; y < 16; ++y) {
            for (int x = from; x < to; ++x) {
                if (canvas.at(x, y) != RGB(255, 255, 255)) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inkIn(0, 20));
    EXPECT_TRUE(inkIn(20, 40));
    EXPECT_TRUE(inkIn(40, 60));
    EXPECT_FALSE(inkIn(62, 80));
    // Alef alone, in the rightmost cell, looks like the first letter drawn there.
    Canvas alone(80, 16);
    HGDIOBJ oldAlone = SelectObject(alone.dc(), font);
    SetBkMode(alone.dc(), TRANSPARENT);
    ExtTextOutW(alone.dc(), 40, 0, 0, nullptr, u"\u05D0", 1, spacing);
    for (int y = 0; y < 16; ++y) {
        for (int x = 40; x < 60; ++x) {
            EXPECT_EQ(canvas.at(x, y), alone.at(x, y)) << x << "," << y;
        }
    }
    SelectObject(alone.dc(), oldAlone);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}
