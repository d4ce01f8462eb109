/*
 * Computes the starts of common recurrence rules by arithmetic on day numbers instead of stepping
 * an iterator. DirectRule::of checks a libical rule and copies it into small arrays and bit masks,
 * or gives nullopt for a form it does not take on. starts then jumps to the first period of the
 * rule that can touch the asked range and walks on from there, with daysOfMonth giving the days of
 * a month for monthly and yearly rules. Day numbers count from a Thursday, and weekdays from
 * Sunday as 0.
 */
#include "poom/direct_rule.h"

#include <libical/ical.h>

#include <algorithm>
#include <bit>

#include "kernel/civil_time.h"

namespace poom {

namespace {

namespace civil = kernel::civil;

// libical gives no start after this year (the last its iterators run to with a 64-bit time_t).
constexpr int lastYear = 2582;

// Plain division rounds toward zero, which would put times before day 0 on the wrong day: -3600 /
// 86400 is 0, but the day is -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

// A libical list ends at the first ICAL_RECURRENCE_ARRAY_MAX, so one in front means empty.
template <std::size_t N> bool none(const short (&list)[N]) {
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// How many entries a libical list holds.
template <std::size_t N> int count(const short (&list)[N]) {
    // A full list has no end mark, hence the bound N.
    int n = 0;
    while (static_cast<std::size_t>(n) < N && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// The `index`-th set bit (from 0, lowest first).
int nthBit(std::uint32_t bits, int index) {
    // bits & (bits - 1) clears the lowest set bit. For 0b10110 and index 1, bit 1 goes and the
    // answer is 2. The index must be below the number of set bits.
    for (; index > 0; --index)
        bits &= bits - 1;
    return std::countr_zero(bits);
}

} // namespace

std::optional<DirectRule> DirectRule::of(const icalrecurrencetype& r, LocalSeconds first) {
    // An interval below 1 must not pass: starts steps by it and would not move on.
    if (r.rscale || r.interval < 1 || !none(r.by_second) || !none(r.by_minute) || !none(r.by_hour) ||
        !none(r.by_year_day) || !none(r.by_week_no))
        return std::nullopt;
    DirectRule rule;
    rule.interval_ = r.interval;
    rule.first_ = first;
    rule.firstDay_ = floorDiv(first, secondsPerDay);
    // Lies in 0 to 86399 thanks to floorDiv, also before day 0: -3600 gives day -1 and 82800.
    rule.timeOfDay_ = first - rule.firstDay_ * secondsPerDay;
    const civil::Date start = civil::civilFromDays(rule.firstDay_);
    if (start.year < 1900 || start.year > lastYear)
        return std::nullopt;
    // The last second of lastYear; an UNTIL can bring the end forward but not push it back.
    rule.last_ = civil::daysFromCivil(lastYear + 1, 1, 1) * secondsPerDay - 1;
    if (!icaltime_is_null_time(r.until)) {
        const icaltimetype& u = r.until;
        // An UNTIL that is a date without a time is not taken on, and neither is one that
        // secondsFromCivil rejects.
        std::optional<LocalSeconds> until =
            u.is_date ? std::nullopt : secondsFromCivil({u.year, u.month, u.day, u.hour, u.minute, u.second});
        if (!until)
            return std::nullopt;
        rule.last_ = std::min(rule.last_, *until);
    }

    const int days = count(r.by_day);
    if (days > static_cast<int>(rule.daysOfWeek_.size()))
        return std::nullopt;
    bool positioned = false;
    for (int i = 0; i < days; ++i) {
        // libical counts weekdays from Sunday as 1. The position is 2 for "2TU", -1 for "-1FR" and
        // 0 for a plain "TU"; a month holds at most five of one weekday, hence the limits.
        int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[i])) - 1;
        int position = icalrecurrencetype_day_position(r.by_day[i]);
        if (weekday < 0 || weekday > 6 || position < -5 || position > 5)
            return std::nullopt;
        for (int j = 0; j < i; ++j)
            if (r.by_day[j] == r.by_day[i])
                return std::nullopt; // libical gives such a weekly start twice
        positioned = positioned || position != 0;
        rule.daysOfWeek_[i] = {weekday, position};
        rule.weekdays_ |= 1u << weekday;
    }
    rule.dayOfWeekCount_ = days;

    rule.monthDayCount_ = count(r.by_month_day);
    for (int i = 0; i < rule.monthDayCount_; ++i) {
        int day = r.by_month_day[i];
        if (day == 0 || day < -31 || day > 31)
            return std::nullopt;
        rule.monthDays_[i] = day;
    }
    rule.setPositionCount_ = count(r.by_set_pos);
    if (rule.setPositionCount_ > static_cast<int>(rule.setPositions_.size()))
        return std::nullopt;
    for (int i = 0; i < rule.setPositionCount_; ++i) {
        int position = r.by_set_pos[i];
        if (position == 0 || position < -31 || position > 31)
            return std::nullopt;
        rule.setPositions_[i] = position;
    }
    const int months = count(r.by_month);
    for (int i = 0; i < months; ++i) {
        if (r.by_month[i] < 1 || r.by_month[i] > 12)
            return std::nullopt;
        // Bits 1 to 12 stand for the months; bit 0 stays unused.
        rule.months_ |= 1u << r.by_month[i];
    }

    const bool byMonthDay = rule.monthDayCount_ > 0, byDay = days > 0, bySetPos = rule.setPositionCount_ > 0;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        // BYDAY may remain here as a filter on the days, but without positions, which need a month
        // to count in.
        if (byMonthDay || bySetPos || months > 0 || positioned)
            return std::nullopt;
        rule.frequency_ = Frequency::daily;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        if (byMonthDay || bySetPos || months > 0 || positioned)
            return std::nullopt;
        rule.frequency_ = Frequency::weekly;
        // Without BYDAY the rule repeats on the first start's weekday, so the mask is not empty
        // for a weekly rule.
        if (!byDay)
            rule.weekdays_ = 1u << civil::weekday(rule.firstDay_);
        if (r.week_start != ICAL_NO_WEEKDAY) {
            int weekStart = static_cast<int>(r.week_start) - 1;
            if (weekStart < 0 || weekStart > 6)
                return std::nullopt;
            rule.weekStart_ = weekStart;
        }
        // libical counts the weeks of every N from one week before the first start's when all
        // the rule's weekdays come before the week's first day (counted from Sunday) and the
        // earliest of them is not the first start's weekday.
        if (static_cast<int>(std::bit_width(rule.weekdays_)) <= rule.weekStart_ &&
            std::countr_zero(rule.weekdays_) != civil::weekday(rule.firstDay_))
            rule.firstWeekShift_ = 1;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        // BYMONTHDAY and BYDAY together would mean an intersection, while daysOfMonth forms a
        // union. BYSETPOS needs one of them to choose from.
        if (months > 0 || (byMonthDay && byDay) || (bySetPos && !byMonthDay && !byDay))
            return std::nullopt;
        rule.frequency_ = Frequency::monthly;
        break;
    case ICAL_YEARLY_RECURRENCE:
        // Without BYMONTH these parts would range over the whole year, which the walk by months
        // does not cover.
        if (bySetPos || (byMonthDay && byDay) || (months == 0 && (byMonthDay || byDay)))
            return std::nullopt;
        rule.frequency_ = Frequency::yearly;
        if (months == 0)
            rule.months_ = 1u << start.month;
        break;
    default:
        return std::nullopt;
    }
    // The day comes from the first start. Months too short for it are skipped: a rule from 31
    // January gives nothing in April, and a yearly one from 29 February runs in leap years.
    if ((rule.frequency_ == Frequency::monthly || rule.frequency_ == Frequency::yearly) && !byMonthDay &&
        !byDay) {
        rule.monthDays_[0] = start.day;
        rule.monthDayCount_ = 1;
    }
    return rule;
}

// Bit d of the result stands for day d. Days named twice, such as 31 and -1 in a long month, fall
// together in one bit.
std::uint32_t DirectRule::daysOfMonth(int year, int month) const {
    const int length = civil::daysInMonth(year, month);
    std::uint32_t bits = 0;
    for (int i = 0; i < monthDayCount_; ++i) {
        // -1 gives the month's last day. -31 in a month of 28 days gives -2, which the range test
        // drops.
        int day = monthDays_[i] > 0 ? monthDays_[i] : length + 1 + monthDays_[i];
        if (day >= 1 && day <= length)
            bits |= 1u << day;
    }
    if (dayOfWeekCount_ > 0) {
        const std::int64_t before = civil::daysFromCivil(year, month, 1) - 1;
        const int firstWeekday = civil::weekday(before + 1), lastWeekday = civil::weekday(before + length);
        for (int i = 0; i < dayOfWeekCount_; ++i) {
            const DayOfWeek& d = daysOfWeek_[i];
            // In a month that begins on a Wednesday (3) the first Tuesday (2) is 1 + (2 - 3 + 7) %
            // 7 = 7.
            const int earliest = 1 + (d.weekday - firstWeekday + 7) % 7;
            if (d.position == 0) {
                for (int day = earliest; day <= length; day += 7)
                    bits |= 1u << day;
            } else {
                // If that month has 30 days, it ends on a Thursday (4): 2TU is 7 + 7 = 14 and -1TU
                // is 30 - 2 + 0 = 28. -5TU would be 0 and is dropped.
                int day = d.position > 0 ? earliest + 7 * (d.position - 1)
                                         : length - (lastWeekday - d.weekday + 7) % 7 + 7 * (d.position + 1);
                if (day >= 1 && day <= length)
                    bits |= 1u << day;
            }
        }
    }
    if (setPositionCount_ == 0 || bits == 0)
        return bits;
    const int found = std::popcount(bits);
    std::uint32_t chosen = 0;
    for (int i = 0; i < setPositionCount_; ++i) {
        // With 22 days found, position 1 is index 0 and -1 is index 21. Positions beyond the days
        // found choose nothing.
        int index = setPositions_[i] > 0 ? setPositions_[i] - 1 : found + setPositions_[i];
        if (index >= 0 && index < found)
            chosen |= 1u << nthBit(bits, index);
    }
    return chosen;
}

void DirectRule::starts(LocalSeconds from, LocalSeconds to,
                        const std::function<bool(LocalSeconds)>& each) const {
    // Both ends are inclusive, but the first start itself is left out, hence the + 1. `each` gets
    // the starts in rising order and ends the walk by returning false.
    const LocalSeconds lo = std::max(from, first_ + 1), hi = std::min(to, last_);
    if (lo > hi)
        return;
    // The days whose start lies in [lo, hi]; every start is at the first one's time of day.
    const std::int64_t dayLo = ceilDiv(lo - timeOfDay_, secondsPerDay);
    // With starts at 09:00, a range that ends at 08:59 leaves -60 seconds of its last day and so
    // rounds down to the day before.
    const std::int64_t dayHi = floorDiv(hi - timeOfDay_, secondsPerDay);
    auto give = [&](std::int64_t day) { return each(day * secondsPerDay + timeOfDay_); };
    // The first step of the rule's lattice (every `interval_` periods from the first start's)
    // at or after `period`.
    auto aligned = [&](std::int64_t period, std::int64_t firstPeriod) {
        // With a first period of 10, steps of 3 and period 15, this gives 10 + 2 * 3 = 16. The max
        // keeps it from going back before the first period.
        return firstPeriod + std::max<std::int64_t>(0, ceilDiv(period - firstPeriod, interval_)) * interval_;
    };
    switch (frequency_) {
    case Frequency::daily:
        // The steps count all days; a weekday that does not fit is passed over without shifting
        // them. An empty mask lets every day through.
        for (std::int64_t day = aligned(dayLo, firstDay_); day <= dayHi; day += interval_)
            if ((weekdays_ == 0 || (weekdays_ & (1u << civil::weekday(day)))) && !give(day))
                return;
        return;
    case Frequency::weekly: {
        // Numbers weeks that begin on weekStart_; the 4 is the weekday of day 0. With Monday as 1,
        // day 3 is in week 0 and day 4 begins week 1, which weekFirst below turns back into 7 - 4
        // + 1 = 4.
        auto weekOf = [&](std::int64_t day) { return floorDiv(day + 4 - weekStart_, 7); };
        // The shift moves the count back by a week: for every second week on Sunday, with weeks
        // from Monday and a first start on a Wednesday, the first week visited is the one after
        // the start's. The loop has no condition of its own and ends inside, past dayHi or when
        // `each` says stop.
        for (std::int64_t week = aligned(weekOf(dayLo), weekOf(firstDay_) - firstWeekShift_);;
             week += interval_) {
            const std::int64_t weekFirst = week * 7 - 4 + weekStart_;
            for (std::int64_t day = weekFirst; day < weekFirst + 7; ++day) {
                if (day > dayHi)
                    return;
                if (day >= dayLo && (weekdays_ & (1u << civil::weekday(day))) && !give(day))
                    return;
            }
        }
    }
    case Frequency::monthly:
    case Frequency::yearly: {
        const civil::Date start = civil::civilFromDays(firstDay_);
        const civil::Date low = civil::civilFromDays(dayLo);
        const bool monthly = frequency_ == Frequency::monthly;
        // Periods counted in months or in years from year 0.
        const std::int64_t firstPeriod = monthly ? start.year * 12LL + start.month - 1 : start.year;
        const std::int64_t lowPeriod = monthly ? low.year * 12LL + low.month - 1 : low.year;
        for (std::int64_t period = aligned(lowPeriod, firstPeriod);; period += interval_) {
            // March 2024 is period 2024 * 12 + 2 = 24290, which divides back into year 2024 and a
            // rest of 2, so month 3 is the one taken below.
            const int year = static_cast<int>(monthly ? floorDiv(period, 12) : period);
            for (int month = 1; month <= 12; ++month) {
                if (monthly ? period - year * 12LL != month - 1 : !(months_ & (1u << month)))
                    continue;
                const std::int64_t before = civil::daysFromCivil(year, month, 1) - 1;
                // This also ends rules whose days do not occur in the months visited. It is
                // reached for every period because months_ is not empty for a yearly rule.
                if (before + 1 > dayHi)
                    return;
                // Takes the lowest bit first, which keeps the days in order.
                for (std::uint32_t bits = daysOfMonth(year, month); bits != 0; bits &= bits - 1) {
                    const std::int64_t day = before + std::countr_zero(bits);
                    if (day > dayHi)
                        return;
                    // In the first month visited, days before the range are passed over without
                    // calling `each`.
                    if (day >= dayLo && !give(day))
                        return;
                }
            }
        }
    }
    }
}

} // namespace poom
