/*
 * Computes the scroll bar's parts from the strip, row count, page and top row given at
 * construction. thumb() maps a row to pixels, topForThumbAt() maps pixels back, and hit() tests a
 * point against the same rectangles, so painting and input agree.
 */
#include "controls/list_scroll_bar.h"

#include <algorithm>

namespace controls {

namespace {
constexpr int kMinimumThumb = 8;
}

ListScrollBar::ListScrollBar(const RECT& bar, int count, int page, int top)
    : bar_(bar), arrow_(bar.right - bar.left), count_(std::max(1, count)), page_(std::max(1, page)),
      top_(top) {}

RECT ListScrollBar::upArrow() const {
    return {bar_.left, bar_.top, bar_.right, bar_.top + arrow_};
}

RECT ListScrollBar::downArrow() const {
    return {bar_.left, bar_.bottom - arrow_, bar_.right, bar_.bottom};
}

int ListScrollBar::trackLength() const {
    return std::max(1, static_cast<int>(bar_.bottom - bar_.top) - 2 * arrow_);
}

int ListScrollBar::thumbHeight() const {
    // Proportional to the rows in view: track 100, page 10 and 50 rows give 20, within the minimum
    // and the track.
    return std::min(trackLength(), std::max(kMinimumThumb, trackLength() * page_ / count_));
}

RECT ListScrollBar::thumb() const {
    const int travel = trackLength() - thumbHeight();
    // At least 1, so that a list that fits its page does not divide by zero.
    const int steps = std::max(1, count_ - page_);
    const int top = trackTop() + travel * std::clamp(top_, 0, steps) / steps;
    return {bar_.left, top, bar_.right, top + thumbHeight()};
}

ScrollPart ListScrollBar::hit(POINT p) const {
    if (p.x < bar_.left || p.x >= bar_.right || p.y < bar_.top || p.y >= bar_.bottom) {
        return ScrollPart::Nowhere;
    }
    if (p.y < upArrow().bottom) {
        return ScrollPart::LineUp;
    }
    if (p.y >= downArrow().top) {
        return ScrollPart::LineDown;
    }
    const RECT t = thumb();
    if (p.y < t.top) {
        return ScrollPart::PageUp;
    }
    return p.y < t.bottom ? ScrollPart::Thumb : ScrollPart::PageDown;
}

int ListScrollBar::topForThumbAt(int y) const {
    const int travel = trackLength() - thumbHeight();
    const int steps = std::max(0, count_ - page_);
    if (travel <= 0 || steps == 0) {
        return 0;
    }
    const int offset = std::clamp(y - trackTop(), 0, travel);
    // With travel 80 and 40 steps, offset 21 gives (840 + 40) / 80 = 11.
    return (offset * steps + travel / 2) / travel; // the nearest row
}

} // namespace controls
