// Dialog templates from a resource script, as the resource compiler writes them and the dialog
// calls read them.
#include <gtest/gtest.h>

#include "user/dialog_template.h"
#include "windows.h"

using namespace user;

namespace {

// Finds dialog 9100 among the program's own resources, locks its bytes and hands them with their
// size to parseDialogTemplate, then compares the header and the seven controls in script order.
// The controls are checked by index, so reordering them in the script breaks the expectations
// here.
TEST(DialogResource, TheScriptsDialogReadsBackWithItsControls) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(9100), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const void* bytes = LockResource(LoadResource(nullptr, found));
    TemplateError error;
    auto t = parseDialogTemplate(bytes, SizeofResource(nullptr, found), &error);
    ASSERT_TRUE(t) << error.what << " at " << error.offset;
    // DS_SETFONT announces that a point size and a face name follow the caption; without it the
    // template would carry neither.
    EXPECT_EQ(t->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(t->caption, u"Daywarden");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->face, u"Tahoma");
    EXPECT_EQ(t->cx, 159);
    // An ASSERT, because the lines below index up to item 6.
    ASSERT_EQ(t->items.size(), 7u);

    const auto& task = t->items[0];
    EXPECT_EQ(task.className(), u"STATIC") << "predefined classes are written as ordinals";
    EXPECT_TRUE(task.cls.isOrdinal());
    EXPECT_EQ(task.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_LEFT));
    // An id of -1, cut to the 16 bits of the template's field.
    EXPECT_EQ(task.id, 0xFFFF);

    EXPECT_EQ(t->items[1].className(), u"EDIT");
    // The whole style is compared, so one bit too many fails as surely as one missing.
    EXPECT_EQ(t->items[1].style,
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    EXPECT_EQ(t->items[1].x, 23);
    EXPECT_EQ(t->items[1].cy, 12);

    EXPECT_TRUE(t->items[2].text.isOrdinal()) << "a number as text is an icon's resource";
    EXPECT_EQ(t->items[2].text.ordinal, 1);

    EXPECT_EQ(t->items[3].className(), u"SIPPREF");
    EXPECT_EQ(t->items[3].style, static_cast<DWORD>(WS_CHILD)) << "NOT takes WS_VISIBLE away";

    EXPECT_EQ(t->items[4].className(), u"BUTTON");
    // Only the type bits are compared here; the button's other style bits are left open.
    EXPECT_EQ(t->items[4].style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(t->items[4].id, IDOK);
    EXPECT_EQ(t->items[4].text.text, u"OK");

    EXPECT_EQ(t->items[5].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT));
    EXPECT_EQ(t->items[6].className(), u"EDIT");
    EXPECT_EQ(t->items[6].style,
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER));
}

} // namespace
