/*
 * Computes which 42 days a month view shows and where each part of the view lies in pixels. The
 * cell index, row times seven plus column, joins the two halves: MonthGrid turns it into a day and
 * MonthLayout into a rectangle. The layout's sizes are fixed in its constructor, and hitTest asks
 * the same rectangle methods that callers can draw from, so a hit and a drawn cell agree.
 */
#include "controls/month_grid.h"

namespace controls {

namespace {
constexpr int kMargin = 2;
constexpr int kRows = 6;
constexpr int kColumns = 7;
} // namespace

MonthGrid MonthGrid::of(int year, int month, int firstDayOfWeek) {
    MonthGrid grid;
    // Monday-based input becomes Sunday-based: 0 (Monday) gives 1 and 6 (Sunday) wraps to 0.
    const Day first{year, month, 1};
    // Sunday-based weekday of the grid's first column.
    const int firstColumnDay = (firstDayOfWeek + 1) % 7;
    // With Monday first, a month that starts on Wednesday gets 3 - 1 = 2 leading days. One that
    // starts on Monday gives 0 and is moved down a whole row, to 7. Even then 7 + 31 = 38 cells
    // leave trailing days in the 42.
    int leading = (dayOfWeek(first) - firstColumnDay + 7) % 7;
    if (leading == 0) {
        leading = 7;
    }
    grid.leading = leading;
    grid.first = addDays(first, -leading);
    grid.monthDays = daysInMonth(year, month);
    return grid;
}

int MonthGrid::monthOffsetAt(int cell) const {
    if (cell < leading) {
        return -1;
    }
    return cell < leading + monthDays ? 0 : 1;
}

MonthLayout::MonthLayout(const MonthMetrics& metrics, bool weekNumbers, bool today, int clientWidth)
    : titleHeight_(metrics.textHeight + 12), headerHeight_(metrics.textHeight + 3),
      rowHeight_(metrics.textHeight + 2), cellWidth_(metrics.digitsWidth + 8),
      weekWidth_(weekNumbers ? metrics.digitsWidth + 6 : 0), todayHeight_(today ? metrics.textHeight + 5 : 0),
      weekNumbers_(weekNumbers), today_(today), clientWidth_(clientWidth) {
    const int gridWidth = weekWidth_ + kColumns * cellWidth_;
    const int spare = clientWidth - gridWidth;
    // The grid is centred when there is room; in a narrower window it starts at the margin and
    // runs out on the right.
    left_ = spare > 2 * kMargin ? spare / 2 : kMargin;
}

SIZE MonthLayout::minimumSize() const {
    const int width = 2 * kMargin + weekWidth_ + kColumns * cellWidth_;
    const int height = titleHeight_ + headerHeight_ + kRows * rowHeight_ + todayHeight_ + kMargin;
    return {width, height};
}

RECT MonthLayout::title() const {
    return {0, 0, clientWidth_, titleHeight_};
}

int MonthLayout::gridRight() const {
    return left_ + weekWidth_ + kColumns * cellWidth_;
}

RECT MonthLayout::prevButton() const {
    const int size = titleHeight_ - 6;
    return {left_, 3, left_ + size, 3 + size};
}

RECT MonthLayout::nextButton() const {
    const int size = titleHeight_ - 6;
    return {gridRight() - size, 3, gridRight(), 3 + size};
}

RECT MonthLayout::header() const {
    return {left_ + weekWidth_, titleHeight_, gridRight(), titleHeight_ + headerHeight_};
}

RECT MonthLayout::cell(int index) const {
    const int row = index / kColumns;
    const int column = index % kColumns;
    const int x = left_ + weekWidth_ + column * cellWidth_;
    const int y = titleHeight_ + headerHeight_ + row * rowHeight_;
    return {x, y, x + cellWidth_, y + rowHeight_};
}

RECT MonthLayout::weekNumber(int row) const {
    if (!weekNumbers_) {
        return {};
    }
    const int y = titleHeight_ + headerHeight_ + row * rowHeight_;
    return {left_, y, left_ + weekWidth_, y + rowHeight_};
}

RECT MonthLayout::todayLine() const {
    if (!today_) {
        return {};
    }
    const int y = titleHeight_ + headerHeight_ + kRows * rowHeight_;
    return {left_, y, gridRight(), y + todayHeight_};
}

namespace {
// The right and bottom edges are outside, so a point on the border of two cells belongs to one of
// them.
bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
} // namespace

MonthHit MonthLayout::hitTest(POINT p) const {
    // The arrows lie within the title's rectangle, so they must be tested before it.
    if (inside(prevButton(), p)) {
        return {MonthPart::PrevButton, -1};
    }
    if (inside(nextButton(), p)) {
        return {MonthPart::NextButton, -1};
    }
    if (inside(title(), p)) {
        return {MonthPart::Title, -1};
    }
    if (inside(header(), p)) {
        return {MonthPart::Header, -1};
    }
    for (int row = 0; row < kRows; ++row) {
        if (weekNumbers_ && inside(weekNumber(row), p)) {
            // The hit carries the row's first cell, so row 2 reports 14.
            return {MonthPart::WeekNumber, row * kColumns};
        }
        for (int column = 0; column < kColumns; ++column) {
            const int index = row * kColumns + column;
            if (inside(cell(index), p)) {
                return {MonthPart::Day, index};
            }
        }
    }
    if (today_ && inside(todayLine(), p)) {
        return {MonthPart::Today, -1};
    }
    return {};
}

int MonthGrid::weekNumberOf(int row) const {
    const Day start = dayAt(row * 7);
    // Days forward to the row's Thursday: 3 from a Monday, 4 from a Sunday, 6 from a Friday.
    const int toThursday = (4 - dayOfWeek(start) + 7) % 7; // dayOfWeek counts from Sunday
    return isoWeek(addDays(start, toThursday));
}

} // namespace controls
