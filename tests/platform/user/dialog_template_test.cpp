// Reading and writing dialog templates, and the dialog-unit arithmetic over 8-point Tahoma.
#include <gtest/gtest.h>

#include <cstring>

#include "user/dialog_font.h"
#include "user/dialog_template.h"
#include "user/dialog_units.h"
#include "windows.h"

using namespace user;

namespace {

// Templates are put together in memory, by DialogTemplateBuilder or word by word, and read back
// with parseDialogTemplate, whole and cut short; the last tests check the base units and the
// scaling to pixels. The four controls built here cover a predefined class, a class given by name
// and a text that is an ordinal. Their order and number matter, since tests index them and expect
// the text "control 4 of 4".
DialogTemplateBuilder fastTaskEntry() {
    DialogTemplateBuilder b(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 159, 113, u"Daywarden");
    b.item(kStaticClass, u"Task:", 0xFFFF, SS_LEFT | WS_VISIBLE, 2, 4, 18, 8)
        .item(kEditClass, u"", 1020, WS_TABSTOP | WS_BORDER | WS_VISIBLE, 23, 2, 116, 12)
        .item(u"SysListView32", u"", 1015, 0x0001 | WS_VISIBLE, 2, 42, 155, 69)
        .itemWithOrdinalText(kStaticClass, 1, 0xFFFF, SS_ICON, 10, 9, 20, 20);
    return b;
}

TEST(DialogTemplate, WhatTheBuilderWritesReadsBack) {
    auto b = fastTaskEntry();
    // The builder stores 16-bit words while the parser takes its size in bytes.
    std::size_t size = b.words().size() * sizeof(WORD);
    TemplateError error;
    auto t = parseDialogTemplate(b.get(), size, &error);
    ASSERT_TRUE(t) << error.what;
    // fastTaskEntry never passes DS_SETFONT, so the builder must have added it along with the
    // font.
    EXPECT_TRUE(t->style & DS_SETFONT);
    EXPECT_EQ(t->cx, 159);
    EXPECT_EQ(t->cy, 113);
    EXPECT_EQ(t->caption, u"Daywarden");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->face, u"Tahoma");
    ASSERT_EQ(t->items.size(), 4u);
    EXPECT_EQ(t->items[0].className(), u"STATIC");
    EXPECT_EQ(t->items[0].text.text, u"Task:");
    EXPECT_EQ(t->items[1].className(), u"EDIT");
    EXPECT_EQ(t->items[1].id, 1020);
    EXPECT_EQ(t->items[1].x, 23);
    EXPECT_EQ(t->items[1].cx, 116);
    EXPECT_EQ(t->items[2].className(), u"SysListView32");
    EXPECT_TRUE(t->items[3].text.isOrdinal());
    EXPECT_EQ(t->items[3].text.ordinal, 1);
}

TEST(DialogTemplate, ControlsStartOnDwordBoundaries) {
    // Header 18 bytes, menu 2, class 2, caption "abc" 8: 30 bytes, so the control starts after
    // two bytes of padding, at 32.
    std::vector<WORD> words(9, 0);
    DLGTEMPLATE head{WS_POPUP, 0, 1, 0, 0, 100, 50};
    std::memcpy(words.data(), &head, sizeof(head));
    // Empty menu, empty class, then "abc" and its null bring 9 words to 15, or 30 bytes. The
    // filler is nonzero so that a parser which fails to skip it reads a wrong control instead of
    // harmless zeros.
    for (WORD w : std::initializer_list<WORD>{0, 0, 'a', 'b', 'c', 0, 0xBEEF /* padding */}) {
        words.push_back(w);
    }
    DLGITEMTEMPLATE item{WS_CHILD, 0, 1, 2, 3, 4, 77};
    std::size_t at = words.size();
    // DLGITEMTEMPLATE takes 18 bytes, hence nine more words.
    words.resize(at + 9);
    std::memcpy(words.data() + at, &item, sizeof(item));
    // 0xFFFF says that an ordinal follows, and 0x0080 is the button class. After the text and its
    // null, the last 0 is the length of the creation data.
    for (WORD w : std::initializer_list<WORD>{0xFFFF, 0x0080, 'O', 'K', 0, 0}) {
        words.push_back(w);
    }
    auto t = parseDialogTemplate(words.data(), words.size() * 2);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->items.size(), 1u);
    EXPECT_EQ(t->items[0].id, 77);
    EXPECT_EQ(t->items[0].className(), u"BUTTON");
    EXPECT_EQ(t->items[0].text.text, u"OK");
}

TEST(DialogTemplate, ACutShortTemplateNamesWhatIsMissing) {
    auto b = fastTaskEntry();
    std::size_t whole = b.words().size() * sizeof(WORD);
    struct Case {
        std::size_t size;
        const char* mentions;
    };
    // 10 bytes fall short of the 18-byte header. 22 bytes hold the header, menu and class, so the
    // caption would start right at the end. Leaving off the last word cuts into the fourth
    // control.
    const Case cases[] = {
        {10, "the dialog header"},
        {22, "the caption"},
        {whole - 2, "control 4 of 4"},
    };
    for (const auto& c : cases) {
        TemplateError error;
        EXPECT_FALSE(parseDialogTemplate(b.get(), c.size, &error)) << c.size;
        EXPECT_NE(error.what.find(c.mentions), std::string::npos) << error.what;
        EXPECT_LE(error.offset, c.size);
    }
    // A null pointer fails even though the size claims 100 bytes.
    EXPECT_FALSE(parseDialogTemplate(nullptr, 100));
}

TEST(DialogUnits, EightPointTahomaHasBaseUnitsSixByThirteen) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, shellFont());
    WCHAR face[32] = {};
    GetTextFaceW(dc, 32, face);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // GetTextFaceW names the face really selected, which may be a substitute with other metrics,
    // so the 6 by 13 check would mean nothing.
    if (std::u16string(face) != u"Tahoma") {
        GTEST_SKIP() << "Tahoma is not installed";
    }
    SIZE base = dialogBaseUnits(shellFont());
    EXPECT_EQ(base.cx, 6);
    EXPECT_EQ(base.cy, 13);
}

TEST(DialogUnits, UnitsScaleByAQuarterAndAnEighthOfTheBase) {
    struct Case {
        RECT units;
        RECT pixels;
    };
    const Case cases[] = {
        {{0, 0, 159, 113}, {0, 0, 239, 184}}, // MulDiv rounds: 159 * 6 / 4 = 238.5
        {{2, 42, 157, 111}, {3, 68, 236, 180}},
        {{-4, -8, 0, 0}, {-6, -13, 0, 0}},
    };
    for (const auto& c : cases) {
        // Horizontal edges scale by 6 / 4 and vertical ones by 13 / 8: 113 gives 183.625, so 184,
        // and the negative pair -4, -8 gives exactly -6, -13.
        RECT r = dialogUnitsToPixels(c.units, SIZE{6, 13});
        EXPECT_EQ(r.left, c.pixels.left);
        EXPECT_EQ(r.top, c.pixels.top);
        EXPECT_EQ(r.right, c.pixels.right);
        EXPECT_EQ(r.bottom, c.pixels.bottom);
    }
}

} // namespace
