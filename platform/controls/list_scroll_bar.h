// Where the list's own vertical scroll bar puts its arrows and thumb, and which top row a dragged
// thumb stands for. Pure arithmetic, shared by painting, taps and drags.
#pragma once

#include "windef.h"

namespace controls {

enum class ScrollPart { Nowhere, LineUp, LineDown, PageUp, PageDown, Thumb };

class ListScrollBar {
public:
    // `bar` is the strip at the client's right edge; `count` rows, `page` whole rows in view, the
    // first of them `top`.
    ListScrollBar(const RECT& bar, int count, int page, int top);

    RECT upArrow() const;
    RECT downArrow() const;
    RECT thumb() const;
    ScrollPart hit(POINT point) const;
    // The top row for a thumb whose top edge is dragged to y.
    int topForThumbAt(int y) const;

private:
    int trackTop() const { return bar_.top + arrow_; }
    int trackLength() const;
    int thumbHeight() const;

    RECT bar_;
    int arrow_;
    int count_;
    int page_;
    int top_;
};

} // namespace controls
