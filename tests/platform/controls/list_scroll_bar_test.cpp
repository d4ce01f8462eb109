/*
 * Checks the arithmetic that turns row count, page size and top row into a thumb and back, and a
 * point into a part of the bar.
 */
#include <gtest/gtest.h>

#include "controls/list_scroll_bar.h"

namespace controls {
namespace {

// A bar of 13 x 113 pixels: arrows of 13, a track of 87; 30 rows, 6 in view.
const RECT kBar{227, 0, 240, 113};

TEST(ListScrollBar, TheThumbRunsTheTrackFromTheFirstToTheLastPage) {
    // The thumb is 87 * 6 / 30 = 17 pixels, which leaves 70 of travel for tops 0 to 24. Top 12 is
    // half of that, 35; top 40 counts as 24.
    struct Case {
        int top;
        int thumbTop;
    } cases[] = {{0, 13}, {24, 100 - 17}, {12, 13 + 35}, {40, 100 - 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        const ListScrollBar bar(kBar, 30, 6, c.top);
        const RECT thumb = bar.thumb();
        EXPECT_EQ(thumb.bottom - thumb.top, 17) << "the page's share of the track";
        EXPECT_EQ(thumb.top, c.thumbTop);
        EXPECT_EQ(bar.topForThumbAt(thumb.top), std::min(c.top, 24)) << "a thumb left where it is stays";
    }
    EXPECT_EQ(ListScrollBar(kBar, 1000, 6, 0).thumb().bottom - 13, 8) << "never thinner than 8";
}

TEST(ListScrollBar, HitsAndDragsBeyondTheTrack) {
    const ListScrollBar bar(kBar, 30, 6, 12);
    // At top 12 the thumb covers 48 up to but not including 65, so 65 is already the track below.
    struct Case {
        int y;
        ScrollPart part;
    } cases[] = {{0, ScrollPart::LineUp},   {12, ScrollPart::LineUp},   {13, ScrollPart::PageUp},
                 {50, ScrollPart::Thumb},   {65, ScrollPart::PageDown}, {100, ScrollPart::LineDown},
                 {113, ScrollPart::Nowhere}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(bar.hit({230, c.y}), c.part);
    }
    EXPECT_EQ(bar.hit({200, 50}), ScrollPart::Nowhere);
    EXPECT_EQ(bar.topForThumbAt(-40), 0);
    EXPECT_EQ(bar.topForThumbAt(500), 24);
}

} // namespace
} // namespace controls
