#include "poom/posix_zone_rule.h"

#include <algorithm>
#include <cctype>

#include "kernel/civil_time.h"

namespace poom {

namespace {

namespace civil = kernel::civil;

// Reads the rule's text front to back; a reader that fails leaves the whole rule unread.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool done() const { return at_ == text_.size(); }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // "EST" or "<+0530>": three or more letters, or anything but '>' in angle brackets.
    bool name() {
        std::size_t from = at_;
        if (take('<')) {
            while (at_ < text_.size() && text_[at_] != '>')
                ++at_;
            if (!take('>') || at_ - from < 5)
                return false;
            return true;
        }
        while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])))
            ++at_;
        return at_ - from >= 3;
    }
    bool number(int& out, int most) {
        std::size_t from = at_;
        long long value = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) && at_ - from < 4)
            value = value * 10 + (text_[at_++] - '0');
        if (at_ == from || value > most)
            return false;
        out = static_cast<int>(value);
        return true;
    }
    // [+-]hh[:mm[:ss]] in seconds; the hours may run to 167, as the rule's times allow.
    bool clock(int& seconds) {
        bool negative = take('-');
        if (!negative)
            take('+');
        int hours = 0, minutes = 0, secs = 0;
        if (!number(hours, 167))
            return false;
        if (take(':') && !number(minutes, 59))
            return false;
        if (take(':') && !number(secs, 59))
            return false;
        seconds = hours * 3600 + minutes * 60 + secs;
        if (negative)
            seconds = -seconds;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text) {
    Cursor c(text);
    PosixZoneRule rule;
    int west = 0;
    if (!c.name() || !c.clock(west))
        return std::nullopt;
    // The text counts hours west of Greenwich; the offsets here count east.
    rule.standard_ = -west;
    if (c.done())
        return rule;
    if (!c.name())
        return std::nullopt;
    Daylight daylight{rule.standard_ + 3600, {}, {}};
    if (!c.done() && !c.take(',')) {
        if (!c.clock(west))
            return std::nullopt;
        daylight.offset = -west;
        if (!c.take(','))
            return std::nullopt;
    } else if (c.done()) {
        // A daylight name without dates follows the United States' rule.
        daylight.start = {Date::Kind::MonthWeekDay, 0, 3, 2, 7200};
        daylight.end = {Date::Kind::MonthWeekDay, 0, 11, 1, 7200};
        rule.daylight_ = daylight;
        return rule;
    }
    for (Date* date : {&daylight.start, &daylight.end}) {
        if (date == &daylight.end && !c.take(','))
            return std::nullopt;
        if (c.take('M')) {
            date->kind = Date::Kind::MonthWeekDay;
            if (!c.number(date->month, 12) || date->month < 1 || !c.take('.') || !c.number(date->week, 5) ||
                date->week < 1 || !c.take('.') || !c.number(date->day, 6))
                return std::nullopt;
        } else if (c.take('J')) {
            date->kind = Date::Kind::Julian;
            if (!c.number(date->day, 365) || date->day < 1)
                return std::nullopt;
        } else {
            date->kind = Date::Kind::ZeroBased;
            if (!c.number(date->day, 365))
                return std::nullopt;
        }
        if (c.take('/') && !c.clock(date->time))
            return std::nullopt;
    }
    if (!c.done())
        return std::nullopt;
    rule.daylight_ = daylight;
    return rule;
}

long long PosixZoneRule::dayOf(const Date& date, int year) {
    long long january1 = civil::daysFromCivil(year, 1, 1);
    switch (date.kind) {
    case Date::Kind::Julian:
        // Day 60 is 1 March whether or not the year has a 29 February.
        return january1 + date.day - 1 + (civil::isLeapYear(year) && date.day >= 60 ? 1 : 0);
    case Date::Kind::ZeroBased:
        return january1 + date.day;
    case Date::Kind::MonthWeekDay:
        break;
    }
    long long first = civil::daysFromCivil(year, date.month, 1);
    long long day = first + (date.day - civil::weekday(first) + 7) % 7 + (date.week - 1) * 7;
    // Week 5 is the month's last such weekday.
    while (day >= first + civil::daysInMonth(year, date.month))
        day -= 7;
    return day;
}

PosixZoneRule::YearChanges PosixZoneRule::changesIn(int year) const {
    YearChanges changes;
    if (!daylight_)
        return changes;
    // Each date's time is a wall-clock time of the offset that holds until then.
    ZoneChange on{(dayOf(daylight_->start, year) * 86400 + daylight_->start.time) - standard_,
                  daylight_->offset, true};
    ZoneChange off{(dayOf(daylight_->end, year) * 86400 + daylight_->end.time) - daylight_->offset, standard_,
                   false};
    bool onFirst = on.utc <= off.utc;
    changes.at[0] = onFirst ? on : off;
    changes.at[1] = onFirst ? off : on;
    changes.count = 2;
    return changes;
}

} // namespace poom
