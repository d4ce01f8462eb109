/*
 * Edits an EditBuffer directly, without a window: each test sets a text, places the caret or a
 * selection, edits, and compares what is left. Positions count UTF-16 units, so a "\r\n" takes
 * two.
 */
#include <gtest/gtest.h>

#include "controls/edit_buffer.h"

namespace controls {
namespace {

TEST(EditBuffer, TypingReplacesTheSelectionWithinTheLimit) {
    EditBuffer buffer;
    buffer.setText(u"Buy milk");
    buffer.select(4, 8);
    EXPECT_TRUE(buffer.replaceSelection(u"bread"));
    EXPECT_EQ(buffer.text(), u"Buy bread");
    EXPECT_EQ(buffer.caret(), 9u);

    buffer.setLimit(10);
    // Nine of ten units are taken, so one "!" goes in and the result is still false: false means
    // cut short, not unchanged.
    EXPECT_FALSE(buffer.replaceSelection(u"!!")); // only one fits
    EXPECT_EQ(buffer.text(), u"Buy bread!");
    EXPECT_FALSE(buffer.replaceSelection(u"?"));
    EXPECT_EQ(buffer.text(), u"Buy bread!");
    buffer.select(0, -1);
    EXPECT_TRUE(buffer.replaceSelection(u"x"));
    EXPECT_EQ(buffer.text(), u"x");
}

TEST(EditBuffer, BackspaceAndDeleteTakeLineBreaksWhole) {
    EditBuffer buffer;
    buffer.setText(u"a\r\nb");
    buffer.moveTo(3, false);
    EXPECT_TRUE(buffer.backspace());
    EXPECT_EQ(buffer.text(), u"ab");
    buffer.moveTo(0, false);
    EXPECT_FALSE(buffer.backspace());
    buffer.setText(u"a\r\nb");
    buffer.moveTo(1, false);
    EXPECT_TRUE(buffer.deleteForward());
    EXPECT_EQ(buffer.text(), u"ab");
    buffer.moveTo(2, false);
    EXPECT_FALSE(buffer.deleteForward());
}

TEST(EditBuffer, ExtendingMovesKeepTheAnchor) {
    EditBuffer buffer;
    buffer.setText(u"abcdef");
    buffer.moveTo(4, false);
    // The anchor stays at 4 while the caret goes to 1, yet start and end come back in order.
    buffer.moveTo(1, true);
    EXPECT_EQ(buffer.selectionStart(), 1u);
    EXPECT_EQ(buffer.selectionEnd(), 4u);
    EXPECT_TRUE(buffer.backspace());
    EXPECT_EQ(buffer.text(), u"aef");
    // A start of -1 drops the selection.
    buffer.select(-1, 0);
    EXPECT_EQ(buffer.selectionStart(), buffer.selectionEnd());
}

} // namespace
} // namespace controls
