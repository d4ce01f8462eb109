// Text in scripts Tahoma does not have: every character is drawn from a font that has it, and
// what is measured is what is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "gdi/font_library.h"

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
