/*
 * Turns dates, sizes and tap positions into offsets, rectangles and line numbers, keeping nothing
 * between calls. Painting goes forward, from rowLayout to busySpan inside the bar it returned; a
 * tap goes back, from lineAt to scrolledByArrow. Both directions count on LinesPerRow equal lines,
 * so the line tapped is the line drawn.
 */
#include "views/week/week_layout.h"

#include "core/dates.h"

namespace week {

int weekStartOffset(int dayOfWeek, bool weekStartsMonday) {
    if (!weekStartsMonday)
        return -dayOfWeek;
    // Sunday closes a Monday week: 0 gives -6, while Wednesday, 3, gives -2.
    return dayOfWeek == 0 ? -6 : 1 - dayOfWeek;
}

SYSTEMTIME weekNumberDay(const SYSTEMTIME& weekStart, bool weekStartsMonday) {
    SYSTEMTIME day = weekStart;
    if (!weekStartsMonday)
        addDays(day, 1);
    return day;
}

RowLayout rowLayout(int left, int right, int labelEnd, int top, int lineHeight) {
    const int bottom = top + LinesPerRow * lineHeight;
    return RowLayout{
        RECT{labelEnd, top, right, bottom},
        // Ten pixels high, two above the row's end and six short of the lines.
        RECT{left, bottom - 12, labelEnd - 6, bottom - 2},
        bottom,
    };
}

// A 60-minute entry at 9:00 starts 13 pixels in (27 / 2) and is 2 wide (99 / 40). A continued one
// ending at 10:30 is 16 wide (669 / 40).
RECT busySpan(const RECT& bar, bool continued, int startHour, int endHour, int endMinute,
              long durationMinutes) {
    const RECT inner{bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
    // Whole pixels by integer arithmetic: floor(hour * 1.5) and ceil(minutes * 0.025), exactly.
    auto pixelsFor = [](long minutes) { return minutes > 0 ? static_cast<int>((minutes + 39) / 40) : 0; };
    int left = inner.left;
    int width = 0;
    if (continued) {
        width = pixelsFor(endHour * 60L + endMinute);
    } else {
        left += startHour * 3 / 2;
        width = pixelsFor(durationMinutes);
    }
    int right = left + width;
    // Only the right end is capped. A start beyond it leaves right below left, which the caller
    // has to treat as empty.
    if (right >= bar.right)
        right = bar.right - 1;
    return RECT{left, inner.top, right, inner.bottom};
}

std::u16string dayLabel(const SYSTEMTIME& day) {
    WCHAR number[32] = {};
    WCHAR weekday[32] = {};
    std::u16string label;
    if (formatDate(day, u"d '('", number, 32) > 0)
        label = number;
    if (formatDate(day, u"ddd", weekday, 32) > 0)
        label += weekday[0];
    return label + u")";
}

int lineAt(const RECT& lines, int y) {
    const int lineHeight = (lines.bottom - lines.top) / LinesPerRow;
    // An empty rectangle would otherwise mean a division by zero.
    if (lineHeight <= 0)
        return 0;
    const int line = (y - lines.top) / lineHeight;
    return line < 0 ? 0 : (line >= LinesPerRow ? LinesPerRow - 1 : line);
}

std::optional<int> scrolledByArrow(int line, int firstVisible, int count) {
    if (line == 0 && firstVisible > 0)
        return firstVisible - 1;
    if (line == LinesPerRow - 1 && firstVisible < count - LinesPerRow)
        return firstVisible + 1;
    return std::nullopt;
}

} // namespace week
