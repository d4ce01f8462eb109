// The rule shapes real calendars carry (every N days, on some weekdays every N weeks, on days or
// the n-th weekday of every N months, on a day of some months every N years), expanded without
// libical: with ICU inside, libical builds a calendar object and a time zone for every iterator,
// and that was most of what a window of a series cost. The starts are exactly what libical gives
// for the same rule and first start; any other shape stays with libical.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "poom/local_time.h"

struct icalrecurrencetype;

namespace poom {

class DirectRule {
public:
    // Null when the rule is of another shape or starts where libical does not expand it.
    // `first` is the first start in the rule's own wall-clock time; an UNTIL is a wall-clock time
    // there too. A COUNT is the caller's to count (from the first start, which counts as one).
    static std::optional<DirectRule> of(const icalrecurrencetype& rule, LocalSeconds first);

    // Calls `each` with every start after the first in [from, to] (wall-clock time), in order;
    // `each` returns false to stop.
    void starts(LocalSeconds from, LocalSeconds to, const std::function<bool(LocalSeconds)>& each) const;

private:
    enum class Frequency { daily, weekly, monthly, yearly };
    struct DayOfWeek {
        int weekday;  // 0 Sunday
        int position; // 0 every one of the month, 1 to 5 from its start, -1 to -5 from its end
    };

    // The days of a month the rule picks, as bits 1 to 31.
    std::uint32_t daysOfMonth(int year, int month) const;

    Frequency frequency_ = Frequency::daily;
    std::int64_t interval_ = 1;
    LocalSeconds first_ = 0;
    std::int64_t firstDay_ = 0; // days since 1970-01-01
    LocalSeconds timeOfDay_ = 0;
    LocalSeconds last_ = 0; // no start after UNTIL, nor after the last year libical expands
    unsigned weekdays_ = 0; // bit 0 Sunday; daily: none means every day
    int weekStart_ = 1;     // 0 Sunday
    int firstWeekShift_ = 0;
    std::array<int, 31> monthDays_{};
    int monthDayCount_ = 0;
    std::array<DayOfWeek, 35> daysOfWeek_{};
    int dayOfWeekCount_ = 0;
    std::array<int, 31> setPositions_{};
    int setPositionCount_ = 0;
    unsigned months_ = 0; // bits 1 to 12, yearly
};

} // namespace poom
