/*
 * Checks the region type that stores an area as a list of rectangles. The operations are judged by
 * pixel count, by sample points inside and outside, and by whether the rectangles overlap. Further
 * tests require equal areas to compare equal however they were built, and cover empty, reversed
 * and touching rectangles.
 */
#include <gtest/gtest.h>

#include "gdi/region.h"

using gdi::Region;

namespace {

int area(const Region& r) {
    // The sum equals the number of pixels only if no rectangles overlap, so it is used together
    // with disjoint().
    int total = 0;
    for (const RECT& rect : r.rectangles()) {
        total += (rect.right - rect.left) * (rect.bottom - rect.top);
    }
    return total;
}

bool disjoint(const Region& r) {
    const auto& rs = r.rectangles();
    for (std::size_t i = 0; i < rs.size(); ++i) {
        for (std::size_t j = i + 1; j < rs.size(); ++j) {
            // Right and bottom edges are exclusive, so rectangles that merely touch do not
            // overlap: one ending at x 5 and one starting there pass.
            if (rs[i].left < rs[j].right && rs[j].left < rs[i].right && rs[i].top < rs[j].bottom &&
                rs[j].top < rs[i].bottom) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST(Region, OperationsCoverTheRightPixels) {
    const Region a(RECT{0, 0, 10, 10});
    const Region b(RECT{5, 5, 15, 15});
    struct Case {
        const char* name;
        // The table works on copies of a because the operations change the region they are called
        // on.
        Region result;
        int area;
        POINT in;
        POINT out;
    } cases[] = {
        {"unite", Region(a).unite(b), 175, {12, 12}, {12, 2}},
        {"intersect", Region(a).intersect(b), 25, {5, 5}, {4, 4}},
        {"subtract", Region(a).subtract(b), 75, {4, 9}, {5, 5}},
        {"xor", Region(a).exclusiveOr(b), 150, {14, 14}, {7, 7}},
        {"offset", Region(a).offset(3, -2), 100, {12, -2}, {0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The squares hold 100 pixels each and share 25: the union has 100 + 100 - 25 = 175, the
        // difference 75 and the exclusive or 150.
        EXPECT_EQ(area(c.result), c.area);
        EXPECT_TRUE(disjoint(c.result));
        EXPECT_TRUE(c.result.contains(c.in));
        EXPECT_FALSE(c.result.contains(c.out));
    }
}

TEST(Region, SamePixelsCompareEqualWhateverTheOrderOfBuilding) {
    Region ab = Region(RECT{0, 0, 10, 5});
    ab.unite(RECT{0, 5, 10, 10});
    Region ba = Region(RECT{0, 5, 10, 10});
    ba.unite(RECT{0, 0, 10, 5});
    EXPECT_EQ(ab, Region(RECT{0, 0, 10, 10}));
    EXPECT_EQ(ba, Region(RECT{0, 0, 10, 10}));
    EXPECT_TRUE(ab.isRectangle());

    // A hole punched and filled again leaves one rectangle.
    Region holed(RECT{0, 0, 20, 20});
    holed.subtract(RECT{5, 5, 10, 10});
    // The hole leaves a band above, a band below and one piece on either side.
    EXPECT_EQ(holed.rectangles().size(), 4u);
    EXPECT_EQ(holed.bounds().right, 20);
    holed.unite(RECT{5, 5, 10, 10});
    // Filling the hole must merge the pieces again, or the comparison with a plain rectangle would
    // fail.
    EXPECT_EQ(holed, Region(RECT{0, 0, 20, 20}));
}

TEST(Region, EmptyAndDegenerateInput) {
    EXPECT_TRUE(Region(RECT{5, 5, 5, 10}).isEmpty());
    EXPECT_EQ(Region(RECT{10, 10, 0, 0}), Region(RECT{0, 0, 10, 10})) << "edges given the wrong way round";
    Region r(RECT{0, 0, 4, 4});
    // The rectangle taken away reaches past the region on all sides, so nothing remains and the
    // bounds fall back to zero.
    r.subtract(RECT{-1, -1, 5, 5});
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.bounds().right, 0);
    EXPECT_FALSE(r.contains(0, 0));
    EXPECT_FALSE(Region(RECT{0, 0, 4, 4}).contains(4, 0)) << "right edge is outside";
    EXPECT_TRUE(Region(RECT{0, 0, 4, 4}).intersects(RECT{3, 3, 9, 9}));
    // The two share only the line x 4, which lies outside the first.
    EXPECT_FALSE(Region(RECT{0, 0, 4, 4}).intersects(RECT{4, 0, 9, 9}));
}
