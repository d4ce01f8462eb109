// What a one-month calendar shows and where: the six weeks of a month from a first day of the
// week, and the layout of title, weekday header, day cells, week numbers and today line for a
// font's height and digit width. Pure arithmetic, so that tests can call it without a window.
#pragma once

#include <array>

#include "controls/calendar_date.h"
#include "windef.h"

namespace controls {

// The 42 days in view. The first row always starts before the month, so that leading and trailing
// days of both neighbours are always shown and a request for day states always spans three months.
struct MonthGrid {
    Day first;       // the day in the top-left cell
    int leading = 0; // cells before the first of the month (1..7)
    int monthDays = 0;

    // firstDayOfWeek: 0 Monday .. 6 Sunday, as the locale's LOCALE_IFIRSTDAYOFWEEK counts.
    static MonthGrid of(int year, int month, int firstDayOfWeek);
    Day dayAt(int cell) const { return addDays(first, cell); }
    // -1 for a leading day, 0 for a day of the month, 1 for a trailing day.
    int monthOffsetAt(int cell) const;
    // The ISO week shown beside a row (0..5): the week of the row's Thursday, which holds most of
    // the row's days whatever day the row starts on.
    int weekNumberOf(int row) const;
};

struct MonthMetrics {
    int textHeight = 13;  // tmHeight of the font
    int digitsWidth = 12; // width of "00" in the font
};

enum class MonthPart { Nowhere, Title, PrevButton, NextButton, Header, WeekNumber, Day, Today };

struct MonthHit {
    MonthPart part = MonthPart::Nowhere;
    int cell = -1; // for Day: 0..41
};

class MonthLayout {
public:
    MonthLayout(const MonthMetrics& metrics, bool weekNumbers, bool today, int clientWidth);

    // The smallest client area that shows a whole month (MCM_GETMINREQRECT).
    SIZE minimumSize() const;

    RECT title() const;
    RECT prevButton() const;
    RECT nextButton() const;
    RECT header() const; // the weekday letters, with the grey line at its bottom
    RECT cell(int index) const;
    RECT weekNumber(int row) const;
    RECT todayLine() const; // empty without the today line
    int gridLeft() const { return left_; }
    int gridRight() const;

    MonthHit hitTest(POINT point) const;

private:
    int titleHeight_;
    int headerHeight_;
    int rowHeight_;
    int cellWidth_;
    int weekWidth_;
    int todayHeight_;
    bool weekNumbers_;
    bool today_;
    int left_;
    int clientWidth_;
};

} // namespace controls
