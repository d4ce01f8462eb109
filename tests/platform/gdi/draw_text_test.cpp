/*
 * Checks how text is measured, broken into lines, shortened and placed, first through DrawTextW on
 * a small canvas and then directly through gdi::layoutText. Expected widths are mostly measured
 * with the same font at run time, so the tables hold relations between texts instead of pixel
 * counts. Heights are fixed, at 13 pixels a line. Drawing tests clear the canvas to white between
 * draws and then look at the bounds of what was inked, so a missed clear would mix one result with
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "gdi/font_library.h"
#include "gdi/text_layout.h"

namespace {

// Keeps one font selected into the canvas for the whole of a test. The canvas is declared before
// the font and the old selection, so it exists when the constructor body selects into it and is
// still there when the destructor body puts the old font back.
class Tahoma8 : public ::testing::Test {
protected:
    Tahoma8() {
        LOGFONTW f{};
        f.lfHeight = -11;
        std::copy_n(u"Tahoma", 7, f.lfFaceName);
        font_ = CreateFontIndirectW(&f);
        old_ = SelectObject(canvas_.dc(), font_);
        SetBkMode(canvas_.dc(), TRANSPARENT);
    }
    ~Tahoma8() override {
        // The font has to leave the context first, because a selected object can't be deleted.
        SelectObject(canvas_.dc(), old_);
        DeleteObject(font_);
    }
    // Measures the characters as they stand: an ampersand counts as a glyph and isn't taken as a
    // prefix. That is why the tables compare "&File" with width(u"File") when prefixes are on, and
    // with width(u"&File") when they are off.
    int width(const std::u16string& text) {
        SIZE s{};
        GetTextExtentPoint32W(canvas_.dc(), text.c_str(), static_cast<int>(text.size()), &s);
        return s.cx;
    }
    // DT_CALCRECT from (0, 0)-(w, 1000): the size that comes back and the result.
    struct Measured {
        int width, height, result;
    };
    Measured measure(const std::u16string& text, UINT format, int w) {
        RECT r{0, 0, w, 1000};
        // DT_CALCRECT draws nothing and writes the needed size into r. The length -1 means the
        // text ends at its null.
        const int result = DrawTextW(canvas_.dc(), text.c_str(), -1, &r, format | DT_CALCRECT);
        return {r.right - r.left, r.bottom - r.top, result};
    }

    Canvas canvas_{120, 60};
    HFONT font_;
    HGDIOBJ old_;
};

} // namespace

TEST_F(Tahoma8, CalcRectTable) {
    const int line = 13;
    // The b starts at the first tab stop however wide the a is, so the expected width in the tab
    // case is one stop plus the b.
    const int tab = 8 * [&] {
        TEXTMETRICW tm{};
        GetTextMetricsW(canvas_.dc(), &tm);
        return tm.tmAveCharWidth;
    }();
    struct Case {
        const char* name;
        std::u16string text;
        UINT format;
        int rectWidth;
        int width, height;
    } cases[] = {
        {"single line", u"Hello", DT_SINGLELINE, 200, width(u"Hello"), line},
        {"line breaks make lines", u"ab\ncd\r\nef", 0, 200, width(u"ab"), 3 * line},
        {"single line ignores breaks", u"ab\ncd", DT_SINGLELINE, 200, width(u"abcd"), line},
        {"word break between words", u"one two three", DT_WORDBREAK, width(u"one two"), width(u"one two"),
         2 * line},
        {"word break keeps a line that fits", u"one two", DT_WORDBREAK, width(u"one two"), width(u"one two"),
         line},
        {"a long word breaks between characters", u"abcdefghij", DT_WORDBREAK, width(u"abcde"),
         width(u"abcde"), 2 * line},
        {"prefix is not measured", u"&File", DT_SINGLELINE, 200, width(u"File"), line},
        {"double ampersand shows one", u"A&&B", DT_SINGLELINE, 200, width(u"A&B"), line},
        {"no prefix keeps the ampersand", u"&File", DT_SINGLELINE | DT_NOPREFIX, 200, width(u"&File"), line},
        {"tabs expand to eight average widths", u"a\tb", DT_SINGLELINE | DT_EXPANDTABS, 200,
         tab + width(u"b"), line},
        {"empty text is one empty line", u"", DT_SINGLELINE, 200, 0, line},
    };
    for (const Case& c : cases) {
        const Measured m = measure(c.text, c.format, c.rectWidth);
        EXPECT_EQ(m.width, c.width) << c.name;
        EXPECT_EQ(m.height, c.height) << c.name;
        // The result is the text's height measured from the top of the rectangle, so here, with no
        // vertical alignment, it equals the measured height.
        EXPECT_EQ(m.result, c.height) << c.name;
    }
}

TEST_F(Tahoma8, AlignmentInTheRectangle) {
    struct Case {
        const char* name;
        UINT format;
        int top, bottom; // rows the line's cell may ink
        // The result counts from the rectangle's top to the bottom of the text, offset included.
        // In a 33 pixel rectangle a 13 pixel line is centred at (33 - 13) / 2 = 10 and ends at 23;
        // at the bottom it starts at 20 and ends at 33.
        int result;
    } cases[] = {
        {"top", DT_SINGLELINE, 0, 13, 13},
        {"vertically centred", DT_SINGLELINE | DT_VCENTER, 10, 23, 23},
        {"bottom", DT_SINGLELINE | DT_BOTTOM, 20, 33, 33},
    };
    for (const Case& c : cases) {
        canvas_.clear(RGB(255, 255, 255));
        RECT r{10, 0, 110, 33};
        EXPECT_EQ(DrawTextW(canvas_.dc(), u"Agenda", -1, &r, c.format), c.result) << c.name;
        const RECT ink = canvas_.inked();
        EXPECT_GE(ink.top, c.top) << c.name;
        EXPECT_LE(ink.bottom, c.bottom) << c.name;
        // The descender of the g reaches near the bottom of the cell, so this lower bound catches
        // a line placed too high.
        EXPECT_GE(ink.bottom, c.bottom - 3) << c.name;
    }
    const int w = width(u"Agenda");
    for (UINT h : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
        canvas_.clear(RGB(255, 255, 255));
        RECT r{10, 0, 110, 20};
        DrawTextW(canvas_.dc(), u"Agenda", -1, &r, DT_SINGLELINE | h);
        // The rectangle runs from 10 to 110, so centring shares out the 100 - w pixels left over.
        // The checks allow one pixel because a glyph's ink needn't begin exactly at its cell's
        // edge.
        const int expectedLeft = h == DT_LEFT ? 10 : h == DT_CENTER ? 10 + (100 - w) / 2 : 110 - w;
        EXPECT_NEAR(canvas_.inked().left, expectedLeft, 1) << "format " << h;
        EXPECT_LE(canvas_.inked().right, expectedLeft + w + 1) << "format " << h;
    }
}

TEST_F(Tahoma8, ClippingEllipsisAndPrefixUnderline) {
    // The rectangle is narrower than the text and lower than a 13 pixel line, so clipping has to
    // cut on both sides.
    RECT r{0, 0, 30, 6};
    DrawTextW(canvas_.dc(), u"Meeting with the team", -1, &r, DT_SINGLELINE);
    EXPECT_LE(canvas_.inked().right, 30);
    EXPECT_LE(canvas_.inked().bottom, 6);

    canvas_.clear(RGB(255, 255, 255));
    DrawTextW(canvas_.dc(), u"Meeting with the team", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(canvas_.inked().right, 30);
    EXPECT_GT(canvas_.inked().bottom, 6);

    canvas_.clear(RGB(255, 255, 255));
    RECT wide{0, 0, 60, 13};
    // DT_NOCLIP is set so that ink ending by 60 can come only from shortening the text, not from
    // clipping it.
    DrawTextW(canvas_.dc(), u"Meeting with the team", -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(canvas_.inked().right, 60) << "shortened with an ellipsis to fit";
    EXPECT_GT(canvas_.inked().right, 40);

    // "&File": F underlined one row under the baseline, nothing else on that row.
    canvas_.clear(RGB(255, 255, 255));
    RECT line{0, 0, 100, 13};
    DrawTextW(canvas_.dc(), u"&File", -1, &line, DT_SINGLELINE);
    int marked = 0;
    for (int x = 0; x < 100; ++x) {
        // Row 12 is the last row of the cell, and no letter of "File" goes below the baseline, so
        // black there is the underline. Every marked x is below the width of F and their number
        // equals that width, so together the checks prove an unbroken line from 0.
        if (canvas_.at(x, 12) == RGB(0, 0, 0)) {
            ++marked;
            EXPECT_LT(x, width(u"F"));
        }
    }
    EXPECT_EQ(marked, width(u"F"));
    canvas_.clear(RGB(255, 255, 255));
    DrawTextW(canvas_.dc(), u"&File", -1, &line, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(canvas_.inked().right, width(u"File"));
}

TEST_F(Tahoma8, OpaqueBackgroundCoversOnlyTheTextCells) {
    SetBkMode(canvas_.dc(), OPAQUE);
    SetBkColor(canvas_.dc(), RGB(0, 0, 255));
    RECT r{0, 0, 100, 40};
    // Two lines of 13 pixels give 26. The blue background counts as ink, so the bounds follow the
    // text cells, not the 100 by 40 rectangle.
    EXPECT_EQ(DrawTextW(canvas_.dc(), u"ab\nabc", -1, &r, 0), 26);
    EXPECT_EQ(canvas_.inked().bottom, 26);
    EXPECT_EQ(canvas_.inked().right, width(u"abc"));
    // This point is past "ab" but still under the width of "abc", so it would be blue if the
    // background were filled as one block for both lines.
    EXPECT_EQ(canvas_.at(width(u"ab") + 1, 2), RGB(255, 255, 255))
        << "the first line's cell ends at its text";
}

TEST(TextLayout, EllipsisCutsAtCharactersAndWordEllipsisCutsLongWords) {
    LOGFONTW f{};
    f.lfHeight = -11;
    std::copy_n(u"Tahoma", 7, f.lfFaceName);
    gdi::FontFace& face = *gdi::FontLibrary::instance().resolve(f);
    const int dots = gdi::textWidth(face, u"...");
    // Widths are built from the text expected to survive plus the dots, so the next character no
    // longer fits. Each emoji takes two UTF-16 units, so a cut counted in units could leave half
    // of one. With a width of 2 not even the dots fit, yet they are still what comes back.
    struct Case {
        const char* what;
        std::u16string text;
        unsigned format;
        int width;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"fits as it is", u"Lunch", DT_SINGLELINE | DT_END_ELLIPSIS, 100, {u"Lunch"}},
        {"longest start that fits with the dots",
         u"Lunch with Ann",
         DT_SINGLELINE | DT_END_ELLIPSIS,
         gdi::textWidth(face, u"Lunch w") + dots,
         {u"Lunch w..."}},
        {"surrogate pairs are kept whole",
         u"A\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
         DT_SINGLELINE | DT_END_ELLIPSIS,
         gdi::textWidth(face, u"A\U0001F600\U0001F600") + dots,
         {u"A\U0001F600\U0001F600..."}},
        {"narrower than the dots", u"Lunch", DT_SINGLELINE | DT_END_ELLIPSIS, 2, {u"..."}},
        {"word ellipsis on one line",
         u"Lunch with Ann",
         DT_SINGLELINE | DT_WORD_ELLIPSIS,
         gdi::textWidth(face, u"Lunch w") + dots,
         {u"Lunch w..."}},
        {"a long word is cut, not broken",
         u"Hi Supercalifragilistic yes",
         DT_WORDBREAK | DT_WORD_ELLIPSIS,
         gdi::textWidth(face, u"Super") + dots,
         {u"Hi", u"Super...", u"yes"}},
        {"without word ellipsis it is broken",
         u"Hi Abcdefgh",
         DT_WORDBREAK,
         gdi::textWidth(face, u"Abcd"),
         {u"Hi", u"Abcd", u"efgh"}},
    };
    for (const Case& c : cases) {
        const gdi::TextLayout layout = gdi::layoutText(face, c.text, c.format, c.width);
        std::vector<std::u16string> lines;
        for (const gdi::LaidOutLine& line : layout.lines) {
            lines.push_back(line.text);
            // The line made of dots alone may be wider than the limit, so the fit is checked only
            // where the dots have room.
            if (line.text.ends_with(u"...") && c.width >= dots) {
                EXPECT_LE(line.width, c.width) << c.what;
            }
        }
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}
