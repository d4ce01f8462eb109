// The week view's arithmetic, kept apart from any window so that it can be checked on its own:
// where a week begins, which day names the week, the rows, the busy spans and the arrows.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

namespace week {

// Lines of entries in one day row.
constexpr int LinesPerRow = 3;
// The arrow bitmaps sit at the right end of the lines; a tap this close to the right edge of a
// row's lines is a tap on an arrow.
constexpr int ArrowColumnWidth = 11;
// The sample label the label column is measured by: the widest day number with the widest initial.
constexpr WCHAR LabelSample[] = u"30 (W)";

// Signed days from a date on `dayOfWeek` (0 Sunday ... 6 Saturday) back to the first day of its
// week: 0 to -6.
int weekStartOffset(int dayOfWeek, bool weekStartsMonday);

// The day whose ISO week number names the week: its Monday.
SYSTEMTIME weekNumberDay(const SYSTEMTIME& weekStart, bool weekStartsMonday);

struct RowLayout {
    RECT lines; // the three entry lines right of the label column
    RECT bar;   // the free-time bar under the label
    int bottom; // the separator line's y; the next row begins one pixel below
};

// A row whose top is `top`, between `left` and `right`, with the label column ending at
// `labelEnd` (the lines begin there) and lines `lineHeight` high.
RowLayout rowLayout(int left, int right, int labelEnd, int top, int lineHeight);

// Where the label column ends for a sample label `sampleWidth` wide.
inline int labelColumnEnd(int left, int sampleWidth) {
    return left + sampleWidth + 2;
}

// A day's label: the day of the month and the first letter of its abbreviated weekday name in
// the system locale, "7 (M)" for Monday the 7th in English.
std::u16string dayLabel(const SYSTEMTIME& day);

// The busy span of a timed entry inside the free-time bar, on a fixed scale of 1.5 pixels an hour
// (0.025 pixel a minute, 36 pixels a day) whatever the bar's width. An entry that began on an
// earlier day (`continued`) starts at the bar's inner left edge and runs to its end time;
// otherwise it starts at its start hour (the minutes are not placed) and is as wide as its
// duration. The span never reaches the bar's outline on the right; it may be empty.
RECT busySpan(const RECT& bar, bool continued, int startHour, int endHour, int endMinute,
              long durationMinutes);

// The line 0-2 of a row's lines that `y` falls on.
int lineAt(const RECT& lines, int y);

// The highest first visible entry of a row of `count` entries.
inline int maxFirstVisible(int count) {
    return count > LinesPerRow ? count - LinesPerRow : 0;
}

// What a tap in the arrow column of `line` makes of the row's first visible entry: one up from
// the first line when entries lie above, one down from the third when entries lie below;
// nothing (the tap is one on the line's entry) otherwise.
std::optional<int> scrolledByArrow(int line, int firstVisible, int count);

// The arrows drawn on the k-th shown line (k counted from the first visible entry).
inline bool showsUpArrow(int k, int firstVisible) {
    return k == 0 && firstVisible > 0;
}
inline bool showsDownArrow(int k, int firstVisible, int count) {
    return k == LinesPerRow - 1 && count > LinesPerRow && firstVisible + LinesPerRow < count;
}

} // namespace week
